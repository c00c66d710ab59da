// The real `chatserver --headless` on a free port, driven by raw sockets and
// its standard input.

#include "fakeports.h"
#include "rawclient.h"

#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

namespace {

// Given to each server this test starts through its environment, so position notices end with it,
// and the operator's output must never show it.
const QByteArray Password = "Zq9pass";

} // namespace

class TestServerHeadless : public QObject
{
    Q_OBJECT

private:
    // The server's config home, so the user's own per-user settings never reach a run.
    QTemporaryDir dir;
    std::unique_ptr<QProcess> server;
    QByteArray out; // everything the server printed so far
    quint16 port = 0;

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CHATSERVER_INITIAL_MODERATOR_PASSWORD"), QString::fromLatin1(Password));
        // No display: --headless must not need one.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path());
        return env;
    }

    // Starts the server and reads the port it prints.
    bool startServer(const QStringList &extra = {})
    {
        server = std::make_unique<QProcess>();
        server->setProcessEnvironment(environment());
        // Port 0 lets the system choose any free port; which one was chosen is known only from the
        // line the server prints.
        server->start(QStringLiteral(CHATSERVER_PATH), QStringList{QStringLiteral("--headless"), QStringLiteral("--port"),
                                                                    QStringLiteral("0")} + extra);
        if (!server->waitForStarted(10000))
            return false;
        // out persists across tests, so a previous server's "listening on port" line would
        // otherwise match at once.
        out.clear();
        const QByteArray marker = "listening on port ";
        if (!waitForOutput(marker + ""))
            return false;
        // Example: from "listening on port 41234\n", at lands on the "4" and the slice up to the
        // newline is "41234".
        const qsizetype at = out.indexOf(marker) + marker.size();
        port = quint16(out.mid(at, out.indexOf('\n', at) - at).toUInt());
        // A missing or unparsable number gives 0 from toUInt, which counts as failure.
        return port != 0;
    }

    // Waits until the server's standard output holds `text` somewhere after
    // `from` and the end of that line.
    bool waitForOutput(const QByteArray &text, qsizetype from = 0, int timeoutMs = 10000)
    {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            out += server->readAllStandardOutput();
            const qsizetype at = out.indexOf(text, from);
            // A match with no newline after it may still be mid-write, such as "listening on port
            // 412" before "34" arrives.
            if (at >= 0 && out.indexOf('\n', at) >= 0)
                return true;
            // Gives up at once when the server has exited, instead of waiting out the time-out.
            if (clock.elapsed() > timeoutMs || server->state() != QProcess::Running)
                return false;
            // Blocks at most 100 ms, so the elapsed time and the process state are rechecked
            // several times a second.
            server->waitForReadyRead(100);
        }
    }

    void command(const QByteArray &line)
    {
        server->write(line + '\n');
        // The command has left this process before the caller starts looking for its answer.
        server->waitForBytesWritten(5000);
    }

    // Checks the position notice, registers nick with the name "Name <nick>" and the host
    // "host-<nick>", then checks the nick list; any failed step returns nullptr so the caller's
    // QVERIFY fails.
    std::unique_ptr<RawClient> join(const QByteArray &nick, int position, const QByteArray &nickList)
    {
        auto client = std::make_unique<RawClient>();
        if (!client->connectTo(port))
            return nullptr;
        if (!client->expect(w("5#") + QByteArray::number(position) + w("~") + Password))
            return nullptr;
        client->send(w("1#") + nick + "`Name " + nick + "!host-" + nick);
        if (!client->expect(w("4#") + nickList))
            return nullptr;
        return client;
    }

    bool stopServer()
    {
        ::kill(pid_t(server->processId()), SIGTERM);
        return server->waitForFinished(10000) && server->exitStatus() == QProcess::NormalExit
               && server->exitCode() == 0;
    }

private Q_SLOTS:
    // Runs before every test, including those that never use this server.
    void init() { QVERIFY(startServer()); }

    void cleanup()
    {
        // A test that failed midway leaves its server running; killing it here keeps it from
        // outliving the test.
        if (server && server->state() != QProcess::NotRunning) {
            server->kill();
            server->waitForFinished(5000);
        }
    }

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
        QVERIFY(waitForOutput("registered at position 2: nick cid"));

        ann->send(w("2#<ann> hello ~ everyone"));
        // The sender gets its own message back too.
        for (RawClient *c : {ann.get(), bob.get(), cid.get()})
            QVERIFY(c->expect(w("3#<ann> hello ~ everyone")));

        bob->send(w("4#1`CID!psst!"));
        QVERIFY(cid->expect(w("8#bob`psst!")));

        // The answer repeats what ann registered with in join: "Name ann" and "host-ann".
        cid->send(w("3#2`ann"));
        QVERIFY(cid->expect(w("6#Name ann")));
        QVERIFY(cid->expect(w("7#host-ann")));

        // bob quits: cid moves down to 1, then both hear who left.
        bob->send(w("5#1"));
        QVERIFY(bob->waitClosed());
        // bob's departure frees position 1, so cid gets a new position notice carrying 1.
        QVERIFY(cid->expect(w("5#1~") + Password));
        QVERIFY(ann->expect(w("10#1~2")));
        QVERIFY(cid->expect(w("10#1~2")));

        // cid, now at position 1, dies without a word.
        cid->socket.abort();
        // Aborting counts as leaving, so ann is told although cid sent no quit request.
        QVERIFY(ann->expect(w("10#1~1")));

        // A newcomer takes position 1 and finds only ann before it.
        auto dan = join("dan", 1, w("ann~dan~"));
        QVERIFY(dan);
        QVERIFY(ann->expect(w("2#dan")));
        QVERIFY(stopServer());
    }

    void badInputAndASilentConnectionHarmNobody()
    {
        auto ann = join("ann", 0, w("ann~"));
        QVERIFY(ann);
        RawClient junk;
        QVERIFY(junk.connectTo(port));
        // As the second connection, the unregistered one gets position 1.
        QVERIFY(junk.expect(w("5#1~") + Password));
        junk.send(QByteArray(10 * 1024, '\xA7'));
        junk.send(w("4#"));
        // The explicit length keeps the zero byte and the bytes after it; a char pointer alone
        // would stop at the zero and give an empty array.
        junk.send(QByteArray("\x00\x01\xF4\xF4\xF4", 5));

        // bob registers behind the silent connection: after the grace the
        // silent one is closed and bob moves up to position 1.
        RawClient bob;
        QVERIFY(bob.connectTo(port));
        // junk still holds position 1, so bob gets 2 until junk is closed.
        QVERIFY(bob.expect(w("5#2~") + Password));
        bob.send(w("1#bob`Bob!hb"));
        QVERIFY(junk.waitClosed());
        QVERIFY(bob.expect(w("5#1~") + Password));
        QVERIFY(bob.expect(w("4#ann~bob~")));
        QVERIFY(ann->expect(w("2#bob")));

        // A registered user's malformed requests only reach the operator.
        bob.send(w("3#x`ann"));
        QVERIFY(waitForOutput("error: Request from position 1 dropped"));
        bob.send(w("2#<bob> still here"));
        QVERIFY(ann->expect(w("3#<bob> still here")));
        QVERIFY(bob.expect(w("3#<bob> still here")));
        QVERIFY(stopServer());
    }

    void operatorCommands()
    {
        auto ann = join("ann", 0, w("ann~"));
        QVERIFY(ann);

        // from marks where this command's output begins, so earlier lines can't satisfy the checks
        // after it.
        qsizetype from = out.size();
        command("users");
        QVERIFY(waitForOutput("users: 1 registered, 1 connections", from));
        // Position, nick, name and host, separated by tabs.
        QVERIFY(waitForOutput("0\tann\tName ann\thost-ann", from));

        command("mode on");
        QVERIFY(ann->expect(w("13#") + Password));
        command("mode off");
        QVERIFY(ann->expect(w("17#")));

        from = out.size();
        // A wrong current password, then a right one with two differing new ones, then one with
        // matching new ones; ann is checked for the last one's new password.
        command("password wrong a a");
        QVERIFY(waitForOutput("Password Salah", from));
        command("password " + Password + " a b");
        QVERIFY(waitForOutput(" Password missmatch", from));
        command("password " + Password + " Nw7secret Nw7secret");
        QVERIFY(ann->expect(w("13#Nw7secret")));
        QVERIFY(waitForOutput("moderator password changed", from));

        command("frobnicate");
        QVERIFY(waitForOutput("usage: users | mode on", from));

        command("deactivate");
        QVERIFY(ann->waitClosed());
        from = out.size();
        command("activate");
        QVERIFY(waitForOutput("listening on port ", from));
        // 18 is the length of "listening on port ", so at lands on the first digit.
        const qsizetype at = out.indexOf("listening on port ", from) + 18;
        // The new listener asked for port 0 again, so its port can differ and is read afresh
        // before join.
        port = quint16(out.mid(at, out.indexOf('\n', at) - at).toUInt());
        // A fresh start: position 0 and the initial password again.
        QVERIFY(join("bob", 0, w("bob~")));

        // On failure QVERIFY2 prints the whole output, which this very check requires to hold
        // neither password.
        QVERIFY2(!out.contains("Nw7secret") && !out.contains(Password), out.constData());
        command("quit");
        QVERIFY(server->waitForFinished(10000));
        QCOMPARE(server->exitCode(), 0);
    }

    void endOfInputDoesNotStopIt()
    {
        // From here the server sees end of input on its standard input.
        server->closeWriteChannel();
        QVERIFY(join("ann", 0, w("ann~")));
        QVERIFY(server->state() == QProcess::Running);
        ::kill(pid_t(server->processId()), SIGINT);
        QVERIFY(server->waitForFinished(10000));
        QCOMPARE(server->exitStatus(), QProcess::NormalExit);
        QCOMPARE(server->exitCode(), 0);
    }

    // init has already started one server on another port; cleanup stops it after this test.
    void portInUseFails()
    {
        QTcpServer taken;
        QVERIFY(taken.listen(QHostAddress::Any));
        QProcess second;
        second.setProcessEnvironment(environment());
        second.start(QStringLiteral(CHATSERVER_PATH),
                     {QStringLiteral("--headless"), QStringLiteral("--port"), QString::number(taken.serverPort())});
        // The second server must exit on its own within ten seconds.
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
        // 70000 is above 65535, the largest TCP port, so it is refused with exit code 2.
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
        p.setProcessEnvironment(environment());
        p.start(QStringLiteral(CHATSERVER_PATH), arguments);
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), exitCode);
        // The expected text may be on either stream, so both are searched.
        const QByteArray all = p.readAllStandardOutput() + p.readAllStandardError();
        QVERIFY2(all.contains(output), all.constData());
    }
};

// Runs the tests under a QCoreApplication, so this process needs no display either.
QTEST_GUILESS_MAIN(TestServerHeadless)
#include "tst_serverheadless.moc"
