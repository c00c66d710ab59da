/*
 * Builds a hidden bar holding a wrapped label and Accept and Decline buttons. showOffer fills the
 * label, shows the bar and emits offered, and a click on either button emits answered with true or
 * false. Answering does not hide the bar; only clearOffer hides and empties it.
 */
#include "fileofferbar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace client {

namespace {

// Sets autoDefault off as well as default, so Enter pressed in a surrounding dialog cannot press
// this button, even when it gets the focus.
QPushButton *offerButton(const QString &text, const QString &objectName, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    // Tab reaches it; a click does not move the focus off the input line.
    button->setFocusPolicy(Qt::TabFocus);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

FileOfferBar::FileOfferBar(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("FileOfferBar"));
    setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    setFocusPolicy(Qt::NoFocus);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("FileOfferText"));
    // Plain text, so markup in an offer's description is shown literally and not rendered.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_accept = offerButton(tr("Accept"), QStringLiteral("FileOfferAccept"), this);
    m_decline = offerButton(tr("Decline"), QStringLiteral("FileOfferDecline"), this);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 3, 6, 3);
    layout->addWidget(m_text, 1);
    layout->addWidget(m_accept);
    layout->addWidget(m_decline);
    connect(m_accept, &QPushButton::clicked, this, [this] { Q_EMIT answered(true); });
    connect(m_decline, &QPushButton::clicked, this, [this] { Q_EMIT answered(false); });
    // The bar stays out of the layout until showOffer is called.
    hide();
}

void FileOfferBar::showOffer(const QString &text)
{
    m_text->setText(text);
    show();
    Q_EMIT offered(text);
}

void FileOfferBar::clearOffer()
{
    hide();
    m_text->clear();
}

QString FileOfferBar::text() const
{
    // Empty while hidden, whatever the label still holds, so a cleared or never-shown offer reads
    // as none.
    return isHidden() ? QString() : m_text->text();
}

} // namespace client
