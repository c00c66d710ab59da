#include "serversocket.h"

#include "framedconnection.h"
#include "legacyconnection.h"
#include "wireform.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QPointer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace chat {

// The framed port's listener: with a TLS identity set its connections are
// QSslSockets, unencrypted until their first byte asks for TLS.
class FramedListener : public QTcpServer
{
public:
    using QTcpServer::QTcpServer;

    bool tls = false;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        if (!tls) {
            QTcpServer::incomingConnection(descriptor);
            return;
        }
        auto *socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        addPendingConnection(socket);
    }
};

ServerSocket::ServerSocket(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
    , m_framedServer(new FramedListener(this))
{
    m_settings.stallMs = DefaultFramedStallTimeoutMs;
    connect(m_server, &QTcpServer::newConnection, this,
            [this] { onNewConnection(m_server, Transport::Legacy); });
    connect(m_framedServer, &QTcpServer::newConnection, this,
            [this] { onNewConnection(m_framedServer, Transport::Framed); });
    m_rateClock.start();
    connect(&m_delayCheck, &QTimer::timeout, this, &ServerSocket::checkDelays);
}

ServerSocket::~ServerSocket()
{
    // Closing the connections here, with their signals cut first, keeps any
    // event from reaching a half-destroyed object.
    stop();
}

QString ServerSocket::listenErrorText(QAbstractSocket::SocketError error, quint16 port,
                                      const QString &systemText, const QString &option)
{
    if (error == QAbstractSocket::AddressInUseError)
        return QStringLiteral("port %1 is already in use").arg(port);
    if (error == QAbstractSocket::SocketAccessError && port != 0 && port < 1024)
        return QStringLiteral("port %1 cannot be opened: binding ports below 1024 needs "
                              "administrator rights; use %2 with a number of 1024 or "
                              "more")
            .arg(port)
            .arg(option);
    return systemText;
}

bool ServerSocket::listen(quint16 port, QString *error)
{
    return listenOn(m_server, port, QStringLiteral("--port"), error);
}

bool ServerSocket::listenFramed(quint16 port, QString *error)
{
    return listenOn(m_framedServer, port, QStringLiteral("--framed-port"), error);
}

bool ServerSocket::listenOn(QTcpServer *server, quint16 port, const QString &option,
                            QString *error)
{
    if (server->isListening())
        server->close();
    // A whole room may connect at once: with the default backlog of 50 the
    // kernel drops the surplus SYNs and those clients retry only after 1 s.
    server->setListenBacklogSize(256);
    if (server->listen(QHostAddress::Any, port))
        return true;
    if (error)
        *error = listenErrorText(server->serverError(), port, server->errorString(), option);
    return false;
}

bool ServerSocket::isListening() const
{
    return m_server->isListening() || m_framedServer->isListening();
}

bool ServerSocket::isLegacyListening() const
{
    return m_server->isListening();
}

bool ServerSocket::isFramedListening() const
{
    return m_framedServer->isListening();
}

quint16 ServerSocket::port() const
{
    return m_server->serverPort();
}

quint16 ServerSocket::framedPort() const
{
    return m_framedServer->serverPort();
}

void ServerSocket::stop()
{
    m_server->close();
    m_framedServer->close();
    const QList<ServerConnection *> connections = std::exchange(m_connections, {});
    for (ServerConnection *connection : connections)
        release(connection);
}

int ServerSocket::count() const
{
    return int(m_connections.size());
}

ServerConnection *ServerSocket::at(int index) const
{
    if (index < 0 || index >= m_connections.size())
        return nullptr;
    return m_connections.at(index);
}

Transport ServerSocket::transport(int index) const
{
    const ServerConnection *connection = at(index);
    return connection ? connection->transport() : Transport::Legacy;
}

bool ServerSocket::isEncrypted(int index) const
{
    const ServerConnection *connection = at(index);
    return connection && connection->isEncrypted();
}

void ServerSocket::setTlsIdentity(const QSslCertificate &certificate, const QSslKey &key)
{
    m_settings.certificate = certificate;
    m_settings.key = key;
    m_framedServer->tls = !certificate.isNull() && !key.isNull();
}

bool ServerSocket::isUnicode(int index) const
{
    const ServerConnection *connection = at(index);
    return connection && connection->isUnicode();
}

QByteArray ServerSocket::legacyBytes(const QByteArray &message)
{
    if (message.constData() != m_lastMessage.constData() || message.size() != m_lastMessage.size()) {
        m_lastLegacy = toLegacy(message);
        m_lastMessage = message;
    }
    return m_lastLegacy;
}

// The same bytes as the last message framed (the core hands one notice to
// every receiver) get the same frame, one for each layout.
QByteArray ServerSocket::frameOf(const QByteArray &message, bool unicode)
{
    if (message.constData() != m_lastFramed.constData() || message.size() != m_lastFramed.size()) {
        m_lastFramed = message;
        m_lastFrame.clear();
        m_lastLegacyFrame.clear();
    }
    QByteArray &frame = unicode ? m_lastFrame : m_lastLegacyFrame;
    if (frame.isEmpty())
        frame = framing::encodeFrame(unicode ? message : legacyBytes(message));
    return frame;
}

void ServerSocket::send(int index, const QByteArray &message, int gapMs)
{
    ServerConnection *connection = at(index);
    if (!connection || connection->isClosing() || message.isEmpty())
        return;
    connection->send(message, gapMs);
}

void ServerSocket::setSpeakerNick(int index, const QByteArray &nick)
{
    if (ServerConnection *connection = at(index))
        connection->setSpeakerNick(nick);
}

void ServerSocket::closeConnection(int index)
{
    if (ServerConnection *connection = at(index))
        scheduleClose(connection);
}

qint64 ServerSocket::queuedBytes(int index) const
{
    const ServerConnection *connection = at(index);
    return connection ? connection->queuedBytes() : 0;
}

QString ServerSocket::peerAddress(int index) const
{
    const ServerConnection *connection = at(index);
    return connection ? connection->peerAddress() : QString();
}

QString ServerSocket::localAddress(int index) const
{
    const ServerConnection *connection = at(index);
    return connection ? connection->localAddress() : QString();
}

void ServerSocket::applySettings()
{
    for (ServerConnection *connection : std::as_const(m_connections))
        connection->applySettings();
}

void ServerSocket::setMaxQueuedBytes(qint64 bytes)
{
    m_settings.maxQueuedBytes = bytes;
    applySettings();
}

void ServerSocket::setLegacyNoticeGapMs(int ms)
{
    m_settings.legacyGapMs = std::max(ms, 0);
    applySettings();
}

void ServerSocket::setLegacyNoticeGapBoundMs(int ms)
{
    m_settings.legacyGapBoundMs = std::max(ms, 0);
    applySettings();
}

void ServerSocket::setMaxQueueDelayMs(int ms)
{
    m_maxDelayMs = std::max(ms, 0);
    if (m_maxDelayMs == 0)
        m_delayCheck.stop();
    else if (!m_connections.isEmpty())
        checkDelays();
}

void ServerSocket::setConnectionRateLimit(int maxConnections, int windowMs)
{
    m_rateLimit.setLimit(maxConnections, windowMs);
}

// A few looks per bound, at most one a second: a stalled reader is closed
// within a quarter of the bound after it passed it, and a hundred idle
// connections cost a hundred comparisons a second.
void ServerSocket::checkDelays()
{
    if (m_maxDelayMs <= 0 || m_connections.isEmpty()) {
        m_delayCheck.stop();
        return;
    }
    const int interval = std::clamp(m_maxDelayMs / 4, 10, 1000);
    if (!m_delayCheck.isActive() || m_delayCheck.interval() != interval)
        m_delayCheck.start(interval);
    const QList<ServerConnection *> connections = m_connections;
    for (ServerConnection *connection : connections) {
        if (connection->isClosing() || !connection->closeReason().isEmpty())
            continue;
        const qint64 waited = connection->queue()->stalledMs();
        if (waited > m_maxDelayMs)
            closeFor(connection,
                     QStringLiteral("delay bound: stalled reader, its oldest message has waited %1 ms "
                                    "(more than %2 ms)")
                         .arg(waited)
                         .arg(m_maxDelayMs));
    }
}

void ServerSocket::setFramedStallTimeoutMs(int ms)
{
    m_settings.stallMs = std::max(ms, 1);
}

QString ServerSocket::localHostName()
{
    return QHostInfo::localHostName();
}

ServerConnection *ServerSocket::makeConnection(Transport transport, QTcpSocket *socket)
{
    switch (transport) {
    case Transport::Legacy:
        return new LegacyConnection(socket, *this);
    case Transport::Framed:
        return new FramedConnection(socket, *this);
    }
    return nullptr;
}

void ServerSocket::onNewConnection(QTcpServer *server, Transport transport)
{
    while (QTcpSocket *socket = server->nextPendingConnection()) {
        const QString peer = ServerConnection::readableAddress(socket->peerAddress());
        const ConnectionRateLimit::Verdict verdict = m_rateLimit.admit(peer, m_rateClock.elapsed());
        if (!verdict.admitted) {
            // Closed before it is listed: it gets no position and the core
            // never hears of it.
            socket->abort();
            socket->deleteLater();
            if (verdict.report)
                Q_EMIT connectionRefused(
                    peer, QStringLiteral("rate limit: more than %1 connections from this address within %2 ms "
                                         "(%3 refused since the last report)")
                              .arg(m_rateLimit.maxConnections())
                              .arg(m_rateLimit.windowMs())
                              .arg(verdict.refused));
            continue;
        }
        ServerConnection *connection = makeConnection(transport, socket);
        connect(socket, &QTcpSocket::readyRead, this, [this, connection] { onReadyRead(connection); });
        connect(socket, &QTcpSocket::disconnected, this, [this, connection] { onDisconnected(connection); });
        // Errors are swallowed; a connection that fails is closed from the
        // event loop and reported like any other close.
        connect(socket, &QTcpSocket::errorOccurred, this, [connection] { connection->socketFailed(); });

        m_connections.append(connection);
        if (m_maxDelayMs > 0 && !m_delayCheck.isActive())
            checkDelays();
        // It may have closed before we got to it; that close arrives from the
        // event loop and is reported after this connect.
        Q_EMIT clientConnected(int(m_connections.size()) - 1);
    }
}

void ServerSocket::onReadyRead(ServerConnection *connection)
{
    const SocketGraveyard::Scope scope(m_graveyard);
    const QPointer<ServerConnection> guard(connection);
    // Bytes that arrive while a handler runs a nested event loop raise no
    // new readyRead; they are taken as the next read when it returns.
    while (guard) {
        if (positionOf(connection) < 0 || connection->isClosing()
            || connection->socket()->bytesAvailable() <= 0)
            return;
        if (!connection->readSome())
            return;
    }
}

void ServerSocket::readLater(ServerConnection *connection)
{
    for (const QPointer<ServerConnection> &waiting : std::as_const(m_deferredReads))
        if (waiting == connection)
            return;
    m_deferredReads.append(connection);
    if (m_deferredPosted)
        return;
    m_deferredPosted = true;
    // After the event loop has looked at everything else once: new bytes,
    // writes that became possible, the end of the pass's batches.
    QMetaObject::invokeMethod(this, &ServerSocket::readDeferred, Qt::QueuedConnection);
}

void ServerSocket::readDeferred()
{
    m_deferredPosted = false;
    const QList<QPointer<ServerConnection>> waiting = std::exchange(m_deferredReads, {});
    for (const QPointer<ServerConnection> &connection : waiting)
        if (connection)
            onReadyRead(connection.data());
}

void ServerSocket::deliver(ServerConnection *connection, const QByteArray &message)
{
    Q_EMIT clientRead(positionOf(connection), message);
}

// The first reason given is the one reported.
void ServerSocket::closeFor(ServerConnection *connection, const QString &reason)
{
    if (positionOf(connection) < 0 || connection->isClosing())
        return;
    if (connection->closeReason().isEmpty())
        connection->setCloseReason(reason);
    scheduleClose(connection);
}

void ServerSocket::onDisconnected(ServerConnection *connection)
{
    const SocketGraveyard::Scope scope(m_graveyard);
    finishClose(connection);
}

void ServerSocket::scheduleClose(ServerConnection *connection)
{
    const QPointer<ServerConnection> guard(connection);
    QMetaObject::invokeMethod(
        this,
        [this, guard] {
            if (guard)
                closeNow(guard.data());
        },
        Qt::QueuedConnection);
}

void ServerSocket::closeNow(ServerConnection *connection)
{
    if (positionOf(connection) < 0 || connection->isClosing())
        return;
    if (connection->socket()->state() == QAbstractSocket::ConnectedState)
        connection->flushForClose();
    finishClose(connection);
}

void ServerSocket::finishClose(ServerConnection *connection)
{
    int index = positionOf(connection);
    if (index < 0 || connection->isClosing())
        return;
    connection->markClosing();
    // Later events of this connection (its own disconnect after an abort,
    // bytes still arriving, its clocks) must not reach the handlers again.
    connection->socket()->disconnect(this);
    connection->shutDown();
    const QString reason = connection->closeReason();
    if (!reason.isEmpty()) {
        Q_EMIT connectionRejected(index, reason);
        // Its handlers may have run an event loop of their own.
        index = positionOf(connection);
        if (index < 0)
            return;
    }

    Q_EMIT clientDisconnected(index);

    // The handlers may have run a nested event loop in which connections in
    // front of this one left, or stopped the server altogether.
    index = positionOf(connection);
    if (index < 0)
        return;
    m_connections.removeAt(index);
    release(connection);
}

void ServerSocket::release(ServerConnection *connection)
{
    QTcpSocket *socket = connection->socket();
    connection->markClosing();
    socket->disconnect(this);
    connection->shutDown();
    socket->abort();
    m_graveyard.bury(socket);
}

int ServerSocket::positionOf(const ServerConnection *connection) const
{
    for (int i = 0; i < m_connections.size(); ++i) {
        if (m_connections.at(i) == connection)
            return i;
    }
    return -1;
}

} // namespace chat
