/*
 * Wires a search field and three flat buttons to ChatView::findText. Typing searches from the
 * current match, and the buttons and the keys caught by eventFilter step to the next or previous
 * match. Every result passes through showResult, which sets the "Not found" label. The bar starts
 * hidden; open shows it and focuses the field, and close hides it, clears the label and emits
 * closed. Keys are read only while the field has the focus.
 */
#include "findbar.h"

#include "chatview.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace client {

FindBar::FindBar(ChatView *view, QWidget *parent) : QFrame(parent), m_view(view)
{
    setObjectName(QStringLiteral("FindBar"));
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("findField"));
    m_field->setPlaceholderText(tr("Find in chat"));
    m_field->setClearButtonEnabled(true);
    // Lets eventFilter see the field's key presses before QLineEdit handles them, so Enter, the
    // arrows and Esc drive the search instead of editing.
    m_field->installEventFilter(this);

    const auto button = [this](const char *name, Qt::ArrowType arrow, const QString &hint) {
        auto *b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoRaise(true);
        // NoFocus keeps the keyboard in the find field when a button is clicked, so the user can
        // go on typing the search.
        b->setFocusPolicy(Qt::NoFocus);
        if (arrow != Qt::NoArrow)
            b->setArrowType(arrow);
        b->setToolTip(hint);
        b->setAccessibleName(hint);
        return b;
    };
    m_previous = button("previousMatchButton", Qt::UpArrow, tr("Previous match (Shift+Enter)"));
    m_next = button("nextMatchButton", Qt::DownArrow, tr("Next match (Enter)"));
    m_close = button("closeFindButton", Qt::NoArrow, tr("Close (Esc)"));
    m_close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_result = new QLabel(this);
    m_result->setObjectName(QStringLiteral("findResult"));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 2);
    row->setSpacing(2);
    row->addWidget(m_field, 1);
    row->addWidget(m_previous);
    row->addWidget(m_next);
    row->addWidget(m_result);
    row->addWidget(m_close);

    // Each letter typed searches again from where the match stands, so the
    // match grows with the word rather than jumping on.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString &text) {
        // textEdited fires only on user edits, not on setText, so text set from code does not
        // start a search.
        showResult(m_view->findText(text, ChatView::FindFrom::Here));
    });
    connect(m_previous, &QToolButton::clicked, this, &FindBar::findPrevious);
    connect(m_next, &QToolButton::clicked, this, &FindBar::findNext);
    connect(m_close, &QToolButton::clicked, this, &FindBar::close);
    hide();
}

void FindBar::open()
{
    show();
    m_field->setFocus(Qt::ShortcutFocusReason);
    m_field->selectAll();
}

void FindBar::close()
{
    // The label is cleared so a stale "Not found" is not shown when the bar opens again; the field
    // keeps its text, which open selects.
    hide();
    m_result->clear();
    Q_EMIT closed();
}

bool FindBar::findNext()
{
    const bool found = m_view->findText(m_field->text(), ChatView::FindFrom::Next);
    showResult(found);
    return found;
}

bool FindBar::findPrevious()
{
    const bool found = m_view->findText(m_field->text(), ChatView::FindFrom::Previous);
    showResult(found);
    return found;
}

void FindBar::showResult(bool found)
{
    // An empty label on success removes an earlier failure; for example, "xq" gives "Not found",
    // and deleting back to a matching "x" clears it.
    m_result->setText(found ? QString() : tr("Not found"));
}

bool FindBar::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true consumes the key, so Return never reaches the field's returnPressed and Up or
    // Down never move its cursor; all other keys and events go to the base filter.
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool shift = key->modifiers() & Qt::ShiftModifier;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            shift ? findPrevious() : findNext();
            return true;
        case Qt::Key_Down:
            findNext();
            return true;
        case Qt::Key_Up:
            findPrevious();
            return true;
        case Qt::Key_Escape:
            close();
            return true;
        default: break;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace client
