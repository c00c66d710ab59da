#include "filesender.h"

#include "transfersocket.h"

#include "transferformat.h"

#include "certificatefingerprint.h"
#include "tlsconfig.h"

#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

namespace client {

namespace {

// Pieces allowed to wait in the socket's buffer: enough to keep the
// connection busy between two event-loop turns, few enough to stay small.
constexpr qint64 MaxBufferedBytes = 4 * TransferPieceSize;
// Inside TLS each turn of the event loop costs more (every piece is
// encrypted and copied once more): more pieces wait, so that fewer turns move
// the file.
constexpr qint64 MaxBufferedTlsBytes = 8 * TransferPieceSize;

} // namespace

FileSender::FileSender(QObject *parent)
    : QObject(parent)
    , m_idleTimer(new QTimer(this))
    , m_floor(this, [this](qint64 moved) { finish(false, m_floor.reason(moved)); })
{
    m_idleTimer->setSingleShot(true);
    connect(m_idleTimer, &QTimer::timeout, this, &FileSender::onIdleTimeout);
}

FileSender::~FileSender()
{
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

void FileSender::setIdleTimeout(int ms)
{
    m_idleTimeoutMs = ms;
}

bool FileSender::send(const QString &host, quint16 port, const QString &filePath)
{
    return send(host, port, filePath, QByteArray(), QString());
}

bool FileSender::send(const QString &host, quint16 port, const QString &filePath, const QByteArray &secret,
                      const QString &fingerprint)
{
    if (isBusy()) {
        m_error = tr("A file is already being sent");
        return false;
    }
    m_file.setFileName(filePath);
    // Unbuffered: each piece goes from the file straight into our one buffer.
    if (!m_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        m_error = tr("Cannot open file %1").arg(filePath);
        return false;
    }
    const qint64 size = m_file.size();
    if (size > MaxTransferSize) {
        m_file.close();
        m_error = tr("File %1 is larger than 2147483647 bytes and cannot be sent").arg(filePath);
        return false;
    }

    m_error.clear();
    m_total = size;
    m_queued = 0;
    m_written = 0;
    m_reported = 0;
    m_reply.clear();
    m_secret = secret;
    m_fingerprint = fingerprint;
    // The secret goes before the header and counts with it.
    const QByteArray header = transferHeader(m_total);
    m_headerLength = m_secret.size() + header.size();

    if (!m_fingerprint.isEmpty()) {
        auto *ssl = new QSslSocket(this);
        QSslConfiguration config = ssl->sslConfiguration();
        config.setProtocol(QSsl::TlsV1_2OrLater);
        // Its certificate is made for this offer and signed by nobody: the
        // fingerprint that came with the acceptance is the check.
        config.setPeerVerifyMode(QSslSocket::QueryPeer);
        chat::preferFastCiphers(config);
        ssl->setSslConfiguration(config);
        connect(ssl, &QSslSocket::encrypted, this, &FileSender::onEncrypted);
        // Its records leave in pieces of a few KiB: no waiting for the
        // peer's acknowledgement between them.
        connect(ssl, &QSslSocket::connected, ssl, [ssl] { ssl->setSocketOption(QAbstractSocket::LowDelayOption, 1); });
        // The plain bytes are taken as soon as they are encrypted; the next
        // pieces wait until the encrypted ones have gone too.
        connect(ssl, &QSslSocket::encryptedBytesWritten, this, [this] { fillSocket(); });
        m_socket = ssl;
    } else {
        m_socket = new QTcpSocket(this);
        connect(m_socket, &QTcpSocket::connected, this, &FileSender::onConnected);
    }
    connect(m_socket, &QTcpSocket::bytesWritten, this, &FileSender::onBytesWritten);
    connect(m_socket, &QTcpSocket::readyRead, this, &FileSender::onReadyRead);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &FileSender::onErrorOccurred);
    connect(m_socket, &QTcpSocket::disconnected, this, &FileSender::onDisconnected);

    m_state = State::Connecting;
    m_idleTimer->start(m_idleTimeoutMs);
    if (auto *ssl = qobject_cast<QSslSocket *>(m_socket))
        ssl->connectToHostEncrypted(host, port);
    else
        m_socket->connectToHost(host, port);
    return true;
}

// The handshake is done: the certificate must be the one the acceptance
// named before anything leaves.
void FileSender::onEncrypted()
{
    auto *ssl = qobject_cast<QSslSocket *>(m_socket);
    if (m_state != State::Connecting || !ssl)
        return;
    if (chat::fingerprint::of(ssl->peerCertificate()) != m_fingerprint) {
        const QString reason = tr("The receiver's certificate is not the one its acceptance named; nothing was sent");
        Q_EMIT connectionFailed(reason);
        if (m_socket == ssl && m_state == State::Connecting)
            finish(false, reason);
        return;
    }
    onConnected();
}

void FileSender::abort()
{
    if (isBusy())
        finish(false, tr("The transfer was cancelled"));
}

void FileSender::onConnected()
{
    if (m_state != State::Connecting)
        return;
    m_state = State::Sending;
    m_idleTimer->start(m_idleTimeoutMs);
    m_floor.start();
    QTcpSocket *socket = m_socket;
    Q_EMIT connected();
    if (m_socket != socket || m_state != State::Sending)
        return; // a slot ended the transfer
    m_socket->write(m_secret + transferHeader(m_total));
    fillSocket();
}

// Bytes waiting in the socket, plain and, inside TLS, encrypted.
qint64 FileSender::waitingBytes() const
{
    const auto *ssl = qobject_cast<const QSslSocket *>(m_socket);
    return m_socket->bytesToWrite() + (ssl ? ssl->encryptedBytesToWrite() : 0);
}

void FileSender::fillSocket()
{
    const qint64 bound = isEncrypted() ? MaxBufferedTlsBytes : MaxBufferedBytes;
    while (m_state == State::Sending && m_queued < m_total && waitingBytes() < bound) {
        const qint64 want = qMin(TransferPieceSize, m_total - m_queued);
        m_piece.resize(want);
        const qint64 got = m_file.read(m_piece.data(), want);
        if (got != want) {
            finish(false, tr("Cannot read file %1").arg(m_file.fileName()));
            return;
        }
        m_socket->write(m_piece.constData(), want);
        m_queued += want;
    }
}

void FileSender::onBytesWritten(qint64 bytes)
{
    if (m_state != State::Sending)
        return;
    m_idleTimer->start(m_idleTimeoutMs);
    m_floor.add(bytes);
    m_written += bytes;
    const qint64 dataWritten = qMax<qint64>(0, m_written - m_headerLength);

    // One packetSent per piece, when the whole piece has left.
    QTcpSocket *socket = m_socket;
    while (m_reported < m_total) {
        const qint64 pieceEnd = qMin(m_reported + TransferPieceSize, m_total);
        if (dataWritten < pieceEnd)
            break;
        m_reported = pieceEnd;
        Q_EMIT packetSent(m_reported, m_total);
        if (m_socket != socket || m_state != State::Sending)
            return;
    }

    if (m_written >= m_headerLength && m_reported == m_total) {
        m_state = State::WaitingReply;
        m_floor.stop();
        m_file.close();
        Q_EMIT messageSent();
        if (m_socket == socket && m_state == State::WaitingReply)
            checkReply();
        return;
    }
    fillSocket();
}

void FileSender::onReadyRead()
{
    // Only the 16 bytes of the reply travel this way; anything beyond is
    // read and dropped so that a chatty peer cannot fill our memory.
    const QByteArray bytes = m_socket->readAll();
    m_idleTimer->start(m_idleTimeoutMs);
    if (m_reply.size() < TransferReplySize)
        m_reply += bytes.left(TransferReplySize - m_reply.size());
    if (m_state == State::WaitingReply)
        checkReply();
}

void FileSender::checkReply()
{
    if (m_reply.size() < TransferReplySize)
        return;
    if (isTransferReply(m_reply))
        finish(true, {});
    else
        finish(false, tr("The receiver answered with an unexpected reply"));
}

void FileSender::onErrorOccurred()
{
    if (m_state == State::Connecting) {
        const QString reason = m_socket->errorString();
        QTcpSocket *socket = m_socket;
        Q_EMIT connectionFailed(reason);
        if (m_socket == socket && m_state == State::Connecting)
            finish(false, reason);
        return;
    }
    onDisconnected();
}

void FileSender::onDisconnected()
{
    if (m_state == State::Sending || m_state == State::WaitingReply) {
        // The reply may have come in with the closing; take it first.
        if (m_socket->bytesAvailable() > 0)
            onReadyRead();
        if (isBusy())
            finish(false, tr("The receiver closed the connection before the file was acknowledged"));
    }
}

void FileSender::onIdleTimeout()
{
    if (!isBusy())
        return;
    if (m_state == State::Connecting) {
        const QString reason = tr("The connection timed out");
        QTcpSocket *socket = m_socket;
        Q_EMIT connectionFailed(reason);
        if (m_socket == socket && m_state == State::Connecting)
            finish(false, reason);
        return;
    }
    finish(false, tr("The transfer stalled for %1 seconds and was dropped").arg(m_idleTimeoutMs / 1000));
}

void FileSender::finish(bool ok, const QString &reason)
{
    m_idleTimer->stop();
    m_floor.stop();
    m_file.close();
    m_state = State::Idle;
    m_error = reason;
    if (m_socket) {
        QTcpSocket *socket = m_socket;
        m_socket = nullptr;
        socket->disconnect(this);
        // The sender is the one that closes once the reply is in.
        releaseTransferSocket(socket, ok);
    }
    Q_EMIT finished(ok, reason);
}

} // namespace client
