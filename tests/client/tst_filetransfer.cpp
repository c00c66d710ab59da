/*
 * Tests a file receiver and a file sender over loopback TCP, first each against a raw socket that
 * speaks the stream by hand, then against each other. The receiver listens, must be armed
 * (optionally for one address and a nick) before it admits a single connection, and then reads a
 * header: a four-digit name length, that many name bytes, and a ten-character size. It then writes
 * the data into its temporary folder, emits fileArrived, answers with transferReply() and closes.
 * The sender streams header and data in pieces and reports finished only after that reply. The
 * static saveReceivedFile and discard calls then move or delete the temporary file, and init gives
 * every test empty folders so that leftovers can be counted.
 */
#include "filereceiver.h"
#include "filesender.h"
#include "transferformat.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStorageInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/resource.h>
#endif

using namespace client;

namespace {

// Deterministic for a given seed, so a failing row produces the same bytes on every run; each byte
// is the low eight bits of one 32-bit draw.
QByteArray randomBytes(qint64 size, quint32 seed)
{
    QByteArray data(size, Qt::Uninitialized);
    QRandomGenerator gen(seed);
    for (qint64 i = 0; i < size; ++i)
        data[i] = char(gen.generate() & 0xFF);
    return data;
}

// True only if the file opened and every byte was written; a short write counts as failure, so a
// test never proceeds on a partial source file.
bool writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// Returns a marker instead of an empty array on failure, so an unreadable file can never compare
// equal to the expected data of the empty-file rows.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<cannot read>");
}

// Hidden and system entries are included so that a dot-named leftover still fails the "nothing
// left behind" checks.
QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

// A raw peer connected to a receiver, that writes what a test says and
// collects what comes back.
struct RawPeer
{
    // The peer's end of the connection; it is never read elsewhere, because the readyRead handler
    // drains it.
    QTcpSocket socket;
    // Everything the receiver has written back, gathered as it arrives.
    QByteArray received;

    explicit RawPeer(quint16 port, const QHostAddress &from = QHostAddress())
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [this] { received += socket.readAll(); });
        if (!from.isNull())
            socket.bind(from);
        socket.connectToHost(from.isNull() || from.isLoopback() ? QHostAddress(QHostAddress::LocalHost) : from,
                             port);
    }
    // Blocks up to ten seconds for the connection to complete.
    bool waitConnected() { return socket.waitForConnected(10000); }
    // Reports only the socket's state; the tests call it where the peer itself never disconnects,
    // so an unconnected state means the receiver closed it.
    bool closedByPeer()
    {
        return socket.state() == QAbstractSocket::UnconnectedState;
    }
};

} // namespace

// Each slot runs against fresh folders from init, and every transfer uses port 0 so the system
// picks a free port.
class TestFileTransfer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest calls this before every test function; replacing m_dir deletes the previous temporary
    // tree together with anything a failed test left in it.
    void init();

    // The receiver against a raw sender.
    void receiverTakesFile_data();
    void receiverTakesFile();
    void unsolicitedConnectionRefused();
    void armingLetsOneConnectionIn();
    void truncatedTransferLeavesNothing();
    void badHeaderEndsTransfer_data();
    void badHeaderEndsTransfer();
    void stalledTransferDropped();
    void acceptedOfferDisarmedAfterItsTime();
    void onlyTheOfferersAddressGetsIn_data();
    void onlyTheOfferersAddressGetsIn();
    void crawlingTransferDropped_data();
    void crawlingTransferDropped();
    void writeErrorsNameTheirCause();
    void cancelLeavesNothing_data();
    void cancelLeavesNothing();

    // The sender against a raw receiver.
    void senderStreamsItems_data();
    void senderStreamsItems();
    void senderCannotOpenFile();
    void senderConnectionFailed();
    void senderPeerMisbehaves_data();
    void senderPeerMisbehaves();

    // Saving what arrived.
    void saveNewFile();
    void saveOverExisting();
    void saveAcrossFileSystems();
    void discardRemoves();

    // Both ends together.
    void endToEnd_data();
    void endToEnd();


private:
    // Owns the whole tree, and everything under it is removed when it is replaced or destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_tempFolder; // the receiver's temporary files
    QString m_work;       // files to send and destinations
};

void TestFileTransfer::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_tempFolder = m_dir->filePath(QStringLiteral("incoming"));
    m_work = m_dir->filePath(QStringLiteral("work"));
    QVERIFY(QDir().mkpath(m_tempFolder));
    QVERIFY(QDir().mkpath(m_work));
}

// A pieceSize of 0 sends header and data in one write; any other value cuts the header into writes
// of that many bytes. In "0004carl         5" the name length is 4, the name is "carl" and the
// size field "         5" gives 5 bytes.
void TestFileTransfer::receiverTakesFile_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("pieceSize"); // how the raw sender cuts its writes

    const QByteArray data = randomBytes(40000, 1);
    QTest::newRow("ours, one write") << QByteArray("0000     40000") << data << 0;
    QTest::newRow("ours, byte by byte header") << QByteArray("0000     40000") << data << 1;
    QTest::newRow("empty file") << QByteArray("0000         0") << QByteArray() << 0;
    QTest::newRow("sender name ignored") << QByteArray("0004carl         5") << QByteArray("hello") << 3;
}

// Covers the whole successful path against the receiver: file contents, size, location, the final
// progress figure, the single reply, the close, and the arm being used up.
void TestFileTransfer::receiverTakesFile()
{
    QFETCH(QByteArray, header);
    QFETCH(QByteArray, data);
    QFETCH(int, pieceSize);

    FileReceiver receiver;
    receiver.setTemporaryFolder(m_tempFolder);
    QVERIFY(receiver.listen(QHostAddress::LocalHost, 0));
    receiver.arm();
    QSignalSpy arrived(&receiver, &FileReceiver::fileArrived);
    QSignalSpy failed(&receiver, &FileReceiver::transferFailed);
    QSignalSpy progress(&receiver, &FileReceiver::progress);

    RawPeer peer(receiver.serverPort());
    QVERIFY(peer.waitConnected());
    const QByteArray all = header + data;
    if (pieceSize == 0) {
        peer.socket.write(all);
    } else {
        // Header in small writes, each given time to arrive on its own.
        for (qsizetype i = 0; i < header.size(); i += pieceSize) {
            peer.socket.write(header.mid(i, pieceSize));
            QVERIFY(peer.socket.waitForBytesWritten(5000));
            // Running the event loop between pieces lets each fragment reach the receiver
            // separately, so header reassembly across reads is exercised.
            QTest::qWait(1);
        }
        // Skipped for the empty-file row, where there is nothing after the header.
        if (!data.isEmpty())
            peer.socket.write(data);
    }

    QTRY_COMPARE_WITH_TIMEOUT(arrived.size(), 1, 10000);
    QCOMPARE(failed.size(), 0);
    // fileArrived carries the temporary path first and the byte count second.
    const QString path = arrived.at(0).at(0).toString();
    QCOMPARE(arrived.at(0).at(1).toLongLong(), qint64(data.size()));
    QCOMPARE(readFile(path), data);
    // The file sits directly inside the configured temporary folder.
    QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(m_tempFolder).absoluteFilePath());
    // The last figure is the whole file, given before it is handed over.
    QCOMPARE(progress.last(), (QList<QVariant>{qint64(data.size()), qint64(data.size())}));
    // Item 5, and nothing else.
    QTRY_COMPARE_WITH_TIMEOUT(peer.received, transferReply(), 10000);
    // After the close the received bytes are checked again, so nothing beyond the reply may have
    // followed it.
    QTRY_VERIFY_WITH_TIMEOUT(peer.closedByPeer(), 10000);
    QCOMPARE(peer.received, transferReply());
    QVERIFY(!receiver.isReceiving());
    // One completed transfer consumes the arm, so a further sender would be refused.
    QVERIFY(!receiver.isArmed());
    // Removes the temporary file and checks that it existed.
    QVERIFY(FileReceiver::discard(path));
}

// A receiver that was never armed, or was armed and then disarmed, closes every connection without
// reply and writes no file.
void TestFileTransfer::unsolicitedConnectionRefused()
{
    FileReceiver receiver;
    receiver.setTemporaryFolder(m_tempFolder);
    QVERIFY(receiver.listen(QHostAddress::LocalHost, 0));
    QSignalSpy refused(&receiver, &FileReceiver::connectionRefused);
    QSignalSpy started(&receiver, &FileReceiver::transferStarted);
    QSignalSpy arrived(&receiver, &FileReceiver::fileArrived);

    // Never armed: a complete, well-formed transfer still gets nowhere.
    RawPeer peer(receiver.serverPort());
    QVERIFY(peer.waitConnected());
    // A complete and valid transfer, so the refusal cannot be blamed on bad input.
    peer.socket.write(QByteArray("0000         5hello"));
    QTRY_COMPARE_WITH_TIMEOUT(refused.size(), 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(peer.closedByPeer(), 10000);
    // A refused connection gets no bytes at all, not even a reply.
    QCOMPARE(peer.received, QByteArray());
    QCOMPARE(started.size(), 0);
    QCOMPARE(arrived.size(), 0);
    QVERIFY(!receiver.isReceiving());
    QCOMPARE(filesIn(m_tempFolder), QStringList());

    // Disarmed again after arming: refused as well.
    receiver.arm();
    receiver.disarm();
    RawPeer second(receiver.serverPort());
    QVERIFY(second.waitConnected());
    QTRY_COMPARE_WITH_TIMEOUT(refused.size(), 2, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(second.closedByPeer(), 10000);
    QCOMPARE(started.size(), 0);
}

// One accepted offer lets one connection in: a second one, during the
// transfer or after it, is closed unread and the first goes on.
void TestFileTransfer::armingLetsOneConnectionIn()
{
    FileReceiver receiver;
    receiver.setTemporaryFolder(m_tempFolder);
    QVERIFY(receiver.listen(QHostAddress::LocalHost, 0));
    receiver.arm();
    QSignalSpy refused(&receiver, &FileReceiver::connectionRefused);
    QSignalSpy started(&receiver, &FileReceiver::transferStarted);
    QSignalSpy arrived(&receiver, &FileReceiver::fileArrived);

    RawPeer first(receiver.serverPort());
    QVERIFY(first.waitConnected());
    // The header declares 10 bytes but only 4 follow, so the transfer stays open while the
    // intruder arrives.
    first.socket.write(QByteArray("0000        10abcd"));
    QTRY_COMPARE_WITH_TIMEOUT(started.size(), 1, 10000);

    // A second connection while the first is mid-transfer.
    RawPeer intruder(receiver.serverPort());
    QVERIFY(intruder.waitConnected());
    intruder.socket.write(QByteArray("0000         3bad"));
    QTRY_COMPARE_WITH_TIMEOUT(refused.size(), 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(intruder.closedByPeer(), 10000);
    // The refusal leaves the first transfer running.
    QVERIFY(receiver.isReceiving());

    // The remaining 6 bytes complete the declared 10.
    first.socket.write(QByteArray("efghij"));
    QTRY_COMPARE_WITH_TIMEOUT(arrived.size(), 1, 10000);
    const QString path = arrived.at(0).at(0).toString();
    QCOMPARE(readFile(path), QByteArray("abcdefghij"));
    QVERIFY(FileReceiver::discard(path));

    // The arm was used up by the first transfer, so this connection after it is refused too.
    RawPeer late(receiver.serverPort());
    QVERIFY(late.waitConnected());
    QTRY_COMPARE_WITH_TIMEOUT(refused.size(), 2, 10000);
    QCOMPARE(started.size(), 1);
    QCOMPARE(filesIn(m_tempFolder), QStringList());
}

// A sender that closes before delivering the declared size: 100000 bytes are declared, 70000 are
// sent.
void TestFileTransfer::truncatedTransferLeavesNothing()
{
    FileReceiver receiver;
    receiver.setTemporaryFolder(m_tempFolder);
    QVERIFY(receiver.listen(QHostAddress::LocalHost, 0));
    receiver.arm();
    QSignalSpy arrived(&receiver, &FileReceiver::fileArrived);
    QSignalSpy failed(&receiver, &FileReceiver::transferFailed);
    QSignalSpy started(&receiver, &FileReceiver::transferStarted);

    RawPeer peer(receiver.serverPort());
    QVERIFY(peer.waitConnected());
    peer.socket.write(QByteArray("0000    100000") + randomBytes(70000, 2));
    QVERIFY(peer.socket.waitForBytesWritten(5000));
    // Waiting until the receiver has counted all 70000 bytes means a partial file is already on
    // disk when the close comes, so its removal is really tested.
    QTRY_COMPARE_WITH_TIMEOUT(receiver.bytesReceived(), qint64(70000), 10000);
    peer.socket.disconnectFromHost();

    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 10000);
    QCOMPARE(arrived.size(), 0);
    QCOMPARE(filesIn(m_tempFolder), QStringList());
    // A failed transfer gets no reply.
    QCOMPARE(peer.received, QByteArray());
    QVERIFY(!receiver.isReceiving());
    QCOMPARE(started.size(), 1);
}

// Each row is a malformed header. "2147483648" is one above the largest 32-bit signed value, and
// the last row spoils the name-length field rather than the size.
void TestFileTransfer::badHeaderEndsTransfer_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("size not decimal") << QByteArray("0000     4x000somedata");
    QTest::newRow("size negative") << QByteArray("0000       -10somedata");
    QTest::newRow("size above 2^31-1") << QByteArray("00002147483648somedata");
    QTest::newRow("size all spaces") << QByteArray("0000          somedata");
    QTest::newRow("name length not decimal") << QByteArray("abcd         5hello");
}

void TestFileTransfer::badHeaderEndsTransfer()
{
    QFETCH(QByteArray, bytes);

    FileReceiver receiver;
    receiver.setTemporaryFolder(m_tempFolder);
    QVERIFY(receiver.listen(QHostAddress::LocalHost, 0));
    receiver.arm();
    QSignalSpy arrived(&receiver, &FileReceiver::fileArrived);
    QSignalSpy failed(&receiver, &FileReceiver::transferFailed);

    RawPeer peer(receiver.serverPort());
    QVERIFY(peer.waitConnected());
    peer.socket.write(bytes);
    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(peer.closedByPeer(), 10000);
    // The failure signal carries a non-empty reason.
    QVERIFY(!failed.at(0).at(0).toString().isEmpty());
    QCOMPARE(arrived.size(), 0);
    QCOMPARE(peer.received, QByteArray());
    QCOMPARE(filesIn(m_tempFolder), QStringList());
}

// 3 of 10 declared bytes arrive and then nothing more; the 300 ms idle time-out ends the transfer
// and the partial file goes.
void TestFileTransfer::stalledTransferDropped()
{
    FileReceiver receiver;
    receiver.setTemporaryFolder(m_tempFolder);
    receiver.setIdleTimeout(300);
    QVERIFY(receiver.listen(QHostAddress::LocalHost, 0));
    receiver.arm();
    QSignalSpy failed(&receiver, &FileReceiver::transferFailed);

    RawPeer peer(receiver.serverPort());
    QVERIFY(peer.waitConnected());
    peer.socket.write(QByteArray("0000        10abc"));
    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(peer.closedByPeer(), 10000);
    QCOMPARE(filesIn(m_tempFolder), QStringList());
}

// An accepted offer waits a limited time for its connection; then the door
// shuts, with one signal naming the offer, and a late sender is refused.
void TestFileTransfer::acceptedOfferDisarmedAfterItsTime()
{
    // With a 200 ms arm time-out, the offer from bob (at 0 ms) runs out at about 200 ms and the
    // one from carl (at 100 ms) at about 300 ms; each offer keeps its own timer.
    FileReceiver receiver;
    receiver.setTemporaryFolder(m_tempFolder);
    receiver.setArmTimeout(200);
    QVERIFY(receiver.listen(QHostAddress::LocalHost, 0));
    QSignalSpy expired(&receiver, &FileReceiver::armExpired);
    QSignalSpy refused(&receiver, &FileReceiver::connectionRefused);
    // An empty address puts no limit on who may connect.
    receiver.arm(QHostAddress(), "bob");
    QTest::qWait(100);
    receiver.arm(QHostAddress(), "carl"); // runs out 100 ms later
    QTRY_COMPARE_WITH_TIMEOUT(expired.size(), 1, 5000);
    QCOMPARE(expired.at(0).at(0).toByteArray(), QByteArray("bob"));
    // Bob's offer running out leaves carl's still open.
    QVERIFY(receiver.isArmed());
    QTRY_COMPARE_WITH_TIMEOUT(expired.size(), 2, 5000);
    QCOMPARE(expired.at(1).at(0).toByteArray(), QByteArray("carl"));
    QVERIFY(!receiver.isArmed());

    RawPeer late(receiver.serverPort());
    QVERIFY(late.waitConnected());
    late.socket.write(QByteArray("0000         5hello"));
    QTRY_COMPARE_WITH_TIMEOUT(refused.size(), 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(late.closedByPeer(), 10000);
    // The late refusal raises no further expiry.
    QCOMPARE(expired.size(), 2);
    QCOMPARE(filesIn(m_tempFolder), QStringList());
}

void TestFileTransfer::onlyTheOfferersAddressGetsIn_data()
{
    QTest::addColumn<QString>("armedFor"); // empty: no address known
    QTest::addColumn<QString>("from");     // where the connection comes from
    QTest::addColumn<bool>("admitted");

    QTest::newRow("no address known: anyone, in time") << QString() << QStringLiteral("127.0.0.1") << true;
    QTest::newRow("the offerer's address") << QStringLiteral("127.0.0.1") << QStringLiteral("127.0.0.1") << true;
    QTest::newRow("this machine is one host: any loopback address")
        << QStringLiteral("127.0.0.1") << QStringLiteral("127.0.0.5") << true;
    QTest::newRow("another host") << QStringLiteral("10.9.9.9") << QStringLiteral("127.0.0.1") << false;
    QTest::newRow("another host, IPv4 in IPv6 form") << QStringLiteral("::ffff:10.9.9.9")
                                                      << QStringLiteral("127.0.0.1") << false;
}

// The intruder is closed unread and does not use up the arm: the offerer
// still gets in.
void TestFileTransfer::onlyTheOfferersAddressGetsIn()
{
    QFETCH(QString, armedFor);
    QFETCH(QString, from);
    QFETCH(bool, admitted);

    FileReceiver receiver;
    receiver.setTemporaryFolder(m_tempFolder);
    QVERIFY(receiver.listen(QHostAddress::Any, 0));
    QSignalSpy refused(&receiver, &FileReceiver::connectionRefused);
    QSignalSpy arrived(&receiver, &FileReceiver::fileArrived);
    // An empty column arms for no particular address.
    receiver.arm(armedFor.isEmpty() ? QHostAddress() : QHostAddress(armedFor), "bob");

    // The peer binds to the row's source address, so the receiver sees the connection coming from
    // it.
    RawPeer peer(receiver.serverPort(), QHostAddress(from));
    QVERIFY(peer.waitConnected());
    peer.socket.write(QByteArray("0000         5hello"));
    if (admitted) {
        QTRY_COMPARE_WITH_TIMEOUT(arrived.size(), 1, 10000);
        QCOMPARE(refused.size(), 0);
        QVERIFY(FileReceiver::discard(arrived.at(0).at(0).toString()));
        return;
    }
    QTRY_COMPARE_WITH_TIMEOUT(refused.size(), 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(peer.closedByPeer(), 10000);
    QCOMPARE(peer.received, QByteArray());
    // A refused intruder leaves the arm in place for the real sender.
    QVERIFY(receiver.isArmed());
    QCOMPARE(arrived.size(), 0);
    QCOMPARE(filesIn(m_tempFolder), QStringList());
}

void TestFileTransfer::crawlingTransferDropped_data()
{
    // False tests the receiver's floor against a slow raw sender; true tests the sender's floor
    // against a raw receiver that never reads.
    QTest::addColumn<bool>("sending"); // the sender's floor, else the receiver's
    QTest::newRow("a sender that trickles") << false;
    QTest::newRow("a receiver that does not read") << true;
}

// Each byte comes well within the idle time-out, so only the rate floor
// (scaled down here) ends the transfer; nothing of it is kept.
void TestFileTransfer::crawlingTransferDropped()
{
    QFETCH(bool, sending);
    if (!sending) {
        FileReceiver receiver;
        receiver.setTemporaryFolder(m_tempFolder);
        receiver.setIdleTimeout(10000);
        // The first argument is the floor in bytes a second, which the expected message repeats.
        receiver.setRateFloor(1000, 400);
        QVERIFY(receiver.listen(QHostAddress::LocalHost, 0));
        receiver.arm();
        QSignalSpy failed(&receiver, &FileReceiver::transferFailed);
        RawPeer peer(receiver.serverPort());
        QVERIFY(peer.waitConnected());
        // The header declares 1000 bytes, so the transfer cannot finish during the test.
        peer.socket.write(QByteArray("0000      1000abc"));
        QTimer trickle;
        // One byte every 20 ms is about 50 bytes a second: far below the 1000-byte floor, yet each
        // gap is far inside the 10-second idle time-out.
        connect(&trickle, &QTimer::timeout, &peer.socket, [&peer] { peer.socket.write("x"); });
        trickle.start(20);
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 10000);
        QVERIFY2(failed.at(0).at(0).toString().contains(QStringLiteral("slower than 1000 bytes a second")),
                 qPrintable(failed.at(0).at(0).toString()));
        QTRY_VERIFY_WITH_TIMEOUT(peer.closedByPeer(), 10000);
        QCOMPARE(filesIn(m_tempFolder), QStringList());
        return;
    }
    // A peer that takes the connection and never reads: once the system's
    // buffers are full (tens of MiB on loopback) nothing more leaves. The file
    // is far larger than they are, and sparse.
    const QString path = m_work + QStringLiteral("/big.bin");
    {
        QFile big(path);
        QVERIFY(big.open(QIODevice::WriteOnly));
        // Resizing an empty file to 512 MiB leaves it sparse, so the test costs almost no disk
        // space.
        QVERIFY(big.resize(qint64(512) * 1024 * 1024));
    }
    // The server never takes the pending connection or reads from it; the system completes the
    // connection anyway, and the data stops once the buffers fill.
    QTcpServer raw;
    QVERIFY(raw.listen(QHostAddress::LocalHost, 0));
    FileSender sender;
    sender.setIdleTimeout(10000);
    // A floor of 512 MiB a second, which a connection that has stopped moving data cannot reach.
    sender.setRateFloor(512 * 1024 * 1024, 300);
    QSignalSpy finished(&sender, &FileSender::finished);
    QVERIFY(sender.send(QStringLiteral("127.0.0.1"), raw.serverPort(), path));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
    // The first argument of finished is success, the second the reason.
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QVERIFY2(finished.at(0).at(1).toString().contains(QStringLiteral("slower than")),
             qPrintable(finished.at(0).at(1).toString()));
    QVERIFY(!sender.isBusy());
}

// A disk that fills up halfway through a write takes part of it and reports
// no error; the receiver follows up, so that the reason is named.
void TestFileTransfer::writeErrorsNameTheirCause()
{
    // Writes to /dev/full fail with "No space left on device"; writeFully must return false and
    // hand over the system's message.
    QFile full(QStringLiteral("/dev/full"));
    if (!full.open(QIODevice::WriteOnly))
        QSKIP("no /dev/full here");
    const QByteArray chunk(64 * 1024, 'x');
    QString error;
    QVERIFY(!FileReceiver::writeFully(full, chunk.constData(), chunk.size(), &error));
    QCOMPARE(error, QStringLiteral("No space left on device"));

#ifdef Q_OS_LINUX
    // A file-size limit on this process stands in for a disk that fills up:
    // the write that crosses it is cut short with no error, the next fails.
    struct Limit
    {
        // The soft and hard limits in force before the test, restored by the destructor.
        rlimit old{};
        // The handler for SIGXFSZ in force before the test, restored by the destructor.
        void (*oldHandler)(int) = nullptr;
        // Ignoring SIGXFSZ keeps the process alive when the limit is crossed, so the write returns
        // an error instead. Only the soft limit drops to 100000 bytes.
        Limit()
        {
            getrlimit(RLIMIT_FSIZE, &old);
            oldHandler = std::signal(SIGXFSZ, SIG_IGN);
            rlimit small{100000, old.rlim_max};
            setrlimit(RLIMIT_FSIZE, &small);
        }
        // Puts back both the size limit and the signal handler, so later tests and the framework's
        // own files are not limited.
        ~Limit()
        {
            setrlimit(RLIMIT_FSIZE, &old);
            std::signal(SIGXFSZ, oldHandler);
        }
    };
    FileReceiver receiver;
    receiver.setTemporaryFolder(m_tempFolder);
    QVERIFY(receiver.listen(QHostAddress::LocalHost, 0));
    receiver.arm();
    QSignalSpy failed(&receiver, &FileReceiver::transferFailed);
    QSignalSpy arrived(&receiver, &FileReceiver::fileArrived);
    RawPeer peer(receiver.serverPort());
    QVERIFY(peer.waitConnected());
    {
        // The limit is in force only inside this block, around the transfer, and is lifted before
        // the checks.
        const Limit limit;
        // 300000 bytes against a 100000-byte limit: the write that crosses it is cut short and the
        // next one fails.
        peer.socket.write(QByteArray("0000    300000") + randomBytes(300000, 8));
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 10000);
    }
    const QString reason = failed.at(0).at(0).toString();
    // The reason ends with the system's text for the failed write.
    QVERIFY2(reason.endsWith(QStringLiteral(": File too large")), qPrintable(reason));
    QCOMPARE(arrived.size(), 0);
    QCOMPARE(filesIn(m_tempFolder), QStringList());
#endif
}

// Selects which end cancels partway through the same transfer.
void TestFileTransfer::cancelLeavesNothing_data()
{
    QTest::addColumn<bool>("bySender");
    QTest::newRow("the receiver cancels") << false;
    QTest::newRow("the sender cancels") << true;
}

// Cancelled halfway, from either end: the partial file goes, and the other
// side sees its transfer end early (the stream has no word for "cancelled";
// the connection closes).
void TestFileTransfer::cancelLeavesNothing()
{
    QFETCH(bool, bySender);
    const QString source = m_work + QStringLiteral("/c.bin");
    // 8 MiB, so the first progress report comes while the transfer is still running.
    QVERIFY(writeFile(source, randomBytes(8 * 1024 * 1024, 10)));
    FileReceiver receiver;
    receiver.setTemporaryFolder(m_tempFolder);
    QVERIFY(receiver.listen(QHostAddress::LocalHost, 0));
    receiver.arm();
    QSignalSpy failed(&receiver, &FileReceiver::transferFailed);
    QSignalSpy arrived(&receiver, &FileReceiver::fileArrived);
    FileSender sender;
    QSignalSpy finished(&sender, &FileSender::finished);
    bool cancelled = false;
    // Cancels once, on the first progress report with a non-zero byte count, from the side the row
    // chooses.
    connect(&receiver, &FileReceiver::progress, this, [&](qint64 received) {
        if (cancelled || received == 0)
            return;
        cancelled = true;
        if (bySender)
            sender.abort();
        else
            receiver.cancel();
    });
    QVERIFY(sender.send(QStringLiteral("127.0.0.1"), receiver.serverPort(), source));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 10000);
    // Either way the sender finishes unsuccessfully, and the receiver reports a failure instead of
    // a file.
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QCOMPARE(arrived.size(), 0);
    QVERIFY(!receiver.isReceiving());
    QVERIFY(!sender.isBusy());
    QCOMPARE(filesIn(m_tempFolder), QStringList());
}

// The data goes in pieces of 16383 bytes and packetSent carries running totals: 40000 gives 16383,
// 32766, then 40000 for the 7234-byte remainder. An empty file sends no packets, and the loop
// builds 62 totals for a million bytes.
void TestFileTransfer::senderStreamsItems_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QList<qint64>>("progress");

    QTest::newRow("40000") << qint64(40000) << QByteArray("0000     40000") << QList<qint64>{16383, 32766, 40000};
    QTest::newRow("empty") << qint64(0) << QByteArray("0000         0") << QList<qint64>{};
    QTest::newRow("one piece exactly") << qint64(16383) << QByteArray("0000     16383") << QList<qint64>{16383};
    QList<qint64> many;
    for (qint64 sent = 0; sent < 1000000;)
        many << (sent = qMin(sent + 16383, qint64(1000000)));
    QTest::newRow("a megabyte") << qint64(1000000) << QByteArray("0000   1000000") << many;
}

void TestFileTransfer::senderStreamsItems()
{
    QFETCH(qint64, size);
    QFETCH(QByteArray, header);
    QFETCH(QList<qint64>, progress);

    const QByteArray data = randomBytes(size, 3);
    const QString path = m_work + QStringLiteral("/send.bin");
    QVERIFY(writeFile(path, data));

    QTcpServer raw;
    QVERIFY(raw.listen(QHostAddress::LocalHost, 0));
    // Set when the connection arrives; the raw server creates the socket.
    QTcpSocket *peer = nullptr;
    QByteArray got;
    connect(&raw, &QTcpServer::newConnection, this, [&] {
        peer = raw.nextPendingConnection();
        connect(peer, &QTcpSocket::readyRead, peer, [&] { got += peer->readAll(); });
    });

    FileSender sender;
    QStringList events;
    QList<qint64> sent;
    connect(&sender, &FileSender::connected, this, [&] { events << QStringLiteral("connected"); });
    // Records the event name only for the first packet, but every running total; the sender's own
    // count must match each report.
    connect(&sender, &FileSender::packetSent, this, [&](qint64 soFar, qint64 total) {
        if (sent.isEmpty())
            events << QStringLiteral("packet");
        sent << soFar;
        QCOMPARE(total, size);
        QCOMPARE(sender.bytesSent(), soFar);
    });
    connect(&sender, &FileSender::messageSent, this, [&] { events << QStringLiteral("messageSent"); });
    QSignalSpy finished(&sender, &FileSender::finished);

    QVERIFY(sender.send(QStringLiteral("127.0.0.1"), raw.serverPort(), path));
    QVERIFY(sender.isBusy());
    // A second send while busy is refused and leaves an error message.
    QVERIFY(!sender.send(QStringLiteral("127.0.0.1"), raw.serverPort(), path)); // one at a time
    QVERIFY(!sender.errorString().isEmpty());

    // Items 1 to 4, byte for byte, and no answer before item 5.
    QTRY_COMPARE_WITH_TIMEOUT(got.size(), header.size() + data.size(), 15000);
    QCOMPARE(got.left(header.size()), header);
    QVERIFY(got.mid(header.size()) == data);
    QTRY_VERIFY_WITH_TIMEOUT(events.contains(QStringLiteral("messageSent")), 10000);
    QCOMPARE(finished.size(), 0);
    QVERIFY(sender.isBusy());

    // The reply the receiver would send, written by hand.
    peer->write(transferReply());
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
    QCOMPARE(finished.at(0).at(0).toBool(), true);
    QVERIFY(!sender.isBusy());
    QCOMPARE(sent, progress);
    QStringList expected{QStringLiteral("connected")};
    if (!progress.isEmpty())
        expected << QStringLiteral("packet");
    expected << QStringLiteral("messageSent");
    // Expected order: connected, then the packets, then messageSent.
    QCOMPARE(events, expected);
    // The sender closes after the reply.
    QTRY_VERIFY_WITH_TIMEOUT(peer->state() == QAbstractSocket::UnconnectedState, 10000);
}

// An unreadable source makes send fail at once, with no connection attempt and no signals.
void TestFileTransfer::senderCannotOpenFile()
{
    QTcpServer raw;
    QVERIFY(raw.listen(QHostAddress::LocalHost, 0));
    QSignalSpy incoming(&raw, &QTcpServer::newConnection);

    FileSender sender;
    QSignalSpy finished(&sender, &FileSender::finished);
    QSignalSpy failed(&sender, &FileSender::connectionFailed);
    const QString missing = m_work + QStringLiteral("/no such file.txt");
    QVERIFY(!sender.send(QStringLiteral("127.0.0.1"), raw.serverPort(), missing));
    QCOMPARE(sender.errorString(), QStringLiteral("Cannot open file ") + missing);
    QVERIFY(!sender.isBusy());
    // Gives an unwanted connection attempt time to reach the server before it is checked for.
    QTest::qWait(200); // give a wrong connection attempt a chance to show
    QCOMPARE(incoming.size(), 0);
    QCOMPARE(finished.size(), 0);
    QCOMPARE(failed.size(), 0);
}

// The probe's port is free again once the probe is destroyed, so connecting to it is refused.
// connectionFailed must come before finished(false).
void TestFileTransfer::senderConnectionFailed()
{
    // A port that was just free is refused.
    quint16 port = 0;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    const QString path = m_work + QStringLiteral("/a.txt");
    QVERIFY(writeFile(path, "abc"));

    FileSender sender;
    QStringList order;
    connect(&sender, &FileSender::connectionFailed, this, [&] { order << QStringLiteral("connectionFailed"); });
    connect(&sender, &FileSender::connected, this, [&] { order << QStringLiteral("connected"); });
    connect(&sender, &FileSender::finished, this, [&](bool ok) { order << (ok ? QStringLiteral("ok") : QStringLiteral("failed")); });
    QVERIFY(sender.send(QStringLiteral("127.0.0.1"), port, path));
    QTRY_COMPARE_WITH_TIMEOUT(order, (QStringList{QStringLiteral("connectionFailed"), QStringLiteral("failed")}), 10000);
    QVERIFY(!sender.isBusy());
    // Free for the next transfer.
    QVERIFY(sender.send(QStringLiteral("127.0.0.1"), port, path));
    QTRY_VERIFY_WITH_TIMEOUT(!sender.isBusy(), 10000);
}

void TestFileTransfer::senderPeerMisbehaves_data()
{
    QTest::addColumn<QString>("peerAction");
    QTest::newRow("closes before the reply") << QStringLiteral("close");
    QTest::newRow("wrong reply") << QStringLiteral("wrong");
    QTest::newRow("no reply at all") << QStringLiteral("silent");
}

// The idle time-out of 500 ms ends the silent row; the other two end on the peer's close or on the
// wrong bytes.
void TestFileTransfer::senderPeerMisbehaves()
{
    QFETCH(QString, peerAction);

    const QString path = m_work + QStringLiteral("/b.bin");
    QVERIFY(writeFile(path, randomBytes(50000, 4)));
    QTcpServer raw;
    QVERIFY(raw.listen(QHostAddress::LocalHost, 0));
    QTcpSocket *peer = nullptr;
    qint64 got = 0;
    connect(&raw, &QTcpServer::newConnection, this, [&] {
        peer = raw.nextPendingConnection();
        connect(peer, &QTcpSocket::readyRead, peer, [&] { got += peer->readAll().size(); });
    });

    FileSender sender;
    sender.setIdleTimeout(500);
    QSignalSpy finished(&sender, &FileSender::finished);
    QVERIFY(sender.send(QStringLiteral("127.0.0.1"), raw.serverPort(), path));
    // 14 header bytes plus 50000 data bytes.
    QTRY_COMPARE_WITH_TIMEOUT(got, qint64(14 + 50000), 10000);
    if (peerAction == QStringLiteral("close"))
        peer->disconnectFromHost();
    else if (peerAction == QStringLiteral("wrong"))
        peer->write(QByteArray("NO              "));
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QVERIFY(!finished.at(0).at(1).toString().isEmpty());
    QVERIFY(!sender.isBusy());
}

// Saving moves the temporary file to the destination, so the temporary path no longer exists
// afterwards.
void TestFileTransfer::saveNewFile()
{
    const QString temp = m_tempFolder + QStringLiteral("/t.part");
    QVERIFY(writeFile(temp, "payload"));
    const QString dest = m_work + QStringLiteral("/report.txt");
    QString error;
    QVERIFY(FileReceiver::saveReceivedFile(temp, dest, false, &error));
    QVERIFY(error.isEmpty());
    QCOMPARE(readFile(dest), QByteArray("payload"));
    QVERIFY(!QFile::exists(temp));
}

// The overwrite question answered No or Cancel keeps the old file and lets
// the received one be discarded; Yes replaces it.
void TestFileTransfer::saveOverExisting()
{
    // Without permission to overwrite, the save fails with a reason and both files remain, so the
    // caller can still discard the received one.
    const QString temp = m_tempFolder + QStringLiteral("/t.part");
    QVERIFY(writeFile(temp, "new"));
    const QString dest = m_work + QStringLiteral("/report.txt.txt");
    QVERIFY(writeFile(dest, "old contents"));

    QString error;
    QVERIFY(!FileReceiver::saveReceivedFile(temp, dest, false, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(readFile(dest), QByteArray("old contents"));
    QVERIFY(QFile::exists(temp));

    // With permission the old contents are replaced and the temporary file is gone.
    QVERIFY(FileReceiver::saveReceivedFile(temp, dest, true, &error));
    QCOMPARE(readFile(dest), QByteArray("new"));
    QVERIFY(!QFile::exists(temp));

    // A folder in the way is never replaced.
    QVERIFY(writeFile(temp, "x"));
    const QString folder = m_work + QStringLiteral("/sub");
    QVERIFY(QDir().mkpath(folder));
    // A directory at the destination stays even when overwriting is allowed.
    QVERIFY(!FileReceiver::saveReceivedFile(temp, folder, true, &error));
    QVERIFY(QFileInfo(folder).isDir());
    QVERIFY(FileReceiver::discard(temp));
}

// /dev/shm is used only if it is on a different device from the work folder; a plain rename cannot
// cross file systems, so the save must copy the data.
void TestFileTransfer::saveAcrossFileSystems()
{
    const QString shm = QStringLiteral("/dev/shm");
    if (!QFileInfo(shm).isDir() || !QFileInfo(shm).isWritable()
        || QStorageInfo(shm).device() == QStorageInfo(m_work).device())
        QSKIP("no second file system at hand");
    QTemporaryDir other(shm + QStringLiteral("/tst_filetransfer-XXXXXX"));
    QVERIFY(other.isValid());
    const QString temp = other.filePath(QStringLiteral("t.part"));
    const QByteArray data = randomBytes(300000, 5);
    QVERIFY(writeFile(temp, data));
    const QString dest = m_work + QStringLiteral("/moved.bin");
    // An existing file at the destination, so the copy also replaces it.
    QVERIFY(writeFile(dest, "old"));
    QString error;
    QVERIFY2(FileReceiver::saveReceivedFile(temp, dest, true, &error), qPrintable(error));
    QVERIFY(readFile(dest) == data);
    QVERIFY(!QFile::exists(temp));
}

// Discarding a missing file returns false.
void TestFileTransfer::discardRemoves()
{
    const QString temp = m_tempFolder + QStringLiteral("/t.part");
    QVERIFY(writeFile(temp, "x"));
    QVERIFY(FileReceiver::discard(temp));
    QVERIFY(!QFile::exists(temp));
    QVERIFY(!FileReceiver::discard(temp));
}

void TestFileTransfer::endToEnd_data()
{
    QTest::addColumn<qint64>("size");
    // 17 bytes past 3 MiB, so the last piece is a partial one.
    QTest::newRow("3 MB of random data") << qint64(3 * 1024 * 1024 + 17);
    QTest::newRow("empty file") << qint64(0);
}

void TestFileTransfer::endToEnd()
{
    QFETCH(qint64, size);

    const QByteArray data = randomBytes(size, 6);
    const QString source = m_work + QStringLiteral("/source.tar.gz");
    QVERIFY(writeFile(source, data));

    FileReceiver receiver;
    receiver.setTemporaryFolder(m_tempFolder);
    QVERIFY(receiver.listen(QHostAddress::LocalHost, 0));
    receiver.arm();
    QSignalSpy arrived(&receiver, &FileReceiver::fileArrived);
    QSignalSpy failed(&receiver, &FileReceiver::transferFailed);

    FileSender sender;
    QSignalSpy packets(&sender, &FileSender::packetSent);
    QSignalSpy messageSent(&sender, &FileSender::messageSent);
    QSignalSpy finished(&sender, &FileSender::finished);
    QVERIFY(sender.send(QStringLiteral("127.0.0.1"), receiver.serverPort(), source));

    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
    QVERIFY2(finished.at(0).at(0).toBool(), qPrintable(finished.at(0).at(1).toString()));
    QCOMPARE(arrived.size(), 1);
    QCOMPARE(failed.size(), 0);
    QCOMPARE(messageSent.size(), 1);
    // One packet per started piece: size divided by TransferPieceSize and rounded up, which gives
    // 0 for the empty file.
    QCOMPARE(packets.size(), int((size + TransferPieceSize - 1) / TransferPieceSize));

    // Saved under the chosen name plus the offered extension.
    const QByteArray ext = offeredFileExt(offerFileName(QFile::encodeName(source)));
    const QString dest = savedFilePath(m_work + QStringLiteral("/old"), QString::fromLatin1(ext));
    QCOMPARE(dest, m_work + QStringLiteral("/old.tar.gz"));
    QVERIFY(FileReceiver::saveReceivedFile(arrived.at(0).at(0).toString(), dest, false));
    QVERIFY(readFile(dest) == data);
    // The save moved the temporary file out, so the receiver's folder is empty.
    QCOMPARE(filesIn(m_tempFolder), QStringList());
}

// Runs with a core application and no GUI; its event loop drives the sockets and timers.
QTEST_GUILESS_MAIN(TestFileTransfer)
#include "tst_filetransfer.moc"
