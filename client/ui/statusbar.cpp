#include "statusbar.h"

#include <QLabel>

namespace client {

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
    m_panels[1]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_transport = new QLabel(this);
    m_transport->setObjectName(QStringLiteral("TransportPanel"));
    m_transport->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_transport->setMinimumWidth(60);
    addWidget(m_transport);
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
