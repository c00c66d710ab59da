// TLS on the framed port, end to end: the real `chatserver --headless` with
// its own certificate or a site's, plain and TLS peers on loopback.

#include "headlessserver.h"
#include "rawclient.h"
#include "testpki.h"
#include "wirebytes.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// The fingerprint the server printed, from its output; empty when none.
QString printedFingerprint(const QByteArray &output)
{
    static const QRegularExpression line(QStringLiteral("^certificate fingerprint (SHA256:[0-9a-f]{64})$"),
                                         QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = line.match(QString::fromLatin1(output));
    return m.hasMatch() ? m.captured(1) : QString();
}

QString fingerprintOfDer(const QByteArray &der)
{
    return QStringLiteral("SHA256:")
           + QString::fromLatin1(QCryptographicHash::hash(der, QCryptographicHash::Sha256).toHex());
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A TLS connection to the framed port that trusts anything and tells what
// certificate it was shown; opens with the greeting once encrypted.
struct TlsPeer
{
    QSslSocket socket;

    bool connectTo(quint16 port)
    {
        socket.setPeerVerifyMode(QSslSocket::VerifyNone);
        socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
        if (!socket.waitForEncrypted(10000))
            return false;
        socket.write("CHAT/2\r\n");
        return socket.waitForBytesWritten(5000);
    }
};

} // namespace

class TestTlsEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!QSslSocket::supportsSsl())
            QSKIP("no TLS backend");
    }

    // First start: the server makes its key and certificate in its data
    // folder, the key for its own user alone, prints the fingerprint of the
    // certificate right after the port lines and shows that certificate on
    // TLS connections. A restart keeps the same pair.
    void ownIdentityIsMadeOnceKeptAndShown()
    {
        HeadlessServer server;
        QVERIFY(server.start());
        QVERIFY(server.waitForOutput("certificate fingerprint "));
        const QList<QByteArray> lines = server.output().split('\n');
        QVERIFY(lines.size() >= 3);
        QVERIFY(lines.at(0).startsWith("listening on port "));
        QVERIFY(lines.at(1).startsWith("framed transport on port "));
        const QString fingerprint = printedFingerprint(lines.at(2));
        QVERIFY2(!fingerprint.isEmpty(), lines.at(2).constData());

        const QString folder = server.environment().value(QStringLiteral("XDG_DATA_HOME"))
                               + QStringLiteral("/lanchat/chatserver/");
        struct stat key = {};
        QCOMPARE(::stat(QFile::encodeName(folder + QStringLiteral("server-key.pem")).constData(), &key), 0);
        QCOMPARE(key.st_mode & 0777, mode_t(0600));
        QFile certFile(folder + QStringLiteral("server-certificate.pem"));
        QVERIFY(certFile.open(QIODevice::ReadOnly));
        const QSslCertificate cert(certFile.readAll(), QSsl::Pem);
        QVERIFY(!cert.isNull());
        QCOMPARE(fingerprintOfDer(cert.toDer()), fingerprint);
        QVERIFY(cert.isSelfSigned());

        TlsPeer peer;
        QVERIFY(peer.connectTo(server.framedPort()));
        QCOMPARE(peer.socket.peerCertificate(), cert);
        QVERIFY(peer.socket.waitForReadyRead(5000));
        // It registers; the operator's table names its transport.
        const QByteArray reg = wire("1" F4 "tess" GR "Name tess!host-tess");
        peer.socket.write(QByteArray::fromHex("000000") + char(reg.size()) + reg);
        QVERIFY(peer.socket.waitForBytesWritten(5000));
        RawClient plain(RawClient::Wire::Framed);
        QVERIFY(plain.connectTo(server.framedPort()));
        QVERIFY(plain.expect(wire("5" F4 "1" A7)));
        plain.send(wire("1" F4 "pete" GR "Name pete!host-pete"));
        QVERIFY(server.waitForOutput("nick pete"));
        QVERIFY(server.waitForOutput("nick tess"));
        const qsizetype from = server.output().size();
        server.command("users");
        QVERIFY(server.waitForOutput("pete", from));
        const QByteArray table = server.output().mid(from);
        QVERIFY2(table.contains("tess\tName tess\thost-tess\tmoderator: no\tframed encrypted\n"), table.constData());
        QVERIFY2(table.contains("pete\tName pete\thost-pete\tmoderator: no\tframed\n"), table.constData());

        QVERIFY(server.stop());
        QVERIFY(server.start());
        QVERIFY(server.waitForOutput("certificate fingerprint "));
        QCOMPARE(printedFingerprint(server.output()), fingerprint);
    }

    // A site's own pair by option or setting; a pair that does not belong
    // together or half a pair is an error before anything listens.
    void sitePair_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("exitCode"); // 0: it runs
        QTest::addColumn<QByteArray>("error");
        QTest::newRow("options") << QStringLiteral("options") << 0 << QByteArray();
        QTest::newRow("settings") << QStringLiteral("settings") << 0 << QByteArray();
        QTest::newRow("key of another certificate") << QStringLiteral("mismatch") << 1
                                                    << QByteArray("does not belong");
        QTest::newRow("--certificate alone") << QStringLiteral("half") << 2 << QByteArray("go together");
        QTest::newRow("no such file") << QStringLiteral("missing") << 1 << QByteArray("cannot read");
    }

    void sitePair()
    {
        QFETCH(QString, how);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, error);
        QTemporaryDir dir;
        const testpki::Pair authority = testpki::make("Test Authority", nullptr, true);
        const testpki::Pair site = testpki::make("127.0.0.1", &authority);
        const testpki::Pair other = testpki::make("127.0.0.1");
        const QString certPath = dir.filePath(QStringLiteral("site.crt"));
        const QString keyPath = dir.filePath(QStringLiteral("site.key"));
        QVERIFY(writeFile(certPath, site.certificatePem));
        QVERIFY(writeFile(keyPath, how == QLatin1String("mismatch") ? other.keyPem : site.keyPem));
        QStringList args;
        if (how == QLatin1String("settings")) {
            const QString ini = dir.filePath(QStringLiteral("server.ini"));
            QVERIFY(writeFile(ini, "[General]\nCertificate=" + certPath.toUtf8() + "\nKey=" + keyPath.toUtf8() + "\n"));
            args = QStringList{QStringLiteral("--config"), ini};
        } else if (how == QLatin1String("half")) {
            args = QStringList{QStringLiteral("--certificate"), certPath};
        } else {
            args = QStringList{QStringLiteral("--certificate"),
                               how == QLatin1String("missing") ? dir.filePath(QStringLiteral("none.crt"))
                                                                : certPath,
                               QStringLiteral("--key"), keyPath};
        }

        HeadlessServer server;
        if (exitCode != 0) {
            QVERIFY(!server.start(args, 5000));
            server.process().waitForFinished(5000);
            QCOMPARE(server.process().state(), QProcess::NotRunning);
            QCOMPARE(server.process().exitCode(), exitCode);
            const QByteArray stderrText = server.process().readAllStandardError();
            QVERIFY2(stderrText.contains(error), stderrText.constData());
            return;
        }
        QVERIFY(server.start(args));
        QVERIFY(server.waitForOutput("certificate fingerprint "));
        QCOMPARE(printedFingerprint(server.output()), fingerprintOfDer(site.certificate.toDer()));
        TlsPeer peer;
        QVERIFY(peer.connectTo(server.framedPort()));
        QCOMPARE(peer.socket.peerCertificate(), site.certificate);
        // The server made no pair of its own.
        QVERIFY(!QFile::exists(server.environment().value(QStringLiteral("XDG_DATA_HOME"))
                               + QStringLiteral("/lanchat/chatserver/server-key.pem")));
    }

    // Encryption required, by option or setting: a plain framed connection is
    // closed with one log line, TLS joins, the legacy port stays as it is
    // (closing it too is LegacyPort=false).
    void requireEncryption_data()
    {
        QTest::addColumn<bool>("bySetting");
        QTest::newRow("--require-encryption") << false;
        QTest::newRow("RequireEncryption=true") << true;
    }

    void requireEncryption()
    {
        QFETCH(bool, bySetting);
        QTemporaryDir dir;
        QStringList args{QStringLiteral("--require-encryption")};
        if (bySetting) {
            const QString ini = dir.filePath(QStringLiteral("server.ini"));
            QVERIFY(writeFile(ini, "[General]\nRequireEncryption=true\n"));
            args = QStringList{QStringLiteral("--config"), ini};
        }
        HeadlessServer server;
        QVERIFY(server.start(args));
        QVERIFY(server.waitForOutput("certificate fingerprint "));

        const qsizetype from = server.output().size();
        RawClient plain(RawClient::Wire::Framed);
        QVERIFY(plain.connectTo(server.framedPort()));
        QVERIFY(plain.waitClosed());
        QVERIFY(server.waitForOutput("encryption is required", from));
        QCOMPARE(server.output().mid(from).count("encryption is required"), 1);

        TlsPeer tls;
        QVERIFY(tls.connectTo(server.framedPort()));
        QVERIFY(tls.socket.waitForReadyRead(5000));
        QVERIFY(tls.socket.readAll().contains(QByteArray("5" F4 "0" A7)));

        RawClient legacy(RawClient::Wire::Legacy);
        QVERIFY(legacy.connectTo(server.port()));
        QVERIFY(legacy.expect(wire("5" F4 "1" A7 "mirvok")));
    }
};

QTEST_GUILESS_MAIN(TestTlsEndToEnd)
#include "tst_tlsendtoend.moc"
