#pragma once

#include "framing.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QTcpSocket>

// One clock for every peer of a test, so that arrival times compare.
inline qint64 testClockMs()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

// The far end of a loopback test: a plain socket that keeps every byte that
// arrives, in order, with the time each read came in. Reads are not messages:
// the kernel may join or split them, so tests look at the accumulated bytes.
class RawPeer : public QObject
{
public:
    explicit RawPeer(QTcpSocket *socket = nullptr, QObject *parent = nullptr)
        : QObject(parent)
        , m_socket(socket ? socket : new QTcpSocket(this))
    {
        if (socket)
            socket->setParent(this);
        connect(m_socket, &QTcpSocket::readyRead, this, &RawPeer::take);
        take();
    }

    // A peer that stops reading: the socket keeps no more than `bytes` of its
    // own, so the kernel buffers fill and the sender is held up.
    void stopReading(qint64 bytes = 1024)
    {
        m_reading = false;
        m_socket->setReadBufferSize(bytes);
    }

    // Reading again after stopReading(): what piled up arrives.
    void resumeReading()
    {
        m_reading = true;
        m_socket->setReadBufferSize(0);
        take();
    }

    void connectTo(quint16 port) { m_socket->connectToHost(QHostAddress::LocalHost, port); }
    // Connects to a framed port and opens with the greeting: the Unicode
    // one, whose frames carry the messages as the server's owner sends and
    // reads them; `hello` names another.
    void connectFramed(quint16 port, QByteArrayView hello = chat::framing::unicodeHello())
    {
        connect(
            m_socket, &QTcpSocket::connected, this,
            [this, greeting = hello.toByteArray()] { m_socket->write(greeting); },
            Qt::SingleShotConnection);
        connectTo(port);
    }
    QTcpSocket *socket() const { return m_socket; }
    bool isClosed() const { return m_socket->state() == QAbstractSocket::UnconnectedState; }

    // Writes `message` as one frame.
    void writeFrame(const QByteArray &message) { m_socket->write(chat::framing::encodeFrame(message)); }

    // The messages of the whole frames received so far (the far end sends
    // frames from its first byte, as a server does). Stops at a broken frame.
    QList<QByteArray> frames() const
    {
        chat::FrameReader reader;
        QList<QByteArray> messages;
        reader.feed(received, &messages);
        return messages;
    }

    // How many reads the bytes came in.
    int readCount() const { return int(readEnds.size()); }

    // The testClockMs() time at which the first `bytes` bytes were all
    // there, or -1 while they are not.
    qint64 timeWhenReceived(qint64 bytes) const
    {
        for (int i = 0; i < readEnds.size(); ++i) {
            if (readEnds.at(i) >= bytes)
                return readTimesMs.at(i);
        }
        return -1;
    }

    QByteArray received;
    QList<qint64> readTimesMs;
    QList<qint64> readEnds;   // size of `received` after each read

private:
    void take()
    {
        if (!m_reading || m_socket->bytesAvailable() <= 0)
            return;
        received += m_socket->readAll();
        readTimesMs.append(testClockMs());
        readEnds.append(received.size());
    }

    QTcpSocket *m_socket;
    bool m_reading = true;
};
