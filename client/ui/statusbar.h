#pragma once

#include <QStatusBar>

#include <array>

class QLabel;

namespace client {

// The main window's status bar (StatusBar1): the connection state, the host
// and the date in three panels, then the transport the connection speaks
// ("framed" or "legacy", empty while disconnected) and whether it is
// encrypted: a lock and "encrypted", or "not encrypted" in the warning
// colour, nothing while disconnected.
class StatusBar : public QStatusBar
{
    Q_OBJECT
public:
    static constexpr int PanelCount = 3;

    explicit StatusBar(QWidget *parent = nullptr);

    // Panel 0 (connection state), 1 (host) or 2 (date); others are ignored.
    void setPanel(int panel, const QString &text);
    void setTransport(const QString &text);

    enum class Security { None, Encrypted, NotEncrypted };
    // The security panel; `details` is its tooltip.
    void setSecurity(Security security, const QString &details);

    const std::array<QLabel *, PanelCount> &panels() const { return m_panels; }
    QLabel *transportPanel() const { return m_transport; }
    QWidget *securityPanel() const { return m_security; }
    QLabel *securityIcon() const { return m_securityIcon; }
    QLabel *securityText() const { return m_securityText; }

private:
    std::array<QLabel *, PanelCount> m_panels{};
    QLabel *m_transport = nullptr;
    QWidget *m_security = nullptr;
    QLabel *m_securityIcon = nullptr;
    QLabel *m_securityText = nullptr;
};

} // namespace client
