#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTest>
#include <QtEndian>

#include "wireform.h"
#include "wirebytes.h"

// A chat client reduced to its bytes, on either transport.
//
// Messages are spelled in the Unicode layout (wirebytes.h). On the Unicode
// framed wire ("CHAT/3") they travel as spelled; on a Windows-1252 wire (the
// legacy port, or "CHAT/2") the client writes and expects their legacy bytes
// (chat::toLegacy, whose every byte tst_wireform pins). sendRaw() and the
// buffer are the bytes on the wire.
//
// Legacy: reads accumulate; expected messages are matched in order at the
// front of what has arrived, however the transport cut it into reads.
// Framed: the client opens with the greeting and frames what it sends; an
// expected message must arrive as exactly the next frame, nothing glued to
// it and nothing cut from it. The framing here is written out by hand, apart
// from the program's own, so that a fault there cannot hide in both.
class RawClient
{
public:
    enum class Wire { Legacy, Framed, Unicode };

    explicit RawClient(Wire wire = Wire::Legacy) : m_wire(wire) {}

    bool connectTo(quint16 port, int timeoutMs = 10000)
    {
        socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        if (!socket.waitForConnected(timeoutMs))
            return false;
        if (m_wire == Wire::Framed)
            writeAndWait(QByteArrayLiteral("CHAT/2\r\n"));
        else if (m_wire == Wire::Unicode)
            writeAndWait(QByteArrayLiteral("CHAT/3\r\n"));
        return true;
    }

    bool isFramed() const { return m_wire != Wire::Legacy; }
    // The bytes `message` is on this client's wire.
    QByteArray onWire(const QByteArray &message) const
    {
        return m_wire == Wire::Unicode ? message : chat::toLegacy(message);
    }

    // Sends one request (framed on the framed transport) and waits until the
    // transport has taken it, so that the next one cannot merge with it into
    // one read on the server.
    void send(const QByteArray &bytes)
    {
        writeAndWait(isFramed() ? frame(onWire(bytes)) : onWire(bytes));
    }

    // Sends bytes exactly as given, whatever the transport.
    void sendRaw(const QByteArray &bytes) { writeAndWait(bytes); }

    static QByteArray frame(const QByteArray &message)
    {
        QByteArray out(4, '\0');
        qToBigEndian(quint32(message.size()), out.data());
        return out + message;
    }

    // True once `message` has arrived next (it is then consumed); false on a
    // mismatch or when it has not come in time.
    bool expect(const QByteArray &spelled, int timeoutMs = 10000)
    {
        const QByteArray message = onWire(spelled);
        if (isFramed())
            return expectFrame(message, timeoutMs);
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
            if (!readMore(clock, timeoutMs))
                return false;
        }
    }

    // True once exactly these wire bytes have arrived next (legacy port
    // only), whatever the Unicode layout's spelling would be.
    bool expectRaw(const QByteArray &bytes, int timeoutMs = 10000)
    {
        QElapsedTimer clock;
        clock.start();
        while (buffer.size() < bytes.size()) {
            if (!bytes.startsWith(buffer) || !readMore(clock, timeoutMs))
                return false;
        }
        if (!buffer.startsWith(bytes))
            return false;
        buffer.remove(0, bytes.size());
        return true;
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

private:
    void writeAndWait(const QByteArray &bytes)
    {
        socket.write(bytes);
        socket.flush();
        socket.waitForBytesWritten(5000);
    }

    bool readMore(const QElapsedTimer &clock, int timeoutMs)
    {
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0)
            return false;
        if (socket.bytesAvailable() == 0 && !socket.waitForReadyRead(int(left)))
            return false;
        buffer += socket.readAll();
        return true;
    }

    bool expectFrame(const QByteArray &message, int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (buffer.size() < 4)
            if (!readMore(clock, timeoutMs))
                return false;
        const quint32 length = qFromBigEndian<quint32>(buffer.constData());
        if (length != quint32(message.size()))
            return false;
        while (buffer.size() < 4 + qsizetype(length))
            if (!readMore(clock, timeoutMs))
                return false;
        if (buffer.mid(4, length) != message)
            return false;
        buffer.remove(0, 4 + length);
        return true;
    }

    Wire m_wire;
};
