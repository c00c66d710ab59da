#include "sendqueue.h"

#include "framing.h"

#include <QPointer>
#include <QTcpSocket>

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
    m_queuedBytes += size;
    if (framed) {
        if (m_batch.isEmpty())
            m_batchSinceMs = stampMs();
        framing::appendFrame(m_batch, message);
        // Written once the current pass of the event loop is over, together
        // with whatever else it queues.
        if (!m_batchPosted) {
            m_batchPosted = true;
            PassEnd::forThisThread().add(this);
        }
        return true;
    }
    m_items.push_back(Item{message, std::max(gapMs, 0), stampMs()});
    pump();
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
    if (since < 0 && !m_batch.isEmpty())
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
    m_batch = QByteArray();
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
    QByteArray rest = std::exchange(m_batch, QByteArray());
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
    if (m_batch.isEmpty() || m_batchPosted)
        return;
    const QByteArray bytes = std::exchange(m_batch, QByteArray());
    m_queuedBytes = 0;
    m_inFlight = bytes.size();
    m_inFlightSinceMs = m_batchSinceMs;
    if (m_socket->write(bytes) < 0) {
        // The socket has failed; its owner sees the error and closes it.
        m_inFlight = 0;
        clear();
        return;
    }
    // The pass is over: hand the batch to the system now rather than on the
    // socket's next write notification, which would cost another turn of the
    // event loop and a notifier switched on and off again.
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
