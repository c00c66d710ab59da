#pragma once

#include "codes.h"
#include "transferformat.h"
#include "transferlink.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace client {

class ClientCore;
class FileReceiver;
class FileSender;

// The program's TransferLink: the main window's sending and receiving
// components (FileSender, FileReceiver) wired to the client core.
//
// Received files are first written to a temporary file. It is made in the
// folder of the last save when that folder can still be written to, so that
// the usual save (into the same folder again) is a rename, not a copy of the
// whole file; else in the system's temporary folder.
//
// Progress reaches the core paced (ProgressMeter): a few times a second and
// once at the end, with the rate so far, for one line rewritten in place.
//
// Every event reaches the core from the event loop, after the component has
// finished with the socket that caused it: the core may open a dialog, and
// nothing may run a nested event loop inside a socket's own signal.
class TransferController : public QObject, public TransferLink
{
    Q_OBJECT
public:
    explicit TransferController(ClientCore &core, QObject *parent = nullptr);
    ~TransferController() override;

    // Opens the transfer port for the program's whole life. A port that
    // cannot be had is reported to the core once; the program runs on and
    // receives nothing.
    bool listen(const QHostAddress &address, quint16 port);
    // The port files arrive on (the one asked for, or the one the system
    // picked for port 0); 0 when not listening.
    quint16 listeningPort() const;

    // The port of the accepting client that files are sent to when it did
    // not say which (the legacy port tells none): every client is taken to
    // use the same transfer port, so by default this is our own.
    void setPeerPort(quint16 port) { m_peerPort = port; }

    FileSender &sender() { return *m_sender; }
    FileReceiver &receiver() { return *m_receiver; }

    // ---- TransferLink
    bool startSending(const QByteArray &host, const QString &path, const QByteArray &secret,
                      const QString &fingerprint, quint16 port) override;
    bool isSending() const override;
    quint16 receivingPort() const override { return listeningPort(); }
    QString sendError() const override;
    void armReceiver(const QByteArray &offerer, const QByteArray &fromAddress) override;
    QString armSecuredReceiver(const QByteArray &offerer, const QByteArray &fromAddress, const QByteArray &fileName,
                               const QByteArray &secret, bool tls) override;
    void cancelTransfers() override;
    bool saveReceivedFile(const QString &tempPath, const QString &destination, bool replaceExisting,
                          QString *error) override;
    void discardReceivedFile(const QString &tempPath) override;

private:
    // The receiver's folder for temporary files, and the address an offer's
    // connection must come from.
    QHostAddress prepareReceiver(const QByteArray &fromAddress);
    void toCore(std::function<void()> call);

    ClientCore &m_core;
    FileSender *m_sender;
    FileReceiver *m_receiver;
    quint16 m_peerPort = chat::DefaultTransferPort;
    QString m_lastSaveFolder;
    QStringList m_unclaimed; // arrived files not yet handed to the core
    QElapsedTimer m_clock;
    ProgressMeter m_sendMeter;
    ProgressMeter m_receiveMeter;
};

} // namespace client
