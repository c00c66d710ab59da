#include "serversocket.h"

#include "sendqueue.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QTcpServer>
#include <QTcpSocket>

#include <utility>

namespace chat {

namespace {

// Clients reaching a dual-stack listener over IPv4 show up as ::ffff:a.b.c.d;
// the operator wants to read a.b.c.d.
QString readableAddress(const QHostAddress &address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    if (isV4 && address.protocol() == QAbstractSocket::IPv6Protocol)
        return QHostAddress(v4).toString();
    return address.toString();
}

} // namespace

ServerSocket::ServerSocket(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
    , m_maxQueued(SendQueue::DefaultMaxQueuedBytes)
{
    connect(m_server, &QTcpServer::newConnection, this, &ServerSocket::onNewConnection);
}

ServerSocket::~ServerSocket()
{
    // Closing the connections here, with their signals cut first, keeps any
    // event from reaching a half-destroyed object.
    stop();
}

QString ServerSocket::listenErrorText(QAbstractSocket::SocketError error, quint16 port,
                                      const QString &systemText)
{
    if (error == QAbstractSocket::AddressInUseError)
        return QStringLiteral("port %1 is already in use").arg(port);
    if (error == QAbstractSocket::SocketAccessError && port != 0 && port < 1024)
        return QStringLiteral("port %1 cannot be opened: binding ports below 1024 needs "
                              "administrator rights; use --port with a number of 1024 or "
                              "more")
            .arg(port);
    return systemText;
}

bool ServerSocket::listen(quint16 port, QString *error)
{
    if (m_server->isListening())
        m_server->close();
    // A whole room may connect at once: with the default backlog of 50 the
    // kernel drops the surplus SYNs and those clients retry only after 1 s.
    m_server->setListenBacklogSize(256);
    if (m_server->listen(QHostAddress::Any, port))
        return true;
    if (error)
        *error = listenErrorText(m_server->serverError(), port, m_server->errorString());
    return false;
}

bool ServerSocket::isListening() const
{
    return m_server->isListening();
}

quint16 ServerSocket::port() const
{
    return m_server->serverPort();
}

void ServerSocket::stop()
{
    m_server->close();
    const QList<Entry> entries = m_entries;
    m_entries.clear();
    for (const Entry &entry : entries)
        release(entry.socket);
}

int ServerSocket::count() const
{
    return int(m_entries.size());
}

void ServerSocket::send(int index, const QByteArray &message, int gapMs)
{
    if (index < 0 || index >= m_entries.size())
        return;
    const Entry &entry = m_entries.at(index);
    if (entry.closing)
        return;
    // A refusal needs no action here: an overflow reports itself through
    // overflowed(), a dead socket through its own error and disconnect.
    entry.queue->enqueue(message, gapMs);
}

void ServerSocket::closeConnection(int index)
{
    if (index < 0 || index >= m_entries.size())
        return;
    scheduleClose(m_entries.at(index).socket);
}

qint64 ServerSocket::queuedBytes(int index) const
{
    if (index < 0 || index >= m_entries.size())
        return 0;
    return m_entries.at(index).queue->queuedBytes();
}

QString ServerSocket::peerAddress(int index) const
{
    if (index < 0 || index >= m_entries.size())
        return QString();
    return m_entries.at(index).peer;
}

void ServerSocket::setMaxQueuedBytes(qint64 bytes)
{
    m_maxQueued = bytes;
    for (const Entry &entry : std::as_const(m_entries))
        entry.queue->setMaxQueuedBytes(bytes);
}

QString ServerSocket::localHostName()
{
    return QHostInfo::localHostName();
}

void ServerSocket::onNewConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        // Several short messages go out back to back; each must leave at once.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        auto *queue = new SendQueue(socket, socket);
        queue->setMaxQueuedBytes(m_maxQueued);

        connect(queue, &SendQueue::overflowed, this, [this, socket] { scheduleClose(socket); });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { onDisconnected(socket); });
        // Errors are swallowed; a connection that fails is closed from the
        // event loop and reported like any other close.
        connect(socket, &QTcpSocket::errorOccurred, this, [this, socket] { scheduleClose(socket); });

        m_entries.append(Entry{socket, queue, false, readableAddress(socket->peerAddress())});
        // It may have closed before we got to it; that close arrives from the
        // event loop and is reported after this connect.
        Q_EMIT clientConnected(int(m_entries.size()) - 1);
    }
}

void ServerSocket::onReadyRead(QTcpSocket *socket)
{
    const SocketGraveyard::Scope scope(m_graveyard);
    const QPointer<QTcpSocket> guard(socket);
    // Bytes that arrive while a handler runs a nested event loop raise no
    // new readyRead; they are taken as the next message when it returns.
    while (guard) {
        const int index = indexOf(socket);
        if (index < 0 || m_entries.at(index).closing || socket->bytesAvailable() <= 0)
            return;
        const QByteArray message = socket->readAll();
        if (message.isEmpty())
            return;
        Q_EMIT clientRead(index, message);
    }
}

void ServerSocket::onDisconnected(QTcpSocket *socket)
{
    const SocketGraveyard::Scope scope(m_graveyard);
    finishClose(socket);
}

void ServerSocket::scheduleClose(QTcpSocket *socket)
{
    const QPointer<QTcpSocket> guard(socket);
    QMetaObject::invokeMethod(
        this,
        [this, guard] {
            if (guard)
                closeNow(guard.data());
        },
        Qt::QueuedConnection);
}

void ServerSocket::closeNow(QTcpSocket *socket)
{
    const int index = indexOf(socket);
    if (index < 0 || m_entries.at(index).closing)
        return;
    if (socket->state() == QAbstractSocket::ConnectedState)
        socket->flush();
    finishClose(socket);
}

void ServerSocket::finishClose(QTcpSocket *socket)
{
    int index = indexOf(socket);
    if (index < 0 || m_entries.at(index).closing)
        return;
    m_entries[index].closing = true;
    // Later events of this socket (its own disconnect after an abort, bytes
    // still arriving) must not reach the handlers again.
    socket->disconnect(this);
    m_entries.at(index).queue->disconnect(this);

    Q_EMIT clientDisconnected(index);

    // The handlers may have run a nested event loop in which connections in
    // front of this one left, or stopped the server altogether.
    index = indexOf(socket);
    if (index < 0)
        return;
    m_entries.removeAt(index);
    release(socket);
}

void ServerSocket::release(QTcpSocket *socket)
{
    socket->disconnect(this);
    socket->abort();
    m_graveyard.bury(socket);
}

int ServerSocket::indexOf(const QTcpSocket *socket) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).socket == socket)
            return i;
    }
    return -1;
}

} // namespace chat
