// Direct file transfer on the client side (FileOffers): the Send File
// dialog's offer, the notices 19 to 21 and 28, and the events of the sending
// and receiving components.
//
// An offer goes out as OfferFile and arrives as FileOffered; the user accepts
// or ignores it, and the answer goes back through the server as AcceptFile
// (with the own IPv4 address, where the file will arrive) or DeclineFile. The
// offering side learns the answer from FileAccepted / FileDeclined and reads
// the Send File dialog as it stands then: which file to stream and to
// whom. The bytes themselves travel on a connection of their own between the
// two clients (see transferformat.h).
//
// On the framed transport the accepter also says the port it receives on
// (ReceivingPort before AcceptFile; the offerer gets AccepterPort before
// FileAccepted), so that clients on one machine can each receive on a port of
// their own. On the legacy port the offerer sends to its own port number.
//
// A receiver that lets an accepted file go unsaved (cancels the save dialog,
// does not overwrite, cannot write) sends DeclineFile to its sender after
// the transfer: the transfer's own reply ("OK") leaves as soon as the last
// byte is in, before the user is asked, as every peer of the old protocol
// expects, so it cannot carry the answer. The sender that has just sent a
// file to that user takes the FileDeclined as "not saved by the receiver";
// a sender of the old protocol shows it as a declined request.
//
// On the framed transport the server tells the receiver, just before the
// offer, the address the file will come from (notice 28): the accepted offer
// then lets in that address only. Either way an accepted offer waits a limited
// time for its data.
//
// Between two of our framed clients the transfer is bound to its offer: the
// offerer says its offer can be (SecuredOffer before OfferFile; the receiver
// gets OfferSecured before FileOffered, saying whether the offerer is on
// TLS), and the accepter makes a one-time secret, lets in only a connection
// that shows it, and sends it to the offerer through the server
// (TransferSecret before AcceptFile; the offerer gets TransferKey before
// FileAccepted). When both are on TLS the transfer is TLS too: the accepter's
// listener shows a certificate made for it, whose fingerprint travels with
// the secret and which the offerer checks. Without these notices everything
// is as it was.

#include "fileoffers.h"

#include "catalogue.h"
#include "clienttexts.h"
#include "message.h"
#include "roster.h"
#include "textcodec.h"
#include "transferformat.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <utility>

namespace client {

FileOffers::FileOffers(CoreContext &core, const Roster &roster)
    : m_core(core), m_roster(roster), m_link(core.link), m_view(core.view), m_state(core.state)
{
}

bool FileOffers::offerFile(const QByteArray &nick, const QString &filePath)
{
    // The file is checked first, connected or not; the nick only means
    // something while connected.
    if (!checkFile(filePath))
        return false;
    if (!m_core.requireConnected())
        return false;
    if (!m_roster.isOnline(nick)) {
        m_view.messageBox(BoxKind::Plain, texts::offerNoSuchUser(nick), BoxButton::Ok);
        return false;
    }
    offer(nick, filePath);
    return true;
}

bool FileOffers::checkFile(const QString &filePath)
{
    // Checked before the offer leaves, so that an accepted offer finds its
    // file; it is read again when the answer comes.
    if (filePath.isEmpty()) {
        m_view.messageBox(BoxKind::Information, QByteArray(texts::PleaseEnterFilename), BoxButton::Ok);
        return false;
    }
    const QFileInfo file(filePath);
    const QByteArray shown = chat::toWire(filePath);
    QByteArray refusal;
    if (!file.exists())
        refusal = texts::noSuchFile(shown);
    else if (file.isDir())
        refusal = texts::isAFolder(shown);
    else if (!file.isReadable())
        refusal = texts::cannotReadFile(shown);
    else if (file.size() > MaxTransferSize)
        refusal = texts::fileTooLarge(shown);
    if (refusal.isEmpty())
        return true;
    m_view.messageBox(BoxKind::Information, refusal, BoxButton::Ok);
    return false;
}

void FileOffers::offer(const QByteArray &nick, const QString &filePath)
{
    const QByteArray fileName = offerFileName(chat::toWire(filePath));
    m_fileWentOut = false;
    // On the framed transport the receiver learns the file's size with the
    // offer.
    if (m_link.isFramed()) {
        m_link.send(chat::buildSecuredOffer());
        m_link.send(chat::buildOfferSize(QFileInfo(filePath).size()));
    }
    m_link.send(chat::buildOfferFile(m_state.MyIndex, nick, fileName));
    m_view.appendLine(texts::waitingFor(nick), LineKind::Info);
    m_view.hideDialog(Dialog::SendFile);
}

void FileOffers::onFileOffered(const QByteArray &message)
{
    const auto n = chat::readFileOffered(message);
    const QByteArray fromAddress = std::exchange(m_offerAddress, QByteArray());
    const qint64 size = std::exchange(m_offerSize, -1);
    const std::optional<bool> secured = std::exchange(m_offerSecured, std::nullopt);
    if (!n)
        return;
    m_state.OfferedFileName = n->fileName;
    m_state.OfferedFileExt = offeredFileExt(n->fileName);
    // The offer waits for the user without taking the keyboard: keys meant
    // for the input line never answer it. Offers that come meanwhile queue.
    m_offers.append({n->nick, n->fileName, fromAddress, size, secured});
    m_view.attention(Attention::FileOffer, texts::wantsToSendFile(n->nick, n->fileName));
    if (m_offers.size() == 1)
        showFirstOffer();
}

void FileOffers::showFirstOffer()
{
    if (m_offers.isEmpty()) {
        m_view.hideFileOffer();
        return;
    }
    const PendingOffer &offer = m_offers.constFirst();
    m_view.showFileOffer(offer.size < 0 ? texts::wantsToSendFile(offer.nick, offer.fileName)
                                        : texts::wantsToSendFileOfSize(offer.nick, offer.fileName,
                                                                       texts::dataSize(offer.size)));
}

void FileOffers::answer(bool accept)
{
    if (m_offers.isEmpty())
        return;
    const PendingOffer offer = m_offers.takeFirst();
    if (!accept) {
        m_link.send(chat::buildDeclineFile(offer.nick));
        m_view.appendLine(texts::wireText(QT_TRANSLATE_NOOP("ClientTexts", "You declined %1 from %2"),
                                          {offer.fileName, offer.nick}),
                          LineKind::Info);
    } else {
        m_state.OfferedFileName = offer.fileName;
        m_state.OfferedFileExt = offeredFileExt(offer.fileName);
        m_acceptedFrom = offer.nick;
        // The door opens before the answer leaves, so the data cannot come
        // knocking first.
        if (offer.secured && m_transfer) {
            // Only the two clients learn the secret; inside TLS when both
            // are on it.
            const QByteArray secret = makeTransferSecret();
            const bool tls = *offer.secured && m_link.isEncrypted();
            const QString fingerprint =
                m_transfer->armSecuredReceiver(offer.nick, offer.fromAddress, offer.fileName, secret, tls);
            m_link.send(chat::buildTransferSecret(offer.nick, secret, fingerprint.toLatin1()));
        } else if (m_transfer) {
            m_transfer->armReceiver(offer.nick, offer.fromAddress);
        }
        // The offerer learns where to connect: our port need not be the
        // usual one (another client on this machine holds that).
        if (m_link.isFramed() && m_transfer && m_transfer->receivingPort() != 0)
            m_link.send(chat::buildReceivingPort(offer.nick, m_transfer->receivingPort()));
        m_link.send(chat::buildAcceptFile(m_state.MyIndex, offer.nick, m_link.localAddress()));
    }
    showFirstOffer();
}

void FileOffers::dropOffers()
{
    // Without the connection there is nobody to answer.
    if (m_offers.isEmpty())
        return;
    m_offers.clear();
    m_view.hideFileOffer();
}

void FileOffers::onFileAccepted(const QByteArray &message)
{
    const auto n = chat::readFileAccepted(message);
    if (!n || !m_transfer)
        return;
    // Only an answer from the user the dialog names now counts.
    if (!chat::nickEquals(n->nick, m_view.offerRecipient()))
        return;
    if (m_transfer->isSending()) {
        m_view.messageBox(BoxKind::Error,
                          texts::wireText(QT_TRANSLATE_NOOP("ClientTexts", "%1 accepted a file, but another file is "
                                                                           "still being sent. Offer it again when that "
                                                                           "transfer has ended."),
                                          {n->nick}),
                          BoxButton::Ok);
        return;
    }
    m_view.appendLine(QByteArray(texts::RequestAcknowledged), LineKind::Info);
    m_transferConnected = false;
    // The accepter's secret came just before, from the same user.
    std::optional<TransferKey> key = std::exchange(m_transferKey, std::nullopt);
    if (key && !chat::nickEquals(key->nick, n->nick))
        key.reset();
    // So did the port it receives on; without it, the usual one.
    std::optional<std::pair<QByteArray, quint16>> port = std::exchange(m_accepterPort, std::nullopt);
    if (port && !chat::nickEquals(port->first, n->nick))
        port.reset();
    if (!m_transfer->startSending(n->address, m_view.offerFilePath(), key ? key->secret : QByteArray(),
                                  key ? QString::fromLatin1(key->fingerprint) : QString(),
                                  port ? port->second : quint16(0))) {
        m_view.messageBox(BoxKind::Error, chat::toWire(m_transfer->sendError()), BoxButton::Ok);
        return;
    }
    m_fileWentOut = true;
    m_sending = true;
    showTransferRunning();
}

void FileOffers::onOfferAddress(const QByteArray &message)
{
    if (const auto n = chat::readOfferAddress(message))
        m_offerAddress = n->address;
}

void FileOffers::onOfferSize(const QByteArray &message)
{
    if (!m_link.isFramed())
        return;
    if (const auto n = chat::readOfferSize(message))
        m_offerSize = n->size;
}

void FileOffers::onOfferSecured(const QByteArray &message)
{
    if (!m_link.isFramed())
        return;
    if (const auto n = chat::readOfferSecured(message))
        m_offerSecured = n->offererEncrypted;
}

void FileOffers::onTransferKey(const QByteArray &message)
{
    if (!m_link.isFramed())
        return;
    if (const auto n = chat::readTransferKey(message))
        m_transferKey = TransferKey{n->nick, n->secret, n->fingerprint};
}

void FileOffers::onAccepterPort(const QByteArray &message)
{
    if (!m_link.isFramed())
        return;
    if (const auto n = chat::readAccepterPort(message))
        m_accepterPort = std::make_pair(n->nick, n->port);
}

void FileOffers::onFileDeclined(const QByteArray &message)
{
    if (!chat::readFileDeclined(message))
        return;
    const QByteArray nick = m_view.offerRecipient();
    // After a file went out the receiver declines only by not keeping it.
    if (std::exchange(m_fileWentOut, false))
        m_view.appendLine(texts::notSavedByReceiver(nick), LineKind::Info);
    else
        m_view.appendLine(texts::declined(nick), LineKind::Info);
}

void FileOffers::cancelTransfers()
{
    if (m_transfer)
        m_transfer->cancelTransfers();
}

void FileOffers::showTransferRunning()
{
    m_view.setCommandEnabled(Command::CancelTransferItem, m_sending || m_receiving);
}

// The sending component's lines carry no colour of their own: they keep the
// chat view's current colour. Its progress is one line, rewritten as the
// pieces go out.

void FileOffers::onTransferConnect(bool encrypted)
{
    m_transferConnected = true;
    m_sendEncrypted = encrypted;
    m_view.appendLine(QByteArray(texts::TransferConnected), LineKind::Progress);
}

void FileOffers::onTransferConnectionFailed(const QString &reason)
{
    m_view.appendLine(QByteArray(texts::ConnectionFailed), LineKind::Progress);
    m_view.messageBox(BoxKind::Error,
                      texts::wireText(QT_TRANSLATE_NOOP("ClientTexts", "The file could not be sent: %1"),
                                      {chat::toWire(reason)}),
                      BoxButton::Ok);
}

void FileOffers::onTransferPacketSent(qint64 sentSoFar, qint64 total, qint64 bytesPerSecond)
{
    QByteArray line = progressLine(TransferDirection::Sending, sentSoFar, total, bytesPerSecond);
    if (m_sendEncrypted)
        line = texts::wireText(QT_TRANSLATE_NOOP("ClientTexts", "%1, encrypted"), {line});
    m_view.setProgressLine(TransferDirection::Sending, line, LineKind::Progress);
}

void FileOffers::onTransferMessageSent()
{
    m_view.endProgressLine(TransferDirection::Sending);
    m_view.appendLine(QByteArray(texts::FilesSent), LineKind::Progress);
}

void FileOffers::onTransferFinished(bool ok, const QString &reason)
{
    // A transfer that got going and then broke off, stalled or was refused
    // says so once; a failed connection has said so already.
    m_view.endProgressLine(TransferDirection::Sending);
    if (!ok && m_transferConnected)
        m_view.appendLine(texts::wireText(QT_TRANSLATE_NOOP("ClientTexts", "The file transfer ended early: %1"),
                                          {chat::toWire(reason)}),
                          LineKind::Error);
    m_transferConnected = false;
    m_sending = false;
    showTransferRunning();
}

void FileOffers::onReceiveStarted(bool encrypted)
{
    m_receiving = true;
    m_receiveEncrypted = encrypted;
    showTransferRunning();
}

void FileOffers::onReceiveProgress(qint64 received, qint64 total, qint64 bytesPerSecond)
{
    QByteArray line = progressLine(TransferDirection::Receiving, received, total, bytesPerSecond);
    if (m_receiveEncrypted)
        line = texts::wireText(QT_TRANSLATE_NOOP("ClientTexts", "%1, encrypted"), {line});
    m_view.setProgressLine(TransferDirection::Receiving, line, LineKind::Info);
}

void FileOffers::onFileArrived(const QString &tempPath, qint64 size)
{
    Q_UNUSED(size);
    m_view.endProgressLine(TransferDirection::Receiving);
    m_receiving = false;
    showTransferRunning();
    // Files that arrive while the save dialog is open wait their turn.
    m_arrivals.append(tempPath);
    if (m_savingArrivals)
        return;
    m_savingArrivals = true;
    while (!m_arrivals.isEmpty())
        saveArrival(m_arrivals.takeFirst());
    m_savingArrivals = false;
}

// Where the Save File dialog opens: the folder of the last received file
// saved, while it is still there, else the user's downloads folder, else the
// home folder.
QString FileOffers::saveFolder() const
{
    if (!m_lastSaveFolder.isEmpty() && QFileInfo(m_lastSaveFolder).isDir())
        return m_lastSaveFolder;
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (!downloads.isEmpty() && QFileInfo(downloads).isDir())
        return downloads;
    return QDir::homePath();
}

void FileOffers::saveArrival(const QString &tempPath)
{
    if (!m_transfer)
        return;
    // The offered name is proposed, in the folder above.
    const QString name = proposedFileName(chat::fromWire(m_state.OfferedFileName));
    const QString folder = saveFolder();
    const QString proposed = name.isEmpty() ? folder + u'/' : QDir(folder).filePath(name);
    const QString chosen = m_view.askSaveFileName(texts::SaveFileTitle.translated(),
                                                  QString::fromLatin1(texts::SaveFileFilter), QString(), proposed);
    if (chosen.isEmpty()) {
        m_transfer->discardReceivedFile(tempPath);
        tellNotSaved();
        return;
    }
    // The chosen name plus the offered extension, unless it ends with that
    // extension already, in the chosen folder.
    const QString path = savedFilePath(chosen, chat::fromWire(m_state.OfferedFileExt));
    m_state.ReceivedFilePath = path;
    const QFileInfo target(path);
    const bool exists = target.exists() || target.isSymLink();
    if (exists
        && m_view.messageBox(BoxKind::Confirmation, texts::okToOverwrite(chat::toWire(path)),
                             BoxButton::Yes | BoxButton::No | BoxButton::Cancel)
               != BoxButton::Yes) {
        m_transfer->discardReceivedFile(tempPath);
        tellNotSaved();
        return;
    }
    QString error;
    if (!m_transfer->saveReceivedFile(tempPath, path, exists, &error)) {
        m_transfer->discardReceivedFile(tempPath);
        m_view.messageBox(BoxKind::Error, texts::cannotCreateFile(chat::toWire(path)) + ": " + chat::toWire(error),
                          BoxButton::Ok);
        tellNotSaved();
        return;
    }
    m_lastSaveFolder = target.absolutePath();
    m_view.appendText(texts::fileReceivedAt(path), LineKind::Info);
}

void FileOffers::tellNotSaved()
{
    // Sent while connected only, like every request; a transfer that came
    // without an accepted offer has nobody to tell.
    if (!m_acceptedFrom.isEmpty())
        m_link.send(chat::buildDeclineFile(m_acceptedFrom));
}

void FileOffers::onReceiveFailed(const QString &reason)
{
    m_view.endProgressLine(TransferDirection::Receiving);
    m_receiving = false;
    showTransferRunning();
    m_view.appendLine(
        texts::wireText(QT_TRANSLATE_NOOP("ClientTexts", "A file transfer to you failed and nothing was saved: %1"),
                        {chat::toWire(reason)}),
        LineKind::Error);
}

// The offer waits on for the right connection until its time is up.
void FileOffers::onReceiveRefused(const QByteArray &offerer, const QByteArray &fileName)
{
    m_view.appendLine(texts::wireText(QT_TRANSLATE_NOOP("ClientTexts",
                                                        "The connection for %1 did not come from %2; refused"),
                                      {fileName, offerer}),
                      LineKind::Error);
}

void FileOffers::onReceiverDisarmed(const QByteArray &offerer, int seconds)
{
    m_view.appendLine(texts::wireText(QT_TRANSLATE_NOOP("ClientTexts", "The file offered by %1 did not come within %2 "
                                                                       "seconds of accepting it; the offer is closed"),
                                      {offerer, QByteArray::number(seconds)}),
                      LineKind::Error);
}

void FileOffers::onReceiverListenFailed(quint16 port, const QString &reason)
{
    m_view.appendLine(
        texts::wireText(QT_TRANSLATE_NOOP("ClientTexts", "Files cannot be received: port %1 cannot be opened (%2)"),
                        {QByteArray::number(port), chat::toWire(reason)}),
        LineKind::Error);
}

} // namespace client
