#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTest>

// A chat client reduced to its bytes. Reads accumulate; expected messages
// are matched in order at the front of what has arrived, however the
// transport cut it into reads.
class RawClient
{
public:
    bool connectTo(quint16 port, int timeoutMs = 10000)
    {
        socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        return socket.waitForConnected(timeoutMs);
    }

    // Sends one request and waits until the transport has taken it, so that
    // the next one cannot merge with it into one read on the server.
    void send(const QByteArray &bytes)
    {
        socket.write(bytes);
        socket.flush();
        socket.waitForBytesWritten(5000);
    }

    // True once `message` stands at the front of the received bytes (it is
    // then consumed); false on a mismatch or when it has not come in time.
    bool expect(const QByteArray &message, int timeoutMs = 10000)
    {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            if (buffer.size() >= message.size()) {
                if (!buffer.startsWith(message))
                    return false;
                buffer.remove(0, message.size());
                return true;
            }
            if (!message.startsWith(buffer))
                return false;
            const qint64 left = timeoutMs - clock.elapsed();
            if (left <= 0)
                return false;
            if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(int(left)))
                return false;
            buffer += socket.readAll();
        }
    }

    // Waits for the server to close the connection.
    bool waitClosed(int timeoutMs = 10000)
    {
        QElapsedTimer clock;
        clock.start();
        while (socket.state() != QAbstractSocket::UnconnectedState) {
            if (clock.elapsed() > timeoutMs)
                return false;
            if (socket.waitForReadyRead(100))
                buffer += socket.readAll();
        }
        return true;
    }

    QTcpSocket socket;
    QByteArray buffer;
};
