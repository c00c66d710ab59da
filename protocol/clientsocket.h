#pragma once

#include <QAbstractSocket>
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "socketgraveyard.h"

class QTcpSocket;

namespace chat {

class SendQueue;

// The client's one connection to the chat server, non-blocking on the event
// thread. Errors never raise or show anything; the last one stays readable
// through lastError() so that the caller can tell the user why.
class ClientSocket : public QObject
{
    Q_OBJECT
public:
    explicit ClientSocket(QObject *parent = nullptr);
    ~ClientSocket() override;

    // Starts connecting without waiting. An attempt still pending is dropped
    // first (without a disconnected() signal, since it never connected); an
    // open connection is closed first as by close(). lastError() is cleared.
    void connectToHost(const QString &host, quint16 port);

    bool isConnected() const;
    bool isConnecting() const;

    // Queues a message; sends nothing while not connected. gapMs is a minimum
    // pause before it.
    void send(const QByteArray &message, int gapMs = 0);

    // Closes the connection. What is queued is still written out first. If it
    // was connected, disconnected() is emitted before close() returns; a
    // pending attempt is simply dropped.
    void close();

    // Reason of the last failure (refused, host not found, ...), empty if none.
    // The server closing the connection is not a failure.
    QString lastError() const { return m_lastError; }

    void setMaxQueuedBytes(qint64 bytes);

    static QString localHostName();

Q_SIGNALS:
    void connected();
    void read(const QByteArray &message);
    void disconnected();
    // A connection attempt failed or an open connection broke; `reason` is
    // the system's text. Emitted before disconnected() when both apply.
    void error(const QString &reason);

private:
    void onConnected();
    void onReadyRead();
    void onSocketDisconnected();
    void onError(QAbstractSocket::SocketError socketError);
    void onOverflow();
    void dropSocket();
    void bury(QTcpSocket *socket);

    QTcpSocket *m_socket = nullptr;
    SendQueue *m_queue = nullptr;
    QString m_lastError;
    qint64 m_maxQueued;
    bool m_connected = false;
    // Sockets let go of while one of our socket handlers runs wait here
    // until the outermost one returns.
    SocketGraveyard m_graveyard;
};

} // namespace chat
