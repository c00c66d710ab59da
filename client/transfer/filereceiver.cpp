#include "filereceiver.h"

#include "transfersocket.h"

#include "transferformat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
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
// Items 1 to 3 at their longest.
constexpr qsizetype MaxHeaderLength = TransferNameLengthSize + 9999 + TransferSizeFieldSize;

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

FileReceiver::FileReceiver(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
    , m_idleTimer(new QTimer(this))
    , m_armTimer(new QTimer(this))
    , m_floor(this, [this](qint64 moved) { fail(m_floor.reason(moved)); })
    , m_tempFolder(QDir::tempPath())
{
    m_idleTimer->setSingleShot(true);
    connect(m_idleTimer, &QTimer::timeout, this, &FileReceiver::onIdleTimeout);
    m_armTimer->setSingleShot(true);
    connect(m_armTimer, &QTimer::timeout, this, &FileReceiver::onArmTimeout);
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
    m_arms.append(Arm{from, offerer, QDeadlineTimer(m_armTimeoutMs)});
    startArmTimer();
}

void FileReceiver::disarm()
{
    m_arms.clear();
    m_armTimer->stop();
}

void FileReceiver::startArmTimer()
{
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

// The first arm that lets `peer` in, used up. All loopback addresses are this
// machine: a sender on it may leave from any of them.
bool FileReceiver::takeArm(const QHostAddress &peer)
{
    for (qsizetype i = 0; i < m_arms.size(); ++i) {
        const QHostAddress &from = m_arms.at(i).from;
        if (from.isNull() || (from.isLoopback() && peer.isLoopback())
            || from.isEqual(peer, QHostAddress::TolerantConversion)) {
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
        if (m_socket || !takeArm(socket->peerAddress())) {
            // Not asked for: shut it before reading anything.
            socket->abort();
            socket->deleteLater();
            Q_EMIT connectionRefused();
            continue;
        }
        m_socket = socket;
        m_socket->setReadBufferSize(SocketReadBufferSize);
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
