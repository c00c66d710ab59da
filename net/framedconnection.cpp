#include "framedconnection.h"

#include "tlsconfig.h"
#include "wireform.h"

#include <QPointer>
#include <QSslSocket>
#include <QTcpSocket>

#include <utility>

namespace chat {

namespace {

// The first byte of a TLS connection: a handshake record.
constexpr char TlsHandshakeRecord = 0x16;

} // namespace

FramedConnection::FramedConnection(QTcpSocket *socket, ConnectionHost &host)
    : ServerConnection(socket, SendQueue::Mode::Framed, host)
    , m_reader(FrameReader::Start::Hello)
{
    queue()->setDirectWrites(true);
    // A client that writes faster than its turns take its bytes is held back
    // by TCP rather than by our memory.
    socket->setReadBufferSize(ReadBufferBytes);
    // A coarse timer may fire up to 5 % early; the limit is a minimum.
    m_stall.setTimerType(Qt::PreciseTimer);
    m_stall.setSingleShot(true);
    if (auto *ssl = qobject_cast<QSslSocket *>(socket)) {
        // Whether it speaks TLS is up to its first byte.
        m_mode = Mode::Undecided;
        m_ready = false;
        ssl->setSslConfiguration(serverTlsConfiguration(settings().certificate, settings().key));
        connect(ssl, &QSslSocket::encrypted, this, &FramedConnection::releaseHeld);
    }
    connect(&m_stall, &QTimer::timeout, this, &FramedConnection::onStall);
    // The greeting is due from the start.
    m_stall.start(settings().stallMs);
}

bool FramedConnection::isEncrypted() const
{
    if (m_mode != Mode::Tls)
        return false;
    const auto *ssl = qobject_cast<const QSslSocket *>(socket());
    return ssl && ssl->isEncrypted();
}

bool FramedConnection::isUnicode() const
{
    return m_reader.helloReceived() && m_reader.isUnicode();
}

void FramedConnection::send(const QByteArray &message, int gapMs)
{
    if (!m_ready || !m_reader.helloReceived()) {
        m_heldBytes += message.size();
        const qint64 bound = settings().maxQueuedBytes;
        if (bound > 0 && m_heldBytes > bound) {
            host().closeFor(this, QStringLiteral("queue bound: %1 bytes queued (more than %2 bytes)")
                                      .arg(m_heldBytes)
                                      .arg(bound));
            return;
        }
        m_held.append({message, gapMs});
        return;
    }
    enqueue(message);
}

// Frames need no pauses, so a message's gap is of no use here. A refusal
// needs no action: an overflow reports itself through overflowed(), a dead
// socket through its own error and disconnect.
void FramedConnection::enqueue(const QByteArray &message)
{
    const QByteArray frame = host().frameOf(message, m_reader.isUnicode());
    if (!frame.isEmpty())
        queue()->enqueueFrame(frame);
}

// The greeting has arrived, and the connection may be written to: what
// waited for both leaves in its layout.
void FramedConnection::flushHeld()
{
    if (!m_ready || !m_reader.helloReceived())
        return;
    const QList<Held> held = std::exchange(m_held, {});
    m_heldBytes = 0;
    if (!isOpen())
        return;
    for (const Held &h : held)
        enqueue(h.message);
}

qint64 FramedConnection::queuedBytes() const
{
    qint64 held = 0;
    for (const Held &h : m_held)
        held += h.message.size() + framing::HeaderSize;
    return ServerConnection::queuedBytes() + held;
}

bool FramedConnection::readSome()
{
    if (m_rejected)
        return false;
    if (m_mode == Mode::Undecided && !decideMode())
        return false;
    // One turn's worth; the rest after the others' turns.
    const QByteArray bytes = socket()->read(ReadChunkBytes);
    if (bytes.isEmpty())
        return false;
    const QPointer<FramedConnection> guard(this);
    read(bytes);
    if (guard && socket()->bytesAvailable() > 0)
        host().readLater(this);
    return false;
}

// Looks at the first byte of a connection that may speak TLS without taking
// it. True when the bytes are plain framed input to be read now.
bool FramedConnection::decideMode()
{
    char first = 0;
    if (socket()->peek(&first, 1) != 1)
        return false;
    if (first == TlsHandshakeRecord) {
        m_mode = Mode::Tls;
        // The hello stays in the socket for the handshake to read.
        static_cast<QSslSocket *>(socket())->startServerEncryption();
        return false;
    }
    if (settings().requireEncryption) {
        reject(QStringLiteral("plain framed connection refused: encryption is required"));
        return false;
    }
    m_mode = Mode::Plain;
    releaseHeld();
    return true;
}

// The connection may be written to: what waited for it goes to its queue
// once the greeting is in too.
void FramedConnection::releaseHeld()
{
    if (host().positionOf(this) < 0 || m_ready)
        return;
    m_ready = true;
    flushHeld();
}

void FramedConnection::read(const QByteArray &bytes)
{
    const QPointer<FramedConnection> guard(this);
    const bool hadHello = m_reader.helloReceived();
    QList<QByteArray> messages;
    const bool intact = m_reader.feed(bytes, &messages);

    // The clock runs while something is unfinished, and starts again with
    // each greeting or frame completed, so that a steady stream of frames
    // is never taken for a stalled one.
    if (!m_reader.isMidFrame())
        m_stall.stop();
    else if (!messages.isEmpty() || hadHello != m_reader.helloReceived() || !m_stall.isActive())
        m_stall.start(settings().stallMs);
    if (!hadHello && m_reader.helloReceived())
        flushHeld();
    const bool unicode = m_reader.isUnicode();

    for (const QByteArray &message : std::as_const(messages)) {
        if (!guard || m_rejected || !deliver(unicode ? message : fromLegacy(message)))
            return;
    }
    if (!intact && guard)
        reject(m_reader.errorText());
}

void FramedConnection::reject(const QString &reason)
{
    if (!isOpen() || m_rejected)
        return;
    m_rejected = true;
    m_stall.stop();
    host().closeFor(this, reason);
}

void FramedConnection::onStall()
{
    const int ms = m_stall.interval();
    if (m_mode == Mode::Tls && !m_ready)
        reject(QStringLiteral("the TLS handshake did not finish within %1 ms").arg(ms));
    else if (m_reader.helloReceived())
        reject(QStringLiteral("a frame was left unfinished for %1 ms").arg(ms));
    else
        reject(QStringLiteral("the CHAT/2 or CHAT/3 greeting did not arrive within %1 ms").arg(ms));
}

// A TLS handshake that fails is a rejection with its reason; any other
// failure a close like any other.
void FramedConnection::socketFailed()
{
    if (host().positionOf(this) >= 0 && m_mode == Mode::Tls && !m_ready
        && socket()->error() != QAbstractSocket::RemoteHostClosedError) {
        reject(QStringLiteral("TLS handshake failed: %1").arg(socket()->errorString()));
        return;
    }
    ServerConnection::socketFailed();
}

// Frames need no pauses: what waits for the end of this pass goes too.
void FramedConnection::flushForClose()
{
    if (!m_rejected)
        queue()->flushNow();
    ServerConnection::flushForClose();
}

void FramedConnection::shutDown()
{
    m_stall.stop();
    m_stall.disconnect(this);
    ServerConnection::shutDown();
}

} // namespace chat
