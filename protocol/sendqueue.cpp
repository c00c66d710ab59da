#include "sendqueue.h"

#include <QTcpSocket>

#include <algorithm>

namespace chat {

SendQueue::SendQueue(QTcpSocket *socket, QObject *parent)
    : QObject(parent)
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
    // stall everything behind it.
    if (message.isEmpty())
        return true;
    if (queuedBytes() + message.size() > m_maxQueued) {
        m_overflowed = true;
        clear();
        Q_EMIT overflowed();
        return false;
    }
    m_items.push_back(Item{message, std::max(gapMs, 0), stampMs()});
    m_queuedBytes += message.size();
    pump();
    return true;
}

qint64 SendQueue::queuedBytes() const
{
    return m_queuedBytes + m_inFlight;
}

bool SendQueue::isIdle() const
{
    return m_items.empty() && m_inFlight == 0;
}

void SendQueue::clear()
{
    m_items.clear();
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
    QByteArray rest;
    for (const Item &item : m_items)
        rest += item.bytes;
    clear();
    if (!rest.isEmpty() && m_socket->state() == QAbstractSocket::ConnectedState
        && m_socket->write(rest) > 0)
        m_inFlight += rest.size();
    m_socket->flush();
}

void SendQueue::pump()
{
    if (!m_socket || m_inFlight > 0 || m_items.empty())
        return;
    if (m_socket->state() != QAbstractSocket::ConnectedState)
        return;

    const Item &head = m_items.front();
    if (head.gapMs > 0) {
        qint64 due = head.queuedAtMs + head.gapMs;
        if (m_lastSentMs >= 0)
            due = std::max(due, m_lastSentMs + head.gapMs);
        const qint64 now = m_clock.elapsed();
        if (now < due) {
            m_gapTimer.start(int(due - now));
            return;
        }
    }

    const QByteArray bytes = head.bytes;
    m_items.pop_front();
    m_queuedBytes -= bytes.size();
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
    if (m_items.empty()) {
        Q_EMIT drained();
        return;
    }
    pump();
}

} // namespace chat
