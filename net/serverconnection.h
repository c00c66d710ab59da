#pragma once

#include "framing.h"
#include "sendqueue.h"

#include <QByteArray>
#include <QObject>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>

class QHostAddress;
class QTcpSocket;

namespace chat {

class ServerConnection;

// What the owner of the listeners set for every connection; each wire reads
// the parts that concern it, when it opens and when a setting changes
// (ServerConnection::applySettings).
struct ConnectionSettings
{
    qint64 maxQueuedBytes = SendQueue::DefaultMaxQueuedBytes;
    // Legacy: the spacing between two messages, and how long the oldest
    // waiting message may wait before the spacing gives way.
    int legacyGapMs = 0;
    int legacyGapBoundMs = 0;
    // Framed: how long a greeting, a frame or a TLS handshake may stay
    // unfinished; the identity TLS connections are handshaken with; whether
    // a plain framed connection is refused.
    int stallMs = 0;
    QSslCertificate certificate;
    QSslKey key;
    bool requireEncryption = false;
};

// What a connection asks of the socket layer that lists it (ServerSocket).
class ConnectionHost
{
public:
    // The connection's position in the list, the index the cores know it
    // by; -1 once it is no longer listed.
    virtual int positionOf(const ServerConnection *connection) const = 0;
    // Hands one whole message the connection read, in the cores' Unicode
    // layout, to the cores.
    virtual void deliver(ServerConnection *connection, const QByteArray &message) = 0;
    // Closes the connection from the event loop for a reason of the socket
    // layer's own, which is reported (the first reason given counts).
    virtual void closeFor(ServerConnection *connection, const QString &reason) = 0;
    // Closes the connection from the event loop with no reason of ours.
    virtual void scheduleClose(ServerConnection *connection) = 0;
    // Bytes are left after the connection's turn: it reads on once every
    // other connection has had its turn.
    virtual void readLater(ServerConnection *connection) = 0;
    virtual const ConnectionSettings &settings() const = 0;
    // `message` in the legacy bytes (wireform.h), and as a frame in either
    // layout. The same message handed to one connection after another (a
    // notice to the room) is converted and framed once for all of them.
    virtual QByteArray legacyBytes(const QByteArray &message) = 0;
    virtual QByteArray frameOf(const QByteArray &message, bool unicode) = 0;

protected:
    ~ConnectionHost() = default;
};

// One connection of the chat server, whatever wire it speaks: its socket, its
// send queue, the peer's address, and whether and why the socket layer is
// closing it. How a wire reads and writes its messages is a subclass's:
// LegacyConnection (one read is one message) and FramedConnection (a greeting
// and frames, in clear or inside TLS).
//
// The socket layer accepts the socket, makes the connection of the
// listener's wire (a child of the socket, so that it goes with it), lists it,
// calls readSome() whenever bytes have arrived, and closes it; the connection
// calls back through its ConnectionHost. Messages go in and come out in the
// cores' Unicode layout; converting them to what the peer speaks is the
// connection's part.
class ServerConnection : public QObject
{
    Q_OBJECT
public:
    ~ServerConnection() override;

    QTcpSocket *socket() const { return m_socket; }
    SendQueue *queue() const { return m_queue; }
    // The peer's address as the operator reads it, taken when it opened:
    // the system forgets it once the socket closes.
    const QString &peerAddress() const { return m_peer; }
    // The own address the peer reached; empty once closed.
    QString localAddress() const;

    // Set by the socket layer: the connection is being closed; it delivers
    // nothing more.
    bool isClosing() const { return m_closing; }
    void markClosing() { m_closing = true; }
    // Why the socket layer is closing it; empty for no reason of ours.
    const QString &closeReason() const { return m_closeReason; }
    void setCloseReason(const QString &reason) { m_closeReason = reason; }

    virtual Transport transport() const = 0;
    // True once the connection speaks TLS and its handshake is done.
    virtual bool isEncrypted() const { return false; }
    // True when it speaks the cores' Unicode layout on the wire.
    virtual bool isUnicode() const { return false; }
    // Queues a non-empty message for the peer; gapMs as ServerSocket::send.
    virtual void send(const QByteArray &message, int gapMs) = 0;
    // Reads what has arrived and delivers its whole messages. True when the
    // socket layer is to look for more bytes at once (they may have arrived
    // while a handler ran a nested event loop); false when the connection
    // has taken its turn.
    virtual bool readSome() = 0;
    // The nick its requests open with, as the cores hold it; only the legacy
    // wire, which cuts glued requests by it, needs one.
    virtual void setSpeakerNick(const QByteArray &nick);
    // Bytes waiting to be sent, those it holds back itself included.
    virtual qint64 queuedBytes() const;
    // The settings changed: applies them to the connection already open.
    virtual void applySettings();
    // The socket reported an error: by default a close with no reason.
    virtual void socketFailed();
    // Just before the socket layer closes the connection, while the socket
    // is still connected: what is due goes out as far as the system takes it.
    virtual void flushForClose();
    // The connection is let go: none of its socket's, queue's or clocks'
    // events reaches it any more.
    virtual void shutDown();

    // Clients reaching a dual-stack listener over IPv4 show up as
    // ::ffff:a.b.c.d; the operator reads a.b.c.d.
    static QString readableAddress(const QHostAddress &address);

protected:
    ServerConnection(QTcpSocket *socket, SendQueue::Mode mode, ConnectionHost &host);

    ConnectionHost &host() const { return m_host; }
    const ConnectionSettings &settings() const { return m_host.settings(); }
    // Still listed and not being closed: what it reads may go to the cores.
    bool isOpen() const { return !m_closing && m_host.positionOf(this) >= 0; }
    // Hands `message` to the cores unless the connection has been closed
    // meanwhile (a handler may have done so, or closed others in front of
    // it, in an event loop of its own); false then, and it reads no more.
    bool deliver(const QByteArray &message);

private:
    QTcpSocket *m_socket;
    SendQueue *m_queue;
    ConnectionHost &m_host;
    QString m_peer;
    QString m_closeReason;
    bool m_closing = false;
};

} // namespace chat
