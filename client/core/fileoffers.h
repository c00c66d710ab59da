#pragma once

#include "corecontext.h"
#include "transferlink.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace client {

class Roster;

// Direct file transfers on the client side, and all their state: offers made
// and answered (notices 19 to 21, 28 and 38), the offers waiting for the
// user's answer, the sending and receiving components' events, and the
// saving of what arrived. The Send File dialog, the offer bar and the
// transfer components talk to it directly; ClientCore routes it the notices
// (see fileoffers.cpp).
class FileOffers
{
public:
    FileOffers(CoreContext &core, const Roster &roster);

    // The sending and receiving components; without them answers to own
    // offers and arrivals are dropped.
    void setTransferLink(TransferLink *link) { m_transfer = link; }

    // Offer the file at `filePath` to `nick` (wire text). The file must be
    // there, a file, readable and not too large, and the user online; else a
    // box (or the red line of no connection) says why. Returns true when the
    // offer went out and the Send File dialog was closed.
    bool offerFile(const QByteArray &nick, const QString &filePath);
    // "Cancel Transfer": ends the running transfers, both ways.
    void cancelTransfers();
    // The user's answer to the offer the view shows (showFileOffer): accept
    // or decline it; the next offer waiting, if any, is shown then.
    void answer(bool accept);
    // The connection is gone: nobody is left to answer the offers waiting.
    void dropOffers();

    void onFileOffered(const QByteArray &message);
    void onFileAccepted(const QByteArray &message);
    void onFileDeclined(const QByteArray &message);
    void onOfferAddress(const QByteArray &message);
    void onOfferSize(const QByteArray &message);
    void onOfferSecured(const QByteArray &message);
    void onTransferKey(const QByteArray &message);
    void onAccepterPort(const QByteArray &message);

    // The sending component: connected, could not connect, a piece has gone
    // out (at this rate, -1 while unknown; the line is rewritten in place),
    // the last byte has gone out, the transfer ended.
    void onTransferConnect(bool encrypted = false);
    void onTransferConnectionFailed(const QString &reason);
    void onTransferPacketSent(qint64 sentSoFar, qint64 total, qint64 bytesPerSecond = -1);
    void onTransferMessageSent();
    void onTransferFinished(bool ok, const QString &reason);
    // The receiving component: a transfer connection was let in; so much of
    // its file has arrived; a whole file waits at `tempPath`; a transfer
    // broke off; an accepted offer's data did not come in time; the transfer
    // port could not be opened; a connection for a secured offer did not
    // show its secret.
    void onReceiveStarted(bool encrypted = false);
    void onReceiveRefused(const QByteArray &offerer, const QByteArray &fileName);
    void onReceiveProgress(qint64 received, qint64 total, qint64 bytesPerSecond);
    void onFileArrived(const QString &tempPath, qint64 size);
    void onReceiveFailed(const QString &reason);
    void onReceiverDisarmed(const QByteArray &offerer, int seconds);
    void onReceiverListenFailed(quint16 port, const QString &reason);

private:
    // The Send File dialog's file: true when it is there, a file, readable
    // and not too large; otherwise a box says why.
    bool checkFile(const QString &filePath);
    // Offers the checked file to `nick` (wire text), who is online, and
    // closes the Send File dialog.
    void offer(const QByteArray &nick, const QString &filePath);
    // Shows the first offer waiting, or hides the offer when none waits.
    void showFirstOffer();
    void saveArrival(const QString &tempPath);
    QString saveFolder() const;
    // A received file was not kept: its sender learns it as a declined offer.
    void tellNotSaved();
    void showTransferRunning();

    CoreContext &m_core;
    const Roster &m_roster;
    ClientLink &m_link;
    ClientView &m_view;
    ClientState &m_state;
    TransferLink *m_transfer = nullptr;
    bool m_transferConnected = false;
    // A file went to the dialog's recipient since the last offer: a
    // FileDeclined now means the receiver did not keep it.
    bool m_fileWentOut = false;
    // The offering nick of the last offer this user accepted, as received:
    // told when its file is not saved.
    QByteArray m_acceptedFrom;
    bool m_sending = false;    // a file is going out
    bool m_receiving = false;  // a file is coming in
    QByteArray m_offerAddress; // from notice 28, for the FileOffered that follows
    qint64 m_offerSize = -1;   // from notice 38, likewise; -1 when not told
    // From notice 40, likewise: the offer can be bound by a secret, and its
    // offerer is on TLS.
    std::optional<bool> m_offerSecured;
    // From notice 41: the secret (and fingerprint) the accepter `nick` gave,
    // for the FileAccepted that follows.
    struct TransferKey
    {
        QByteArray nick, secret, fingerprint;
    };
    std::optional<TransferKey> m_transferKey;
    // From notice 42: the port the accepter `nick` receives on, likewise.
    std::optional<std::pair<QByteArray, quint16>> m_accepterPort;
    bool m_sendEncrypted = false;
    bool m_receiveEncrypted = false;
    // Offers waiting for the user's answer, the one shown first.
    struct PendingOffer
    {
        QByteArray nick, fileName, fromAddress;
        qint64 size = -1;
        std::optional<bool> secured; // bound by a secret; the value: offerer on TLS
    };
    QList<PendingOffer> m_offers;
    bool m_savingArrivals = false;
    QString m_lastSaveFolder; // where the last received file was saved
    QList<QString> m_arrivals; // files that came in while one is being saved
};

} // namespace client
