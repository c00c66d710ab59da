#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <deque>

class QTcpSocket;

namespace chat {

// One connection's outgoing queue. Messages leave in order and one at a time:
// the next is handed to the socket only when the previous one has been
// written out, so that each leaves in a send of its own. A message may ask for
// a minimum gap: it leaves no earlier than `gapMs` after it was queued and
// after the message before it left. Nothing ever sleeps; gaps are timers.
//
// When more than `maxQueuedBytes` wait (a peer that stopped reading), the
// queue gives up: overflowed() is emitted once and nothing more is queued.
class SendQueue : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 DefaultMaxQueuedBytes = 1024 * 1024;

    explicit SendQueue(QTcpSocket *socket, QObject *parent = nullptr);

    void setMaxQueuedBytes(qint64 bytes) { m_maxQueued = bytes; }
    qint64 maxQueuedBytes() const { return m_maxQueued; }

    // Returns false when the message was refused (queue over its bound, or the
    // socket is not connected).
    bool enqueue(const QByteArray &message, int gapMs = 0);

    // Bytes waiting, the message being written included.
    qint64 queuedBytes() const;
    bool isIdle() const;

    // Drops everything still queued.
    void clear();

    // Hands every waiting message to the socket at once, gaps ignored, and
    // asks the socket to write what it can without waiting. Used just before
    // a connection is closed, when a pause no longer keeps anything apart.
    void flushNow();

Q_SIGNALS:
    void overflowed();
    // Everything queued has been handed to the operating system.
    void drained();

private:
    qint64 stampMs() const;
    void pump();
    void onBytesWritten(qint64 bytes);

    struct Item
    {
        QByteArray bytes;
        int gapMs;
        qint64 queuedAtMs;
    };
    QPointer<QTcpSocket> m_socket;
    std::deque<Item> m_items;
    qint64 m_queuedBytes = 0;   // bytes in m_items
    qint64 m_inFlight = 0;      // bytes handed to the socket, not yet written
    qint64 m_lastSentMs = -1;   // when the message before the head was written out
    qint64 m_maxQueued = DefaultMaxQueuedBytes;
    bool m_overflowed = false;
    QElapsedTimer m_clock;
    QTimer m_gapTimer;
};

} // namespace chat
