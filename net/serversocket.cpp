#include "serversocket.h"

#include "legacysplit.h"
#include "sendqueue.h"
#include "tlsconfig.h"
#include "wireform.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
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

// The first byte of a TLS connection: a handshake record.
constexpr char TlsHandshakeRecord = 0x16;

} // namespace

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

// What a framed connection has read so far, and the clock on what is
// unfinished. A child of its socket, so that it goes with it.
class FramedInput : public QObject
{
public:
    explicit FramedInput(QObject *parent)
        : QObject(parent)
        , reader(FrameReader::Start::Hello)
    {
        // A coarse timer may fire up to 5 % early; the limit is a minimum.
        stall.setTimerType(Qt::PreciseTimer);
        stall.setSingleShot(true);
    }

    enum class Mode {
        Undecided, // no byte yet: plain greeting or TLS hello
        Plain,
        Tls,       // handshaking, or encrypted once `ready`
    };

    FrameReader reader;
    QTimer stall;
    bool rejected = false;
    Mode mode = Mode::Plain;
    // Output may go to the socket once `ready` (the handshake is done, or
    // the first byte said plain) and the greeting has said which layout the
    // connection speaks; until then it waits in `held`, in the Unicode
    // layout, under the same byte bound as a queue.
    bool ready = true;
    struct Held
    {
        QByteArray message;
        int gapMs;
    };
    QList<Held> held;
    qint64 heldBytes = 0;
};

ServerSocket::ServerSocket(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
    , m_framedServer(new FramedListener(this))
    , m_maxQueued(SendQueue::DefaultMaxQueuedBytes)
{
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
    const QList<Entry> entries = m_entries;
    m_entries.clear();
    for (const Entry &entry : entries)
        release(entry.socket);
}

int ServerSocket::count() const
{
    return int(m_entries.size());
}

Transport ServerSocket::transport(int index) const
{
    if (index < 0 || index >= m_entries.size())
        return Transport::Legacy;
    return m_entries.at(index).framed ? Transport::Framed : Transport::Legacy;
}

bool ServerSocket::isEncrypted(int index) const
{
    if (index < 0 || index >= m_entries.size())
        return false;
    const Entry &entry = m_entries.at(index);
    if (!entry.framed || entry.framed->mode != FramedInput::Mode::Tls)
        return false;
    const auto *ssl = qobject_cast<const QSslSocket *>(entry.socket);
    return ssl && ssl->isEncrypted();
}

void ServerSocket::setTlsIdentity(const QSslCertificate &certificate, const QSslKey &key)
{
    m_certificate = certificate;
    m_key = key;
    m_framedServer->tls = !certificate.isNull() && !key.isNull();
}

bool ServerSocket::isUnicode(int index) const
{
    if (index < 0 || index >= m_entries.size())
        return false;
    const FramedInput *framed = m_entries.at(index).framed;
    return framed && framed->reader.helloReceived() && framed->reader.isUnicode();
}

QByteArray ServerSocket::outgoing(const Entry &entry, const QByteArray &message)
{
    if (entry.framed && entry.framed->reader.isUnicode())
        return message;
    if (message.constData() != m_lastMessage.constData() || message.size() != m_lastMessage.size()) {
        m_lastLegacy = toLegacy(message);
        m_lastMessage = message;
    }
    return m_lastLegacy;
}

void ServerSocket::send(int index, const QByteArray &message, int gapMs)
{
    if (index < 0 || index >= m_entries.size())
        return;
    const Entry &entry = m_entries.at(index);
    if (entry.closing || message.isEmpty())
        return;
    FramedInput *framed = entry.framed;
    if (framed && (!framed->ready || !framed->reader.helloReceived())) {
        framed->heldBytes += message.size();
        if (m_maxQueued > 0 && framed->heldBytes > m_maxQueued) {
            closeFor(entry.socket, QStringLiteral("queue bound: %1 bytes queued (more than %2 bytes)")
                                       .arg(framed->heldBytes)
                                       .arg(m_maxQueued));
            return;
        }
        framed->held.append({message, gapMs});
        return;
    }
    // A refusal needs no action here: an overflow reports itself through
    // overflowed(), a dead socket through its own error and disconnect.
    enqueueOn(entry, message, gapMs);
}

// Into the queue of `entry`, in its layout: legacy bytes as they are; a frame
// for a framed connection. The same bytes as the last message framed (the
// core hands one notice to every receiver) get the same frame, one for each
// layout.
void ServerSocket::enqueueOn(const Entry &entry, const QByteArray &message, int gapMs)
{
    if (!entry.framed) {
        entry.queue->enqueue(outgoing(entry, message), gapMs);
        return;
    }
    if (message.constData() != m_lastFramed.constData() || message.size() != m_lastFramed.size()) {
        m_lastFramed = message;
        m_lastFrame.clear();
        m_lastLegacyFrame.clear();
    }
    const bool unicode = entry.framed->reader.isUnicode();
    QByteArray &frame = unicode ? m_lastFrame : m_lastLegacyFrame;
    if (frame.isEmpty())
        frame = framing::encodeFrame(unicode ? message : outgoing(entry, message));
    if (!frame.isEmpty())
        entry.queue->enqueueFrame(frame);
}

// The greeting has arrived, and the connection may be written to: what
// waited for both leaves in its layout.
void ServerSocket::flushHeld(QTcpSocket *socket, FramedInput *framed)
{
    if (!framed->ready || !framed->reader.helloReceived())
        return;
    const int index = indexOf(socket);
    const auto held = std::exchange(framed->held, {});
    framed->heldBytes = 0;
    if (index < 0 || m_entries.at(index).closing)
        return;
    for (const FramedInput::Held &h : held)
        enqueueOn(m_entries.at(index), h.message, h.gapMs);
}

void ServerSocket::setSpeakerNick(int index, const QByteArray &nick)
{
    if (index < 0 || index >= m_entries.size())
        return;
    // Held as the legacy wire spells it, where the splitting looks for it.
    m_entries[index].nick = toLegacy(nick);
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
    const Entry &entry = m_entries.at(index);
    qint64 held = 0;
    if (entry.framed)
        for (const FramedInput::Held &h : std::as_const(entry.framed->held))
            held += h.message.size() + framing::HeaderSize;
    return entry.queue->queuedBytes() + held;
}

QString ServerSocket::peerAddress(int index) const
{
    if (index < 0 || index >= m_entries.size())
        return QString();
    return m_entries.at(index).peer;
}

QString ServerSocket::localAddress(int index) const
{
    if (index < 0 || index >= m_entries.size())
        return QString();
    const QHostAddress local = m_entries.at(index).socket->localAddress();
    return local.isNull() ? QString() : readableAddress(local);
}

void ServerSocket::setMaxQueuedBytes(qint64 bytes)
{
    m_maxQueued = bytes;
    for (const Entry &entry : std::as_const(m_entries))
        entry.queue->setMaxQueuedBytes(bytes);
}

void ServerSocket::setLegacyNoticeGapMs(int ms)
{
    m_legacyGapMs = std::max(ms, 0);
    for (const Entry &entry : std::as_const(m_entries)) {
        if (!entry.framed)
            entry.queue->setMinSpacingMs(m_legacyGapMs);
    }
}

void ServerSocket::setLegacyNoticeGapBoundMs(int ms)
{
    m_legacyGapBoundMs = std::max(ms, 0);
    for (const Entry &entry : std::as_const(m_entries)) {
        if (!entry.framed)
            entry.queue->setSpacingBoundMs(m_legacyGapBoundMs);
    }
}

void ServerSocket::setMaxQueueDelayMs(int ms)
{
    m_maxDelayMs = std::max(ms, 0);
    if (m_maxDelayMs == 0)
        m_delayCheck.stop();
    else if (!m_entries.isEmpty())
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
    if (m_maxDelayMs <= 0 || m_entries.isEmpty()) {
        m_delayCheck.stop();
        return;
    }
    const int interval = std::clamp(m_maxDelayMs / 4, 10, 1000);
    if (!m_delayCheck.isActive() || m_delayCheck.interval() != interval)
        m_delayCheck.start(interval);
    const QList<Entry> entries = m_entries;
    for (const Entry &entry : entries) {
        if (entry.closing || !entry.closeReason.isEmpty())
            continue;
        const qint64 waited = entry.queue->stalledMs();
        if (waited > m_maxDelayMs)
            closeFor(entry.socket,
                     QStringLiteral("delay bound: stalled reader, its oldest message has waited %1 ms "
                                    "(more than %2 ms)")
                         .arg(waited)
                         .arg(m_maxDelayMs));
    }
}

void ServerSocket::setFramedStallTimeoutMs(int ms)
{
    m_stallMs = std::max(ms, 1);
}

QString ServerSocket::localHostName()
{
    return QHostInfo::localHostName();
}

void ServerSocket::onNewConnection(QTcpServer *server, Transport transport)
{
    while (QTcpSocket *socket = server->nextPendingConnection()) {
        const QString peer = readableAddress(socket->peerAddress());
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
        // Several short messages go out back to back; each must leave at once.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        const bool framed = transport == Transport::Framed;
        auto *queue = new SendQueue(socket, framed ? SendQueue::Mode::Framed : SendQueue::Mode::Paced,
                                    socket);
        queue->setMaxQueuedBytes(m_maxQueued);
        if (!framed) {
            queue->setMinSpacingMs(m_legacyGapMs);
            queue->setSpacingBoundMs(m_legacyGapBoundMs);
        } else {
            queue->setDirectWrites(true);
        }
        FramedInput *input = nullptr;
        if (framed) {
            // A client that writes faster than its turns take its bytes is
            // held back by TCP rather than by our memory.
            socket->setReadBufferSize(FramedReadBufferBytes);
            input = new FramedInput(socket);
            if (auto *ssl = qobject_cast<QSslSocket *>(socket)) {
                // Whether it speaks TLS is up to its first byte.
                input->mode = FramedInput::Mode::Undecided;
                input->ready = false;
                ssl->setSslConfiguration(serverTlsConfiguration(m_certificate, m_key));
                connect(ssl, &QSslSocket::encrypted, this, [this, socket] { releaseHeld(socket); });
            }
            connect(&input->stall, &QTimer::timeout, this, [this, socket, input] {
                const int ms = input->stall.interval();
                if (input->mode == FramedInput::Mode::Tls && !input->ready)
                    reject(socket, QStringLiteral("the TLS handshake did not finish within %1 ms").arg(ms));
                else if (input->reader.helloReceived())
                    reject(socket, QStringLiteral("a frame was left unfinished for %1 ms").arg(ms));
                else
                    reject(socket, QStringLiteral("the CHAT/2 or CHAT/3 greeting did not arrive within %1 ms").arg(ms));
            });
            // The greeting is due from the start.
            input->stall.start(m_stallMs);
        }

        connect(queue, &SendQueue::overflowed, this, [this, socket, queue] {
            closeFor(socket, QStringLiteral("queue bound: %1 bytes queued (more than %2 bytes)")
                                 .arg(queue->overflowBytes())
                                 .arg(queue->maxQueuedBytes()));
        });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { onDisconnected(socket); });
        // Errors are swallowed; a connection that fails is closed from the
        // event loop and reported like any other close.
        connect(socket, &QTcpSocket::errorOccurred, this, [this, socket] { onSocketError(socket); });

        m_entries.append(Entry{socket, queue, input, false, peer, QString(), QByteArray()});
        if (m_maxDelayMs > 0 && !m_delayCheck.isActive())
            checkDelays();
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
    // new readyRead; they are taken as the next read when it returns.
    while (guard) {
        const int index = indexOf(socket);
        if (index < 0 || m_entries.at(index).closing || socket->bytesAvailable() <= 0)
            return;
        FramedInput *framed = m_entries.at(index).framed;
        if (framed && framed->rejected)
            return;
        if (framed && framed->mode == FramedInput::Mode::Undecided && !decideFramedMode(socket, framed))
            return;
        if (framed) {
            // One turn's worth; the rest after the others' turns.
            const QByteArray bytes = socket->read(FramedReadChunkBytes);
            if (bytes.isEmpty())
                return;
            readFramed(socket, framed, bytes);
            if (guard && socket->bytesAvailable() > 0)
                readLater(socket);
            return;
        }
        const QByteArray bytes = socket->readAll();
        if (bytes.isEmpty())
            return;
        readLegacy(socket, index, bytes);
    }
}

void ServerSocket::readLater(QTcpSocket *socket)
{
    for (const QPointer<QTcpSocket> &waiting : std::as_const(m_deferredReads))
        if (waiting == socket)
            return;
    m_deferredReads.append(socket);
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
    const QList<QPointer<QTcpSocket>> waiting = std::exchange(m_deferredReads, {});
    for (const QPointer<QTcpSocket> &socket : waiting)
        if (socket)
            onReadyRead(socket.data());
}

void ServerSocket::readLegacy(QTcpSocket *socket, int index, const QByteArray &bytes)
{
    const QList<QByteArrayView> pieces = splitLegacyRead(bytes, m_entries.at(index).nick, index);
    if (pieces.size() == 1) {
        Q_EMIT clientRead(index, fromLegacy(bytes));
        return;
    }
    const QPointer<QTcpSocket> guard(socket);
    for (const QByteArrayView piece : pieces) {
        // A handler may have closed this connection, or others in front of
        // it, in an event loop of its own.
        index = guard ? indexOf(socket) : -1;
        if (index < 0 || m_entries.at(index).closing)
            return;
        Q_EMIT clientRead(index, fromLegacy(piece));
    }
}

// Looks at the first byte of a framed connection that may speak TLS without
// taking it. True when the bytes are plain framed input to be read now.
bool ServerSocket::decideFramedMode(QTcpSocket *socket, FramedInput *framed)
{
    char first = 0;
    if (socket->peek(&first, 1) != 1)
        return false;
    if (first == TlsHandshakeRecord) {
        framed->mode = FramedInput::Mode::Tls;
        // The hello stays in the socket for the handshake to read.
        static_cast<QSslSocket *>(socket)->startServerEncryption();
        return false;
    }
    if (m_requireEncryption) {
        reject(socket, QStringLiteral("plain framed connection refused: encryption is required"));
        return false;
    }
    framed->mode = FramedInput::Mode::Plain;
    releaseHeld(socket);
    return true;
}

// The connection may be written to: what waited for it goes to its queue
// once the greeting is in too.
void ServerSocket::releaseHeld(QTcpSocket *socket)
{
    const int index = indexOf(socket);
    if (index < 0)
        return;
    const Entry &entry = m_entries.at(index);
    if (!entry.framed || entry.framed->ready)
        return;
    entry.framed->ready = true;
    flushHeld(socket, entry.framed);
}

// Errors are swallowed; a connection that fails is closed from the event
// loop and reported like any other close. A TLS handshake that fails is a
// rejection with its reason.
void ServerSocket::onSocketError(QTcpSocket *socket)
{
    const int index = indexOf(socket);
    if (index >= 0) {
        FramedInput *framed = m_entries.at(index).framed;
        if (framed && framed->mode == FramedInput::Mode::Tls && !framed->ready
            && socket->error() != QAbstractSocket::RemoteHostClosedError) {
            reject(socket, QStringLiteral("TLS handshake failed: %1").arg(socket->errorString()));
            return;
        }
    }
    scheduleClose(socket);
}

void ServerSocket::readFramed(QTcpSocket *socket, FramedInput *framed, const QByteArray &bytes)
{
    const QPointer<QTcpSocket> guard(socket);
    const bool hadHello = framed->reader.helloReceived();
    QList<QByteArray> messages;
    const bool intact = framed->reader.feed(bytes, &messages);

    // The clock runs while something is unfinished, and starts again with
    // each greeting or frame completed, so that a steady stream of frames
    // is never taken for a stalled one.
    if (!framed->reader.isMidFrame())
        framed->stall.stop();
    else if (!messages.isEmpty() || hadHello != framed->reader.helloReceived()
             || !framed->stall.isActive())
        framed->stall.start(m_stallMs);
    if (!hadHello && framed->reader.helloReceived())
        flushHeld(socket, framed);
    const bool unicode = framed->reader.isUnicode();

    for (const QByteArray &message : std::as_const(messages)) {
        // A handler may have closed this connection, or others in front of
        // it, in an event loop of its own.
        const int index = guard ? indexOf(socket) : -1;
        if (index < 0 || m_entries.at(index).closing || framed->rejected)
            return;
        Q_EMIT clientRead(index, unicode ? message : fromLegacy(message));
    }
    if (!intact && guard)
        reject(socket, framed->reader.errorText());
}

void ServerSocket::reject(QTcpSocket *socket, const QString &reason)
{
    const int index = indexOf(socket);
    if (index < 0 || m_entries.at(index).closing)
        return;
    FramedInput *framed = m_entries.at(index).framed;
    if (!framed || framed->rejected)
        return;
    framed->rejected = true;
    framed->stall.stop();
    closeFor(socket, reason);
}

// The first reason given is the one reported.
void ServerSocket::closeFor(QTcpSocket *socket, const QString &reason)
{
    const int index = indexOf(socket);
    if (index < 0 || m_entries.at(index).closing)
        return;
    if (m_entries.at(index).closeReason.isEmpty())
        m_entries[index].closeReason = reason;
    scheduleClose(socket);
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
    if (socket->state() == QAbstractSocket::ConnectedState) {
        // Frames need no pauses: what waits for the end of this pass goes too.
        const Entry &entry = m_entries.at(index);
        if (entry.framed && !entry.framed->rejected)
            entry.queue->flushNow();
        socket->flush();
    }
    finishClose(socket);
}

void ServerSocket::finishClose(QTcpSocket *socket)
{
    int index = indexOf(socket);
    if (index < 0 || m_entries.at(index).closing)
        return;
    m_entries[index].closing = true;
    // Later events of this socket (its own disconnect after an abort, bytes
    // still arriving, its stall clock) must not reach the handlers again.
    socket->disconnect(this);
    m_entries.at(index).queue->disconnect(this);
    FramedInput *framed = m_entries.at(index).framed;
    if (framed) {
        framed->stall.stop();
        framed->stall.disconnect(this);
    }
    const QString reason = m_entries.at(index).closeReason;
    if (!reason.isEmpty()) {
        Q_EMIT connectionRejected(index, reason);
        // Its handlers may have run an event loop of their own.
        index = indexOf(socket);
        if (index < 0)
            return;
    }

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
