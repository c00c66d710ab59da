#include "filereceiver.h"

#include "transfersocket.h"

#include "transferformat.h"

#include "certificatefingerprint.h"
#include "selfsigned.h"
#include "tlsconfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryFile>
#include <QTimer>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace client {

namespace {

constexpr qint64 ChunkSize = 64 * 1024;
// Bound on what the socket may hold for us, so that a disk slower than the
// network costs no memory: the peer simply waits.
constexpr qint64 SocketReadBufferSize = 256 * 1024;
// Inside TLS the bound counts decrypted bytes, and a small one makes the
// socket take the encrypted stream in small bites: a larger one, still
// bounded.
constexpr qint64 TlsReadBufferSize = 4 * 1024 * 1024;
// Items 1 to 3 at their longest.
constexpr qsizetype MaxHeaderLength = TransferNameLengthSize + 9999 + TransferSizeFieldSize;
// The first byte of a TLS connection: a handshake record.
constexpr char TlsHandshakeRecord = 0x16;
// The certificate of the arms that want TLS lives an hour at most; it is made
// anew for the next.
constexpr long TlsCertificateSeconds = 3600;

// Whether an arm for `from` lets in a connection from `peer`. All loopback
// addresses are this machine: a sender on it may leave from any of them.
bool letsIn(const QHostAddress &from, const QHostAddress &peer)
{
    return from.isNull() || (from.isLoopback() && peer.isLoopback())
           || from.isEqual(peer, QHostAddress::TolerantConversion);
}

// Compares two secrets in a time that does not tell how much of them agreed.
bool sameSecret(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}

// The permissions a newly created file would get. Temporary files are made
// private to the user; a saved file should look like any other.
QFileDevice::Permissions newFilePermissions()
{
#ifdef Q_OS_UNIX
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const mode_t mode = 0666 & ~mask;
    QFileDevice::Permissions p;
    if (mode & S_IRUSR) p |= QFileDevice::ReadOwner | QFileDevice::ReadUser;
    if (mode & S_IWUSR) p |= QFileDevice::WriteOwner | QFileDevice::WriteUser;
    if (mode & S_IRGRP) p |= QFileDevice::ReadGroup;
    if (mode & S_IWGRP) p |= QFileDevice::WriteGroup;
    if (mode & S_IROTH) p |= QFileDevice::ReadOther;
    if (mode & S_IWOTH) p |= QFileDevice::WriteOther;
    return p;
#else
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
        | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
#endif
}

bool copyFile(const QString &from, const QString &to, QString *error)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = in.errorString();
        return false;
    }
    // QSaveFile writes beside the destination and swaps it in at the end, so
    // a failed copy never leaves a half-written file under the chosen name.
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly)) {
        *error = out.errorString();
        return false;
    }
    QByteArray buffer(ChunkSize, Qt::Uninitialized);
    for (;;) {
        const qint64 got = in.read(buffer.data(), buffer.size());
        if (got < 0) {
            *error = in.errorString();
            return false;
        }
        if (got == 0)
            break;
        if (out.write(buffer.constData(), got) != got) {
            *error = out.errorString();
            return false;
        }
    }
    if (!out.commit()) {
        *error = out.errorString();
        return false;
    }
    return true;
}

} // namespace

// The transfer port's listener: its connections are QSslSockets, in clear
// unless a secured arm wants TLS and the first byte asks for it.
class FileReceiver::Listener : public QTcpServer
{
public:
    using QTcpServer::QTcpServer;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        addPendingConnection(socket);
    }
};

FileReceiver::FileReceiver(QObject *parent)
    : QObject(parent)
    , m_server(new Listener(this))
    , m_idleTimer(new QTimer(this))
    , m_armTimer(new QTimer(this))
    , m_floor(this, [this](qint64 moved) { fail(m_floor.reason(moved)); })
    , m_candidateTimer(new QTimer(this))
    , m_tempFolder(QDir::tempPath())
{
    m_idleTimer->setSingleShot(true);
    connect(m_idleTimer, &QTimer::timeout, this, &FileReceiver::onIdleTimeout);
    m_armTimer->setSingleShot(true);
    connect(m_armTimer, &QTimer::timeout, this, &FileReceiver::onArmTimeout);
    m_candidateTimer->setInterval(250);
    connect(m_candidateTimer, &QTimer::timeout, this, &FileReceiver::checkCandidates);
    connect(m_server, &QTcpServer::newConnection, this, &FileReceiver::onNewConnection);
}

FileReceiver::~FileReceiver()
{
    // A transfer still running leaves nothing behind: the temporary file
    // removes itself with m_file.
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
    }
    for (const Candidate &c : std::as_const(m_candidates)) {
        c.socket->disconnect(this);
        c.socket->abort();
    }
}

bool FileReceiver::listen(const QHostAddress &address, quint16 port)
{
    if (m_server->isListening())
        m_server->close();
    if (!m_server->listen(address, port)) {
        m_error = m_server->errorString();
        return false;
    }
    m_error.clear();
    return true;
}

bool FileReceiver::isListening() const
{
    return m_server->isListening();
}

quint16 FileReceiver::serverPort() const
{
    return m_server->serverPort();
}

void FileReceiver::setIdleTimeout(int ms)
{
    m_idleTimeoutMs = ms;
}

void FileReceiver::arm(const QHostAddress &from, const QByteArray &offerer)
{
    m_arms.append(Arm{from, offerer, QDeadlineTimer(m_armTimeoutMs), {}, false, {}});
    startArmTimer();
}

QString FileReceiver::armSecured(const QHostAddress &from, const QByteArray &offerer, const QByteArray &fileName,
                                 const QByteArray &secret, bool tls)
{
    QString fingerprint;
    if (tls && QSslSocket::supportsSsl()) {
        const bool live = std::any_of(m_arms.cbegin(), m_arms.cend(), [](const Arm &a) { return a.tls; });
        if (!live || m_tlsCertificate.isNull()) {
            const chat::selfsigned::Pair pair =
                chat::selfsigned::make(QStringLiteral("localhost"), QByteArrayLiteral("LAN chat transfer"),
                                       TlsCertificateSeconds);
            m_tlsCertificate = QSslCertificate(pair.certificatePem, QSsl::Pem);
            m_tlsKey = QSslKey(pair.keyPem, QSsl::Ec, QSsl::Pem, QSsl::PrivateKey);
        }
        if (!m_tlsCertificate.isNull() && !m_tlsKey.isNull())
            fingerprint = chat::fingerprint::of(m_tlsCertificate);
    }
    m_arms.append(Arm{from, offerer, QDeadlineTimer(m_armTimeoutMs), secret, !fingerprint.isEmpty(), fileName});
    m_lastSecured = Named{from, offerer, fileName};
    startArmTimer();
    return fingerprint;
}

void FileReceiver::disarm()
{
    m_arms.clear();
    m_armTimer->stop();
}

void FileReceiver::startArmTimer()
{
    // The key of the TLS arms goes with the last of them.
    if (std::none_of(m_arms.cbegin(), m_arms.cend(), [](const Arm &a) { return a.tls; })) {
        m_tlsCertificate.clear();
        m_tlsKey.clear();
    }
    if (m_arms.isEmpty()) {
        m_armTimer->stop();
        return;
    }
    qint64 next = m_arms.first().deadline.remainingTime();
    for (const Arm &a : std::as_const(m_arms))
        next = qMin(next, a.deadline.remainingTime());
    m_armTimer->start(int(qMax<qint64>(0, next)));
}

void FileReceiver::onArmTimeout()
{
    QList<QByteArray> expired;
    for (qsizetype i = 0; i < m_arms.size();) {
        if (m_arms.at(i).deadline.hasExpired()) {
            expired.append(m_arms.takeAt(i).offerer);
        } else {
            ++i;
        }
    }
    startArmTimer();
    for (const QByteArray &offerer : std::as_const(expired))
        Q_EMIT armExpired(offerer);
}

// The first arm without a secret that lets `peer` in, used up.
bool FileReceiver::takeArm(const QHostAddress &peer)
{
    for (qsizetype i = 0; i < m_arms.size(); ++i) {
        if (m_arms.at(i).secret.isEmpty() && letsIn(m_arms.at(i).from, peer)) {
            m_arms.removeAt(i);
            startArmTimer();
            return true;
        }
    }
    return false;
}

void FileReceiver::onNewConnection()
{
    while (m_server->hasPendingConnections()) {
        QTcpSocket *socket = m_server->nextPendingConnection();
        const QHostAddress peer = socket->peerAddress();
        if (!m_socket && takeArm(peer)) {
            serve(socket, false);
            continue;
        }
        auto *ssl = qobject_cast<QSslSocket *>(socket);
        const bool secured = std::any_of(m_arms.cbegin(), m_arms.cend(), [&peer](const Arm &a) {
            return !a.secret.isEmpty() && letsIn(a.from, peer);
        });
        if (m_socket || !secured || !ssl) {
            // Not asked for: shut it before reading anything.
            refuse(socket, peer);
            continue;
        }
        // It has to show its offer's secret first.
        m_candidates.append(Candidate{ssl, peer, QDeadlineTimer(m_secretTimeoutMs), false, {}});
        connect(ssl, &QSslSocket::readyRead, this, [this, ssl] { onCandidateRead(ssl); });
        connect(ssl, &QSslSocket::encrypted, this, [this, ssl] { onCandidateRead(ssl); });
        connect(ssl, &QSslSocket::disconnected, this, [this, ssl] { dropCandidate(ssl); });
        connect(ssl, &QSslSocket::errorOccurred, this, [this, ssl] { dropCandidate(ssl); });
        if (!m_candidateTimer->isActive())
            m_candidateTimer->start();
        if (ssl->bytesAvailable() > 0)
            onCandidateRead(ssl);
    }
}

// Closes `socket` before anything of it reaches the disk; a connection that
// may have been meant for a secured offer names it.
void FileReceiver::refuse(QTcpSocket *socket, const QHostAddress &peer)
{
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    Q_EMIT connectionRefused();
    for (const Arm &a : std::as_const(m_arms)) {
        if (!a.secret.isEmpty() && letsIn(a.from, peer)) {
            Q_EMIT connectionRefusedFor(a.offerer, a.fileName);
            return;
        }
    }
    if (m_lastSecured && letsIn(m_lastSecured->from, peer))
        Q_EMIT connectionRefusedFor(m_lastSecured->offerer, m_lastSecured->fileName);
}

void FileReceiver::dropCandidate(QSslSocket *socket)
{
    for (qsizetype i = 0; i < m_candidates.size(); ++i) {
        if (m_candidates.at(i).socket == socket) {
            const QHostAddress peer = m_candidates.takeAt(i).peer;
            refuse(socket, peer);
            break;
        }
    }
    if (m_candidates.isEmpty())
        m_candidateTimer->stop();
}

void FileReceiver::checkCandidates()
{
    QList<QSslSocket *> late;
    for (const Candidate &c : std::as_const(m_candidates))
        if (c.deadline.hasExpired())
            late.append(c.socket);
    for (QSslSocket *socket : std::as_const(late))
        dropCandidate(socket);
}

// A candidate's bytes: the choice between TLS and clear by its first byte,
// then its secret, read no further than that.
void FileReceiver::onCandidateRead(QSslSocket *socket)
{
    qsizetype at = -1;
    for (qsizetype i = 0; i < m_candidates.size(); ++i)
        if (m_candidates.at(i).socket == socket)
            at = i;
    if (at < 0)
        return;
    Candidate &c = m_candidates[at];
    if (!c.tls && c.secret.isEmpty() && socket->mode() == QSslSocket::UnencryptedMode) {
        char first = 0;
        if (socket->peek(&first, 1) != 1)
            return;
        if (first == TlsHandshakeRecord) {
            const QHostAddress peer = c.peer;
            const bool wanted = !m_tlsCertificate.isNull()
                                && std::any_of(m_arms.cbegin(), m_arms.cend(),
                                               [&peer](const Arm &a) { return a.tls && letsIn(a.from, peer); });
            if (!wanted) {
                dropCandidate(socket);
                return;
            }
            c.tls = true;
            QSslConfiguration config = chat::serverTlsConfiguration(m_tlsCertificate, m_tlsKey);
            chat::preferFastCiphers(config);
            socket->setSslConfiguration(config);
            // The hello stays in the socket for the handshake to read.
            socket->startServerEncryption();
            return;
        }
    }
    if (c.tls && !socket->isEncrypted())
        return;
    c.secret += socket->read(TransferSecretLength - c.secret.size());
    if (c.secret.size() < TransferSecretLength)
        return;
    qsizetype arm = -1;
    for (qsizetype i = 0; i < m_arms.size() && arm < 0; ++i) {
        const Arm &a = m_arms.at(i);
        if (!a.secret.isEmpty() && a.tls == c.tls && letsIn(a.from, c.peer) && sameSecret(a.secret, c.secret))
            arm = i;
    }
    if (arm < 0 || m_socket) {
        // The arm waits on for the right connection.
        dropCandidate(socket);
        return;
    }
    const bool tls = c.tls;
    m_candidates.removeAt(at);
    if (m_candidates.isEmpty())
        m_candidateTimer->stop();
    m_arms.removeAt(arm);
    startArmTimer();
    socket->disconnect(this);
    serve(socket, tls);
}

// `socket` carries an accepted offer's file: items 1 to 4 are read from it.
void FileReceiver::serve(QTcpSocket *socket, bool encrypted)
{
    m_socket = socket;
    m_encrypted = encrypted;
    m_socket->setReadBufferSize(encrypted ? TlsReadBufferSize : SocketReadBufferSize);
    m_header.clear();
    m_headerDone = false;
    m_size = 0;
    m_received = 0;
    connect(m_socket, &QTcpSocket::readyRead, this, &FileReceiver::onReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, &FileReceiver::onDisconnected);
    m_idleTimer->start(m_idleTimeoutMs);
    m_floor.start();
    Q_EMIT transferStarted();
    // Bytes may already be waiting.
    if (m_socket == socket && m_socket->bytesAvailable() > 0)
        onReadyRead();
}

void FileReceiver::onReadyRead()
{
    if (!m_socket)
        return;
    if (m_socket->bytesAvailable() > 0)
        m_idleTimer->start(m_idleTimeoutMs);
    if (!m_headerDone && !readHeader())
        return;
    if (m_headerDone && readData())
        Q_EMIT progress(m_received, m_size);
}

bool FileReceiver::readHeader()
{
    const qint64 room = MaxHeaderLength - m_header.size();
    const QByteArray got = m_socket->read(room);
    m_floor.add(got.size());
    m_header += got;
    const TransferHeader h = parseTransferHeader(m_header);
    if (h.state == TransferHeader::State::Invalid) {
        fail(h.error);
        return false;
    }
    if (h.state == TransferHeader::State::NeedMore)
        return false;

    m_size = h.size;
    m_file = std::make_unique<QTemporaryFile>(m_tempFolder + QStringLiteral("/chat-transfer-XXXXXX.part"));
    if (!m_file->open()) {
        fail(tr("Cannot create a temporary file in %1: %2").arg(m_tempFolder, m_file->errorString()));
        return false;
    }
    m_headerDone = true;
    // Whatever came after the header in the same read is the first data.
    const QByteArray tail = m_header.mid(h.headerLength, m_size);
    m_header.clear();
    if (!writeData(tail.constData(), tail.size()))
        return false;
    m_received = tail.size();
    if (m_received == m_size) {
        complete();
        return false;
    }
    return true;
}

bool FileReceiver::readData()
{
    if (m_chunk.size() != ChunkSize)
        m_chunk.resize(ChunkSize);
    while (m_socket && m_received < m_size) {
        const qint64 want = qMin(ChunkSize, m_size - m_received);
        const qint64 got = m_socket->read(m_chunk.data(), want);
        if (got <= 0)
            break;
        m_floor.add(got);
        if (!writeData(m_chunk.constData(), got))
            return false;
        m_received += got;
    }
    if (m_socket && m_received == m_size) {
        complete();
        return false;
    }
    return m_socket != nullptr;
}

bool FileReceiver::writeFully(QIODevice &file, const char *data, qint64 size, QString *error)
{
    while (size > 0) {
        const qint64 wrote = file.write(data, size);
        if (wrote <= 0) {
            *error = file.errorString();
            return false;
        }
        // A short write reported no error; the next one says why.
        data += wrote;
        size -= wrote;
    }
    return true;
}

bool FileReceiver::writeData(const char *data, qint64 size)
{
    QString error;
    if (writeFully(*m_file, data, size, &error))
        return true;
    fail(tr("Cannot write the received file: %1").arg(error));
    return false;
}

void FileReceiver::complete()
{
    if (!m_file->flush()) {
        fail(tr("Cannot write the received file: %1").arg(m_file->errorString()));
        return;
    }
    m_file->setAutoRemove(false);
    const QString path = m_file->fileName();
    m_file->close();
    m_file.reset();
    const qint64 size = m_size;

    m_socket->write(transferReply());
    // Out at once, so the reply is not lost if the program quits next.
    m_socket->flush();
    dropSocket(true);
    Q_EMIT progress(size, size);
    Q_EMIT fileArrived(path, size);
}

void FileReceiver::onDisconnected()
{
    if (!m_socket)
        return;
    // What came with the close is still to be taken.
    onReadyRead();
    if (m_socket)
        fail(tr("The connection closed after %1 of %2 bytes; the partial file was dropped")
                 .arg(m_received)
                 .arg(m_headerDone ? QString::number(m_size) : QStringLiteral("?")));
}

void FileReceiver::onIdleTimeout()
{
    if (m_socket)
        fail(tr("Nothing arrived for %1 seconds; the transfer was dropped").arg(m_idleTimeoutMs / 1000));
}

void FileReceiver::cancel()
{
    if (m_socket)
        fail(tr("The transfer was cancelled"));
}

void FileReceiver::fail(const QString &reason)
{
    m_file.reset(); // removes the partial file
    m_header.clear();
    dropSocket(false);
    Q_EMIT transferFailed(reason);
}

void FileReceiver::dropSocket(bool graceful)
{
    m_idleTimer->stop();
    m_floor.stop();
    if (!m_socket)
        return;
    QTcpSocket *socket = m_socket;
    m_socket = nullptr;
    socket->disconnect(this);
    // Graceful: the reply is written out before the connection closes.
    releaseTransferSocket(socket, graceful);
}

bool FileReceiver::saveReceivedFile(const QString &tempPath, const QString &destinationPath,
                                    bool replaceExisting, QString *error)
{
    QString scratch;
    QString &why = error ? *error : scratch;
    why.clear();
    if (!QFileInfo::exists(tempPath)) {
        why = tr("The received file %1 is gone").arg(tempPath);
        return false;
    }
    const QFileInfo dest(destinationPath);
    const bool exists = dest.exists() || dest.isSymLink();
    if (exists && !replaceExisting) {
        why = tr("%1 already exists").arg(destinationPath);
        return false;
    }
    if (exists && dest.isDir()) {
        why = tr("%1 is a folder").arg(destinationPath);
        return false;
    }
    const QFileDevice::Permissions permissions = exists ? dest.permissions() : newFilePermissions();

    // A rename replaces the destination in one step, so the old file is
    // never lost halfway.
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(tempPath).toStdString(),
                            QFile::encodeName(destinationPath).toStdString(), ec);
    if (ec) {
        // Across file systems a rename cannot work: copy, then drop the
        // temporary file.
        if (!copyFile(tempPath, destinationPath, &why))
            return false;
        QFile::remove(tempPath);
    }
    QFile::setPermissions(destinationPath, permissions);
    return true;
}

bool FileReceiver::discard(const QString &tempPath)
{
    return QFile::remove(tempPath);
}

} // namespace client
