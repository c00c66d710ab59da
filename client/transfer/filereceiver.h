#pragma once

#include "ratefloor.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>

#include <memory>
#include <optional>

class QIODevice;
class QTcpServer;
class QTcpSocket;
class QSslSocket;
class QTemporaryFile;
class QTimer;

namespace client {

// The accepting side of a file transfer: listens on the transfer port for
// the program's whole life and takes in items 1 to 4 of one transfer
// connection (see transferformat.h), streaming the data into a temporary
// file, then answers with item 5.
//
// Only a transfer this user asked for gets in: each accepted offer arms the
// receiver once, for at most armTimeout (60 s), and from one address when the
// offer said where it comes from; a connection is served only when an arm
// matches it, one at a time, and uses that arm up. Any other connection is
// closed at once, before a byte of it is read. An arm that runs out gives
// armExpired(offerer).
//
// An arm may carry the offer's one-time secret (32 lower-case hex digits):
// then the connection must present it first, before item 1. Until it has,
// the connection is a candidate: several may wait at once (one that stalls
// cannot block the right one), each for at most secretTimeout (10 s); one
// that presents no secret, a wrong one, or comes when no arm is left is
// closed before a byte reaches the disk, with connectionRefusedFor(offerer,
// fileName) naming the offer, while the arm waits on for the right one. An
// arm with `tls` wants the connection inside TLS: its first byte must be a TLS
// hello (0x16), the listener answers with a short-lived key and certificate
// made for the arms that want TLS (tlsFingerprint()), and the secret comes
// inside; a secret shown in clear does not open such an arm.
//
// A complete file is handed over as fileArrived(tempPath, size); the caller
// then owns that file and must either saveReceivedFile() it or discard() it.
// A transfer that breaks off, announces a bad size, stalls (nothing for 60 s),
// crawls (below 4 KiB/s over 60 s), cannot be written or is cancelled leaves
// nothing behind and gives transferFailed(reason).
class FileReceiver : public QObject
{
    Q_OBJECT
public:
    explicit FileReceiver(QObject *parent = nullptr);
    ~FileReceiver() override;

    // Starts listening. Returns false when the port cannot be had (another
    // program holds it); errorString() then says why and the receiver stays
    // idle for good.
    bool listen(const QHostAddress &address, quint16 port);
    bool isListening() const;
    quint16 serverPort() const;
    QString errorString() const { return m_error; }

    // Lets one transfer connection in, from `from` when it is not null (any
    // address of this machine counts as one: a loopback address lets in any
    // loopback address), for armTimeout; `offerer` names the offer in
    // armExpired(). disarm() shuts the door on every arm.
    void arm(const QHostAddress &from = QHostAddress(), const QByteArray &offerer = QByteArray());
    // An arm bound to its offer by `secret`, inside TLS when `tls`; `fileName`
    // names the offer in connectionRefusedFor(). Returns the fingerprint of
    // the certificate the TLS arms answer with ("SHA256:..."), empty when
    // not `tls` or when no certificate could be made (the arm then takes the
    // secret in clear).
    QString armSecured(const QHostAddress &from, const QByteArray &offerer, const QByteArray &fileName,
                       const QByteArray &secret, bool tls);
    void disarm();
    bool isArmed() const { return !m_arms.isEmpty(); }
    void setArmTimeout(int ms) { m_armTimeoutMs = ms; }
    int armTimeout() const { return m_armTimeoutMs; }
    bool isReceiving() const { return m_socket != nullptr; }
    // The running (or last) transfer came inside TLS.
    bool isEncrypted() const { return m_encrypted; }
    // How long a connection for a secured arm may take to present its secret.
    void setSecretTimeout(int ms) { m_secretTimeoutMs = ms; }
    // Ends the running transfer at once, as a failure: the partial file goes.
    void cancel();
    // Data bytes of the running transfer that are already on disk.
    qint64 bytesReceived() const { return m_received; }

    // Where temporary files are made (default: the system's temporary folder).
    // A folder on the same file system as the destination lets the save be a
    // plain rename.
    void setTemporaryFolder(const QString &folder) { m_tempFolder = folder; }

    // A transfer that delivers nothing for this long is dropped (60 s).
    void setIdleTimeout(int ms);
    // A transfer that delivers less than `bytesPerSecond` on average over a
    // window of `windowMs` is dropped (4096 bytes a second over 60 s).
    void setRateFloor(qint64 bytesPerSecond, int windowMs) { m_floor.setFloor(bytesPerSecond, windowMs); }

    // Writes all of `data` to `file`. A short write (a disk that fills up
    // halfway through) is followed up until the system names its reason, so
    // that `error` says "No space left on device" rather than nothing.
    static bool writeFully(QIODevice &file, const char *data, qint64 size, QString *error);

    // Moves a received file into place: a rename where it can, else a copy
    // and a removal of the temporary file. An existing destination is only
    // replaced when `replaceExisting` is true; otherwise, and on any failure,
    // false is returned with the reason in `error`, and the temporary file
    // is kept so that the caller can still discard() it or try elsewhere.
    static bool saveReceivedFile(const QString &tempPath, const QString &destinationPath,
                                 bool replaceExisting, QString *error = nullptr);
    // Drops a received file that is not wanted.
    static bool discard(const QString &tempPath);

Q_SIGNALS:
    void transferStarted();
    // Data bytes of the running transfer on disk so far, of `size`: from the
    // end of the header on, after every read, and for the whole file just
    // before fileArrived().
    void progress(qint64 received, qint64 size);
    void armExpired(const QByteArray &offerer);
    void fileArrived(const QString &tempFilePath, qint64 size);
    void transferFailed(const QString &reason);
    // An unasked-for connection was closed unread.
    void connectionRefused();
    // A connection for the offer of `fileName` from `offerer` (a secured arm)
    // did not present its secret, or came when its arm was used up or gone;
    // it was closed before a byte reached the disk.
    void connectionRefusedFor(const QByteArray &offerer, const QByteArray &fileName);

private:
    void onNewConnection();
    void onReadyRead();
    void onDisconnected();
    void onIdleTimeout();
    void onArmTimeout();
    bool takeArm(const QHostAddress &peer);
    void serve(QTcpSocket *socket, bool encrypted);
    void refuse(QTcpSocket *socket, const QHostAddress &peer);
    void onCandidateRead(QSslSocket *socket);
    void dropCandidate(QSslSocket *socket);
    void checkCandidates();
    void startArmTimer();
    bool writeData(const char *data, qint64 size);
    bool readHeader();
    bool readData();
    void complete();
    void fail(const QString &reason);
    void dropSocket(bool graceful);

    class Listener;
    Listener *m_server = nullptr;
    QTcpSocket *m_socket = nullptr;
    QTimer *m_idleTimer = nullptr;
    QTimer *m_armTimer = nullptr;
    RateFloor m_floor;
    struct Arm
    {
        QHostAddress from;
        QByteArray offerer;
        QDeadlineTimer deadline;
        QByteArray secret;   // empty: the connection is let in as it comes
        bool tls = false;
        QByteArray fileName;
    };
    QList<Arm> m_arms;
    // The secured offer a refused connection is named after: the last one
    // armed, used or run out.
    struct Named
    {
        QHostAddress from;
        QByteArray offerer, fileName;
    };
    std::optional<Named> m_lastSecured;
    // Connections that must present a secret first.
    struct Candidate
    {
        QSslSocket *socket;
        QHostAddress peer;
        QDeadlineTimer deadline;
        bool tls = false;
        QByteArray secret;   // what it presented so far
    };
    QList<Candidate> m_candidates;
    QTimer *m_candidateTimer = nullptr;
    // The key and certificate of the arms that want TLS, made when the first
    // of them is armed and dropped with the last.
    QSslCertificate m_tlsCertificate;
    QSslKey m_tlsKey;
    bool m_encrypted = false;
    int m_secretTimeoutMs = 10000;
    std::unique_ptr<QTemporaryFile> m_file;
    QByteArray m_header;     // items 1 to 3 while they come in
    QByteArray m_chunk;      // reused buffer between socket and file
    bool m_headerDone = false;
    qint64 m_size = 0;
    qint64 m_received = 0;
    QString m_tempFolder;
    QString m_error;
    int m_idleTimeoutMs = 60000;
    int m_armTimeoutMs = 60000;
};

} // namespace client
