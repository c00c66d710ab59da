// The client's automatic reconnect and the room's history: the back-off and
// stop rules as a table, then the core with fake ports: what it asks for on
// joining and after a loss, how it shows earlier lines, and what ends it.

#include "catalogue.h"
#include "clientcore.h"
#include "fakeclientports.h"
#include "reconnectpolicy.h"
#include "wirebytes.h"

#include <QDateTime>
#include <QLocale>
#include <QTest>

using namespace fake;
using client::ClientCore;
using client::ReconnectPolicy;
using Ended = client::ReconnectPolicy::Ended;

Q_DECLARE_METATYPE(QList<int>)

class TestReconnect : public QObject
{
    Q_OBJECT

private:
    Link link;
    View view;
    std::unique_ptr<ClientCore> core;
    QList<int> timerStarts;
    int timerStops = 0;

    void start()
    {
        link = Link();
        view = View();
        view.name = "Ann";
        view.nick = "ann";
        view.host = "chat.lan";
        core = std::make_unique<ClientCore>(link, view);
        link.core = core.get();
        timerStarts.clear();
        timerStops = 0;
        core->reconnect().setTimer([this](int ms) { timerStarts.append(ms); }, [this] { ++timerStops; });
        core->reconnect().setJitter([] { return 0.5; }); // the plain steps
        core->onStart();
    }
    // The user connects, the link comes up on the framed transport, the
    // server registers the client at position 0.
    void connectFramed(bool framed = true)
    {
        core->connectToServer();
        link.connected = true;
        link.framed = framed;
        core->onConnected();
        core->onNotice(wire("5" F4 "0" A7));
        core->onNotice(wire("4" F4 "ann" A7));
    }
    // The server goes away.
    void lose()
    {
        link.connected = false;
        core->onDisconnected();
    }
    QList<QByteArray> linesFrom(qsizetype first) const { return view.texts().mid(first); }

private Q_SLOTS:
    // ---------------------------------------------------------------- policy
    void backOff_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<double>("random");
        QTest::addColumn<QList<int>>("delays");
        QTest::newRow("doubling to 30 s, plain") << 8 << 0.5 << QList<int>{1000, 2000, 4000, 8000, 16000, 30000, 30000, 30000};
        QTest::newRow("a fifth shorter") << 6 << 0.0 << QList<int>{800, 1600, 3200, 6400, 12800, 24000};
        QTest::newRow("a fifth longer, never past 30 s") << 6 << 0.999999 << QList<int>{1199, 2399, 4799, 9599, 19199, 30000};
    }
    void backOff()
    {
        QFETCH(int, failures);
        QFETCH(double, random);
        QFETCH(QList<int>, delays);
        ReconnectPolicy policy;
        QVERIFY(policy.onEnded(Ended::Lost));
        QList<int> got;
        for (int i = 0; i < failures; ++i) {
            got.append(policy.nextDelayMs(random));
            QVERIFY(policy.onEnded(Ended::Lost)); // the try failed
        }
        QCOMPARE(got, delays);
        policy.onConnected();
        QVERIFY(policy.onEnded(Ended::Lost));
        QCOMPARE(policy.nextDelayMs(0.5), 1000); // a new loss starts again
    }

    void stopRules_data()
    {
        QTest::addColumn<QList<int>>("events"); // Ended values, or -1 stop, -2 connected
        QTest::addColumn<bool>("active");
        QTest::newRow("lost") << QList<int>{int(Ended::Lost)} << true;
        QTest::newRow("the user left") << QList<int>{int(Ended::UserLeft)} << false;
        QTest::newRow("kicked") << QList<int>{int(Ended::Kicked)} << false;
        QTest::newRow("frozen") << QList<int>{int(Ended::Frozen)} << false;
        QTest::newRow("lost, then Disconnect or Exit") << QList<int>{int(Ended::Lost), -1} << false;
        QTest::newRow("lost, then back") << QList<int>{int(Ended::Lost), -2} << false;
        QTest::newRow("lost, back, lost again") << QList<int>{int(Ended::Lost), -2, int(Ended::Lost)} << true;
        QTest::newRow("frozen once: never again") << QList<int>{int(Ended::Frozen), int(Ended::Lost)} << false;
        QTest::newRow("kicked after coming back") << QList<int>{int(Ended::Lost), -2, int(Ended::Kicked)} << false;
    }
    void stopRules()
    {
        QFETCH(QList<int>, events);
        QFETCH(bool, active);
        ReconnectPolicy policy;
        for (int e : events) {
            if (e == -1)
                policy.stop();
            else if (e == -2)
                policy.onConnected();
            else
                policy.onEnded(Ended(e));
        }
        QCOMPARE(policy.isActive(), active);
    }

    // ---------------------------------------------------------------- core
    // On joining over the framed transport the client asks for its count of
    // latest lines and shows them muted, dated, under the rule; live lines
    // follow as ever, and their numbers are kept.
    void joinShowsEarlierLinesUnderTheRule()
    {
        start();
        core->history().setCount(50);
        connectFramed();
        QCOMPARE(link.sent.mid(1, 1), QList<QByteArray>{chat::buildHistory(50, 0)});
        const qsizetype before = view.lines.size();
        const qint64 t = 1'800'000'000;
        const QByteArray when = chat::toWire(QLocale::system().toString(QDateTime::fromSecsSinceEpoch(t).toLocalTime(), QLocale::ShortFormat));
        core->onNotice(chat::buildEarlierLine(7, t, chat::NoticeCode::ChatLine, "<bob> hi"));
        core->onNotice(chat::buildEarlierLine(8, t, chat::NoticeCode::TopicSet, wire("bob" A7 "Friday")));
        core->onNotice(chat::buildEarlierLine(9, t, chat::NoticeCode::GameWon, wire("cid" A7 "kiwi")));
        core->onNotice(wire("31" F4 "3" A7 "9"));
        core->onNotice(chat::buildNumberedLine(10, chat::buildChatLine("<bob> now")));
        const QList<Line> expected = {
            {"\xE2\x80\x94\xE2\x80\x94\xE2\x80\x94 earlier \xE2\x80\x94\xE2\x80\x94\xE2\x80\x94", LineKind::Earlier},
            {"[" + when + "] <bob> hi", LineKind::Earlier},
            {"[" + when + "] Topic :Friday", LineKind::Earlier},
            {"[" + when + "] Set by :bob", LineKind::Earlier},
            {"[" + when + "] Correct Answer : kiwi", LineKind::Earlier},
            {"[" + when + "] Winner : cid", LineKind::Earlier},
            {"<bob> now", LineKind::Chat},
        };
        QCOMPARE(view.lines.mid(before), expected);
        QCOMPARE(core->history().lastLineId(), 10);
        QCOMPARE(view.topic, QByteArray()); // an old topic is not the current one
    }

    void legacyAndNoCountAskNothing()
    {
        start();
        connectFramed(false);
        QCOMPARE(link.sent.size(), 1); // the Register alone
        start();
        core->history().setCount(0);
        connectFramed();
        QCOMPARE(link.sent.size(), 1);
    }

    // A loss: one line saying so, one line per try saying when the next is,
    // the view kept; back, the client registers under its nick, names the
    // last line it has and ends with one line.
    void lossReconnectsAndFillsTheGap()
    {
        start();
        connectFramed();
        core->onNotice(wire("31" F4 "0" A7 "41"));
        core->onNotice(chat::buildNumberedLine(42, chat::buildChatLine("<bob> before")));
        link.sent.clear();
        const qsizetype before = view.lines.size();

        lose();
        QCOMPARE(timerStarts, QList<int>{1000});
        QCOMPARE(view.enabled.value(Command::DisconnectButton), true); // Disconnect stops it
        core->onReconnectTimer();
        QCOMPARE(link.connects.size(), 2);
        QCOMPARE(link.connects.last().first, QByteArray("chat.lan"));
        core->onSocketError(QStringLiteral("Connection refused")); // still down
        QCOMPARE(timerStarts, (QList<int>{1000, 2000}));
        core->onReconnectTimer();
        link.connected = true;
        link.framed = true;
        core->onConnected();
        QCOMPARE(timerStops, 1);
        QCOMPARE(link.sent, (QList<QByteArray>{chat::buildRegister("ann", "Ann", "deskhost"),
                                               chat::buildHistory(chat::MaxHistoryCount, 42)}));
        core->onNotice(wire("5" F4 "0" A7));
        core->onNotice(wire("4" F4 "ann" A7));
        core->onNotice(chat::buildEarlierLine(43, 1'800'000'000, chat::NoticeCode::ChatLine, "<bob> missed"));
        core->onNotice(wire("31" F4 "1" A7 "43"));

        const QList<QByteArray> shown = linesFrom(before);
        QVERIFY(view.texts().contains("<bob> before"));
        QCOMPARE(shown.mid(1, 2), (QList<QByteArray>{"Connection to the server lost", "Reconnecting in 1 s"}));
        QCOMPARE(shown.count(QByteArray("Reconnecting in 1 s")), 1);
        QCOMPARE(shown.count(QByteArray("Reconnecting in 2 s")), 1);
        QVERIFY(!shown.contains("\xE2\x80\x94\xE2\x80\x94\xE2\x80\x94 earlier \xE2\x80\x94\xE2\x80\x94\xE2\x80\x94")); // missed lines follow on
        QVERIFY(shown[shown.size() - 2].endsWith("] <bob> missed"));
        QCOMPARE(shown.last(), QByteArray("Reconnected \xE2\x80\x94 1 lines you missed are above"));
        QCOMPARE(core->history().lastLineId(), 43);
        QVERIFY(!core->reconnect().isActive());
    }

    void whatEndsTheReconnect_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Disconnect while waiting") << "disconnect";
        QTest::newRow("Exit while waiting") << "exit";
        QTest::newRow("Connect of the user's own") << "connect";
        // The answer is the user's; a yes connects anew, never a second box
        // from a timer that ran on while the first was open.
        QTest::newRow("a certificate seen for the first time") << "new certificate";
        QTest::newRow("a changed certificate") << "changed certificate";
    }
    void whatEndsTheReconnect()
    {
        QFETCH(QString, how);
        start();
        connectFramed();
        lose();
        QVERIFY(core->reconnect().isActive());
        if (how == QLatin1String("disconnect"))
            core->disconnectFromServer();
        else if (how == QLatin1String("exit"))
            core->exitProgram();
        else if (how == QLatin1String("new certificate"))
            core->trust().confirmNewCertificate("chat.lan", QStringLiteral("SHA256:") + QString(64, QLatin1Char('a')));
        else if (how == QLatin1String("changed certificate"))
            core->trust().confirmChangedCertificate("chat.lan", QStringLiteral("SHA256:") + QString(64, QLatin1Char('a')),
                                            QStringLiteral("SHA256:") + QString(64, QLatin1Char('b')));
        else
            core->connectToServer();
        QVERIFY(!core->reconnect().isActive());
        QCOMPARE(timerStops, 1);
        const qsizetype connects = link.connects.size();
        core->onReconnectTimer(); // a late timer does nothing
        QCOMPARE(link.connects.size(), connects);
    }

    // A server that answers only in clear after a loss: the question leaves
    // the reconnect running. Yes goes on as the same session (the gap is
    // asked for, not the room's latest lines again); no says why in a line
    // and keeps trying without asking again; a connection made while the
    // question is open withdraws it.
    void plainQuestionLeavesTheReconnectRunning_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("yes") << "yes";
        QTest::newRow("no") << "no";
        QTest::newRow("TLS back while asking") << "none";
    }
    void plainQuestionLeavesTheReconnectRunning()
    {
        QFETCH(QString, answer);
        start();
        connectFramed();
        core->onNotice(chat::buildNumberedLine(42, chat::buildChatLine("<bob> before")));
        lose();
        core->onReconnectTimer();
        link.sent.clear();
        const qsizetype connects = link.connects.size();
        const qsizetype before = view.lines.size();
        view.answers.push_back(answer == QLatin1String("yes") ? BoxButton::Yes : BoxButton::No);
        if (answer == QLatin1String("none"))
            view.whileBoxOpen = [this] {
                link.connected = true;
                core->onConnected();
            };
        const bool yes = core->trust().confirmPlainConnection("chat.lan:2001", QStringLiteral("Framed port 2001: no TLS"));
        QCOMPARE(view.boxes.size(), 1);
        QCOMPARE(view.boxes.first().kind, BoxKind::Danger);
        QCOMPARE(yes, answer == QLatin1String("yes"));
        QCOMPARE(view.withdrawn, answer == QLatin1String("none") ? 1 : 0);
        if (yes) {
            core->connectInClear();
            QCOMPARE(link.connects.size(), connects + 1);
            link.connected = true;
            core->onConnected();
        }
        if (link.connected) {
            QCOMPARE(link.sent.value(1), chat::buildHistory(chat::MaxHistoryCount, 42));
            QVERIFY(!view.texts().contains("ââââââââ new session ââââââââ"));
            QVERIFY(!linesFrom(before).join('\n').contains("Not connected"));
            // Nothing was missed: the gap closes with a plain word.
            core->onNotice(wire("31" F4 "0" A7 "42"));
            QCOMPARE(view.texts().last(), QByteArray("Reconnected"));
            return;
        }
        QVERIFY(core->reconnect().isActive());
        QCOMPARE(linesFrom(before).last(), QByteArray("Not connected: the server chat.lan:2001 answers only without "
                                                      "encryption now, and you chose not to connect that way. Trying "
                                                      "again with encryption."));
        core->onReconnectTimer();
        QCOMPARE(link.connects.size(), connects + 1);
        QVERIFY(!core->trust().confirmPlainConnection("chat.lan:2001", QStringLiteral("Framed port 2001: no TLS")));
        QCOMPARE(view.boxes.size(), 1); // not asked again
    }

    // A kick or a freeze is not a loss.
    void kickAndFreezeAreNoLoss_data()
    {
        QTest::addColumn<QByteArray>("notice");
        QTest::newRow("kicked") << wire("12" F4 "mod" A7 "bye");
        QTest::newRow("frozen") << wire("16" F4 "mod");
    }
    void kickAndFreezeAreNoLoss()
    {
        QFETCH(QByteArray, notice);
        start();
        connectFramed();
        core->onNotice(notice);
        if (link.connected)
            lose(); // the server closes a frozen user's connection
        QVERIFY(!core->reconnect().isActive());
        QVERIFY(timerStarts.isEmpty());
        QVERIFY(!view.texts().contains("Connection to the server lost"));
    }
};

QTEST_GUILESS_MAIN(TestReconnect)
#include "tst_reconnect.moc"
