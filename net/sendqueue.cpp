#include "sendqueue.h"

#include "framing.h"

#include <QPointer>
#include <QSslSocket>
#include <QTcpSocket>

#include <cerrno>
#include <sys/socket.h>
#include <sys/uio.h>

#include <vector>

#include <algorithm>
#include <utility>

namespace chat {

namespace {

// A backlog on a paced queue leaves in writes of up to this much.
constexpr qsizetype MaxBacklogWriteBytes = 64 * 1024;

// Ends the batch of every framed queue of the thread with one timer, however
// many connections queued frames meanwhile: a line relayed to a hundred
// connections costs one wake-up, not a hundred, and the lines of the next
// two milliseconds share the writes.
class PassEnd : public QObject
{
public:
    static constexpr int CoalesceMs = 2;

    static PassEnd &forThisThread()
    {
        // Reachable until the thread ends, like the thread's event loop.
        static thread_local PassEnd *instance = new PassEnd;
        return *instance;
    }

    void add(SendQueue *queue)
    {
        m_due.push_back(queue);
        if (m_posted)
            return;
        m_posted = true;
        // Two milliseconds' grace let a busy room's lines share their writes
        // (each write to a socket costs the system more than the frame in
        // it): at 1000 lines a second this halves the server's work, and
        // nobody reading a chat can tell two milliseconds.
        QTimer::singleShot(CoalesceMs, Qt::PreciseTimer, this, [this] { run(); });
    }

private:
    void run()
    {
        m_posted = false;
        // A queue flushed here may queue more (a handler of its signals);
        // those go with the next pass.
        const std::vector<QPointer<SendQueue>> due = std::exchange(m_due, {});
        for (const QPointer<SendQueue> &queue : due)
            if (queue)
                queue->endOfPass();
    }

    std::vector<QPointer<SendQueue>> m_due;
    bool m_posted = false;
};

} // namespace

SendQueue::SendQueue(QTcpSocket *socket, QObject *parent)
    : SendQueue(socket, Mode::Paced, parent)
{
}

SendQueue::SendQueue(QTcpSocket *socket, Mode mode, QObject *parent)
    : QObject(parent)
    , m_mode(mode)
    , m_socket(socket)
{
    m_clock.start();
    // A coarse timer may fire a little early; a gap is a minimum.
    m_gapTimer.setTimerType(Qt::PreciseTimer);
    m_gapTimer.setSingleShot(true);
    connect(&m_gapTimer, &QTimer::timeout, this, &SendQueue::pump);
    if (socket)
        connect(socket, &QTcpSocket::bytesWritten, this, &SendQueue::onBytesWritten);
}

void SendQueue::setMinSpacingMs(int ms)
{
    m_minSpacingMs = std::max(ms, 0);
}

void SendQueue::setSpacingBoundMs(int ms)
{
    m_spacingBoundMs = std::max(ms, 0);
}

// Time stamps are rounded up and "now" (m_clock.elapsed()) is rounded down,
// so that a difference of gapMs between them is never less than gapMs.
qint64 SendQueue::stampMs() const
{
    return (m_clock.nsecsElapsed() + 999999) / 1000000;
}

bool SendQueue::enqueue(const QByteArray &message, int gapMs)
{
    if (m_overflowed || !m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return false;
    // Nothing to write would never be confirmed by bytesWritten and would
    // stall everything behind it; and no frame can be empty.
    if (message.isEmpty())
        return true;
    const bool framed = m_mode == Mode::Framed;
    if (framed && !framing::canFrame(message))
        return false;
    const qint64 size = framed ? framing::HeaderSize + message.size() : message.size();
    if (queuedBytes() + size > m_maxQueued) {
        m_overflowed = true;
        m_overflowBytes = queuedBytes() + size;
        clear();
        Q_EMIT overflowed();
        return false;
    }
    if (framed)
        return enqueueFrame(framing::encodeFrame(message));
    m_queuedBytes += size;
    m_items.push_back(Item{message, std::max(gapMs, 0), stampMs()});
    pump();
    return true;
}

bool SendQueue::enqueueFrame(const QByteArray &frame)
{
    if (m_mode != Mode::Framed || frame.size() <= framing::HeaderSize)
        return false;
    if (m_overflowed || !m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return false;
    if (queuedBytes() + frame.size() > m_maxQueued) {
        m_overflowed = true;
        m_overflowBytes = queuedBytes() + frame.size();
        clear();
        Q_EMIT overflowed();
        return false;
    }
    if (m_frames.empty())
        m_batchSinceMs = stampMs();
    m_frames.push_back(frame);
    m_queuedBytes += frame.size();
    // Written once the current pass of the event loop is over, together
    // with whatever else it queues; or now, when that much waits that a
    // flood would otherwise hold it for the whole pass.
    if (!m_batchPosted) {
        m_batchPosted = true;
        PassEnd::forThisThread().add(this);
    }
    if (m_queuedBytes >= EarlyWriteBytes && m_inFlight == 0)
        writeFrames();
    return true;
}

// A gap keeps a message apart from the one before it: it counts from when
// that one was written out. But it never holds the message longer than the
// gap after it was queued: when the one before it was itself held up (by its
// own gap, or a backlog), the two are apart already, and counting the gap
// again from there would make the gaps of a run of messages add up, one per
// message (a room in which 30 users leave a second would never catch up with
// its Lefts). The spacing, which keeps every two messages in reads of their
// own, always counts from the one before.
qint64 SendQueue::pacedDueMs(qint64 queuedAtMs, int gapMs, qint64 lastSentMs, int spacingMs)
{
    qint64 due = 0;
    if (gapMs > 0) {
        due = queuedAtMs + gapMs;
        if (lastSentMs >= 0)
            due = std::min(due, lastSentMs + gapMs);
    }
    if (spacingMs > 0 && lastSentMs >= 0)
        due = std::max(due, lastSentMs + spacingMs);
    return due;
}

qint64 SendQueue::queuedBytes() const
{
    return m_queuedBytes + m_inFlight;
}

// When the oldest message not yet written out was queued, or -1 for none.
qint64 SendQueue::oldestQueuedAtMs() const
{
    qint64 since = m_inFlight > 0 ? m_inFlightSinceMs : -1;
    if (since < 0 && !m_items.empty())
        since = m_items.front().queuedAtMs;
    if (since < 0 && !m_frames.empty())
        since = m_batchSinceMs;
    return since;
}

qint64 SendQueue::oldestWaitMs() const
{
    const qint64 since = oldestQueuedAtMs();
    if (since < 0)
        return 0;
    return std::max<qint64>(m_clock.elapsed() - since, 0);
}

qint64 SendQueue::stalledMs() const
{
    if (m_mode == Mode::Framed)
        return oldestWaitMs();
    if (m_inFlight <= 0 || m_handedAtMs < 0)
        return 0;
    return std::max<qint64>(m_clock.elapsed() - m_handedAtMs, 0);
}

bool SendQueue::isIdle() const
{
    return m_queuedBytes == 0 && m_inFlight == 0;
}

void SendQueue::clear()
{
    m_items.clear();
    m_frames.clear();
    m_frontOffset = 0;
    m_queuedBytes = 0;
    m_gapTimer.stop();
}

void SendQueue::flushNow()
{
    m_gapTimer.stop();
    if (!m_socket) {
        clear();
        return;
    }
    const qint64 since = oldestQueuedAtMs();
    QByteArray rest;
    for (const QByteArray &frame : m_frames)
        rest += frame;
    rest.remove(0, m_frontOffset);
    for (const Item &item : m_items)
        rest += item.bytes;
    clear();
    if (!rest.isEmpty() && m_socket->state() == QAbstractSocket::ConnectedState
        && m_socket->write(rest) > 0) {
        m_inFlight += rest.size();
        m_inFlightSinceMs = since;
        m_handedAtMs = m_clock.elapsed();
    }
    m_socket->flush();
}

void SendQueue::endOfPass()
{
    m_batchPosted = false;
    pump();
}

void SendQueue::pump()
{
    if (!m_socket || m_inFlight > 0 || m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    if (m_mode == Mode::Framed)
        pumpFramed();
    else
        pumpPaced();
}

void SendQueue::pumpFramed()
{
    // Frames queued in this pass wait for the pass to end; a pass that
    // merely confirms the previous write must not split them.
    if (m_frames.empty() || m_batchPosted)
        return;
    writeFrames();
}

// Only a plain socket with nothing of its own to write: a TLS socket
// encrypts what it is given, and bytes the socket holds must leave first.
bool SendQueue::canWriteDirectly() const
{
    if (!m_directWrites || m_socket->bytesToWrite() > 0 || m_socket->socketDescriptor() < 0)
        return false;
    const auto *tls = qobject_cast<const QSslSocket *>(m_socket.data());
    return !tls || tls->mode() == QSslSocket::UnencryptedMode;
}

// Gathers the waiting frames into as few system calls as the system takes
// them in; whole frames written leave the queue, a frame cut short keeps its
// place with m_frontOffset. Returns the bytes written, -1 when the socket
// has failed (its owner hears of it from the socket).
qint64 SendQueue::writeDirectly()
{
    constexpr int MaxPieces = 512;   // well below IOV_MAX
    const int fd = int(m_socket->socketDescriptor());
    qint64 total = 0;
    while (!m_frames.empty()) {
        iovec pieces[MaxPieces];
        int count = 0;
        qint64 offered = 0;
        for (auto it = m_frames.begin(); it != m_frames.end() && count < MaxPieces; ++it, ++count) {
            const qsizetype skip = count == 0 ? m_frontOffset : 0;
            pieces[count].iov_base = const_cast<char *>(it->constData()) + skip;
            pieces[count].iov_len = size_t(it->size() - skip);
            offered += qint64(pieces[count].iov_len);
        }
        msghdr message{};
        message.msg_iov = pieces;
        message.msg_iovlen = size_t(count);
        ssize_t sent;
        do {
            // No SIGPIPE for a peer that has gone: the socket reports it.
            sent = ::sendmsg(fd, &message, MSG_NOSIGNAL | MSG_DONTWAIT);
        } while (sent < 0 && errno == EINTR);
        if (sent < 0)
            return errno == EAGAIN || errno == EWOULDBLOCK ? total : -1;
        total += sent;
        m_queuedBytes -= sent;
        qint64 left = sent;
        while (left > 0) {
            const qint64 rest = m_frames.front().size() - m_frontOffset;
            if (left < rest) {
                m_frontOffset += left;
                break;
            }
            left -= rest;
            m_frontOffset = 0;
            m_frames.pop_front();
        }
        if (sent < offered)
            break;   // the system's buffer is full
    }
    return total;
}

void SendQueue::writeFrames()
{
    const qint64 since = m_batchSinceMs;
    const bool direct = canWriteDirectly();
    if (direct && writeDirectly() < 0) {
        // The socket has failed; its owner sees the error and closes it.
        clear();
        return;
    }
    if (m_frames.empty()) {
        m_batchSinceMs = -1;
        Q_EMIT drained();
        return;
    }
    // What the system did not take: with direct writes, the rest of the
    // frame it cut, or else the next frame, goes to the socket, which writes
    // it when the system takes more and says so (bytesWritten); the frames
    // behind it wait here for the next gathering write. Without, the whole
    // batch goes to the socket, in one write.
    QByteArray bytes;
    if (direct) {
        bytes = m_frames.front().sliced(m_frontOffset);
        m_frames.pop_front();
        m_frontOffset = 0;
    } else {
        for (const QByteArray &frame : m_frames)
            bytes += frame;
        m_frames.clear();
    }
    if (m_frames.empty())
        m_batchSinceMs = -1;
    m_queuedBytes -= bytes.size();
    m_inFlight = bytes.size();
    m_inFlightSinceMs = since;
    if (m_socket->write(bytes) < 0) {
        // The socket has failed; its owner sees the error and closes it.
        m_inFlight = 0;
        clear();
        return;
    }
    // Hand it to the system now rather than on the socket's next write
    // notification, which would cost another turn of the event loop and a
    // notifier switched on and off again.
    m_socket->flush();
}

void SendQueue::pumpPaced()
{
    if (m_items.empty())
        return;
    const Item &head = m_items.front();
    const qint64 now = m_clock.elapsed();
    // A backlog: the spacing no longer keeps reads apart, it only adds delay.
    const bool backlog = m_spacingBoundMs > 0 && now - head.queuedAtMs > m_spacingBoundMs;
    const qint64 due = pacedDueMs(head.queuedAtMs, head.gapMs, m_lastSentMs, backlog ? 0 : m_minSpacingMs);
    if (now < due) {
        m_gapTimer.start(int(due - now));
        return;
    }

    QByteArray bytes = head.bytes;
    m_inFlightSinceMs = head.queuedAtMs;
    m_items.pop_front();
    if (backlog) {
        // Everything whose own gap is over goes with it, up to a bound per
        // write; a message whose gap still runs waits for it as ever.
        while (!m_items.empty() && bytes.size() < MaxBacklogWriteBytes) {
            const Item &next = m_items.front();
            if (pacedDueMs(next.queuedAtMs, next.gapMs, now, 0) > now)
                break;
            bytes += next.bytes;
            m_items.pop_front();
        }
    }
    m_queuedBytes -= bytes.size();
    m_handedAtMs = now;
    // Counted before the write, in case the socket confirms it at once.
    m_inFlight = bytes.size();
    if (m_socket->write(bytes) < 0) {
        // The socket has failed; its owner sees the error and closes it.
        m_inFlight = 0;
        clear();
    }
}

void SendQueue::onBytesWritten(qint64 bytes)
{
    if (m_inFlight <= 0)
        return;
    m_inFlight -= bytes;
    if (m_inFlight > 0)
        return;
    m_inFlight = 0;
    m_lastSentMs = stampMs();
    if (m_queuedBytes == 0) {
        Q_EMIT drained();
        return;
    }
    pump();
}

} // namespace chat
