// TLS on the framed port, end to end: the real `chatserver --headless` with
// its own certificate or a site's, plain and TLS peers on loopback.

#include "clientwindowdriver.h"
#include "headlessserver.h"
#include "statusbar.h"
#include "sendfiledialog.h"
#include "transfercontroller.h"
#include "filesender.h"
#include "rawclient.h"
#include "testpki.h"
#include "wirebytes.h"
#include "certificatefingerprint.h"

#include <QCryptographicHash>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QElapsedTimer>
#include <QSettings>
#include <QSslConfiguration>
#include <QTcpServer>
#include <QTcpSocket>
#include <QFile>
#include <QRegularExpression>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QScopeGuard>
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
        socket.write("CHAT/3\r\n");
        return socket.waitForBytesWritten(5000);
    }
};

// Waits for `text` in the server's output while the event loop runs, so
// that the clients in this process go on meanwhile.
bool logged(HeadlessServer &server, const QByteArray &text, int timeoutMs = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (server.waitForOutput(text, 0, 0))
            return true;
        QTest::qWait(20);
    }
    return false;
}

// Our whole client (session, core, real window offscreen) with TLS on, as the
// program runs it, remembering in a settings file of its own. Message boxes
// are kept and answered with `answer` where it is offered.
struct TlsClient
{
    QTemporaryDir dir;
    std::unique_ptr<ClientWindowDriver> driver;
    QList<QPair<client::BoxKind, QString>> boxes;
    client::BoxButton answer = client::BoxButton::No;

    TlsClient(const QString &nick, quint16 legacyPort, quint16 framedPort, const QString &trust = QString(),
              const QString &settingsFile = QString())
    {
        client::ClientOptions o = ClientWindowDriver::options(legacyPort, 0, framedPort);
        o.tls = true;
        o.trustFingerprint = trust;
        o.rememberSettings = true;
        o.settingsFile = settingsFile.isEmpty() ? dir.filePath(QStringLiteral("client.ini")) : settingsFile;
        o.name = QStringLiteral("Name ") + nick;
        o.nick = nick;
        o.host = QStringLiteral("127.0.0.1");
        driver = std::make_unique<ClientWindowDriver>(o);
        driver->window->setMessageBoxHook([this](client::BoxKind kind, const QString &text, client::BoxButtons buttons) {
            boxes.append({kind, text});
            return buttons.testFlag(answer) ? answer : client::BoxButton::Ok;
        });
        driver->window->show();
    }

    void connectToServer() { driver->session->core().connectToServer(); }
    chat::ClientSocket &socket() { return driver->session->socket(); }
    bool encrypted() { return socket().isConnected() && socket().isEncrypted(); }
    QString settingsFile() const { return dir.filePath(QStringLiteral("client.ini")); }
};

// Sits between a client and the server's framed port, passes every byte on
// and keeps a copy of what it carried, both ways.
class RecordingRelay : public QObject
{
public:
    QTcpServer listener;
    QByteArray carried;

    bool start(quint16 target)
    {
        connect(&listener, &QTcpServer::newConnection, this, [this, target] {
            while (QTcpSocket *in = listener.nextPendingConnection()) {
                auto *out = new QTcpSocket(in);
                out->connectToHost(QStringLiteral("127.0.0.1"), target);
                auto pass = [this](QTcpSocket *from, QTcpSocket *to) {
                    const QByteArray bytes = from->readAll();
                    carried += bytes;
                    to->write(bytes);
                };
                connect(in, &QTcpSocket::readyRead, out, [=] {
                    if (out->state() == QAbstractSocket::ConnectedState)
                        pass(in, out);
                });
                connect(out, &QTcpSocket::connected, in, [=] { pass(in, out); });
                connect(out, &QTcpSocket::readyRead, in, [=] { pass(out, in); });
                connect(in, &QTcpSocket::disconnected, out, &QTcpSocket::disconnectFromHost);
                connect(out, &QTcpSocket::disconnected, in, &QTcpSocket::disconnectFromHost);
            }
        });
        return listener.listen(QHostAddress::LocalHost, 0);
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
        const QByteArray reg = wire("1" F4 "tess" GR "Name tess" BG "host-tess");
        peer.socket.write(QByteArray::fromHex("000000") + char(reg.size()) + reg);
        QVERIFY(peer.socket.waitForBytesWritten(5000));
        RawClient plain(RawClient::Wire::Framed);
        QVERIFY(plain.connectTo(server.framedPort()));
        QVERIFY(plain.expect(wire("5" F4 "1" A7)));
        plain.send(wire("1" F4 "pete" GR "Name pete" BG "host-pete"));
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

    // Trust on first use in our client, against the real server: a new
    // certificate asks with its fingerprint, the same one connects at once, a
    // changed one warns with both (default no), --trust-fingerprint trusts
    // without asking, and a certificate from an authority the system trusts,
    // naming the host, connects without asking. Nothing ever falls back to a
    // connection in clear.
    void trust_data()
    {
        QTest::addColumn<QString>("remembered"); // none, same, other
        QTest::addColumn<QString>("option");     // none, same, other
        QTest::addColumn<bool>("authority");
        QTest::addColumn<client::BoxButton>("answer");
        QTest::addColumn<QString>("asked");      // none, new, changed
        QTest::addColumn<bool>("connects");
        const auto no = client::BoxButton::No;
        const auto yes = client::BoxButton::Yes;
        QTest::newRow("new, the user trusts it") << "none" << "none" << false << yes << "new" << true;
        QTest::newRow("new, the user declines") << "none" << "none" << false << no << "new" << false;
        QTest::newRow("same as remembered") << "same" << "none" << false << no << "none" << true;
        QTest::newRow("changed, default no") << "other" << "none" << false << no << "changed" << false;
        QTest::newRow("changed, the user trusts the new one") << "other" << "none" << false << yes << "changed" << true;
        QTest::newRow("--trust-fingerprint") << "none" << "same" << false << no << "none" << true;
        QTest::newRow("--trust-fingerprint of another") << "none" << "other" << false << no << "changed" << false;
        QTest::newRow("from a trusted authority") << "none" << "none" << true << no << "none" << true;
    }

    void trust()
    {
        QFETCH(QString, remembered);
        QFETCH(QString, option);
        QFETCH(bool, authority);
        QFETCH(client::BoxButton, answer);
        QFETCH(QString, asked);
        QFETCH(bool, connects);

        QTemporaryDir dir;
        QStringList args;
        const QSslConfiguration systemDefault = QSslConfiguration::defaultConfiguration();
        const auto restore = qScopeGuard([&] { QSslConfiguration::setDefaultConfiguration(systemDefault); });
        if (authority) {
            // A test authority the system trusts for this run, and the
            // server's certificate from it, for the address the user types.
            const testpki::Pair ca = testpki::make("Test Authority", nullptr, true);
            const testpki::Pair site = testpki::make("127.0.0.1", &ca);
            QVERIFY(writeFile(dir.filePath(QStringLiteral("site.crt")), site.certificatePem));
            QVERIFY(writeFile(dir.filePath(QStringLiteral("site.key")), site.keyPem));
            args = QStringList{QStringLiteral("--certificate"), dir.filePath(QStringLiteral("site.crt")),
                               QStringLiteral("--key"), dir.filePath(QStringLiteral("site.key"))};
            QSslConfiguration withTestAuthority = systemDefault;
            withTestAuthority.addCaCertificate(ca.certificate);
            QSslConfiguration::setDefaultConfiguration(withTestAuthority);
        }
        HeadlessServer server;
        QVERIFY(server.start(args));
        QVERIFY(server.waitForOutput("certificate fingerprint "));
        const QString real = printedFingerprint(server.output());
        const QString other = fingerprintOfDer(testpki::make("127.0.0.1").certificate.toDer());
        const QString serverKey = QStringLiteral("127.0.0.1:%1").arg(server.framedPort());

        TlsClient ann(QStringLiteral("ann"), server.port(), server.framedPort(),
                      option == QLatin1String("same") ? real : option == QLatin1String("other") ? other : QString());
        if (remembered != QLatin1String("none")) {
            QSettings ini(ann.settingsFile(), QSettings::IniFormat);
            ini.setValue(QStringLiteral("TrustedServers/") + serverKey,
                         remembered == QLatin1String("same") ? real : other);
        }
        ann.answer = answer;
        ann.connectToServer();

        if (connects) {
            QTRY_VERIFY_WITH_TIMEOUT(ann.encrypted(), 10000);
            QCOMPARE(chat::fingerprint::of(ann.socket().peerCertificate()), real);
            // The status bar says so, with the details in its tooltip.
            client::StatusBar *bar = ann.driver->window->findChild<client::StatusBar *>();
            QVERIFY(bar);
            QCOMPARE(bar->securityText()->text(), QStringLiteral("encrypted"));
            QVERIFY(!bar->securityIcon()->pixmap().isNull());
            const QString tip = bar->securityPanel()->toolTip();
            QVERIFY2(tip.startsWith(QLatin1String("TLS 1.3, ")) && tip.contains(real.mid(7, 4) + QLatin1Char(' ')),
                     qPrintable(tip));
            QVERIFY(logged(server, "nick ann"));
            // Remembered for next time.
            QCOMPARE(QSettings(ann.settingsFile(), QSettings::IniFormat)
                         .value(QStringLiteral("TrustedServers/") + serverKey).toString(),
                     real);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(!ann.boxes.isEmpty(), 10000);
            // Give a wrong fallback the time to happen.
            QTest::qWait(500);
            QVERIFY(!ann.socket().isConnected() && !ann.socket().isConnecting());
            QVERIFY(!server.output().contains("nick ann"));
        }
        if (asked == QLatin1String("none")) {
            QVERIFY2(ann.boxes.isEmpty(), qPrintable(ann.boxes.value(0).second));
            return;
        }
        QCOMPARE(ann.boxes.size(), 1);
        const auto [kind, text] = ann.boxes.first();
        // The fingerprint in groups of four, to compare aloud.
        const QString firstGroups = real.mid(7, 4) + QLatin1Char(' ') + real.mid(11, 4);
        QVERIFY2(text.contains(firstGroups), qPrintable(text));
        if (asked == QLatin1String("new")) {
            QCOMPARE(kind, client::BoxKind::Confirmation);
        } else {
            QCOMPARE(kind, client::BoxKind::Danger);
            QVERIFY2(text.contains(other.mid(7, 4) + QLatin1Char(' ') + other.mid(11, 4)), qPrintable(text));
        }
    }

    // A certificate met for the first time is a question, not a failure:
    // while the real question box is on screen the chat view holds no red
    // line; declining leaves one plain line that says what happened.
    void newCertificateQuestionIsNoFailure()
    {
        HeadlessServer server;
        QVERIFY(server.start());
        QVERIFY(server.waitForOutput("certificate fingerprint "));
        TlsClient ann(QStringLiteral("ann"), server.port(), server.framedPort());
        client::MainWindow *window = ann.driver->window;
        window->setMessageBoxHook({}); // the real box, with its own event loop
        QStringList shownWhileAsked;
        QList<QColor> coloursWhileAsked;
        QString question;
        QTimer answer;
        answer.setInterval(20);
        QObject::connect(&answer, &QTimer::timeout, &answer, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            answer.stop();
            question = box->text();
            window->chatView->flush();
            shownWhileAsked = window->chatView->lines();
            coloursWhileAsked = window->chatView->colours();
            box->button(QMessageBox::No)->click();
        });
        answer.start();
        ann.connectToServer();
        QTRY_VERIFY_WITH_TIMEOUT(!question.isEmpty(), 10000);
        QVERIFY2(question.contains(QLatin1String("does not know yet")), qPrintable(question));
        const QColor red = client::ChatView::colourOf(client::LineKind::Error);
        QVERIFY2(!coloursWhileAsked.contains(red), qPrintable(shownWhileAsked.join(u'\n')));
        for (const QString &line : shownWhileAsked)
            QVERIFY2(!line.contains(QLatin1String("not trusted yet")), qPrintable(line));
        // No: not connected, and said so once, plainly.
        const QString declined =
            QStringLiteral("Not connected to 127.0.0.1:%1: its certificate was not trusted").arg(server.framedPort());
        QTRY_VERIFY_WITH_TIMEOUT(window->chatView->lines().contains(declined), 10000);
        QVERIFY(!ann.socket().isConnected());
        QCOMPARE(window->chatView->lines().count(declined), 1);
        QVERIFY(!window->chatView->colours().contains(red));
    }

    // No silent downgrade: someone closes the framed port's connections. A
    // server met for the first time is reached over the legacy port as
    // before; one that spoke TLS before asks first, and no is the default.
    void downgrade_data()
    {
        QTest::addColumn<bool>("known");
        QTest::addColumn<client::BoxButton>("answer");
        QTest::addColumn<bool>("connects");
        QTest::newRow("first contact falls back as before") << false << client::BoxButton::No << true;
        QTest::newRow("known server, default no") << true << client::BoxButton::No << false;
        QTest::newRow("known server, the user allows it") << true << client::BoxButton::Yes << true;
    }

    void downgrade()
    {
        QFETCH(bool, known);
        QFETCH(client::BoxButton, answer);
        QFETCH(bool, connects);
        HeadlessServer server;
        QVERIFY(server.start());
        QTcpServer blocker;
        QVERIFY(blocker.listen(QHostAddress::LocalHost, 0));
        connect(&blocker, &QTcpServer::newConnection, &blocker, [&blocker] {
            while (QTcpSocket *s = blocker.nextPendingConnection()) {
                s->abort();
                s->deleteLater();
            }
        });

        TlsClient ann(QStringLiteral("ann"), server.port(), blocker.serverPort());
        if (known)
            QSettings(ann.settingsFile(), QSettings::IniFormat)
                .setValue(QStringLiteral("TrustedServers/127.0.0.1:%1").arg(blocker.serverPort()),
                          QString(QStringLiteral("SHA256:") + QString(64, QLatin1Char('a'))));
        ann.answer = answer;
        ann.connectToServer();
        if (connects) {
            QTRY_VERIFY_WITH_TIMEOUT(ann.socket().isConnected(), 10000);
            QCOMPARE(ann.socket().transport(), chat::Transport::Legacy);
            QVERIFY(!ann.socket().isEncrypted());
            client::StatusBar *bar = ann.driver->window->findChild<client::StatusBar *>();
            QVERIFY(bar);
            QTRY_COMPARE(bar->securityText()->text(), QStringLiteral("not encrypted"));
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(!ann.boxes.isEmpty(), 10000);
            QTest::qWait(500);
            QVERIFY(!ann.socket().isConnected() && !ann.socket().isConnecting());
            QVERIFY(!server.output().contains("registered at"));
        }
        QCOMPARE(ann.boxes.size(), known ? 1 : 0);
        if (known)
            QCOMPARE(ann.boxes.first().first, client::BoxKind::Danger);
    }

    // A recording relay between our client and the server: a chat line, a
    // private message and the moderator password all cross it, and none of
    // them can be read in what it carried. The client trusts the server by
    // the fingerprint line, as a script would.
    void relaySeesNoPlainText()
    {
        HeadlessServer server;
        QVERIFY(server.start());
        // The framed transport's password: the one the server made.
        const QByteArray password = server.framedModeratorPassword();
        QVERIFY(!password.isEmpty());
        QVERIFY(server.waitForOutput("certificate fingerprint "));
        const QString fingerprint = printedFingerprint(server.output());
        RecordingRelay relay;
        QVERIFY(relay.start(server.framedPort()));

        TlsClient ann(QStringLiteral("ann"), server.port(), relay.listener.serverPort(), fingerprint);
        TlsClient bob(QStringLiteral("bob"), server.port(), server.framedPort(), fingerprint);
        ann.connectToServer();
        QTRY_VERIFY_WITH_TIMEOUT(ann.encrypted(), 10000);
        bob.connectToServer();
        QTRY_VERIFY_WITH_TIMEOUT(bob.encrypted(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(ann.driver->session->core().roster().isOnline("bob"), 10000);
        QVERIFY(ann.boxes.isEmpty() && bob.boxes.isEmpty());

        const QByteArray line = "the owl flies at midnight 4711";
        const QByteArray whisper = "meet me by the old mill 0815";
        QVERIFY(ann.driver->session->core().conversation().say(line));
        QVERIFY(ann.driver->session->core().conversation().sendPrivateMessage("bob", whisper, client::ClientCore::From::Dialog));
        QTRY_VERIFY_WITH_TIMEOUT(bob.driver->lines().join(QLatin1Char('\n')).contains(QString::fromLatin1(line)), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(bob.driver->lines().join(QLatin1Char('\n')).contains(QString::fromLatin1(whisper)),
                                 10000);
        server.command("mode on");
        QTRY_VERIFY_WITH_TIMEOUT(ann.driver->session->core().state().ModeratorMode, 10000);
        ann.driver->session->core().moderation().loginAsModerator(password);
        QVERIFY(logged(server, "logged in as moderator"));
        // Inside TLS nothing asked before the password went.
        QVERIFY(ann.boxes.isEmpty());

        QVERIFY(relay.carried.size() > 1000);
        QCOMPARE(relay.carried.at(0), char(0x16));
        QVERIFY(!relay.carried.contains(line));
        QVERIFY(!relay.carried.contains(whisper));
        QVERIFY(!relay.carried.contains(password));
        QVERIFY(!relay.carried.contains("CHAT/"));
    }

    // Two of our clients on an encrypted room: the file goes inside TLS, to
    // the certificate the receiver made for the offer; another program that
    // knocks on the receiver's port meanwhile is refused with one line, and
    // the right connection still gets in.
    void encryptedTransferBetweenTwoClients()
    {
        HeadlessServer server;
        QVERIFY(server.start());
        QVERIFY(server.waitForOutput("certificate fingerprint "));
        const QString fingerprint = printedFingerprint(server.output());
        TlsClient ann(QStringLiteral("ann"), server.port(), server.framedPort(), fingerprint);
        TlsClient bob(QStringLiteral("bob"), server.port(), server.framedPort(), fingerprint);
        client::TransferController &annTransfer = ann.driver->session->transfer();
        const quint16 bobPort = bob.driver->session->transfer().listeningPort();
        QVERIFY(bobPort != 0);
        annTransfer.setPeerPort(bobPort);
        ann.connectToServer();
        QTRY_VERIFY_WITH_TIMEOUT(ann.encrypted(), 10000);
        bob.connectToServer();
        QTRY_VERIFY_WITH_TIMEOUT(bob.encrypted(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(ann.driver->session->core().roster().isOnline("bob"), 10000);

        QTemporaryDir files;
        const QString source = files.filePath(QStringLiteral("report.pdf"));
        QByteArray data(200000, Qt::Uninitialized);
        for (qsizetype i = 0; i < data.size(); ++i)
            data[i] = char((i * 7919) >> 3);
        {
            QFile f(source);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(data), data.size());
        }
        const QString saved = files.filePath(QStringLiteral("kept"));
        bob.driver->window->setSaveFileNameHook([&saved](const QString &, const QString &, const QString &) { return saved; });
        bob.driver->acceptOffers = false;

        client::SendFileDialog *dialog = ann.driver->window->sendFileDialog();
        ann.driver->window->showDialog(client::Dialog::SendFile);
        dialog->nickField->setText(QStringLiteral("bob"));
        dialog->fileField->setText(source);
        dialog->okButton->click();
        QTRY_COMPARE_WITH_TIMEOUT(bob.driver->offers.size(), 1, 10000);
        // bob accepts; before the acceptance has left, another program on
        // this machine fills the port with a transfer of its own.
        bob.driver->session->core().offers().answer(true);
        QTcpSocket intruder;
        intruder.connectToHost(QHostAddress::LocalHost, bobPort);
        QVERIFY(intruder.waitForConnected(5000));
        intruder.write(QByteArray("0000         5hello"));
        QVERIFY(intruder.waitForBytesWritten(5000));

        QTRY_VERIFY_WITH_TIMEOUT(bob.driver->lines().contains(QStringLiteral("File Received: ") + saved + QStringLiteral(".pdf")),
                                 20000);
        QFile kept(saved + QStringLiteral(".pdf"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QVERIFY(kept.readAll() == data);
        // The intruder's 19 bytes are no secret: refused once its time to
        // show one is up.
        QTRY_VERIFY_WITH_TIMEOUT(
            bob.driver->lines().contains(QStringLiteral("The connection for report.pdf did not come from ann; refused")),
            15000);
        QVERIFY(annTransfer.sender().isEncrypted());
        QVERIFY2(bob.driver->lines().filter(QStringLiteral(" received")).value(0).endsWith(QStringLiteral(", encrypted")),
                 qPrintable(bob.driver->lines().join(u'|')));
        QTRY_VERIFY_WITH_TIMEOUT(ann.driver->lines().contains(QStringLiteral("Files Sent")), 10000);
        QVERIFY(ann.driver->lines().filter(QStringLiteral(" sent")).value(0).endsWith(QStringLiteral(", encrypted")));
        QVERIFY(ann.boxes.isEmpty() && bob.boxes.isEmpty());
    }
};

QTEST_MAIN(TestTlsEndToEnd)
#include "tst_tlsendtoend.moc"
