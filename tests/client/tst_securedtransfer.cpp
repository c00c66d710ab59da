// Transfers bound to their offer by a one-time secret, in clear and inside
// TLS: the receiver against raw connections (right, wrong, no secret, too
// late, a second one after the right one), and the real sender against the
// real receiver, with the right and with a wrong certificate fingerprint.

#include "filereceiver.h"
#include "filesender.h"
#include "fingerprint.h"
#include "transferformat.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QSignalSpy>
#include <QSslCipher>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace client;

namespace {

QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<cannot read>");
}

// A raw connection to the receiver that writes what the test says.
struct RawPeer
{
    QTcpSocket socket;
    QByteArray received;

    explicit RawPeer(quint16 port)
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [this] { received += socket.readAll(); });
        socket.connectToHost(QHostAddress::LocalHost, port);
    }
    bool waitConnected() { return socket.waitForConnected(10000); }
    bool closed() const { return socket.state() == QAbstractSocket::UnconnectedState; }
};

const QByteArray Offerer = "ann";
const QByteArray FileName = "report.pdf";
const QByteArray Body = "hello";

} // namespace

class TestSecuredTransfer : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_incoming;

    // A receiver on loopback with one offer armed by `secret`.
    std::unique_ptr<FileReceiver> receiver(const QByteArray &secret, bool tls, QString *fingerprint = nullptr,
                                           int armMs = 60000)
    {
        auto r = std::make_unique<FileReceiver>();
        r->setTemporaryFolder(m_incoming);
        r->setArmTimeout(armMs);
        r->setSecretTimeout(500);
        if (!r->listen(QHostAddress::LocalHost, 0))
            return nullptr;
        const QString shown = r->armSecured(QHostAddress(QHostAddress::LocalHost), Offerer, FileName, secret, tls);
        if (fingerprint)
            *fingerprint = shown;
        return r;
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_incoming = m_dir->filePath(QStringLiteral("incoming"));
        QVERIFY(QDir().mkpath(m_incoming));
    }

    void secretIsFresh()
    {
        const QByteArray a = makeTransferSecret();
        const QByteArray b = makeTransferSecret();
        QCOMPARE(a.size(), TransferSecretLength);
        QVERIFY(a != b);
        for (char c : a)
            QVERIFY((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
    }

    // What an intruder sends first; then, unless the arm is gone, the right
    // connection still gets its file through.
    void intruderRefused_data()
    {
        QTest::addColumn<QByteArray>("opening"); // what the intruder writes
        QTest::addColumn<bool>("close");         // it closes after writing
        QTest::addColumn<bool>("late");          // it comes after the arm ran out
        QTest::addColumn<bool>("afterRight");    // it comes after the right one
        const QByteArray header = transferHeader(Body.size()) + Body;
        QTest::newRow("wrong secret") << QByteArray(32, 'a') + header << false << false << false;
        QTest::newRow("no secret, a header at once") << header << false << false << false;
        QTest::newRow("no secret, nothing at all") << QByteArray() << false << false << false;
        QTest::newRow("half a secret, then gone") << QByteArray(16, 'b') << true << false << false;
        QTest::newRow("the right secret, too late") << QByteArray() << false << true << false;
        QTest::newRow("the right secret again, after the right one") << QByteArray() << false << false << true;
    }
    void intruderRefused()
    {
        QFETCH(QByteArray, opening);
        QFETCH(bool, close);
        QFETCH(bool, late);
        QFETCH(bool, afterRight);
        const QByteArray secret = makeTransferSecret();
        const QByteArray transfer = secret + transferHeader(Body.size()) + Body;
        if (late || afterRight)
            opening = transfer;

        auto r = receiver(secret, false, nullptr, late ? 300 : 60000);
        QVERIFY(r);
        QSignalSpy refused(r.get(), &FileReceiver::connectionRefusedFor);
        QSignalSpy arrived(r.get(), &FileReceiver::fileArrived);
        QSignalSpy expired(r.get(), &FileReceiver::armExpired);

        if (late)
            QTRY_COMPARE_WITH_TIMEOUT(expired.size(), 1, 5000);
        if (afterRight) {
            RawPeer right(r->serverPort());
            QVERIFY(right.waitConnected());
            right.socket.write(transfer);
            QTRY_COMPARE_WITH_TIMEOUT(arrived.size(), 1, 10000);
            QVERIFY(FileReceiver::discard(arrived.at(0).at(0).toString()));
        }

        RawPeer intruder(r->serverPort());
        QVERIFY(intruder.waitConnected());
        if (!opening.isEmpty())
            intruder.socket.write(opening);
        if (close)
            intruder.socket.disconnectFromHost();
        QTRY_COMPARE_WITH_TIMEOUT(refused.size(), 1, 5000);
        QCOMPARE(refused.at(0), (QList<QVariant>{Offerer, FileName}));
        QTRY_VERIFY_WITH_TIMEOUT(intruder.closed(), 5000);
        // Not a byte of it reached the disk, and it heard nothing back.
        QCOMPARE(filesIn(m_incoming), QStringList());
        QCOMPARE(intruder.received, QByteArray());
        QCOMPARE(arrived.size(), afterRight ? 1 : 0);
        if (late || afterRight)
            return;

        // The offer waited on: the right connection gets in.
        RawPeer right(r->serverPort());
        QVERIFY(right.waitConnected());
        right.socket.write(transfer);
        QTRY_COMPARE_WITH_TIMEOUT(arrived.size(), 1, 10000);
        QCOMPARE(readFile(arrived.at(0).at(0).toString()), Body);
        QTRY_COMPARE_WITH_TIMEOUT(right.received, transferReply(), 10000);
        QCOMPARE(refused.size(), 1);
        QVERIFY(!r->isEncrypted());
    }

    // An intruder that holds its connection open without a word does not
    // keep the right one out meanwhile.
    void stallingIntruderDoesNotBlock()
    {
        const QByteArray secret = makeTransferSecret();
        auto r = receiver(secret, false);
        QVERIFY(r);
        r->setSecretTimeout(5000);
        QSignalSpy arrived(r.get(), &FileReceiver::fileArrived);
        RawPeer intruder(r->serverPort());
        QVERIFY(intruder.waitConnected());
        RawPeer right(r->serverPort());
        QVERIFY(right.waitConnected());
        right.socket.write(secret + transferHeader(Body.size()) + Body);
        QTRY_COMPARE_WITH_TIMEOUT(arrived.size(), 1, 10000);
        QVERIFY(FileReceiver::discard(arrived.at(0).at(0).toString()));
    }

    // The real sender and receiver: in clear with the secret, inside TLS
    // with the fingerprint; a wrong fingerprint sends nothing.
    void senderToReceiver_data()
    {
        QTest::addColumn<bool>("tls");
        QTest::addColumn<bool>("wrongFingerprint");
        QTest::newRow("secret in clear") << false << false;
        QTest::newRow("inside TLS") << true << false;
        QTest::newRow("TLS, another certificate than the acceptance named") << true << true;
    }
    void senderToReceiver()
    {
        QFETCH(bool, tls);
        QFETCH(bool, wrongFingerprint);
        if (tls && !QSslSocket::supportsSsl())
            QSKIP("no TLS backend");
        const QByteArray secret = makeTransferSecret();
        QString fingerprint;
        auto r = receiver(secret, tls, &fingerprint);
        QVERIFY(r);
        QCOMPARE(fingerprint.isEmpty(), !tls);
        if (tls)
            QCOMPARE(chat::fingerprint::parse(fingerprint), fingerprint);
        if (wrongFingerprint)
            fingerprint = QStringLiteral("SHA256:") + QString(64, QLatin1Char('0'));
        QSignalSpy arrived(r.get(), &FileReceiver::fileArrived);
        QSignalSpy refused(r.get(), &FileReceiver::connectionRefusedFor);

        const QByteArray data(300000, 'x');
        const QString source = m_dir->filePath(QStringLiteral("report.pdf"));
        {
            QFile f(source);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(data), data.size());
        }
        FileSender sender;
        QSignalSpy failed(&sender, &FileSender::connectionFailed);
        QSignalSpy finished(&sender, &FileSender::finished);
        QVERIFY(sender.send(QStringLiteral("127.0.0.1"), r->serverPort(), source, secret, fingerprint));
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
        if (wrongFingerprint) {
            QCOMPARE(finished.at(0).at(0).toBool(), false);
            QCOMPARE(failed.size(), 1);
            QVERIFY(failed.at(0).at(0).toString().contains(QStringLiteral("certificate")));
            QTRY_COMPARE_WITH_TIMEOUT(refused.size(), 1, 5000);
            QCOMPARE(arrived.size(), 0);
            QCOMPARE(filesIn(m_incoming), QStringList());
            return;
        }
        QVERIFY2(finished.at(0).at(0).toBool(), qPrintable(finished.at(0).at(1).toString()));
        QCOMPARE(arrived.size(), 1);
        QCOMPARE(readFile(arrived.at(0).at(0).toString()), data);
        QCOMPARE(sender.isEncrypted(), tls);
        QCOMPARE(r->isEncrypted(), tls);
        QCOMPARE(refused.size(), 0);
    }

    // A file's connection is encrypted with AES-128-GCM, the fastest sound
    // choice, even when the other end lists AES-256 first, as a TLS client
    // left at its defaults does.
    void tlsPrefersAes128Gcm()
    {
        if (!QSslSocket::supportsSsl())
            QSKIP("no TLS backend");
        auto r = receiver(makeTransferSecret(), true);
        QVERIFY(r);
        QSslSocket client;
        QSslConfiguration config = client.sslConfiguration();
        config.setPeerVerifyMode(QSslSocket::QueryPeer);
        QVERIFY(!config.ciphers().isEmpty());
        QVERIFY(config.ciphers().constFirst().name() != QStringLiteral("TLS_AES_128_GCM_SHA256"));
        client.setSslConfiguration(config);
        QSignalSpy encrypted(&client, &QSslSocket::encrypted);
        client.connectToHostEncrypted(QStringLiteral("127.0.0.1"), r->serverPort());
        // The receiver answers from this thread's event loop: no blocking wait.
        QTRY_COMPARE_WITH_TIMEOUT(encrypted.size(), 1, 10000);
        QCOMPARE(client.sessionCipher().name(), QStringLiteral("TLS_AES_128_GCM_SHA256"));
    }

    // A TLS offer is not opened by its secret shown in clear.
    void tlsOfferRefusesClear()
    {
        if (!QSslSocket::supportsSsl())
            QSKIP("no TLS backend");
        const QByteArray secret = makeTransferSecret();
        auto r = receiver(secret, true);
        QVERIFY(r);
        QSignalSpy refused(r.get(), &FileReceiver::connectionRefusedFor);
        QSignalSpy started(r.get(), &FileReceiver::transferStarted);
        RawPeer plain(r->serverPort());
        QVERIFY(plain.waitConnected());
        plain.socket.write(secret + transferHeader(Body.size()) + Body);
        QTRY_COMPARE_WITH_TIMEOUT(refused.size(), 1, 5000);
        QCOMPARE(started.size(), 0);
        QVERIFY(r->isArmed());
    }
};

QTEST_GUILESS_MAIN(TestSecuredTransfer)
#include "tst_securedtransfer.moc"
