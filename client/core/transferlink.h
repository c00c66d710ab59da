#pragma once

#include <QByteArray>
#include <QString>

namespace client {

// What the client core needs for direct file transfers: the sending and the
// receiving component of the main window. The program implements it with
// TransferController; tests record. (What is offered to whom the core reads
// from the Send File dialog through the ClientView.)
//
// The outcome of a send and every arrival come back to the core as
// FileOffers::onTransfer...() / onReceive...() / onFileArrived().
class TransferLink
{
public:
    virtual ~TransferLink() = default;

    // Starts streaming the file at `path` to `host` (dotted IPv4). Returns
    // false with nothing sent when the file cannot be opened or is too large;
    // sendError() then holds the text for the error box.
    // For an offer bound by `secret` (32 hex digits; empty for a transfer
    // as of old) the secret goes out first; with `fingerprint` the connection
    // is TLS and the receiver's certificate must have that fingerprint.
    // `port` is the one the accepter said it receives on; 0: the usual
    // transfer port.
    virtual bool startSending(const QByteArray &host, const QString &path, const QByteArray &secret = QByteArray(),
                              const QString &fingerprint = QString(), quint16 port = 0) = 0;
    virtual bool isSending() const = 0;
    // The port files arrive on; 0 when none could be opened.
    virtual quint16 receivingPort() const = 0;
    virtual QString sendError() const = 0;

    // Lets one incoming transfer connection in: the offer this user accepted
    // from `offerer` waits for its data, for a limited time, and only from
    // `fromAddress` (dotted IPv4) when that is known; from anywhere when it
    // is empty.
    virtual void armReceiver(const QByteArray &offerer, const QByteArray &fromAddress) = 0;
    // The same for an offer bound by `secret`: only a connection that shows
    // it first gets in; `tls` asks for the connection inside TLS. Returns
    // the fingerprint of the certificate the receiver will show, empty when
    // it takes the secret in clear. `fileName` names the offer when a
    // connection for it is refused.
    virtual QString armSecuredReceiver(const QByteArray &offerer, const QByteArray &fromAddress,
                                       const QByteArray &fileName, const QByteArray &secret, bool tls) = 0;

    // Ends the running transfers, both ways, at once: nothing of a partly
    // received file is kept, and the peer sees its connection close.
    virtual void cancelTransfers() = 0;

    // Moves a received file from its temporary place to `destination`. An
    // existing file is replaced only when `replaceExisting`; false, with the
    // reason in `error`, when the file could not be put there.
    virtual bool saveReceivedFile(const QString &tempPath, const QString &destination, bool replaceExisting,
                                  QString *error) = 0;
    // Drops a received file that is not wanted.
    virtual void discardReceivedFile(const QString &tempPath) = 0;
};

} // namespace client
