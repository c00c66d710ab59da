#include "clientsocket.h"

#include "sendqueue.h"

#include <QHostInfo>
#include <QTcpSocket>
#include <QTimer>

#include <utility>

namespace chat {

namespace {

// How long a closed connection may take to hand over what was queued before
// it is cut off, so that a server that stopped reading cannot keep it alive.
constexpr int LingerMs = 10000;

} // namespace

ClientSocket::ClientSocket(QObject *parent)
    : QObject(parent)
    , m_maxQueued(SendQueue::DefaultMaxQueuedBytes)
{
}

ClientSocket::~ClientSocket()
{
    // Cut the signals first: the socket dies with us and must not call back
    // into a half-destroyed object.
    if (m_socket)
        m_socket->disconnect(this);
}

void ClientSocket::connectToHost(const QString &host, quint16 port)
{
    if (m_connected)
        close();
    else if (m_socket)
        dropSocket();

    m_lastError.clear();
    m_socket = new QTcpSocket(this);
    m_queue = new SendQueue(m_socket, m_socket);
    m_queue->setMaxQueuedBytes(m_maxQueued);

    connect(m_socket, &QTcpSocket::connected, this, &ClientSocket::onConnected);
    connect(m_socket, &QTcpSocket::readyRead, this, &ClientSocket::onReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, &ClientSocket::onSocketDisconnected);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &ClientSocket::onError);
    connect(m_queue, &SendQueue::overflowed, this, &ClientSocket::onOverflow);

    m_socket->connectToHost(host, port);
}

bool ClientSocket::isConnected() const
{
    return m_connected;
}

bool ClientSocket::isConnecting() const
{
    return m_socket && !m_connected;
}

void ClientSocket::send(const QByteArray &message, int gapMs)
{
    if (!m_connected || !m_queue)
        return;
    m_queue->enqueue(message, gapMs);
}

void ClientSocket::close()
{
    if (!m_socket)
        return;
    if (!m_connected) {
        dropSocket();
        return;
    }

    // The socket leaves our hands: it finishes writing in the background and
    // deletes itself, while nothing of it reaches our handlers any more.
    QTcpSocket *socket = m_socket;
    SendQueue *queue = m_queue;
    socket->disconnect(this);
    queue->disconnect(this);
    m_socket = nullptr;
    m_queue = nullptr;
    m_connected = false;

    queue->flushNow();
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] { bury(socket); });
    QTimer::singleShot(LingerMs, socket, [this, socket] {
        socket->abort();
        bury(socket);
    });
    socket->disconnectFromHost();
    if (socket->state() == QAbstractSocket::UnconnectedState)
        bury(socket);

    Q_EMIT disconnected();
}

void ClientSocket::setMaxQueuedBytes(qint64 bytes)
{
    m_maxQueued = bytes;
    if (m_queue)
        m_queue->setMaxQueuedBytes(bytes);
}

QString ClientSocket::localHostName()
{
    return QHostInfo::localHostName();
}

void ClientSocket::onConnected()
{
    const SocketGraveyard::Scope scope(m_graveyard);
    // Several short messages go out back to back; each must leave at once.
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_connected = true;
    Q_EMIT connected();
}

void ClientSocket::onReadyRead()
{
    const SocketGraveyard::Scope scope(m_graveyard);
    QPointer<QTcpSocket> socket = m_socket;
    // Bytes that arrive while a handler runs a nested event loop raise no
    // new readyRead; they are taken as the next message when it returns.
    while (socket && socket == m_socket && m_connected && socket->bytesAvailable() > 0) {
        const QByteArray message = socket->readAll();
        if (message.isEmpty())
            return;
        Q_EMIT read(message);
    }
}

void ClientSocket::onSocketDisconnected()
{
    const SocketGraveyard::Scope scope(m_graveyard);
    if (!m_socket)
        return;
    const bool wasConnected = m_connected;
    dropSocket();
    if (wasConnected)
        Q_EMIT disconnected();
}

void ClientSocket::onError(QAbstractSocket::SocketError socketError)
{
    const SocketGraveyard::Scope scope(m_graveyard);
    if (!m_socket)
        return;
    // The server closing its end is the ordinary way for a connection to
    // end, not a failure; the disconnect that follows reports it.
    if (m_connected && socketError == QAbstractSocket::RemoteHostClosedError)
        return;
    m_lastError = m_socket->errorString();
    const QString reason = m_lastError;
    if (!m_connected) {
        // The attempt failed; it never connected, so no disconnected().
        dropSocket();
        Q_EMIT error(reason);
        return;
    }
    Q_EMIT error(reason);
    // An open connection that broke is closed, if the system has not done so;
    // its disconnect then follows from the event loop.
    if (m_socket && m_socket->state() == QAbstractSocket::ConnectedState) {
        const QPointer<QTcpSocket> socket = m_socket;
        QMetaObject::invokeMethod(
            this,
            [this, socket] {
                if (socket && socket == m_socket && m_connected) {
                    dropSocket();
                    Q_EMIT disconnected();
                }
            },
            Qt::QueuedConnection);
    }
}

void ClientSocket::onOverflow()
{
    // Closed from the event loop, never inside the send that overflowed.
    const QPointer<QTcpSocket> socket = m_socket;
    QMetaObject::invokeMethod(
        this,
        [this, socket] {
            if (!socket || socket != m_socket || !m_connected)
                return;
            m_lastError = QStringLiteral("The server does not take what is sent to it; "
                                         "the connection was closed");
            const QString reason = m_lastError;
            Q_EMIT error(reason);
            if (socket == m_socket && m_connected) {
                dropSocket();
                Q_EMIT disconnected();
            }
        },
        Qt::QueuedConnection);
}

void ClientSocket::dropSocket()
{
    if (!m_socket)
        return;
    QTcpSocket *socket = m_socket;
    m_socket = nullptr;
    m_queue = nullptr;
    m_connected = false;
    socket->disconnect(this);
    socket->abort();
    bury(socket);
}

// Never deleted at once: this may run inside one of the socket's own signals.
void ClientSocket::bury(QTcpSocket *socket)
{
    socket->disconnect(this);
    m_graveyard.bury(socket);
}

} // namespace chat
