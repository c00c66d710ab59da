// The room's history with the real `chatserver --headless`: what it relayed
// survives a SIGKILL and a restart, and a second server on the same data
// folder is refused.

#include "catalogue.h"
#include "headlessserver.h"
#include "rawclient.h"
#include "wirebytes.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <csignal>
#include <memory>

namespace {

// The next whole frame of a framed raw client, or an empty array when none
// comes in time.
QByteArray nextFrame(RawClient &client, int timeoutMs = 10000)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (client.buffer.size() >= 4) {
            const quint32 length = qFromBigEndian<quint32>(client.buffer.constData());
            if (client.buffer.size() >= 4 + qsizetype(length)) {
                const QByteArray message = client.buffer.mid(4, length);
                client.buffer.remove(0, 4 + length);
                return message;
            }
        }
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0 || (client.socket.bytesAvailable() == 0 && !client.socket.waitForReadyRead(int(left))))
            return {};
        client.buffer += client.socket.readAll();
    }
}

} // namespace

class TestHistoryEndToEnd : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<RawClient> joinFramed(HeadlessServer &server, const QByteArray &nick)
    {
        auto client = std::make_unique<RawClient>(RawClient::Wire::Unicode);
        if (!client->connectTo(server.framedPort()))
            return nullptr;
        if (!nextFrame(*client).startsWith(wire("5" F4)))
            return nullptr;
        client->send(chat::buildRegister(nick, "N", "h"));
        if (!nextFrame(*client).startsWith(wire("4" F4)))
            return nullptr;
        return client;
    }

private Q_SLOTS:
    // Lines flow while the server is killed outright; after the restart a
    // newcomer's history holds them in order, without a gap, up to at most
    // the last commit interval (100 ms) before the kill.
    void relayedLinesSurviveSigkill()
    {
        HeadlessServer server;
        QVERIFY(server.start());
        auto ann = joinFramed(server, "ann");
        QVERIFY(ann);

        constexpr int Lines = 300;
        constexpr int Ahead = 20; // sent but not yet echoed when the kill comes
        QElapsedTimer clock;
        clock.start();
        QList<qint64> echoedAt;
        int sent = 0;
        for (; sent < Ahead; ++sent)
            ann->send(chat::buildSay("ann", QByteArray("line " + QByteArray::number(sent + 1))));
        while (echoedAt.size() < Lines) {
            const QByteArray echo = nextFrame(*ann);
            QCOMPARE(echo, chat::buildChatLine(QByteArray("<ann> line " + QByteArray::number(echoedAt.size() + 1))));
            echoedAt.append(clock.elapsed());
            QTest::qSleep(5); // traffic over more than a second, many commits
            ann->send(chat::buildSay("ann", QByteArray("line " + QByteArray::number(++sent))));
        }
        ::kill(pid_t(server.process().processId()), SIGKILL);
        QVERIFY(server.process().waitForFinished(10000));
        const qint64 killedAt = clock.elapsed();
        ann.reset();

        QVERIFY(server.start()); // same data folder
        auto bob = joinFramed(server, "bob");
        QVERIFY(bob);
        bob->send(chat::buildHistory(1000, 0));
        int kept = 0;
        for (;;) {
            const QByteArray message = nextFrame(*bob);
            if (message.startsWith(wire("31" F4))) {
                const auto end = chat::readHistoryEnd(message);
                QVERIFY(end);
                QCOMPARE(end->count, kept);
                break;
            }
            const auto line = chat::readEarlierLine(message);
            QVERIFY2(line, message.constData());
            ++kept;
            QCOMPARE(line->id, kept);
            QCOMPARE(line->payload, QByteArray("<ann> line " + QByteArray::number(kept)));
        }
        QVERIFY(kept <= sent);
        // Every line echoed well before the kill (more than the commit
        // interval and a margin for a busy machine) is kept.
        int surely = 0;
        while (surely < echoedAt.size() && echoedAt[surely] < killedAt - 600)
            ++surely;
        QVERIFY2(kept >= surely, qPrintable(QStringLiteral("kept %1 of %2 echoed lines; %3 echoed 600 ms before the kill")
                                                .arg(kept).arg(echoedAt.size()).arg(surely)));
        QVERIFY(kept > 0);
    }

    // A number a client was given is never given to another line, not even
    // when the server is killed before it wrote the line: a client that
    // comes back names the last number it saw and must get what was said
    // since, not be told it has it all.
    void numbersAreNotGivenTwiceAfterSigkill()
    {
        HeadlessServer server;
        QVERIFY(server.start());
        auto ann = joinFramed(server, "ann");
        QVERIFY(ann);
        ann->send(chat::buildHistory(1, 0)); // numbered lines from now on
        QVERIFY(nextFrame(*ann).startsWith(wire("31" F4)));
        ann->send(chat::buildSay("ann", "just before"));
        const auto seen = chat::readNumberedLine(nextFrame(*ann));
        QVERIFY(seen);
        ::kill(pid_t(server.process().processId()), SIGKILL); // at once: before the line's commit
        QVERIFY(server.process().waitForFinished(10000));
        ann.reset();

        QVERIFY(server.start());
        auto bob = joinFramed(server, "bob");
        QVERIFY(bob);
        bob->send(chat::buildHistory(1, 0));
        QVERIFY(nextFrame(*bob).startsWith(wire("31" F4)));
        bob->send(chat::buildSay("bob", "after the restart"));
        const auto next = chat::readNumberedLine(nextFrame(*bob));
        QVERIFY(next);
        QVERIFY2(next->id > seen->id, qPrintable(QStringLiteral("%1 after %2").arg(next->id).arg(seen->id)));
    }

    // The topic outlives the server however it ends: set by a moderator of
    // the framed transport, the server stopped, started again on the same
    // data folder, and a framed newcomer is told it at once, accents and all.
    // The setter saw its echo before the stop, so the server had kept it by
    // then.
    void topicSurvivesRestart_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGKILL") << int(SIGKILL);
        QTest::newRow("SIGTERM") << int(SIGTERM);
    }
    void topicSurvivesRestart()
    {
        QFETCH(int, signal);
        HeadlessServer server;
        QVERIFY(server.start());
        auto setter = joinFramed(server, "ann");
        QVERIFY(setter);
        server.command("mode on");
        QCOMPARE(nextFrame(*setter), wire("13" F4));
        setter->send(chat::buildModeratorLogin(server.framedModeratorPassword()));
        QCOMPARE(nextFrame(*setter), wire("25" F4));
        const QByteArray topic = "Caf\xC3\xA9 at noon \xC2\xA7 bring cups";
        setter->send(chat::buildSetTopic(chat::Identity::known(0), topic));
        QCOMPARE(nextFrame(*setter), chat::buildTopicSet("ann", topic));

        ::kill(pid_t(server.process().processId()), signal);
        QVERIFY(server.process().waitForFinished(10000));
        setter->socket.abort();

        QVERIFY(server.start()); // same data folder
        auto bob = joinFramed(server, "bob");
        QVERIFY(bob);
        QCOMPARE(nextFrame(*bob), chat::buildCurrentTopic("ann", topic));
    }

    void secondServerOnTheSameFolderIsRefused()
    {
        HeadlessServer server;
        QVERIFY(server.start());
        QProcess second;
        second.setProcessEnvironment(server.environment());
        second.start(QStringLiteral(CHATSERVER_PATH), {QStringLiteral("--headless"), QStringLiteral("--port"), QStringLiteral("0")});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 1);
        const QByteArray error = second.readAllStandardError();
        QVERIFY2(error.contains(QByteArray("another chatserver (process " + QByteArray::number(server.process().processId())
                                           + ") already uses the data folder")),
                 error.constData());
        // History off: no folder, no lock, no refusal.
        QTemporaryDir dir;
        QFile ini(dir.filePath(QStringLiteral("off.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("History=false\n");
        ini.close();
        QProcess third;
        third.setProcessEnvironment(server.environment());
        third.start(QStringLiteral(CHATSERVER_PATH), {QStringLiteral("--headless"), QStringLiteral("--port"), QStringLiteral("0"),
                                                     QStringLiteral("--config"), ini.fileName()});
        QVERIFY(third.waitForStarted());
        QByteArray out;
        QTRY_VERIFY_WITH_TIMEOUT((out += third.readAllStandardOutput()).contains("framed transport on port"), 10000);
        third.kill();
        third.waitForFinished();
    }
};

QTEST_GUILESS_MAIN(TestHistoryEndToEnd)
#include "tst_historyendtoend.moc"
