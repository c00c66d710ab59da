#pragma once

#include "serverlink.h"
#include "serversettings.h"
#include "serversocket.h"
#include "discoveryresponder.h"
#include "roomannouncer.h"

#include <QObject>

namespace server {

class ServerCore;

// The server core's link to the network: chat::ServerSocket on the ports the
// operator chose (the legacy port unless closed by the settings, and the
// framed transport's port), its events handed to the core; while it
// listens, and unless the setting Discovery is off, it also answers the
// finders on the LAN from UDP on the framed port's number (the room's name,
// both ports, TLS and its fingerprint, the number of users) and announces
// the room through avahi-daemon (RoomAnnouncer).
class ServerSocketLink : public QObject, public ServerLink
{
    Q_OBJECT
public:
    explicit ServerSocketLink(const ServerSettings &settings, QObject *parent = nullptr);

    void attach(ServerCore *core);

    bool listen(QString *error) override;
    void stop() override;
    bool isListening() const override;
    quint16 port() const override;
    quint16 framedPort() const override;
    QString hostName() const override;
    void send(int index, const QByteArray &message, int gapMs = 0) override;
    void close(int index) override;
    void setNick(int index, const QByteArray &nick) override;
    chat::Transport transport(int index) const override;
    bool isEncrypted(int index) const override;
    QString certificateFingerprint() const override;

    // The certificate and key for TLS on the framed port; without them the
    // framed port speaks plain framed only.
    void setTlsIdentity(const QSslCertificate &certificate, const QSslKey &key);
    QByteArray peerAddress(int index) const override;
    QByteArray localAddress(int index) const override;

    // The room as the finder's answer gives it, while the server listens.
    std::optional<chat::discovery::Room> announcedRoom() const;

Q_SIGNALS:
    // The socket layer is closing a connection for a reason of its own (it
    // broke the framed wire, passed its queue's byte or delay bound) or
    // refused one over the connection rate limit: one line for the
    // operator's log, naming the peer and the reason.
    void rejected(const QString &line);
    // A line for the operator's log about the room's announcement on the
    // LAN (the finder's UDP port could not be opened, the name avahi
    // announces it as, or why avahi does not).
    void announcementNote(const QString &line);

private:
    chat::ServerSocket m_socket;
    quint16 m_port;
    quint16 m_framedPort;
    bool m_legacy;
    QString m_fingerprint;
    QString m_roomName;
    bool m_discovery;
    ServerCore *m_core = nullptr;
    chat::DiscoveryResponder m_responder;
    RoomAnnouncer m_announcer;
};

} // namespace server
