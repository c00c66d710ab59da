#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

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
    // first (without a disconnected() signal, since it never connected).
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
    void dropSocket();

    QTcpSocket *m_socket = nullptr;
    SendQueue *m_queue = nullptr;
    QString m_lastError;
    qint64 m_maxQueued;
    bool m_connected = false;
};

} // namespace chat
