#pragma once

#include "ratefloor.h"

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QString>

class QTcpSocket;
class QTimer;

namespace client {

// The offering side of a file transfer: connects to the accepting client and
// streams items 1 to 4 of the transfer connection (see transferformat.h),
// then waits for its "OK" reply. Non-blocking, on the event thread, so the
// window and the chat connection go on meanwhile.
//
// The file is read piece by piece and only a few pieces ever wait in the
// socket, so a file of any allowed size costs the same small amount of memory.
//
// Signals of one transfer, in order:
//   connected()                     the connection is up
//   packetSent(sent, total)         once per piece of at most 16 383 bytes,
//                                   when the piece has gone out
//   messageSent()                   the last data byte has gone out (also for
//                                   an empty file, which has no pieces)
//   finished(true, {})              the reply came back
// or, when the connection cannot be made:
//   connectionFailed(reason), then finished(false, reason)
// or, when it breaks, stalls, crawls or is cancelled later:
//   finished(false, reason)
// finished() always comes last and the sender is idle again when it comes.
class FileSender : public QObject
{
    Q_OBJECT
public:
    explicit FileSender(QObject *parent = nullptr);
    ~FileSender() override;

    // Opens the file and starts connecting to host:port. Returns false, with
    // nothing connected and no signal, when a transfer is already running or
    // the file cannot be opened ("Cannot open file " + path) or is too large
    // for the size field; errorString() then says why.
    bool send(const QString &host, quint16 port, const QString &filePath);
    // The same for an offer bound by `secret` (32 hex digits), which goes out
    // first; with `fingerprint` ("SHA256:...") the connection is TLS and the
    // receiver must show the certificate of that fingerprint, else the
    // transfer ends before a byte of the secret or the file has left.
    bool send(const QString &host, quint16 port, const QString &filePath, const QByteArray &secret,
              const QString &fingerprint);

    // Ends a running transfer at once; finished(false, ...) follows.
    void abort();

    bool isBusy() const { return m_state != State::Idle; }
    // The running (or last) transfer goes inside TLS.
    bool isEncrypted() const { return !m_fingerprint.isEmpty(); }
    QString errorString() const { return m_error; }

    // The figures of the running (or last) transfer: data bytes that have
    // gone out, and the file size.
    qint64 bytesSent() const { return m_reported; }
    qint64 totalBytes() const { return m_total; }

    // A transfer in which nothing moves for this long is dropped (60 s).
    void setIdleTimeout(int ms);
    // A transfer whose data goes out slower than `bytesPerSecond` on average
    // over a window of `windowMs` is dropped (4096 bytes a second over 60 s):
    // a receiver that reads a byte now and then cannot hold the one sending
    // slot for ever.
    void setRateFloor(qint64 bytesPerSecond, int windowMs) { m_floor.setFloor(bytesPerSecond, windowMs); }

Q_SIGNALS:
    void connected();
    void connectionFailed(const QString &reason);
    void packetSent(qint64 sentSoFar, qint64 total);
    void messageSent();
    void finished(bool ok, const QString &reason);

private:
    enum class State { Idle, Connecting, Sending, WaitingReply };

    void onConnected();
    void onEncrypted();
    void onBytesWritten(qint64 bytes);
    void onReadyRead();
    void onErrorOccurred();
    void onDisconnected();
    void onIdleTimeout();
    void fillSocket();
    qint64 waitingBytes() const;
    void checkReply();
    void finish(bool ok, const QString &reason);

    State m_state = State::Idle;
    QTcpSocket *m_socket = nullptr;
    QTimer *m_idleTimer = nullptr;
    RateFloor m_floor;
    QFile m_file;
    QByteArray m_piece;
    QByteArray m_reply;
    QString m_error;
    QByteArray m_secret;
    QString m_fingerprint;
    qint64 m_total = 0;
    qint64 m_headerLength = 0;
    qint64 m_queued = 0;    // data bytes handed to the socket
    qint64 m_written = 0;   // bytes (header included) the socket reports written
    qint64 m_reported = 0;  // data bytes announced by packetSent
    int m_idleTimeoutMs = 60000;
};

} // namespace client
