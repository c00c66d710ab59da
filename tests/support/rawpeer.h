#pragma once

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

    void connectTo(quint16 port) { m_socket->connectToHost(QHostAddress::LocalHost, port); }
    QTcpSocket *socket() const { return m_socket; }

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
