#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>

#include <memory>

class QTcpServer;
class QTcpSocket;
class QTemporaryFile;
class QTimer;

namespace client {

// The accepting side of a file transfer: listens on the transfer port for
// the program's whole life and takes in items 1 to 4 of one transfer
// connection (see transferformat.h), streaming the data into a temporary
// file, then answers with item 5.
//
// Only a transfer this user asked for gets in: a connection is served only
// while the receiver is armed (an accepted offer waits for its data), one at
// a time, and arming is used up by the connection it lets in. Any other
// connection is closed at once, before a byte of it is read.
//
// A complete file is handed over as fileArrived(tempPath, size); the caller
// then owns that file and must either saveReceivedFile() it or discard() it.
// A transfer that breaks off, announces a bad size or stalls leaves nothing
// behind and gives transferFailed(reason).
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

    // Lets the next transfer connection in; disarm() shuts the door again.
    void arm() { m_armed = true; }
    void disarm() { m_armed = false; }
    bool isArmed() const { return m_armed; }
    bool isReceiving() const { return m_socket != nullptr; }
    // Data bytes of the running transfer that are already on disk.
    qint64 bytesReceived() const { return m_received; }

    // Where temporary files are made (default: the system's temporary folder).
    // A folder on the same file system as the destination lets the save be a
    // plain rename.
    void setTemporaryFolder(const QString &folder) { m_tempFolder = folder; }

    // A transfer that delivers nothing for this long is dropped (60 s).
    void setIdleTimeout(int ms);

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
    void fileArrived(const QString &tempFilePath, qint64 size);
    void transferFailed(const QString &reason);
    // An unasked-for connection was closed unread.
    void connectionRefused();

private:
    void onNewConnection();
    void onReadyRead();
    void onDisconnected();
    void onIdleTimeout();
    bool readHeader();
    bool readData();
    void complete();
    void fail(const QString &reason);
    void dropSocket(bool graceful);

    QTcpServer *m_server = nullptr;
    QTcpSocket *m_socket = nullptr;
    QTimer *m_idleTimer = nullptr;
    std::unique_ptr<QTemporaryFile> m_file;
    QByteArray m_header;     // items 1 to 3 while they come in
    QByteArray m_chunk;      // reused buffer between socket and file
    bool m_headerDone = false;
    qint64 m_size = 0;
    qint64 m_received = 0;
    bool m_armed = false;
    QString m_tempFolder;
    QString m_error;
    int m_idleTimeoutMs = 60000;
};

} // namespace client
