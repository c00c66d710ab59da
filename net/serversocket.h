#pragma once

#include "connectionratelimit.h"
#include "framing.h"
#include "serverconnection.h"
#include "socketgraveyard.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QSslKey>
#include <QPointer>
#include <QString>
#include <QTimer>

class QTcpServer;
class QTcpSocket;

namespace chat {

class FramedListener;

// The listening sockets of the chat server, non-blocking on the event thread.
//
// Two listeners, each opened on its own and either of them may stay closed:
//  - the legacy port (listen()): one read of a connection is one message;
//  - the framed port (listenFramed()): the client opens with "CHAT/3\r\n"
//    (Unicode layout) or "CHAT/2\r\n" (Windows-1252), then every message in
//    either direction is one frame (see framing.h).
//
// This is the edge where text changes form: messages go in and come out in
// the Unicode layout the cores hold (codes.h), and a connection that speaks
// Windows-1252 (legacy, or framed with "CHAT/2") gets and gives the legacy
// bytes (wireform.h). A framed connection's messages wait until its greeting
// says which form it speaks.
//
// Connections of both listeners stand in one list, in the order in which
// they opened; index i is the user at position i, whatever its transport.
// Events:
//  - clientConnected(i): a new connection, already appended as the last
//    entry. A framed connection is announced at once, before its greeting
//    has arrived, just as a legacy one;
//  - clientRead(i, bytes): legacy: everything that arrived in one read, or
//    each request of it when it holds several whole requests of its sender
//    (see legacysplit.h and setSpeakerNick);
//    framed: one whole frame's message, once per frame, in order, however
//    the frames were cut into reads;
//  - connectionRejected(i, reason): the socket layer itself is closing the
//    connection: a framed connection sent what the framed wire does not
//    allow, its send queue passed its byte bound, or its oldest message has
//    waited longer than the delay bound; `reason` is one line for the log (it
//    does not name the peer: peerAddress(i) does). The messages of the frames
//    in front of a framing fault were delivered first. Its
//    clientDisconnected(i) follows at once. Closes the owner asked for
//    (closeConnection) and peers that close carry no reason of ours;
//  - connectionRefused(address, reason): a new connection was closed at
//    once, never listed, because its address passed the connection rate
//    limit. Emitted for the first refusal of an address and then at most
//    once a minute per address, with the number refused meanwhile;
//  - clientDisconnected(i): the connection at i has closed. It is still
//    listed while the signal's handlers run; when they return it is removed
//    and the connections behind it move down one index.
//
// TLS on the framed port (setTlsIdentity): the first byte of a framed
// connection tells a TLS hello (0x16, a handshake record) from the plain
// greeting. A TLS connection is handshaken (TLS 1.2 or later) and then speaks
// the greeting and the frames inside TLS; a plain one goes on as before,
// unless encryption is required (setRequireEncryption), which rejects it.
// Until the first byte has decided, and for TLS until the handshake is done,
// what is sent to the connection waits in the socket layer. A handshake that
// fails is a rejection like a framing fault; one that has not finished within
// the stall timeout is a stall.
//
// A framed connection is rejected when its first bytes are not the greeting,
// when a frame's length is 0 or above 65 536, or when it leaves the greeting
// or a frame unfinished for the stall timeout (10 s unless set): a
// frame must be complete within that time of its first byte arriving, the
// greeting within that time of the connection opening. A connection that is
// idle between frames is never closed for it.
//
// Each connection's send queue has two bounds: bytes (setMaxQueuedBytes) and
// delay (setMaxQueueDelayMs): a connection whose oldest message not yet
// written out has waited longer than the delay bound is taken for a stalled
// reader and closed, checked a few times a second. On a legacy connection
// the wait counts from when the message was handed to the socket
// (SendQueue::stalledMs): a backlog that the spacing made never closes it.
//
// Under a flood no connection holds up the others: a framed connection's
// bytes are taken FramedConnection::ReadChunkBytes at a time, and what is
// left waits for every other connection's turn and for the writes that
// became due (a legacy read is one message and is taken whole).
//
// Handlers must be connected directly (same thread). A send never closes a
// connection synchronously: a connection that fails, overflows its queue or
// is rejected is closed from the event loop, so no close event ever runs
// nested inside a handler that sends.
//
// What is the same for every wire is here: the listeners, accepting and the
// rate limit, the one list of connections, the bounds on their queues, and
// closing. What a wire reads and writes is its connection class's, behind
// ServerConnection: LegacyConnection and FramedConnection (plain or TLS).
class ServerSocket : public QObject, private ConnectionHost
{
    Q_OBJECT
public:
    static constexpr int DefaultFramedStallTimeoutMs = 10000;
    static constexpr int DefaultMaxQueueDelayMs = 30000;

    explicit ServerSocket(QObject *parent = nullptr);
    ~ServerSocket() override;

    // Listens for legacy connections on all addresses at `port` (0 picks a
    // free one). On failure returns false and puts the system's reason, in
    // words for the operator, into *error. Listening again moves the
    // listener; connections stay.
    bool listen(quint16 port, QString *error = nullptr);
    // The same for framed connections. The operator's words for a port below
    // 1024 name the option "--framed-port".
    bool listenFramed(quint16 port, QString *error = nullptr);

    // True while either listener is open.
    bool isListening() const;
    bool isLegacyListening() const;
    bool isFramedListening() const;
    // The port each listener is open on, 0 while it is closed.
    quint16 port() const;
    quint16 framedPort() const;

    // Stops both listeners and closes every connection. No clientDisconnected
    // is emitted for connections closed this way.
    void stop();

    int count() const;

    // The wire connection `index` speaks; Legacy for a bad index.
    Transport transport(int index) const;
    // True when connection `index` is a framed one whose TLS handshake is
    // done; false for a bad index.
    bool isEncrypted(int index) const;

    // The certificate and key that framed connections opening with a TLS
    // hello are handshaken with. Without them (the default) the framed port
    // speaks plain framed only. Applies to connections opened afterwards.
    void setTlsIdentity(const QSslCertificate &certificate, const QSslKey &key);
    bool hasTlsIdentity() const { return !m_settings.certificate.isNull(); }
    // True: a framed connection whose first byte is not a TLS hello is
    // rejected. Default false.
    void setRequireEncryption(bool required) { m_settings.requireEncryption = required; }
    // True when connection `index` speaks the Unicode layout (framed, opened
    // with "CHAT/3"); false for the others and for a framed one whose
    // greeting has not arrived yet.
    bool isUnicode(int index) const;

    // Queues `message` for connection `index`. Legacy: gapMs is a minimum
    // pause before it (see SendQueue), and legacyNoticeGapMs() holds between
    // any two. Framed: the message goes as one frame; gaps are ignored, and
    // all frames queued for the connection within 2 ms of the first (at
    // least one whole pass of the event loop) leave in one write, sooner
    // when many wait (SendQueue::EarlyWriteBytes). The same message sent to
    // one connection after another (a notice to the room) is framed once,
    // and that one frame is shared by their queues. An empty message sends
    // nothing; a message above 65 536 bytes cannot be framed and is dropped
    // on a framed connection. Out-of-range indexes are ignored.
    void send(int index, const QByteArray &message, int gapMs = 0);

    // The nick connection `index` is registered under (as the cores hold it), by
    // which a legacy read holding several of its requests is cut into them;
    // empty (the start) for none: its reads stay whole. Framed connections
    // need none.
    void setSpeakerNick(int index, const QByteArray &nick);

    // Closes connection `index` from the event loop soon after this call; its
    // clientDisconnected follows as for any close. The message being written
    // goes out as far as the system takes it at once; legacy messages still
    // waiting for their turn are dropped, framed ones queued go with it.
    void closeConnection(int index);

    // Bytes waiting to be sent to connection `index`, 0 for a bad index.
    qint64 queuedBytes(int index) const;

    // Peer address of connection `index`, for the operator's eyes.
    QString peerAddress(int index) const;
    // The own address connection `index` reached, read the same way; empty
    // for a bad index or a closed connection.
    QString localAddress(int index) const;

    // The bound on each connection's queue, both transports; a connection
    // whose queue would pass it (a peer that stopped reading) is closed.
    void setMaxQueuedBytes(qint64 bytes);

    // The least time between one message to a legacy connection being
    // written out and the next one to it leaving, so that each arrives as a
    // read of its own. 0 (the default) for none. Applies to connections
    // already open too.
    void setLegacyNoticeGapMs(int ms);
    int legacyNoticeGapMs() const { return m_settings.legacyGapMs; }

    // How long the oldest message waiting for a legacy connection may wait
    // before the spacing gives way to the backlog: from then on what is due
    // leaves at once, together (see SendQueue::setSpacingBoundMs). 0 (the
    // default): the spacing always holds. Applies to connections already
    // open too.
    void setLegacyNoticeGapBoundMs(int ms);

    // The delay bound: a connection whose oldest message not yet written out
    // has waited longer than `ms` is closed. 0 switches it off. Applies to
    // connections already open too.
    void setMaxQueueDelayMs(int ms);

    // At most `maxConnections` new connections per address within `windowMs`
    // (see ConnectionRateLimit); 0 connections for no limit (the default).
    // Setting it forgets what was counted so far.
    void setConnectionRateLimit(int maxConnections, int windowMs);

    // How long a framed connection may leave its greeting or a frame
    // unfinished (see above). Applies from the next greeting or frame begun.
    void setFramedStallTimeoutMs(int ms);

    static QString localHostName();

    // The words for the operator when listening on `port` failed with
    // `error`; `systemText` is the system's own description, `option` the
    // command-line option that sets that port.
    static QString listenErrorText(QAbstractSocket::SocketError error, quint16 port,
                                   const QString &systemText,
                                   const QString &option = QStringLiteral("--port"));

Q_SIGNALS:
    void clientConnected(int index);
    void clientRead(int index, const QByteArray &message);
    void connectionRejected(int index, const QString &reason);
    void connectionRefused(const QString &address, const QString &reason);
    void clientDisconnected(int index);

private:
    // ConnectionHost
    int positionOf(const ServerConnection *connection) const override;
    void deliver(ServerConnection *connection, const QByteArray &message) override;
    void closeFor(ServerConnection *connection, const QString &reason) override;
    void scheduleClose(ServerConnection *connection) override;
    void readLater(ServerConnection *connection) override;
    const ConnectionSettings &settings() const override { return m_settings; }
    QByteArray legacyBytes(const QByteArray &message) override;
    QByteArray frameOf(const QByteArray &message, bool unicode) override;

    bool listenOn(QTcpServer *server, quint16 port, const QString &option, QString *error);
    void onNewConnection(QTcpServer *server, Transport transport);
    // The connection of `transport`'s wire around an accepted socket.
    ServerConnection *makeConnection(Transport transport, QTcpSocket *socket);
    void applySettings();
    void onReadyRead(ServerConnection *connection);
    void readDeferred();
    void checkDelays();
    void onDisconnected(ServerConnection *connection);
    void closeNow(ServerConnection *connection);
    void finishClose(ServerConnection *connection);
    void release(ServerConnection *connection);
    ServerConnection *at(int index) const;

    QTcpServer *m_server;
    FramedListener *m_framedServer;
    QList<ServerConnection *> m_connections;
    ConnectionSettings m_settings;
    // The last message framed and its frames, in the Unicode layout and in
    // the legacy one (CHAT/2): a notice to the room is framed once for all
    // its framed receivers of each layout.
    QByteArray m_lastFramed;
    QByteArray m_lastFrame;
    QByteArray m_lastLegacyFrame;
    // Connections with bytes left to read after their turn.
    QList<QPointer<ServerConnection>> m_deferredReads;
    bool m_deferredPosted = false;
    // The last message turned into legacy bytes, and those bytes: a notice
    // to many connections is converted once.
    QByteArray m_lastMessage;
    QByteArray m_lastLegacy;
    int m_maxDelayMs = DefaultMaxQueueDelayMs;
    QTimer m_delayCheck;
    ConnectionRateLimit m_rateLimit;
    QElapsedTimer m_rateClock;
    // Sockets closed while one of our socket handlers runs wait here until
    // the outermost one returns.
    SocketGraveyard m_graveyard;
};

} // namespace chat
