#pragma once

#include <QByteArray>
#include <QString>

namespace client {

// What the client remembers between runs, per user: the registration
// dialog's name, nick and host (a "host:port" included), the main window's
// place and size, and the window's own settings. Beside them, in the group
// TrustedServers, the certificate trusted per server.
struct RememberedSettings
{
    QString name;
    QString nick;
    QString host;
    QByteArray windowGeometry; // QWidget::saveGeometry()
    bool timestamps = false;
    bool desktopNotifications = true;
    // How many of the room's latest lines to show on joining over the framed
    // transport, 0 to MaxHistoryLines (0: none).
    int historyLines = 100;
    static constexpr int MaxHistoryLines = 1000;
    // The text size of the chat view and the input line, in steps of a
    // tenth from the usual size (0), MinZoom to MaxZoom.
    int zoom = 0;
    static constexpr int MinZoom = -4;
    static constexpr int MaxZoom = 10;

    bool operator==(const RememberedSettings &) const = default;
};

// The INI file they live in: the one named, or QSettings' per-user location
// (on Linux ~/.config/lanchat/chatclient.ini). A missing or unreadable file
// reads as the defaults; values of the wrong type read as their defaults.
class ClientSettings
{
public:
    static constexpr char OrganizationName[] = "lanchat";
    static constexpr char ApplicationName[] = "chatclient";

    // Empty `file`: the per-user location.
    explicit ClientSettings(const QString &file = QString());

    QString fileName() const { return m_file; }
    RememberedSettings load() const;
    // Returns false when the file could not be written.
    bool save(const RememberedSettings &settings) const;

    // The fingerprint of the certificate trusted for `server` ("host:port"
    // of the framed port), empty when none is; a server with one has spoken
    // TLS to this client.
    QString trustedFingerprint(const QString &server) const;

    // Where the room finder asks (Connection/Discover, written by hand as
    // --discover takes it: "ADDRESS[:PORT]" items separated by commas);
    // empty: every interface's broadcast address and 127.0.0.1.
    QString discover() const;
    bool setTrustedFingerprint(const QString &server, const QString &fingerprint) const;

private:
    QString m_file;
};

} // namespace client
