// The server core against recording fakes of its link and view: exact bytes,
// exact recipients, and the table kept equal to the connection list.

#include "fakeserverports.h"
#include "servercore.h"

#include <QTest>

#include <memory>

using server::ServerCore;
using server::UserRow;

namespace {

QList<Sent> toAll(const QList<int> &indexes, const QByteArray &bytes, int gapMs = 0)
{
    QList<Sent> out;
    for (int i : indexes)
        out.append({i, bytes, gapMs});
    return out;
}

} // namespace

class TestServerCore : public QObject
{
    Q_OBJECT

private:
    FakeLink link;
    FakeView view;
    std::unique_ptr<ServerCore> core;

    void start(server::ServerSettings settings = {})
    {
        link = FakeLink();
        view = FakeView();
        core = std::make_unique<ServerCore>(link, view, settings);
        QVERIFY(core->activate());
    }
    // A connection opens: the socket layer appends it and tells the core.
    int open()
    {
        const int index = link.connections++;
        core->onConnected(index);
        return index;
    }
    void closeConnection(int index)
    {
        core->onClosed(index);
        --link.connections;
    }
    void request(int index, const char *readable) { core->onRequest(index, w(readable)); }
    void join(const char *nick, const char *name, const char *host)
    {
        const int index = open();
        core->onRequest(index, w("1#") + nick + '`' + name + '!' + host);
    }
    // ann, bob and cid at positions 0, 1 and 2; nothing recorded yet.
    void threeUsers()
    {
        start();
        join("ann", "Ann A", "hostA");
        join("bob", "Bob B", "hostB");
        join("cid", "Cid C", "hostC");
        link.take();
        view.log.clear();
    }
    QList<QByteArray> nicks() const
    {
        QList<QByteArray> out;
        for (const UserRow &row : view.rows)
            out.append(row.nick);
        return out;
    }

private Q_SLOTS:
    void connectionsGetTheirPositions()
    {
        start();
        open();
        open();
        QCOMPARE(link.take(), (QList<Sent>{{0, w("5#0~mirvok"), 0}, {1, w("5#1~mirvok"), 0}}));
        QCOMPARE(view.countLabel, QStringLiteral("2  Connection(S)"));
        QCOMPARE(core->state().ConnectionCount, 2);
        QCOMPARE(core->state().NextSlot, 0);
    }

    void registerAnnouncesAndListsTheNewcomer()
    {
        start();
        join("ann", "Ann A", "hostA");
        QCOMPARE(link.take(), (QList<Sent>{{0, w("5#0~mirvok"), 0}, {0, w("4#ann~"), 100}}));
        QCOMPARE(core->state().NextSlot, 1);

        // Same nick in other letters: "Guest" + slot, announced and listed so.
        join("ANN", "Other", "hostB");
        QCOMPARE(link.take(), (QList<Sent>{{1, w("5#1~mirvok"), 0}, {0, w("2#Guest1"), 0}, {1, w("4#ann~Guest1~"), 100}}));
        QCOMPARE(view.rows, (QList<UserRow>{{"Ann A", "ann", "hostA"}, {"Other", "Guest1", "hostB"}}));

        // An empty nick is never stored as such.
        join("", "Nobody", "hostC");
        QCOMPARE(nicks(), (QList<QByteArray>{"ann", "Guest1", "Guest2"}));
    }

    void registerChecksOnlyTheRegisteredNicks()
    {
        threeUsers();
        request(2, "5#2");
        closeConnection(2);
        QVERIFY(core->state().Table.UserNicks[2].isEmpty());
        join("cid", "Cid again", "hostD");
        QCOMPARE(nicks(), (QList<QByteArray>{"ann", "bob", "cid"}));
    }

    void secondRegisterIsIgnored()
    {
        threeUsers();
        request(1, "1#mallory`M!h");
        QVERIFY(link.take().isEmpty());
        QCOMPARE(nicks(), (QList<QByteArray>{"ann", "bob", "cid"}));
        QCOMPARE(core->state().NextSlot, 3);
    }

    void quitMovesTheUsersBehindDown()
    {
        threeUsers();
        request(1, "5#1");
        QCOMPARE(link.take(), (QList<Sent>{{2, w("5#1~mirvok"), 0}, {0, w("10#1~2"), 50}, {2, w("10#1~2"), 50}}));
        QCOMPARE(link.closed, QList<int>{1});
        QCOMPARE(nicks(), (QList<QByteArray>{"ann", "cid"}));
        QCOMPARE(core->state().ConnectionCount, 2);
        QCOMPARE(core->state().NextSlot, 2);
        QCOMPARE(core->state().QuitPosition, 1);
        QCOMPARE(view.countLabel, QStringLiteral("2  Connection(S)"));

        // The close that follows has nothing left to tell.
        closeConnection(1);
        QVERIFY(link.take().isEmpty());
        // cid, now at index 1, speaks as position 1.
        request(1, "9#1~topic");
        QCOMPARE(link.take(), toAll({0, 1}, w("15#cid~topic")));
    }

    void quitOfTheLastPositionSendsNoPosition()
    {
        threeUsers();
        request(2, "5#2");
        QCOMPARE(link.take(), toAll({0, 1}, w("10#2~2"), 50));
    }

    void quitOfTheOnlyUser()
    {
        start();
        join("ann", "Ann A", "hostA");
        request(0, "15#0~a&q%h");
        QVERIFY(core->state().GameRunning);
        link.take();
        request(0, "5#0");
        QVERIFY(link.take().isEmpty());
        QVERIFY(view.rows.isEmpty());
        QVERIFY(!core->state().GameRunning);
        QCOMPARE(view.countLabel, QStringLiteral("0  Connection(S)"));
    }

    void quitActsForTheSenderWhateverPositionItNames()
    {
        threeUsers();
        request(0, "5#2"); // ann pretends to be cid
        QCOMPARE(link.closed, QList<int>{0});
        QCOMPARE(nicks(), (QList<QByteArray>{"bob", "cid"}));
        QCOMPARE(link.take(), (QList<Sent>{{1, w("5#0~mirvok"), 0}, {2, w("5#1~mirvok"), 0},
                                           {1, w("10#0~2"), 50}, {2, w("10#0~2"), 50}}));
    }

    void quitWithABadPositionChangesNothing()
    {
        threeUsers();
        request(1, "5#x");
        request(1, "5#100");
        QVERIFY(link.take().isEmpty());
        QVERIFY(link.closed.isEmpty());
        QCOMPARE(nicks(), (QList<QByteArray>{"ann", "bob", "cid"}));
        QCOMPARE(view.errors.size(), 2);
    }

    void closeWithoutQuitIsAQuit()
    {
        threeUsers();
        closeConnection(0);
        QCOMPARE(link.take(), (QList<Sent>{{1, w("5#0~mirvok"), 0}, {2, w("5#1~mirvok"), 0},
                                           {1, w("10#0~2"), 50}, {2, w("10#0~2"), 50}}));
        QCOMPARE(nicks(), (QList<QByteArray>{"bob", "cid"}));
        QCOMPARE(core->state().ConnectionCount, 2);
        QCOMPARE(core->state().NextSlot, 2);
        // The table follows the connection list: index 0 is bob now.
        request(0, "4#0`cid!hi");
        QCOMPARE(link.take(), (QList<Sent>{{1, w("8#bob`hi"), 0}}));
    }

    void unregisteredCloseGetsNoLeft()
    {
        start();
        join("ann", "Ann A", "hostA");
        open(); // 1, never registers
        open(); // 2
        link.take();
        closeConnection(1);
        QCOMPARE(link.take(), (QList<Sent>{{2, w("5#1~mirvok"), 0}}));
        QCOMPARE(core->state().ConnectionCount, 2);
        QCOMPARE(core->state().NextSlot, 1);
    }

    void registrationsTakeEffectInPositionOrder()
    {
        start();
        open();
        open();
        open();
        link.take();
        request(2, "1#cid`C!hc");
        request(1, "1#bob`B!hb");
        request(1, "2#<bob> early"); // held until bob is registered
        QVERIFY(link.take().isEmpty());
        QCOMPARE(core->state().NextSlot, 0);

        request(0, "1#ann`A!ha");
        QCOMPARE(link.take(), (QList<Sent>{
                                  {0, w("4#ann~"), 100},
                                  {0, w("2#bob"), 0},
                                  {1, w("4#ann~bob~"), 100},
                                  {0, w("3#<bob> early"), 0},
                                  {1, w("3#<bob> early"), 0},
                                  {2, w("3#<bob> early"), 0},
                                  {0, w("2#cid"), 0},
                                  {1, w("2#cid"), 0},
                                  {2, w("4#ann~bob~cid~"), 100},
                              }));
        QCOMPARE(nicks(), (QList<QByteArray>{"ann", "bob", "cid"}));
    }

    void graceClosesTheUnregisteredAhead()
    {
        server::ServerSettings settings;
        settings.registrationGraceMs = 50;
        start(settings);
        open(); // 0 never registers
        open();
        link.take();
        request(1, "1#bob`B!hb");
        QVERIFY(link.closed.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(link.closed, QList<int>{0}, 10000);
        QVERIFY(link.take().isEmpty());
        // bob moves to position 0 and is registered there at once (the
        // closing connection is still listed while its close is handled).
        closeConnection(0);
        QCOMPARE(link.take(), (QList<Sent>{{1, w("5#0~mirvok"), 0}, {1, w("4#bob~"), 100}}));
        QCOMPARE(nicks(), QList<QByteArray>{"bob"});
    }

    void silentConnectionTimesOut()
    {
        server::ServerSettings settings;
        settings.registrationTimeoutMs = 50;
        start(settings);
        join("ann", "A", "ha");
        open();
        QTRY_COMPARE_WITH_TIMEOUT(link.closed, QList<int>{1}, 10000);
        // Requests of a connection being closed are not handled any more.
        link.take();
        request(1, "1#late`L!hl");
        QVERIFY(link.take().isEmpty());
    }

    void requestsBeforeRegisterAreDropped()
    {
        threeUsers();
        open();
        link.take();
        request(3, "2#<x> hi");
        request(3, "4#3`ann!hi");
        QVERIFY(link.take().isEmpty());
    }

    void theHundredAndFirstConnectionIsRefused()
    {
        start();
        for (int i = 0; i < 100; ++i)
            open();
        QCOMPARE(link.take().last(), (Sent{99, w("5#99~mirvok"), 0}));
        QCOMPARE(view.countLabel, QStringLiteral("100  Connection(S)"));
        open();
        open();
        QVERIFY(link.take().isEmpty());
        QCOMPARE(link.closed, (QList<int>{100, 101}));
        QCOMPARE(core->state().ConnectionCount, 100);
        QCOMPARE(view.countLabel, QStringLiteral("100  Connection(S)"));
        QCOMPARE(view.errors.size(), 2);
        QVERIFY(view.errors.first().contains(QStringLiteral("refused")));
        // The refused ones close without a trace; then a place is free again.
        closeConnection(101);
        closeConnection(100);
        QVERIFY(link.take().isEmpty());
        closeConnection(99);
        open();
        QCOMPARE(link.take(), (QList<Sent>{{99, w("5#99~mirvok"), 0}}));
    }

    void relay_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QList<Sent>>("expected");

        const QList<int> all{0, 1, 2};
        QTest::newRow("say to everyone, separators untouched")
            << 1 << w("2#<bob> a#b~c`d") << toAll(all, w("3#<bob> a#b~c`d"));
        QTest::newRow("whois answers the asker") << 2 << w("3#2`ANN")
                                                 << QList<Sent>{{2, w("6#Ann A"), 0}, {2, w("7#hostA"), 10}};
        QTest::newRow("whois with a forged position still answers the asker")
            << 2 << w("3#0`bob") << QList<Sent>{{2, w("6#Bob B"), 0}, {2, w("7#hostB"), 10}};
        QTest::newRow("whois of an unknown nick") << 2 << w("3#2`zed") << QList<Sent>{};
        QTest::newRow("private, only the first ! ends the nick")
            << 0 << w("4#0`BOB!hi!there") << QList<Sent>{{1, w("8#ann`hi!there"), 0}};
        QTest::newRow("private with a forged sender") << 0 << w("4#2`bob!x") << QList<Sent>{{1, w("8#ann`x"), 0}};
        QTest::newRow("private to nobody") << 0 << w("4#0`zed!x") << QList<Sent>{};
        QTest::newRow("nick change, CodeMark twice")
            << 1 << w("6#1~bobby") << toAll(all, w("11##1~bobby"));
        QTest::newRow("nick change for another position changes the sender")
            << 1 << w("6#0~evil") << toAll(all, w("11##1~evil"));
        QTest::newRow("kick known") << 0 << w("7#0~cid&go away") << QList<Sent>{{2, w("12#ann~go away"), 0}};
        QTest::newRow("kick forged") << 0 << w("7#1~CID&x") << QList<Sent>{{2, w("12#ann~x"), 0}};
        QTest::newRow("kick unknown") << 0 << w("7#?~cid&why") << QList<Sent>{{2, w("12#????~why"), 0}};
        QTest::newRow("kick totally unknown") << 0 << w("7#`~cid&@") << QList<Sent>{{2, w("12#&~&"), 0}};
        QTest::newRow("kick nobody") << 0 << w("7#0~zed&x") << QList<Sent>{};
        QTest::newRow("set moderator known") << 1 << w("8#1~cid") << QList<Sent>{{2, w("14#bob"), 0}};
        QTest::newRow("set moderator forged") << 1 << w("8#2~cid") << QList<Sent>{{2, w("14#bob"), 0}};
        QTest::newRow("set moderator unknown") << 1 << w("8#?~cid") << QList<Sent>{{2, w("14#???"), 0}};
        QTest::newRow("topic known") << 2 << w("9#2~new~topic") << toAll(all, w("15#cid~new~topic"));
        QTest::newRow("topic unknown") << 2 << w("9#?~t") << toAll(all, w("15#???~t"));
        QTest::newRow("freeze known") << 0 << w("10#0~bob") << QList<Sent>{{1, w("16#ann"), 0}};
        QTest::newRow("freeze unknown") << 0 << w("10#?~bob") << QList<Sent>{{1, w("16#???"), 0}};
        QTest::newRow("freeze totally unknown") << 0 << w("10#`~bob") << QList<Sent>{{1, w("16#&"), 0}};
        QTest::newRow("offer file") << 0 << w("12#0&bob~file.txt") << QList<Sent>{{1, w("19#ann~file.txt"), 0}};
        QTest::newRow("offer file forged") << 0 << w("12#2&bob~f") << QList<Sent>{{1, w("19#ann~f"), 0}};
        QTest::newRow("accept file") << 1 << w("13#1&ann$10.0.0.2") << QList<Sent>{{0, w("20#bob~10.0.0.2"), 0}};
        QTest::newRow("accept file forged") << 1 << w("13#2&ann$1.2.3.4") << QList<Sent>{{0, w("20#bob~1.2.3.4"), 0}};
        QTest::newRow("decline file") << 1 << w("14#ANN") << QList<Sent>{{0, w("21#"), 0}};
        QTest::newRow("decline file to nobody") << 1 << w("14#zed") << QList<Sent>{};
        QTest::newRow("start game carries the starter's own position")
            << 2 << w("15#0~ans&qes%hint") << toAll(all, w("22#2~ans&qes%hint"));
        QTest::newRow("correct answer carries the winner's own position")
            << 1 << w("16#0~ans") << toAll(all, w("23#1~ans"));
        for (const char *ignored : {"0#x", "11#x", "17#x", "99#x", "-1#x", "x#y", "no mark", "", "#"})
            QTest::newRow(qPrintable(QStringLiteral("ignored: ") + QString::fromLatin1(ignored)))
                << 0 << w(ignored) << QList<Sent>{};
    }

    void relay()
    {
        QFETCH(int, from);
        QFETCH(QByteArray, message);
        QFETCH(QList<Sent>, expected);
        threeUsers();
        core->onRequest(from, message);
        QCOMPARE(link.take(), expected);
        QVERIFY(view.errors.isEmpty());
    }

    void nickChangeShowsInTheTable()
    {
        threeUsers();
        request(1, "6#1~ann"); // nobody checks for duplicates here
        QCOMPARE(nicks(), (QList<QByteArray>{"ann", "ann", "cid"}));
        QVERIFY(view.log.last().contains(QStringLiteral("ann")));
    }

    void malformedRequestsReachTheOperatorOnce_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("whois position not decimal") << w("3#x`ann");
        QTest::newRow("whois without separator") << w("3#0ann");
        QTest::newRow("private position out of range") << w("4#100`ann!x");
        QTest::newRow("nick change position signed") << w("6#-1~x");
        QTest::newRow("kick position not decimal") << w("7#a~bob&x");
        QTest::newRow("offer without separators") << w("12#0bob");
        QTest::newRow("register without separators") << w("1#ann");
    }

    void malformedRequestsReachTheOperatorOnce()
    {
        QFETCH(QByteArray, message);
        threeUsers();
        int from = 0;
        if (message.startsWith(w("1#"))) {
            from = open(); // a Register needs an unregistered sender
            link.take();
        }
        core->onRequest(from, message);
        QVERIFY(link.take().isEmpty());
        QCOMPARE(view.errors.size(), 1);
        QVERIFY(view.errors[0].contains(QStringLiteral("position %1").arg(from)));
        QCOMPARE(nicks(), (QList<QByteArray>{"ann", "bob", "cid"}));
    }

    void errorBoxCountsInsteadOfMultiplying()
    {
        threeUsers();
        for (int i = 0; i < 3; ++i)
            request(0, "3#x`ann");
        QCOMPARE(view.errors.size(), 3);
        QCOMPARE(view.errors[1], view.errors[0] + QStringLiteral(" (1 more error)"));
        QCOMPARE(view.errors[2], view.errors[0] + QStringLiteral(" (2 more errors)"));
        core->errorBoxClosed();
        request(0, "3#x`ann");
        QCOMPARE(view.errors[3], view.errors[0]);
    }

    void gameBusyWhileAGameRuns()
    {
        threeUsers();
        request(0, "15#0~a&q%h");
        link.take();
        request(1, "15#1~b&r%i");
        QCOMPARE(link.take(), (QList<Sent>{{1, w("24#"), 0}}));
        QVERIFY(core->state().GameRunning);
        // While a game runs the starter's position is read, and must be one.
        request(1, "15#z~b&r%i");
        QVERIFY(link.take().isEmpty());
        QCOMPARE(view.errors.size(), 1);
        request(2, "16#2~a");
        QVERIFY(!core->state().GameRunning);
        // A win without a game is still relayed.
        request(2, "16#2~a");
        QCOMPARE(link.take(), toAll({0, 1, 2}, w("23#2~a")) + toAll({0, 1, 2}, w("23#2~a")));
    }

    void activateOnAPortInUseChangesNothing()
    {
        link = FakeLink();
        view = FakeView();
        core = std::make_unique<ServerCore>(link, view, server::ServerSettings{});
        link.listenError = QStringLiteral("The bound address is already in use");
        QString error;
        QVERIFY(!core->activate(&error));
        QCOMPARE(error, link.listenError);
        QCOMPARE(view.errors, QStringList{link.listenError});
        QVERIFY(view.hostName.isEmpty());
        QVERIFY(core->state().ModeratorPassword.isEmpty());
        QCOMPARE(view.countLabel, QStringLiteral("0 "));
    }

    void deactivateAndActivateStartAfresh()
    {
        threeUsers();
        QCOMPARE(view.hostName, QStringLiteral("serverhost"));
        QCOMPARE(core->setPassword("mirvok", "new", "new"), ServerCore::PasswordResult::Changed);
        request(0, "15#0~a&q%h");
        core->deactivate();
        QCOMPARE(link.stops, 1);
        QVERIFY(view.rows.isEmpty());
        QVERIFY(view.countLabel.isEmpty());
        QVERIFY(view.hostName.isEmpty());
        QCOMPARE(core->state().ConnectionCount, 0);
        QVERIFY(!core->state().GameRunning);
        QCOMPARE(core->state().ModeratorPassword, QByteArray("new"));

        QVERIFY(core->activate());
        link.take();
        open();
        QCOMPARE(link.take(), (QList<Sent>{{0, w("5#0~mirvok"), 0}}));
    }

    void passwordDialogPaths()
    {
        threeUsers();
        QCOMPARE(core->setPassword("MIRVOK", "a", "a"), ServerCore::PasswordResult::WrongOld);
        QCOMPARE(core->setPassword("mirvok", "a", "b"), ServerCore::PasswordResult::Mismatch);
        QCOMPARE(view.messages, (QStringList{QStringLiteral("Password Salah"), QStringLiteral(" Password missmatch")}));
        QVERIFY(link.take().isEmpty());
        QCOMPARE(core->state().ModeratorPassword, QByteArray("mirvok"));

        QCOMPARE(core->setPassword("mirvok", "s3cret", "s3cret"), ServerCore::PasswordResult::Changed);
        QCOMPARE(link.take(), toAll({0, 1, 2}, w("13#s3cret")));
        for (const QString &line : std::as_const(view.log))
            QVERIFY2(!line.contains(QStringLiteral("s3cret")), qPrintable(line));
        open();
        QCOMPARE(link.take(), (QList<Sent>{{3, w("5#3~s3cret"), 0}}));
    }

    void moderatorMode()
    {
        start();
        core->modeOn();
        core->modeOff();
        QVERIFY(link.take().isEmpty());
        join("ann", "A", "ha");
        open(); // not registered yet, still told
        link.take();
        core->modeOn();
        core->modeOff();
        QCOMPARE(link.take(), toAll({0, 1}, w("13#mirvok")) + toAll({0, 1}, w("17#")));
    }

    void logLinesCannotBeForged()
    {
        start();
        join("evil\nlistening on port 1", "n", "h");
        for (const QString &line : std::as_const(view.log))
            QVERIFY2(!line.contains(QLatin1Char('\n')), qPrintable(line));
    }
};

QTEST_GUILESS_MAIN(TestServerCore)
#include "tst_servercore.moc"
