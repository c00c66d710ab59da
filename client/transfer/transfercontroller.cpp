#include "transfercontroller.h"

#include "clientcore.h"
#include "filereceiver.h"
#include "filesender.h"
#include "textcodec.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace client {

namespace {

// Qt's TLS layer takes each batch of encrypted bytes into a buffer of that
// batch's size, made and freed on every turn of the event loop. With the C
// library's defaults a large one is mapped afresh each time, or the heap's
// top is given back to the system and taken again, a page fault for every
// page on every turn: an encrypted transfer spent most of its time there.
// Freed memory up to a few MiB now stays with the process.
void keepTransferBuffers()
{
#ifdef __GLIBC__
    static const bool once = [] {
        mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 16 * 1024 * 1024);
        return true;
    }();
    Q_UNUSED(once);
#endif
}

} // namespace

TransferController::TransferController(ClientCore &core, QObject *parent)
    : QObject(parent)
    , m_core(core)
    , m_sender(new FileSender(this))
    , m_receiver(new FileReceiver(this))
{
    keepTransferBuffers();
    m_clock.start();
    // Every event reaches the core from the event loop, never from inside the
    // component's handling of its socket (see toCore). What the core is told
    // is read here, as the event happens.
    connect(m_sender, &FileSender::connected, this, [this] {
        m_sendMeter.start(m_clock.elapsed());
        toCore([this, encrypted = m_sender->isEncrypted()] { m_core.offers().onTransferConnect(encrypted); });
    });
    connect(m_sender, &FileSender::connectionFailed, this,
            [this](const QString &reason) { toCore([this, reason] { m_core.offers().onTransferConnectionFailed(reason); }); });
    connect(m_sender, &FileSender::packetSent, this, [this](qint64 sent, qint64 total) {
        const qint64 now = m_clock.elapsed();
        if (m_sendMeter.isDue(now, sent, total))
            toCore([this, sent, total, rate = m_sendMeter.bytesPerSecond(now, sent)] {
                m_core.offers().onTransferPacketSent(sent, total, rate);
            });
    });
    connect(m_sender, &FileSender::messageSent, this, [this] { toCore([this] { m_core.offers().onTransferMessageSent(); }); });
    connect(m_sender, &FileSender::finished, this, [this](bool ok, const QString &reason) {
        toCore([this, ok, reason] { m_core.offers().onTransferFinished(ok, reason); });
    });
    connect(m_receiver, &FileReceiver::transferStarted, this, [this] {
        m_receiveMeter.start(m_clock.elapsed());
        toCore([this, encrypted = m_receiver->isEncrypted()] { m_core.offers().onReceiveStarted(encrypted); });
    });
    // One line for the user, one for the log (standard error).
    connect(m_receiver, &FileReceiver::connectionRefusedFor, this,
            [this](const QByteArray &offerer, const QByteArray &fileName) {
                std::fprintf(stderr, "chatclient: a transfer connection for %s from %s did not show the offer's "
                                     "secret; refused\n",
                             qPrintable(chat::fromWire(fileName)), qPrintable(chat::fromWire(offerer)));
                toCore([this, offerer, fileName] { m_core.offers().onReceiveRefused(offerer, fileName); });
            });
    connect(m_receiver, &FileReceiver::progress, this, [this](qint64 received, qint64 size) {
        const qint64 now = m_clock.elapsed();
        if (size > 0 && m_receiveMeter.isDue(now, received, size))
            toCore([this, received, size, rate = m_receiveMeter.bytesPerSecond(now, received)] {
                m_core.offers().onReceiveProgress(received, size, rate);
            });
    });
    connect(m_receiver, &FileReceiver::armExpired, this, [this](const QByteArray &offerer) {
        toCore([this, offerer, seconds = m_receiver->armTimeout() / 1000] {
            m_core.offers().onReceiverDisarmed(offerer, seconds);
        });
    });
    // A file on its way to the core is ours until it gets there: one left
    // over when the program ends is removed.
    connect(m_receiver, &FileReceiver::fileArrived, this, [this](const QString &tempPath, qint64 size) {
        m_unclaimed.append(tempPath);
        toCore([this, tempPath, size] {
            m_unclaimed.removeOne(tempPath);
            m_core.offers().onFileArrived(tempPath, size);
        });
    });
    connect(m_receiver, &FileReceiver::transferFailed, this,
            [this](const QString &reason) { toCore([this, reason] { m_core.offers().onReceiveFailed(reason); }); });
}

TransferController::~TransferController()
{
    // The core may be gone already; nothing more reaches it, and what was
    // still on its way is dropped with this object.
    m_sender->disconnect(this);
    m_receiver->disconnect(this);
    for (const QString &path : std::as_const(m_unclaimed))
        FileReceiver::discard(path);
}

// The components emit their events from inside their sockets' signals, and
// the socket's own code goes on after the emission. The core may answer an
// event with a dialog, whose event loop can close the socket meanwhile and
// delete it (its deleteLater is due in that loop). So the core is called
// later, from the event loop, once the socket's code has returned; the
// events keep their order.
void TransferController::toCore(std::function<void()> call)
{
    QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
}

bool TransferController::listen(const QHostAddress &address, quint16 port)
{
    if (m_receiver->listen(address, port))
        return true;
    m_core.offers().onReceiverListenFailed(port, m_receiver->errorString());
    return false;
}

quint16 TransferController::listeningPort() const
{
    return m_receiver->isListening() ? m_receiver->serverPort() : 0;
}

bool TransferController::startSending(const QByteArray &host, const QString &path, const QByteArray &secret,
                                      const QString &fingerprint, quint16 port)
{
    return m_sender->send(chat::fromWire(host), port != 0 ? port : m_peerPort, path, secret, fingerprint);
}

bool TransferController::isSending() const
{
    return m_sender->isBusy();
}

QString TransferController::sendError() const
{
    return m_sender->errorString();
}

QHostAddress TransferController::prepareReceiver(const QByteArray &fromAddress)
{
    const QFileInfo folder(m_lastSaveFolder);
    const bool useLast = !m_lastSaveFolder.isEmpty() && folder.isDir() && folder.isWritable();
    m_receiver->setTemporaryFolder(useLast ? m_lastSaveFolder : QDir::tempPath());
    // An address that does not read as one lets in nobody rather than anybody.
    QHostAddress from;
    if (!fromAddress.isEmpty() && !from.setAddress(chat::fromWire(fromAddress)))
        from = QHostAddress(QHostAddress::Broadcast);
    return from;
}

void TransferController::armReceiver(const QByteArray &offerer, const QByteArray &fromAddress)
{
    m_receiver->arm(prepareReceiver(fromAddress), offerer);
}

QString TransferController::armSecuredReceiver(const QByteArray &offerer, const QByteArray &fromAddress,
                                               const QByteArray &fileName, const QByteArray &secret, bool tls)
{
    return m_receiver->armSecured(prepareReceiver(fromAddress), offerer, fileName, secret, tls);
}

void TransferController::cancelTransfers()
{
    m_sender->abort();
    m_receiver->cancel();
}

bool TransferController::saveReceivedFile(const QString &tempPath, const QString &destination,
                                          bool replaceExisting, QString *error)
{
    if (!FileReceiver::saveReceivedFile(tempPath, destination, replaceExisting, error))
        return false;
    m_lastSaveFolder = QFileInfo(destination).absolutePath();
    return true;
}

void TransferController::discardReceivedFile(const QString &tempPath)
{
    FileReceiver::discard(tempPath);
}

} // namespace client
