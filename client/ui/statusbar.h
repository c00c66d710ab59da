#pragma once

#include <QStatusBar>

#include <array>

class QLabel;

namespace client {

// The main window's status bar (StatusBar1): the connection state, the host
// and the date in three panels, then the transport the connection speaks
// ("framed" or "legacy", empty while disconnected).
class StatusBar : public QStatusBar
{
    Q_OBJECT
public:
    static constexpr int PanelCount = 3;

    explicit StatusBar(QWidget *parent = nullptr);

    // Panel 0 (connection state), 1 (host) or 2 (date); others are ignored.
    void setPanel(int panel, const QString &text);
    void setTransport(const QString &text);

    const std::array<QLabel *, PanelCount> &panels() const { return m_panels; }
    QLabel *transportPanel() const { return m_transport; }

private:
    std::array<QLabel *, PanelCount> m_panels{};
    QLabel *m_transport = nullptr;
};

} // namespace client
