#pragma once

#include <QDialog>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace client {

// The look every dialog of the client shares: the pair of buttons that ends
// it, its place on first show, the heading font. The dialogs' own texts stay
// theirs (each passes its translated captions), so that each keeps its
// translation context.

// A push button with the style's picture, named as the dialog's design names
// it (BitBtn1, ...).
inline QPushButton *dialogButton(QWidget *parent, const char *name, QStyle::StandardPixmap picture,
                                 const QString &text)
{
    auto *b = new QPushButton(parent->style()->standardIcon(picture), text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// The pair that ends a dialog: BitBtn1 (OK, or Yes) is the default button,
// which Enter in a field presses; BitBtn2 (Cancel, Close, Abort) only hides
// the dialog. Both stand in a row of their own at its right end, or share
// the whole row where `spread`.
struct ButtonPairLook
{
    QString okText;
    QString cancelText;
    QStyle::StandardPixmap okPicture = QStyle::SP_DialogOkButton;
    QStyle::StandardPixmap cancelPicture = QStyle::SP_DialogCancelButton;
    bool spread = false;
};
struct ButtonPair
{
    QPushButton *ok;
    QPushButton *cancel;
    QHBoxLayout *row; // for the dialog's layout to take
};
inline ButtonPair okCancelButtons(QDialog *dialog, const ButtonPairLook &look)
{
    ButtonPair pair;
    pair.ok = dialogButton(dialog, "BitBtn1", look.okPicture, look.okText);
    pair.cancel = dialogButton(dialog, "BitBtn2", look.cancelPicture, look.cancelText);
    pair.ok->setDefault(true);
    pair.row = new QHBoxLayout;
    if (!look.spread)
        pair.row->addStretch();
    pair.row->addWidget(pair.ok);
    pair.row->addWidget(pair.cancel);
    return pair;
}

// Places a window in the middle of the primary screen at its current size.
inline void centreOnScreen(QWidget *window)
{
    window->adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

// The window is centred on the screen the first time it is shown; later
// showings keep the place the user left it at.
inline void centreOnFirstShow(QWidget *window)
{
    class FirstShow : public QObject
    {
    public:
        using QObject::QObject;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Show) {
                centreOnScreen(static_cast<QWidget *>(watched));
                watched->removeEventFilter(this);
                deleteLater();
            }
            return false;
        }
    };
    window->installEventFilter(new FirstShow(window));
}

// The width a window needs for its whole title to show in the title bar:
// the title in bold, as title bars draw it, and room for the window's icon
// and its buttons.
inline int titleWidth(const QWidget *window)
{
    QFont font = window->font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(window->windowTitle()) + 8 * metrics.height();
}

// Keeps a window at least as wide as its title needs, also when the title
// changes (another language) and never narrower than its layout needs.
inline void keepTitleWhole(QWidget *window)
{
    class TitleFit : public QObject
    {
    public:
        using QObject::QObject;
        static void fit(QWidget *window)
        {
            // Wide enough already (by its layout or its own size): as it is.
            const int wanted = titleWidth(window);
            if (wanted <= qMax(window->minimumWidth(), window->minimumSizeHint().width()))
                return;
            if (window->maximumWidth() < wanted)
                window->setMaximumWidth(wanted);
            window->setMinimumWidth(wanted);
        }
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            const QEvent::Type type = event->type();
            if (type == QEvent::Show || type == QEvent::WindowTitleChange || type == QEvent::FontChange)
                fit(static_cast<QWidget *>(watched));
            return false;
        }
    };
    window->installEventFilter(new TitleFit(window));
    TitleFit::fit(window);
}

// The large caption at the top of a dialog.
inline QFont headingFont(QFont font)
{
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.4);
    return font;
}

} // namespace client
