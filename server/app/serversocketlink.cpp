/*
 * Connects chat::ServerSocket to the server core. The constructor copies the ports, the room name
 * and the queue and rate limits from the settings into the socket. attach wires the socket's
 * connect, read and close signals to ServerCore through direct connections. listen opens the
 * legacy port (when enabled) and the framed port, then starts discovery: a UDP responder and an
 * announcer on the system D-Bus, both answering from announcedRoom. The other methods forward
 * per-connection calls by index to the socket.
 */
#include "serversocketlink.h"

#include "servercore.h"

#include "certificatefingerprint.h"

#include <QHostAddress>

namespace server {

ServerSocketLink::ServerSocketLink(const ServerSettings &settings, QObject *parent)
    : QObject(parent)
    , m_port(settings.port)
    , m_framedPort(settings.framedPort)
    , m_legacy(settings.legacyPort)
    , m_roomName(settings.roomName.isEmpty() ? tr("Chat on %1").arg(chat::ServerSocket::localHostName())
                                             : QString::fromUtf8(settings.roomName))
    , m_discovery(settings.discovery)
    , m_responder([this] { return announcedRoom(); })
    , m_announcer([this] { return announcedRoom(); }, QDBusConnection::systemBus())
{
    connect(&m_announcer, &RoomAnnouncer::note, this, &ServerSocketLink::announcementNote);
    m_socket.setMaxQueuedBytes(settings.maxQueuedBytes);
    m_socket.setLegacyNoticeGapMs(settings.legacyNoticeGapMs);
    m_socket.setLegacyNoticeGapBoundMs(settings.legacyNoticeGapBoundMs);
    m_socket.setMaxQueueDelayMs(settings.maxQueueDelayMs);
    m_socket.setConnectionRateLimit(settings.connectionRateLimit, settings.connectionRateWindowMs);
    m_socket.setRequireEncryption(settings.requireEncryption);
    connect(&m_socket, &chat::ServerSocket::connectionRejected, this, [this](int index, const QString &reason) {
        Q_EMIT rejected(tr("position %1 (%2) closed: %3")
                            .arg(index)
                            .arg(m_socket.peerAddress(index), reason));
    });
    connect(&m_socket, &chat::ServerSocket::connectionRefused, this,
            [this](const QString &address, const QString &reason) {
                Q_EMIT rejected(tr("connection from %1 refused: %2").arg(address, reason));
            });
}

void ServerSocketLink::attach(ServerCore *core)
{
    m_core = core;
    // Direct connections: a closing connection stays listed only while the
    // core's close handling runs.
    connect(&m_socket, &chat::ServerSocket::clientConnected, core, &ServerCore::onConnected, Qt::DirectConnection);
    connect(&m_socket, &chat::ServerSocket::clientRead, core, &ServerCore::onRequest, Qt::DirectConnection);
    connect(&m_socket, &chat::ServerSocket::clientDisconnected, core, &ServerCore::onClosed, Qt::DirectConnection);
    // Users come and go only through what a connection sends or its close;
    // after the core has seen it, avahi gets the new count (when it changed).
    connect(&m_socket, &chat::ServerSocket::clientRead, &m_announcer, &RoomAnnouncer::refresh);
    connect(&m_socket, &chat::ServerSocket::clientDisconnected, &m_announcer, &RoomAnnouncer::refresh);
}

bool ServerSocketLink::listen(QString *error)
{
    // Both or neither: a server that lost one of its ports would leave its
    // clients guessing.
    if (m_legacy && !m_socket.listen(m_port, error))
        return false;
    // The framed port is opened whatever m_legacy says. When it fails, stop() closes the legacy
    // port that may already be open.
    if (!m_socket.listenFramed(m_framedPort, error)) {
        m_socket.stop();
        return false;
    }
    // The chat runs without it: a finder just does not see the room.
    QString why;
    // The responder is given the framed port actually bound, which differs from the setting when
    // that was 0.
    if (m_discovery && !m_responder.listen(m_socket.framedPort(), &why))
        Q_EMIT announcementNote(tr("not announced on UDP port %1: %2").arg(m_socket.framedPort()).arg(why));
    // The announcer starts even when the UDP responder failed.
    if (m_discovery)
        m_announcer.start();
    return true;
}

void ServerSocketLink::stop()
{
    // The parts are stopped in the reverse order of listen().
    m_announcer.stop();
    m_responder.stop();
    m_socket.stop();
}

std::optional<chat::discovery::Room> ServerSocketLink::announcedRoom() const
{
    if (!m_socket.isListening())
        return std::nullopt;
    chat::discovery::Room room;
    room.name = m_roomName;
    room.framedPort = m_socket.framedPort();
    // Taken through port(), so a server without the legacy port announces 0.
    room.legacyPort = port();
    room.tls = !m_fingerprint.isEmpty();
    room.fingerprint = m_fingerprint;
    // The user count is the core's NextSlot, or 0 before attach().
    room.users = m_core ? m_core->state().NextSlot : 0;
    return room;
}

bool ServerSocketLink::isListening() const
{
    return m_socket.isListening();
}

quint16 ServerSocketLink::port() const
{
    if (!m_legacy)
        return 0;
    // Before listening this is the configured port; afterwards it is the bound one, e.g. the port
    // picked when the setting was 0.
    return m_socket.isListening() ? m_socket.port() : m_port;
}

quint16 ServerSocketLink::framedPort() const
{
    return m_socket.isListening() ? m_socket.framedPort() : m_framedPort;
}

QString ServerSocketLink::hostName() const
{
    return chat::ServerSocket::localHostName();
}

void ServerSocketLink::send(int index, const QByteArray &message, int gapMs)
{
    m_socket.send(index, message, gapMs);
}

void ServerSocketLink::setNick(int index, const QByteArray &nick)
{
    m_socket.setSpeakerNick(index, nick);
}

void ServerSocketLink::close(int index)
{
    m_socket.closeConnection(index);
}

chat::Transport ServerSocketLink::transport(int index) const
{
    return m_socket.transport(index);
}

bool ServerSocketLink::isEncrypted(int index) const
{
    return m_socket.isEncrypted(index);
}

QString ServerSocketLink::certificateFingerprint() const
{
    return m_fingerprint;
}

void ServerSocketLink::setTlsIdentity(const QSslCertificate &certificate, const QSslKey &key)
{
    m_socket.setTlsIdentity(certificate, key);
    // The fingerprint stays empty when the socket did not take the identity, and announcedRoom
    // then reports tls as false.
    m_fingerprint = m_socket.hasTlsIdentity() ? chat::fingerprint::of(certificate) : QString();
}

// Only IPv4 addresses: files travel over IPv4.
static QByteArray dottedIPv4(const QString &address)
{
    const QHostAddress a(address);
    // Any address that is not IPv4 gives an empty array.
    return a.protocol() == QAbstractSocket::IPv4Protocol ? address.toLatin1() : QByteArray();
}

QByteArray ServerSocketLink::peerAddress(int index) const
{
    return dottedIPv4(m_socket.peerAddress(index));
}

QByteArray ServerSocketLink::localAddress(int index) const
{
    return dottedIPv4(m_socket.localAddress(index));
}

} // namespace server
