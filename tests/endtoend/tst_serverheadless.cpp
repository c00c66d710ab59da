// The real `chatserver --headless` on a free port, driven by raw sockets and
// its standard input.

#include "fakeserverports.h"
#include "headlessserver.h"
#include "rawclient.h"

#include <QProcess>
#include <QTcpServer>
#include <QTest>

#include <csignal>
#include <memory>

namespace {

const QByteArray Password = "Zq9pass";

} // namespace

class TestServerHeadless : public QObject
{
    Q_OBJECT

private:
    HeadlessServer server{{{QStringLiteral("CHATSERVER_INITIAL_MODERATOR_PASSWORD"), QString::fromLatin1(Password)},
                           // No display: --headless must not need one.
                           {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform")}}};

    std::unique_ptr<RawClient> join(const QByteArray &nick, int position, const QByteArray &nickList)
    {
        auto client = std::make_unique<RawClient>();
        if (!client->connectTo(server.port()))
            return nullptr;
        if (!client->expect(w("5#") + QByteArray::number(position) + w("~") + Password))
            return nullptr;
        client->send(w("1#") + nick + "`Name " + nick + "!host-" + nick);
        if (!client->expect(w("4#") + nickList))
            return nullptr;
        return client;
    }

private Q_SLOTS:
    void init() { QVERIFY(server.start({}, 10000)); }

    void cleanup() { server.kill(); }

    void groupJoinsChatsQuitsAndOneDies()
    {
        auto ann = join("ann", 0, w("ann~"));
        QVERIFY(ann);
        auto bob = join("bob", 1, w("ann~bob~"));
        QVERIFY(bob);
        QVERIFY(ann->expect(w("2#bob")));
        auto cid = join("cid", 2, w("ann~bob~cid~"));
        QVERIFY(cid);
        QVERIFY(ann->expect(w("2#cid")));
        QVERIFY(bob->expect(w("2#cid")));
        QVERIFY(server.waitForOutput("registered at position 2: nick cid"));

        ann->send(w("2#<ann> hello ~ everyone"));
        for (RawClient *c : {ann.get(), bob.get(), cid.get()})
            QVERIFY(c->expect(w("3#<ann> hello ~ everyone")));

        bob->send(w("4#1`CID!psst!"));
        QVERIFY(cid->expect(w("8#bob`psst!")));

        cid->send(w("3#2`ann"));
        QVERIFY(cid->expect(w("6#Name ann")));
        QVERIFY(cid->expect(w("7#host-ann")));

        // bob quits: cid moves down to 1, then both hear who left.
        bob->send(w("5#1"));
        QVERIFY(bob->waitClosed());
        QVERIFY(cid->expect(w("5#1~") + Password));
        QVERIFY(ann->expect(w("10#1~2")));
        QVERIFY(cid->expect(w("10#1~2")));

        // cid, now at position 1, dies without a word.
        cid->socket.abort();
        QVERIFY(ann->expect(w("10#1~1")));

        // A newcomer takes position 1 and finds only ann before it.
        auto dan = join("dan", 1, w("ann~dan~"));
        QVERIFY(dan);
        QVERIFY(ann->expect(w("2#dan")));
        QVERIFY(server.stop());
    }

    void badInputAndASilentConnectionHarmNobody()
    {
        auto ann = join("ann", 0, w("ann~"));
        QVERIFY(ann);
        RawClient junk;
        QVERIFY(junk.connectTo(server.port()));
        QVERIFY(junk.expect(w("5#1~") + Password));
        junk.send(QByteArray(10 * 1024, '\xA7'));
        junk.send(w("4#"));
        junk.send(QByteArray("\x00\x01\xF4\xF4\xF4", 5));

        // bob registers behind the silent connection: after the grace the
        // silent one is closed and bob moves up to position 1.
        RawClient bob;
        QVERIFY(bob.connectTo(server.port()));
        QVERIFY(bob.expect(w("5#2~") + Password));
        bob.send(w("1#bob`Bob!hb"));
        QVERIFY(junk.waitClosed());
        QVERIFY(bob.expect(w("5#1~") + Password));
        QVERIFY(bob.expect(w("4#ann~bob~")));
        QVERIFY(ann->expect(w("2#bob")));

        // A registered user's malformed requests only reach the operator.
        bob.send(w("3#x`ann"));
        QVERIFY(server.waitForOutput("error: Request from position 1 dropped"));
        bob.send(w("2#<bob> still here"));
        QVERIFY(ann->expect(w("3#<bob> still here")));
        QVERIFY(bob.expect(w("3#<bob> still here")));
        QVERIFY(server.stop());
    }

    void operatorCommands()
    {
        auto ann = join("ann", 0, w("ann~"));
        QVERIFY(ann);

        qsizetype from = server.output().size();
        server.command("users");
        QVERIFY(server.waitForOutput("users: 1 registered, 1 connections", from));
        QVERIFY(server.waitForOutput("0\tann\tName ann\thost-ann", from));

        server.command("mode on");
        QVERIFY(ann->expect(w("13#") + Password));
        server.command("mode off");
        QVERIFY(ann->expect(w("17#")));

        from = server.output().size();
        server.command("password wrong a a");
        QVERIFY(server.waitForOutput("Password Salah", from));
        server.command("password " + Password + " a b");
        QVERIFY(server.waitForOutput(" Password missmatch", from));
        server.command("password " + Password + " Nw7secret Nw7secret");
        QVERIFY(ann->expect(w("13#Nw7secret")));
        QVERIFY(server.waitForOutput("moderator password changed", from));

        server.command("frobnicate");
        QVERIFY(server.waitForOutput("usage: users | mode on", from));

        server.command("deactivate");
        QVERIFY(ann->waitClosed());
        from = server.output().size();
        server.command("activate");
        QVERIFY(server.readPort(from) != 0);
        // A fresh start: position 0 and the initial password again.
        QVERIFY(join("bob", 0, w("bob~")));

        QVERIFY2(!server.output().contains("Nw7secret") && !server.output().contains(Password),
                 server.output().constData());
        server.command("quit");
        QVERIFY(server.process().waitForFinished(10000));
        QCOMPARE(server.process().exitCode(), 0);
    }

    void endOfInputDoesNotStopIt()
    {
        server.process().closeWriteChannel();
        QVERIFY(join("ann", 0, w("ann~")));
        QVERIFY(server.process().state() == QProcess::Running);
        QVERIFY(server.stop(SIGINT));
    }

    void portInUseFails()
    {
        QTcpServer taken;
        QVERIFY(taken.listen(QHostAddress::Any));
        QProcess second;
        second.setProcessEnvironment(server.environment());
        second.start(QStringLiteral(CHATSERVER_PATH),
                     {QStringLiteral("--headless"), QStringLiteral("--port"), QString::number(taken.serverPort())});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 1);
        QVERIFY(!second.readAllStandardOutput().contains("listening on port"));
        QVERIFY(second.readAllStandardError().contains("cannot listen"));
    }

    void helpAndVersionNeedNoDisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("output");
        QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0 << QByteArray("--headless");
        QTest::newRow("version") << QStringList{QStringLiteral("--version")} << 0 << QByteArray("chatserver");
        QTest::newRow("bad port") << QStringList{QStringLiteral("--headless"), QStringLiteral("--port"),
                                                 QStringLiteral("70000")}
                                  << 2 << QByteArray("--port");
        QTest::newRow("missing config") << QStringList{QStringLiteral("--headless"), QStringLiteral("--config"),
                                                       QStringLiteral("/nonexistent/chat.ini")}
                                        << 2 << QByteArray("/nonexistent/chat.ini");
    }

    void helpAndVersionNeedNoDisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, output);
        QProcess p;
        p.setProcessEnvironment(server.environment());
        p.start(QStringLiteral(CHATSERVER_PATH), arguments);
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), exitCode);
        const QByteArray all = p.readAllStandardOutput() + p.readAllStandardError();
        QVERIFY2(all.contains(output), all.constData());
    }
};

QTEST_GUILESS_MAIN(TestServerHeadless)
#include "tst_serverheadless.moc"
