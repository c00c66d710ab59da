/*
 * Base of every chat connection. The constructor takes the peer's address while the socket still
 * knows it and caps the send queue with the host's byte bound. When the queue overflows, the
 * connection asks the host to close it with that reason. Each read message reaches the cores
 * through deliver(), which stops once the connection is closing or unlisted.
 */
#include "serverconnection.h"

#include <QHostAddress>
#include <QTcpSocket>

namespace chat {

// Parenting to the socket means the connection is destroyed along with its socket.
ServerConnection::ServerConnection(QTcpSocket *socket, SendQueue::Mode mode, ConnectionHost &host)
    : QObject(socket)
    , m_socket(socket)
    , m_queue(new SendQueue(socket, mode, this))
    , m_host(host)
    , m_peer(readableAddress(socket->peerAddress()))
{
    // Several short messages go out back to back; each must leave at once.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_queue->setMaxQueuedBytes(settings().maxQueuedBytes);
    connect(m_queue, &SendQueue::overflowed, this, [this] {
        m_host.closeFor(this, QStringLiteral("queue bound: %1 bytes queued (more than %2 bytes)")
                                  .arg(m_queue->overflowBytes())
                                  .arg(m_queue->maxQueuedBytes()));
    });
}

ServerConnection::~ServerConnection() = default;

QString ServerConnection::localAddress() const
{
    const QHostAddress local = m_socket->localAddress();
    // A closed socket has a null local address, which is returned as an empty string.
    return local.isNull() ? QString() : readableAddress(local);
}

void ServerConnection::setSpeakerNick(const QByteArray &)
{
}

qint64 ServerConnection::queuedBytes() const
{
    return m_queue->queuedBytes();
}

void ServerConnection::applySettings()
{
    m_queue->setMaxQueuedBytes(settings().maxQueuedBytes);
}

void ServerConnection::socketFailed()
{
    m_host.scheduleClose(this);
}

void ServerConnection::flushForClose()
{
    m_socket->flush();
}

void ServerConnection::shutDown()
{
    // Cuts only the signals bound to this object; the socket layer's own connections stay.
    m_socket->disconnect(this);
    m_queue->disconnect(this);
}

bool ServerConnection::deliver(const QByteArray &message)
{
    if (!isOpen())
        return false;
    m_host.deliver(this, message);
    return true;
}

QString ServerConnection::readableAddress(const QHostAddress &address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    if (isV4 && address.protocol() == QAbstractSocket::IPv6Protocol)
        return QHostAddress(v4).toString();
    return address.toString();
}

} // namespace chat
