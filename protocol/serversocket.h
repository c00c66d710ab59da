#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "socketgraveyard.h"

class QTcpServer;
class QTcpSocket;

namespace chat {

class SendQueue;

// The listening socket of the chat server, non-blocking on the event thread.
//
// Connections stand in the order in which they opened; index i is the user
// at position i. Events:
//  - clientConnected(i): a new connection, already appended as the last entry;
//  - clientRead(i, bytes): everything that arrived in one read (one message);
//  - clientDisconnected(i): the connection at i has closed. It is still listed
//    while the signal's handlers run; when they return it is removed and the
//    connections behind it move down one index.
// Handlers must be connected directly (same thread). A send never closes a
// connection synchronously: a connection that fails or overflows its queue is
// closed from the event loop, so no close event ever runs nested inside a
// handler that sends.
class ServerSocket : public QObject
{
    Q_OBJECT
public:
    explicit ServerSocket(QObject *parent = nullptr);
    ~ServerSocket() override;

    // Listens on all addresses at `port` (0 picks a free one). On failure
    // returns false and puts the system's reason, in words for the operator,
    // into *error.
    bool listen(quint16 port, QString *error = nullptr);
    bool isListening() const;
    quint16 port() const;

    // Stops listening and closes every connection. No clientDisconnected is
    // emitted for connections closed this way.
    void stop();

    int count() const;

    // Queues `message` for connection `index`; gapMs is a minimum pause before
    // it (see SendQueue). Out-of-range indexes are ignored.
    void send(int index, const QByteArray &message, int gapMs = 0);

    // Closes connection `index` from the event loop soon after this call; its
    // clientDisconnected follows as for any close. The message being written
    // goes out as far as the system takes it at once; messages still waiting
    // for their turn are dropped.
    void closeConnection(int index);

    // Bytes waiting to be sent to connection `index`, 0 for a bad index.
    qint64 queuedBytes(int index) const;

    // Peer address of connection `index`, for the operator's eyes.
    QString peerAddress(int index) const;

    void setMaxQueuedBytes(qint64 bytes);
    qint64 maxQueuedBytes() const { return m_maxQueued; }

    static QString localHostName();

    // The words for the operator when listening on `port` failed with
    // `error`; `systemText` is the system's own description.
    static QString listenErrorText(QAbstractSocket::SocketError error, quint16 port,
                                   const QString &systemText);

Q_SIGNALS:
    void clientConnected(int index);
    void clientRead(int index, const QByteArray &message);
    void clientDisconnected(int index);

private:
    struct Entry
    {
        QTcpSocket *socket;
        SendQueue *queue;
        bool closing;
        QString peer;   // kept: the system forgets it once the socket closes
    };
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void onDisconnected(QTcpSocket *socket);
    void scheduleClose(QTcpSocket *socket);
    void closeNow(QTcpSocket *socket);
    void finishClose(QTcpSocket *socket);
    void release(QTcpSocket *socket);
    int indexOf(const QTcpSocket *socket) const;

    QTcpServer *m_server;
    QList<Entry> m_entries;
    qint64 m_maxQueued;
    // Sockets closed while one of our socket handlers runs wait here until
    // the outermost one returns.
    SocketGraveyard m_graveyard;
};

} // namespace chat
