// A real client comes back by itself: the real headless server is stopped
// and started again on the same ports and data folder, lines are said while
// the client is away, and the client shows each of them once, below what it
// had, and keeps what its user was typing. Encrypted clients come back the
// same way without a question; only a server that answers in clear while TLS
// is blocked raises one, and that question does not stop the reconnect.

#include "catalogue.h"
#include "clientwindowdriver.h"
#include "connectdialog.h"
#include "headlessserver.h"
#include "mainwindow.h"
#include "rawclient.h"
#include "wirebytes.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QtEndian>

#include <csignal>
#include <memory>

namespace {

constexpr int Timeout = 15000;

// A framed raw client that registers as `nick` and says lines.
std::unique_ptr<RawClient> speaker(quint16 framedPort, const QByteArray &nick)
{
    auto client = std::make_unique<RawClient>(RawClient::Wire::Framed);
    if (!client->connectTo(framedPort))
        return nullptr;
    client->send(chat::buildRegister(nick, "N", "h"));
    return client;
}

int countEnding(const QStringList &lines, const QString &end)
{
    int n = 0;
    for (const QString &line : lines)
        n += line.endsWith(end) ? 1 : 0;
    return n;
}

constexpr int Minute = 60000;

// The fingerprint the server printed, from its output; empty when none.
QString printedFingerprint(const QByteArray &output)
{
    static const QRegularExpression line(QStringLiteral("^certificate fingerprint (SHA256:[0-9a-f]{64})$"),
                                         QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = line.match(QString::fromLatin1(output));
    return m.hasMatch() ? m.captured(1) : QString();
}

// Our whole client with TLS on, as a user runs it: it remembers the
// server's certificate in its settings file from an earlier session, so it
// holds that server to TLS. Every question it asks goes through the view and
// is kept (answered No) unless `realBoxes`, when the real QMessageBox opens.
struct TlsClient
{
    QTemporaryDir dir;
    std::unique_ptr<ClientWindowDriver> driver;
    QStringList asked;

    TlsClient(const QString &nick, quint16 legacyPort, quint16 framedPort, const QString &fingerprint,
              bool realBoxes = false)
    {
        const QString ini = dir.filePath(QStringLiteral("client.ini"));
        QSettings(ini, QSettings::IniFormat)
            .setValue(QStringLiteral("TrustedServers/127.0.0.1:%1").arg(framedPort), fingerprint);
        client::ClientOptions o = ClientWindowDriver::options(legacyPort, 0, framedPort);
        o.tls = true;
        o.rememberSettings = true;
        o.settingsFile = ini;
        o.name = QStringLiteral("Name ") + nick;
        o.nick = nick;
        o.host = QStringLiteral("127.0.0.1");
        driver = std::make_unique<ClientWindowDriver>(o);
        if (realBoxes)
            driver->window->setMessageBoxHook({});
        else
            driver->window->setMessageBoxHook([this](client::BoxKind, const QString &text, client::BoxButtons) {
                asked.append(text);
                return client::BoxButton::No;
            });
        driver->window->show();
        driver->session->core().connectToServer();
    }
    chat::ClientSocket &socket() { return driver->session->socket(); }
    bool encrypted() { return socket().isConnected() && socket().isEncrypted(); }
    QStringList lines() const { return driver->lines(); }
    int count(const QString &end) const { return countEnding(lines(), end); }
};

// Sits in front of the server's framed port and passes every byte on, until
// told to block TLS: then a connection that opens with a TLS hello is cut,
// while one in clear still goes through, as someone who wants to read the
// chat would do.
class TlsBlocker : public QObject
{
public:
    QTcpServer listener;
    bool blockTls = false;
    int tlsTries = 0; // TLS hellos seen

    bool start(quint16 target)
    {
        connect(&listener, &QTcpServer::newConnection, this, [this, target] {
            while (QTcpSocket *in = listener.nextPendingConnection()) {
                m_open.append(in);
                connect(in, &QTcpSocket::disconnected, in, &QObject::deleteLater);
                connect(in, &QTcpSocket::readyRead, this, [this, in, target] {
                    if (in->property("out").isValid())
                        return;
                    const bool tls = in->peek(1) == QByteArray(1, 0x16);
                    tlsTries += tls ? 1 : 0;
                    if (tls && blockTls) {
                        in->abort();
                        return;
                    }
                    auto *out = new QTcpSocket(in);
                    in->setProperty("out", true);
                    auto pass = [](QTcpSocket *from, QTcpSocket *to) { to->write(from->readAll()); };
                    connect(out, &QTcpSocket::connected, in, [=] { pass(in, out); });
                    connect(in, &QTcpSocket::readyRead, out, [=] {
                        if (out->state() == QAbstractSocket::ConnectedState)
                            pass(in, out);
                    });
                    connect(out, &QTcpSocket::readyRead, in, [=] { pass(out, in); });
                    connect(in, &QTcpSocket::disconnected, out, &QTcpSocket::disconnectFromHost);
                    connect(out, &QTcpSocket::disconnected, in, &QTcpSocket::disconnectFromHost);
                    out->connectToHost(QStringLiteral("127.0.0.1"), target);
                });
            }
        });
        return listener.listen(QHostAddress::LocalHost, 0);
    }
    // Cuts every connection it carries.
    void cutAll()
    {
        for (const QPointer<QTcpSocket> &in : std::as_const(m_open))
            if (in)
                in->abort();
        m_open.clear();
    }

private:
    QList<QPointer<QTcpSocket>> m_open;
};

} // namespace

class TestReconnectEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void comesBackAndShowsTheMissedLinesOnce()
    {
        HeadlessServer server;
        QVERIFY2(server.start(), "chatserver --headless did not start");
        const quint16 port = server.port();
        const quint16 framedPort = server.framedPort();

        ClientWindowDriver ann(QStringLiteral("Ann"), QStringLiteral("ann"), port, framedPort);
        ann.window->connectButton->click();
        client::ConnectDialog *dialog = ann.window->connectDialog();
        QTest::keyClicks(dialog->nameField, ann.name);
        QTest::keyClicks(dialog->nickField, ann.nick);
        QTest::keyClicks(dialog->hostField, QStringLiteral("127.0.0.1"));
        QTest::mouseClick(dialog->okButton, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(ann.window->onlineList->count(), 1, Timeout);

        auto bob = speaker(framedPort, "bob");
        QVERIFY(bob);
        bob->send(chat::buildSay("bob", "before"));
        QTRY_VERIFY_WITH_TIMEOUT(ann.hasLine(QStringLiteral("<bob> before")), Timeout);
        bob.reset();

        // What the user is typing stays through it all.
        ann.window->inputLine()->setText(QStringLiteral("half a sentence"));

        QVERIFY(server.stop());
        QTRY_VERIFY_WITH_TIMEOUT(ann.hasLine(QStringLiteral("Connection to the server lost")), Timeout);
        // The first try fails while the server is down; the next waits 2 s.
        QTRY_VERIFY_WITH_TIMEOUT(ann.hasLine(QStringLiteral("Reconnecting in 2 s")), Timeout);

        QVERIFY(server.start({QStringLiteral("--port"), QString::number(port), QStringLiteral("--framed-port"),
                              QString::number(framedPort)}));
        auto cid = speaker(framedPort, "cid");
        QVERIFY(cid);
        cid->send(chat::buildSay("cid", "missed one"));
        cid->send(chat::buildSay("cid", "missed two"));

        QTRY_VERIFY_WITH_TIMEOUT(ann.hasLine(QStringLiteral("Reconnected \u2014 2 lines you missed are above")), Timeout);
        cid->send(chat::buildSay("cid", "after"));
        QTRY_VERIFY_WITH_TIMEOUT(ann.hasLine(QStringLiteral("<cid> after")), Timeout);

        const QStringList lines = ann.lines();
        QCOMPARE(countEnding(lines, QStringLiteral("<bob> before")), 1);
        QCOMPARE(countEnding(lines, QStringLiteral("<cid> missed one")), 1);
        QCOMPARE(countEnding(lines, QStringLiteral("<cid> missed two")), 1);
        QCOMPARE(countEnding(lines, QStringLiteral("<cid> after")), 1);
        QVERIFY(lines.indexOf(QStringLiteral("<bob> before")) < lines.indexOf(QStringLiteral("<cid> after")));
        QCOMPARE(lines.filter(QStringLiteral("Reconnecting in")).size(), 2); // one per try
        QCOMPARE(ann.window->inputLine()->text(), QStringLiteral("half a sentence"));
        // Registered again under its nick, behind cid.
        QTRY_COMPARE_WITH_TIMEOUT(ann.window->onlineList->count(), 2, Timeout);
        QCOMPARE(ann.window->onlineList->item(1)->text(), QStringLiteral("ann"));
    }

    // A routine restart of the server is an outage, not an attack: two
    // clients that hold the server to TLS see both ports refuse while it is
    // down, keep trying by the back-off without a question, come back
    // encrypted, and show every line once.
    void encryptedClientsComeBackWithoutAQuestion_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGKILL") << int(SIGKILL);
        QTest::newRow("SIGTERM") << int(SIGTERM);
    }
    void encryptedClientsComeBackWithoutAQuestion()
    {
        if (!QSslSocket::supportsSsl())
            QSKIP("no TLS backend");
        QFETCH(int, signal);
        HeadlessServer server;
        QVERIFY(server.start());
        QVERIFY(server.waitForOutput("certificate fingerprint "));
        const QString fingerprint = printedFingerprint(server.output());
        const quint16 port = server.port();
        const quint16 framedPort = server.framedPort();

        TlsClient ann(QStringLiteral("ann"), port, framedPort, fingerprint);
        TlsClient bob(QStringLiteral("bob"), port, framedPort, fingerprint);
        QTRY_VERIFY_WITH_TIMEOUT(ann.encrypted() && bob.encrypted(), Timeout);
        QTRY_COMPARE_WITH_TIMEOUT(bob.driver->window->onlineList->count(), 2, Timeout);
        ann.driver->session->core().input().onInputLine(QStringLiteral("before"));
        QTRY_VERIFY_WITH_TIMEOUT(bob.count(QStringLiteral("<ann> before")) == 1, Timeout);

        ::kill(pid_t(server.process().processId()), signal);
        QVERIFY(server.process().waitForFinished(10000));
        for (TlsClient *c : {&ann, &bob})
            QTRY_VERIFY_WITH_TIMEOUT(c->lines().contains(QStringLiteral("Connection to the server lost")), Timeout);
        // Down for a while: each client has found both ports refusing.
        for (TlsClient *c : {&ann, &bob})
            QTRY_VERIFY_WITH_TIMEOUT(c->lines().contains(QStringLiteral("Reconnecting in 2 s")), Timeout);

        QVERIFY(server.start({QStringLiteral("--port"), QString::number(port), QStringLiteral("--framed-port"),
                              QString::number(framedPort)}));
        auto cid = speaker(framedPort, "cid");
        QVERIFY(cid);
        cid->send(chat::buildSay("cid", "while away"));

        for (TlsClient *c : {&ann, &bob}) {
            QTRY_VERIFY_WITH_TIMEOUT(c->encrypted(), Minute);
            QTRY_VERIFY_WITH_TIMEOUT(!c->lines().filter(QStringLiteral("Reconnected")).isEmpty(), Minute);
        }
        bob.driver->session->core().input().onInputLine(QStringLiteral("after"));
        QTRY_VERIFY_WITH_TIMEOUT(ann.count(QStringLiteral("<bob> after")) == 1, Timeout);
        QTRY_VERIFY2_WITH_TIMEOUT(ann.count(QStringLiteral("<cid> while away")) == 1, qPrintable(ann.lines().join(u'\n')), Timeout);
        QTRY_VERIFY2_WITH_TIMEOUT(bob.count(QStringLiteral("<cid> while away")) == 1, qPrintable(bob.lines().join(u'\n')), Timeout);

        for (TlsClient *c : {&ann, &bob}) {
            QVERIFY2(c->asked.isEmpty(), qPrintable(c->asked.join(u'\n')));
            QCOMPARE(c->count(QStringLiteral("<ann> before")), 1);
            QCOMPARE(c->count(QStringLiteral("<cid> while away")), 1);
            QCOMPARE(c->count(QStringLiteral("<bob> after")), 1);
            QVERIFY(c->lines().filter(QStringLiteral("new session")).isEmpty());
            QVERIFY(!c->lines().contains(QStringLiteral("Reconnected \u2014 0 lines you missed are above")));
        }
    }

    // A real downgrade: the framed port still answers in clear, TLS is cut.
    // The question opens (the real box, its own event loop) while the
    // reconnect goes on trying TLS. TLS back while it waits closes it by
    // itself; Yes goes on in clear as the same session; No says why in a
    // line and TLS is tried on, without asking again. Either way each line
    // shows once.
    void downgradeAsksWithoutStoppingTheReconnect_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("TLS back while asking") << QStringLiteral("none");
        QTest::newRow("yes") << QStringLiteral("yes");
        QTest::newRow("no") << QStringLiteral("no");
    }
    void downgradeAsksWithoutStoppingTheReconnect()
    {
        if (!QSslSocket::supportsSsl())
            QSKIP("no TLS backend");
        QFETCH(QString, answer);
        HeadlessServer server;
        QVERIFY(server.start());
        QVERIFY(server.waitForOutput("certificate fingerprint "));
        TlsBlocker blocker;
        QVERIFY(blocker.start(server.framedPort()));
        TlsClient ann(QStringLiteral("ann"), server.port(), blocker.listener.serverPort(),
                      printedFingerprint(server.output()), true);
        QTRY_VERIFY_WITH_TIMEOUT(ann.encrypted(), Timeout);
        QTRY_COMPARE_WITH_TIMEOUT(ann.driver->window->onlineList->count(), 1, Timeout);
        auto bob = speaker(server.framedPort(), "bob");
        QVERIFY(bob);
        bob->send(chat::buildSay("bob", "before"));
        QTRY_VERIFY_WITH_TIMEOUT(ann.count(QStringLiteral("<bob> before")) == 1, Timeout);

        // Answered from a timer while the box runs its own event loop: once
        // a TLS try has come and gone with the box open.
        QStringList questions;
        QPointer<QMessageBox> seen;
        int triesAtQuestion = 0;
        bool answered = false;
        QTimer watcher;
        connect(&watcher, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || answered)
                return;
            if (box != seen) {
                seen = box;
                questions.append(box->text());
                triesAtQuestion = blocker.tlsTries;
                bob->send(chat::buildSay("bob", "while asking"));
                return;
            }
            if (blocker.tlsTries <= triesAtQuestion)
                return;
            answered = true;
            if (answer == QStringLiteral("none"))
                blocker.blockTls = false;
            else
                box->button(answer == QStringLiteral("yes") ? QMessageBox::Yes : QMessageBox::No)->click();
        });
        watcher.start(20);

        blocker.blockTls = true;
        blocker.cutAll();
        QTRY_VERIFY_WITH_TIMEOUT(answered, Minute);
        if (answer == QStringLiteral("no")) {
            QTRY_VERIFY_WITH_TIMEOUT(ann.lines().contains(
                                         QStringLiteral("Not connected: the server 127.0.0.1:%1 answers only without "
                                                        "encryption now, and you chose not to connect that way. "
                                                        "Trying again with encryption.")
                                             .arg(blocker.listener.serverPort())),
                                     Timeout);
            const int tries = blocker.tlsTries;
            QTRY_VERIFY_WITH_TIMEOUT(blocker.tlsTries > tries, Minute); // still trying TLS
            blocker.blockTls = false;
        }
        QTRY_VERIFY_WITH_TIMEOUT(ann.socket().isConnected(), Minute);
        QTRY_VERIFY_WITH_TIMEOUT(!ann.lines().filter(QStringLiteral("Reconnected")).isEmpty(), Timeout);
        QCOMPARE(ann.encrypted(), answer != QStringLiteral("yes"));
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(questions.size(), 1);
        QVERIFY2(questions.first().contains(QStringLiteral("spoke encrypted before")), qPrintable(questions.first()));

        bob->send(chat::buildSay("bob", "after"));
        QTRY_VERIFY_WITH_TIMEOUT(ann.count(QStringLiteral("<bob> after")) == 1, Timeout);
        QCOMPARE(ann.count(QStringLiteral("<bob> before")), 1);
        QCOMPARE(ann.count(QStringLiteral("<bob> while asking")), 1);
        QVERIFY(ann.lines().filter(QStringLiteral("new session")).isEmpty());
    }
};

QTEST_MAIN(TestReconnectEndToEnd)
#include "tst_reconnectendtoend.moc"
