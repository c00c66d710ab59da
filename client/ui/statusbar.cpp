/*
 * Builds a status bar of three text panels, a transport label, and a security frame that holds an
 * icon and a text label. The panels and the transport label only take text. setSecurity rewrites
 * the frame's icon, text, colour and visibility for one of three states, and the constructor
 * starts it hidden. The padlock is painted at the text's line height in the text's colour.
 */
#include "statusbar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace client {

namespace {

// A closed padlock, drawn in the text's colour, so that it needs no icon
// theme.
QPixmap lockPixmap(int size, const QColor &colour)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Every coordinate is a fraction of the side, so the lock scales with the font. At size 20 the
    // pen is 2.4 pixels wide and the body spans x from 3.2 to 16.8.
    const qreal s = size;
    QPen pen(colour, s * 0.12);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree, so 0 to 180*16 draws the upper half of the ellipse as
    // the shackle. The two lines carry its ends from the ellipse's middle, 0.33, down into the
    // body, which starts at 0.44.
    p.drawArc(QRectF(s * 0.28, s * 0.08, s * 0.44, s * 0.5), 0, 180 * 16);
    p.drawLine(QPointF(s * 0.28, s * 0.33), QPointF(s * 0.28, s * 0.46));
    p.drawLine(QPointF(s * 0.72, s * 0.33), QPointF(s * 0.72, s * 0.46));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(s * 0.16, s * 0.44, s * 0.68, s * 0.5), s * 0.08, s * 0.08);
    return pixmap;
}

} // namespace

StatusBar::StatusBar(QWidget *parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("StatusBar1"));
    // Each panel is at least as wide as it always was and as wide as its
    // text needs (the date whole); the host panel takes the rest.
    const int minimumWidths[PanelCount] = {80, 200, 50};
    for (int i = 0; i < PanelCount; ++i) {
        auto *panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setMinimumWidth(minimumWidths[i]);
        addWidget(panel, i == 1 ? 1 : 0);
        m_panels[i] = panel;
    }
    // The Ignored horizontal policy lets a long host name be cut off instead of widening the bar.
    m_panels[1]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_transport = new QLabel(this);
    m_transport->setObjectName(QStringLiteral("TransportPanel"));
    m_transport->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_transport->setMinimumWidth(60);
    addWidget(m_transport);

    m_security = new QFrame(this);
    m_security->setObjectName(QStringLiteral("SecurityPanel"));
    // m_security is stored as a QWidget, so the cast is needed to reach QFrame's setFrameStyle.
    static_cast<QFrame *>(m_security)->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto *row = new QHBoxLayout(m_security);
    row->setContentsMargins(3, 0, 3, 0);
    row->setSpacing(3);
    m_securityIcon = new QLabel(m_security);
    m_securityIcon->setObjectName(QStringLiteral("SecurityIcon"));
    m_securityText = new QLabel(m_security);
    m_securityText->setObjectName(QStringLiteral("SecurityText"));
    row->addWidget(m_securityIcon);
    row->addWidget(m_securityText);
    addWidget(m_security);
    // Starting in None hides the security frame until a state is reported.
    setSecurity(Security::None, QString());
}

void StatusBar::setSecurity(Security security, const QString &details)
{
    m_security->setToolTip(details);
    switch (security) {
    case Security::None:
        m_securityIcon->clear();
        m_securityText->clear();
        m_securityText->setStyleSheet(QString());
        m_security->setVisible(false);
        return;
    case Security::Encrypted: {
        m_securityText->setText(tr("encrypted"));
        // Clearing the style sheet drops the warning colour and bold left over from an earlier
        // NotEncrypted state.
        m_securityText->setStyleSheet(QString());
        const int size = m_securityText->fontMetrics().height();
        m_securityIcon->setPixmap(lockPixmap(size, m_securityText->palette().color(QPalette::WindowText)));
        break;
    }
    case Security::NotEncrypted:
        m_securityIcon->clear();
        m_securityText->setText(tr("not encrypted"));
        // The warning colour: what is sent can be read on the way.
        m_securityText->setStyleSheet(QStringLiteral("color: #c05000; font-weight: bold;"));
        break;
    }
    m_security->setVisible(true);
}

void StatusBar::setPanel(int panel, const QString &text)
{
    if (panel >= 0 && panel < PanelCount)
        m_panels[panel]->setText(text);
}

void StatusBar::setTransport(const QString &text)
{
    m_transport->setText(text);
}

} // namespace client
