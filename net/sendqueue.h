#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <deque>

class QTcpSocket;

namespace chat {

// One connection's outgoing queue, in one of two modes.
//
// Paced (the legacy wire, where one read is one message): messages leave in
// order and one at a time; the next is handed to the socket only when the
// previous one has been written out, so that each leaves in a send of its
// own. A message may ask for a minimum gap: it leaves no earlier than `gapMs`
// after the message before it left, but a gap never holds a message for more
// than `gapMs` after it was queued, so that the gaps of many messages queued
// in a row never add up (see pacedDueMs). A minimum spacing
// (setMinSpacingMs) holds between any two consecutive messages; a message's
// own gap and the spacing do not add up, the larger one counts. The spacing
// may give way to a backlog (setSpacingBoundMs): once the oldest message
// waiting has waited longer than that bound, the spacing only adds delay, and
// every message whose own gap is over leaves at once, together in one write.
//
// Framed: each message is sent as one frame (see framing.h); gaps are
// ignored, since frames need no pauses to stay apart. Everything queued
// within 2 ms (at least the rest of one pass of the event loop) goes out in
// one write, or sooner once EarlyWriteBytes wait (a flood must not hold a
// connection's frames for a whole pass), or, while an earlier write is still
// being taken by the system, together with everything else queued by then
// as soon as it is. A message longer than 65 536 bytes cannot be framed and
// is refused. The queue holds the frames themselves (enqueueFrame), so that
// a notice to many connections is one frame in memory, shared by every
// queue; with direct writes (setDirectWrites) they go to a plain socket in
// one gathering system call, with no copy of our own, and only what the
// system does not take at once is handed to the socket to write later.
//
// Nothing ever sleeps; gaps are timers. When more than `maxQueuedBytes` wait
// (a peer that stopped reading), the queue gives up: overflowed() is emitted
// once and nothing more is queued. Frames count with their headers.
// oldestWaitMs() tells how long the oldest message not yet written out has
// waited, so that the owner can close a connection whose peer has stopped
// reading before the bytes pile up to the bound.
class SendQueue : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 DefaultMaxQueuedBytes = 1024 * 1024;
    // Framed: this much waiting leaves at once, without waiting for the
    // pass to end.
    static constexpr qint64 EarlyWriteBytes = 16 * 1024;

    enum class Mode { Paced, Framed };

    explicit SendQueue(QTcpSocket *socket, QObject *parent = nullptr);
    SendQueue(QTcpSocket *socket, Mode mode, QObject *parent = nullptr);

    Mode mode() const { return m_mode; }

    void setMaxQueuedBytes(qint64 bytes) { m_maxQueued = bytes; }
    qint64 maxQueuedBytes() const { return m_maxQueued; }

    // Paced only: the least time between one message being written out and
    // the next being handed to the socket. 0 (the default) for none.
    void setMinSpacingMs(int ms);
    int minSpacingMs() const { return m_minSpacingMs; }

    // Paced only: how long the oldest message waiting may wait before the
    // spacing gives way (see above). 0 (the default): the spacing always
    // holds.
    void setSpacingBoundMs(int ms);
    int spacingBoundMs() const { return m_spacingBoundMs; }

    // Returns false when the message was refused (queue over its bound, the
    // socket is not connected, or, when framed, longer than a frame holds).
    // An empty message is accepted and sends nothing.
    bool enqueue(const QByteArray &message, int gapMs = 0);
    // Framed only: queues a whole frame (framing::encodeFrame), which may be
    // shared with other queues. False as enqueue(), and for an empty frame.
    bool enqueueFrame(const QByteArray &frame);

    // Framed only: write frames to the socket's descriptor with one
    // gathering system call while the socket itself holds nothing to write
    // and speaks no TLS. Off by default.
    void setDirectWrites(bool on) { m_directWrites = on; }

    // When a message of `gapMs` queued at `queuedAtMs` may leave, given
    // that the message before it was written out at `lastSentMs` (-1: none
    // yet) and that `spacingMs` holds between any two. 0 when at once.
    static qint64 pacedDueMs(qint64 queuedAtMs, int gapMs, qint64 lastSentMs, int spacingMs);

    // Bytes waiting, the ones being written included.
    qint64 queuedBytes() const;
    // The bytes that were waiting when the queue overflowed, the message
    // refused included; 0 before it has.
    qint64 overflowBytes() const { return m_overflowBytes; }
    // How long the oldest message not yet written out (queued, or handed to
    // the socket and not confirmed) has waited, in ms; 0 when idle.
    qint64 oldestWaitMs() const;
    // How long the peer has been keeping the queue waiting, in ms: what a
    // stalled reader is told by. Framed: oldestWaitMs(). Paced: how long the
    // message handed to the socket has waited there since, 0 while none is;
    // a message held back by its gap or the spacing is the queue's doing,
    // never the peer's.
    qint64 stalledMs() const;
    bool isIdle() const;

    // Drops everything still queued.
    void clear();

    // Hands every waiting message to the socket at once, gaps ignored, and
    // asks the socket to write what it can without waiting. Used just before
    // a connection is closed, when a pause no longer keeps anything apart.
    void flushNow();

    // Framed: the pass of the event loop in which frames were queued is over;
    // called by the queues' shared end-of-pass call, not by owners.
    void endOfPass();

Q_SIGNALS:
    void overflowed();
    // Everything queued has been handed to the operating system.
    void drained();

private:
    qint64 stampMs() const;
    qint64 oldestQueuedAtMs() const;
    void pump();
    void pumpPaced();
    void pumpFramed();
    void writeFrames();
    bool canWriteDirectly() const;
    qint64 writeDirectly();
    void onBytesWritten(qint64 bytes);

    struct Item
    {
        QByteArray bytes;
        int gapMs;
        qint64 queuedAtMs;
    };
    Mode m_mode = Mode::Paced;
    QPointer<QTcpSocket> m_socket;
    std::deque<Item> m_items;   // paced: the messages waiting
    std::deque<QByteArray> m_frames; // framed: the frames waiting, shared
    qsizetype m_frontOffset = 0;     // framed: bytes of the first frame already written
    bool m_batchPosted = false; // framed: a write of the batch is due this pass
    bool m_directWrites = false;
    qint64 m_queuedBytes = 0;   // bytes in m_items or m_frames
    qint64 m_inFlight = 0;      // bytes handed to the socket, not yet written
    qint64 m_lastSentMs = -1;   // when the message before the head was written out
    qint64 m_batchSinceMs = -1; // framed: when the oldest frame of m_frames was queued
    qint64 m_inFlightSinceMs = -1; // when the oldest message in flight was queued
    qint64 m_handedAtMs = -1;      // paced: when the message in flight was handed over
    qint64 m_overflowBytes = 0;
    qint64 m_maxQueued = DefaultMaxQueuedBytes;
    int m_minSpacingMs = 0;
    int m_spacingBoundMs = 0;
    bool m_overflowed = false;
    QElapsedTimer m_clock;
    QTimer m_gapTimer;
};

} // namespace chat
