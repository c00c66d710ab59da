// The server core against recording fakes of its link and view: exact bytes,
// exact recipients, and the table kept equal to the connection list.

#include "fakeserverports.h"
#include "servercore.h"
#include "wirebytes.h"

#include <QTest>

#include <memory>

using chat::Transport;
using server::PasswordResult;
using server::ServerCore;
using server::ServerError;
using server::UserRow;

namespace {

// Makes one expected send per index, all with the same bytes and gap, in the order given. Sends
// are compared in order, so {0, 1} and {1, 0} differ.
QList<Sent> toAll(const QList<int> &indexes, const QByteArray &bytes, int gapMs = 0)
{
    QList<Sent> out;
    for (int i : indexes)
        out.append({i, bytes, gapMs});
    return out;
}

} // namespace

// The framed transport's moderator password in these tests; the legacy one
// is the default "mirvok".
#define FRAMED_PW "k7mx-p2qa"

// The fakes, the core and the clock are members reset by start, so each test begins from an empty
// room.
class TestServerCore : public QObject
{
    Q_OBJECT

private:
    // Records what the core sends and closes. The tests tell it how many connections exist, each
    // one's transport, their addresses, which are on TLS and whether listening fails.
    FakeLink link;
    // Records what the core shows the operator: user rows, log lines, errors, password refusals,
    // the host name and the connection count.
    FakeView view;
    std::unique_ptr<ServerCore> core;
    // Tests move this by hand, e.g. nowMs += 59999 and then += 1 in the lock-out test, so rules
    // measured on the core's clock are checked without waiting.
    qint64 nowMs = 0; // the core's clock

    // Resets the fakes and the clock, then builds a new core on them. An empty framed password
    // becomes FRAMED_PW so every test knows it, and a failed activate is reported as a failure.
    void start(server::ServerSettings settings = {})
    {
        link = FakeLink();
        view = FakeView();
        nowMs = 0;
        if (settings.FramedModeratorPassword.isEmpty())
            settings.FramedModeratorPassword = FRAMED_PW;
        core = std::make_unique<ServerCore>(link, view, settings);
        // The lambda reads nowMs through this, so every later change to nowMs is seen by the core.
        core->setClock([this] { return nowMs; });
        QVERIFY(core->activate());
    }
    // A connection opens: the socket layer appends it and tells the core.
    int open(Transport transport = Transport::Legacy)
    {
        // Mimics the socket layer: the new connection takes the index equal to the current count.
        // Its transport is recorded before onConnected, so the first notice can already depend on
        // it, as a framed connection's Positions notice without the password does.
        const int index = link.connections++;
        link.transports[index] = transport;
        core->onConnected(index);
        return index;
    }
    void join(Transport transport, const char *nick)
    {
        const int index = open(transport);
        // A Register with the given nick and the fixed name "N" and host "h", which is why the
        // rows in moderatorsUntilModeOff read {"N", nick, "h"}.
        core->onRequest(index, wire("1" F4) + nick + GR + "N" BG "h");
    }
    // ann (legacy), bob (framed), cid (framed, logged in as moderator) and
    // dan (legacy) at positions 0 to 3; nothing recorded yet.
    void mixedRoom()
    {
        // The framed login of cid (index 2) must be answered by a code-25 reply with no field.
        // view.forget then drops the joins' records, so the tests count only their own log lines
        // and errors.
        start();
        join(Transport::Legacy, "ann");
        join(Transport::Framed, "bob");
        join(Transport::Framed, "cid");
        join(Transport::Legacy, "dan");
        request(2, wire("25" F4 FRAMED_PW));
        QCOMPARE(link.take().last(), (Sent{2, wire("25" F4), 0}));
        QVERIFY(core->isModerator(2));
        view.forget();
    }
    void closeConnection(int index)
    {
        // The core is told first and the count drops afterwards, so the closing connection is
        // still listed while onClosed runs, as the grace test relies on.
        core->onClosed(index);
        --link.connections;
    }
    void request(int index, const QByteArray &message) { core->onRequest(index, message); }
    // Joins on the legacy transport with a chosen name and host, so whois replies and the user
    // table can be checked.
    void join(const char *nick, const char *name, const char *host)
    {
        const int index = open();
        core->onRequest(index, wire("1" F4) + nick + GR + name + BG + host);
    }
    // ann, bob and cid at positions 0, 1 and 2; nothing recorded yet.
    void threeUsers()
    {
        // Sends and log lines from the joins are dropped, so each test sees only what its own
        // requests cause.
        start();
        join("ann", "Ann A", "hostA");
        join("bob", "Bob B", "hostB");
        join("cid", "Cid C", "hostC");
        link.take();
        view.log.clear();
    }
    // The nick column of the operator's table in row order, which follows the connection list.
    QList<QByteArray> nicks() const
    {
        QList<QByteArray> out;
        for (const UserRow &row : view.rows)
            out.append(row.nick);
        return out;
    }

private Q_SLOTS:
    // Each new connection gets a Positions notice (code 5) with its own index and the legacy
    // password. Opening alone registers nobody, so NextSlot stays 0.
    void connectionsGetTheirPositions()
    {
        start();
        open();
        open();
        QCOMPARE(link.take(), (QList<Sent>{{0, wire("5" F4 "0" A7 "mirvok"), 0}, {1, wire("5" F4 "1" A7 "mirvok"), 0}}));
        QCOMPARE(view.connectionCount, std::optional(2));
        QCOMPARE(core->state().ConnectionCount, 2);
        QCOMPARE(core->state().NextSlot, 0);
    }

    // ann gets her Positions first, then the user list (code 4) with a gap of 100; registering
    // moves NextSlot to 1.
    void registerAnnouncesAndListsTheNewcomer()
    {
        start();
        join("ann", "Ann A", "hostA");
        QCOMPARE(link.take(), (QList<Sent>{{0, wire("5" F4 "0" A7 "mirvok"), 0}, {0, wire("4" F4 "ann" A7), 100}}));
        QCOMPARE(core->state().NextSlot, 1);

        // Same nick in other letters: "Guest" + slot, announced and listed so.
        join("ANN", "Other", "hostB");
        QCOMPARE(link.take(), (QList<Sent>{{1, wire("5" F4 "1" A7 "mirvok"), 0}, {0, wire("2" F4 "Guest1"), 0}, {1, wire("4" F4 "ann" A7 "Guest1" A7), 100}}));
        QCOMPARE(view.rows, (QList<UserRow>{{"Ann A", "ann", "hostA"}, {"Other", "Guest1", "hostB"}}));

        // An empty nick is never stored as such.
        join("", "Nobody", "hostC");
        QCOMPARE(nicks(), (QList<QByteArray>{"ann", "Guest1", "Guest2"}));
    }

    // After cid quits and closes, slot 2 holds an empty nick, so a new "cid" collides with nothing
    // and keeps its name.
    void registerChecksOnlyTheRegisteredNicks()
    {
        threeUsers();
        request(2, wire("5" F4 "2"));
        closeConnection(2);
        QVERIFY(core->state().Table.UserNicks[2].isEmpty());
        join("cid", "Cid again", "hostD");
        QCOMPARE(nicks(), (QList<QByteArray>{"ann", "bob", "cid"}));
    }

    // A registered connection's second Register sends nothing, changes no nick and leaves NextSlot
    // at 3.
    void secondRegisterIsIgnored()
    {
        threeUsers();
        request(1, wire("1" F4 "mallory" GR "M" BG "h"));
        QVERIFY(link.take().isEmpty());
        QCOMPARE(nicks(), (QList<QByteArray>{"ann", "bob", "cid"}));
        QCOMPARE(core->state().NextSlot, 3);
    }

    // bob quits from position 1. Only cid, behind him, gets new Positions (1). Each remaining user
    // gets Left (code 10) with position 1 and the count left, 2, at a gap of 50, and the core
    // closes bob's connection.
    void quitMovesTheUsersBehindDown()
    {
        threeUsers();
        request(1, wire("5" F4 "1"));
        QCOMPARE(link.take(), (QList<Sent>{{2, wire("5" F4 "1" A7 "mirvok"), 0}, {0, wire("10" F4 "1" A7 "2"), 50}, {2, wire("10" F4 "1" A7 "2"), 50}}));
        QCOMPARE(link.closed, QList<int>{1});
        QCOMPARE(nicks(), (QList<QByteArray>{"ann", "cid"}));
        QCOMPARE(core->state().ConnectionCount, 2);
        QCOMPARE(core->state().NextSlot, 2);
        QCOMPARE(core->state().QuitPosition, 1);
        QCOMPARE(view.connectionCount, std::optional(2));

        // The close that follows has nothing left to tell.
        closeConnection(1);
        QVERIFY(link.take().isEmpty());
        // cid, now at index 1, speaks as position 1.
        request(1, wire("9" F4 "1" A7 "topic"));
        QCOMPARE(link.take(), toAll({0, 1}, wire("15" F4 "cid" A7 "topic")));
    }

    // Nobody stands behind position 2, so no Positions notice is sent, only the Left with position
    // 2 and count 2.
    void quitOfTheLastPositionSendsNoPosition()
    {
        threeUsers();
        request(2, wire("5" F4 "2"));
        QCOMPARE(link.take(), toAll({0, 1}, wire("10" F4 "2" A7 "2"), 50));
    }

    // The only user's game request sets GameRunning. Quitting then sends nothing, since nobody is
    // left, ends the game and empties the table.
    void quitOfTheOnlyUser()
    {
        start();
        join("ann", "Ann A", "hostA");
        request(0, wire("15" F4 "0" A7 "a" E6 "q" B1 "h"));
        QVERIFY(core->state().GameRunning);
        link.take();
        request(0, wire("5" F4 "0"));
        QVERIFY(link.take().isEmpty());
        QVERIFY(view.rows.isEmpty());
        QVERIFY(!core->state().GameRunning);
        QCOMPARE(view.connectionCount, std::optional(0));
    }

    // The position named in a Quit is not used. ann, at index 0, names 2, yet index 0 is removed
    // and closed; bob and cid move to 0 and 1, and the Left carries 0.
    void quitActsForTheSenderWhateverPositionItNames()
    {
        threeUsers();
        request(0, wire("5" F4 "2")); // ann pretends to be cid
        QCOMPARE(link.closed, QList<int>{0});
        QCOMPARE(nicks(), (QList<QByteArray>{"bob", "cid"}));
        QCOMPARE(link.take(), (QList<Sent>{{1, wire("5" F4 "0" A7 "mirvok"), 0}, {2, wire("5" F4 "1" A7 "mirvok"), 0},
                                           {1, wire("10" F4 "0" A7 "2"), 50}, {2, wire("10" F4 "0" A7 "2"), 50}}));
    }

    // Neither "x" nor 100 is a valid position among three users. Each gives one operator error,
    // and nothing else happens.
    void quitWithABadPositionChangesNothing()
    {
        threeUsers();
        request(1, wire("5" F4 "x"));
        request(1, wire("5" F4 "100"));
        QVERIFY(link.take().isEmpty());
        QVERIFY(link.closed.isEmpty());
        QCOMPARE(nicks(), (QList<QByteArray>{"ann", "bob", "cid"}));
        QCOMPARE(view.errors.size(), 2);
    }

    // A close without a Quit produces the same bytes a Quit of position 0 produces in the test
    // above.
    void closeWithoutQuitIsAQuit()
    {
        threeUsers();
        closeConnection(0);
        QCOMPARE(link.take(), (QList<Sent>{{1, wire("5" F4 "0" A7 "mirvok"), 0}, {2, wire("5" F4 "1" A7 "mirvok"), 0},
                                           {1, wire("10" F4 "0" A7 "2"), 50}, {2, wire("10" F4 "0" A7 "2"), 50}}));
        QCOMPARE(nicks(), (QList<QByteArray>{"bob", "cid"}));
        QCOMPARE(core->state().ConnectionCount, 2);
        QCOMPARE(core->state().NextSlot, 2);
        // The table follows the connection list: index 0 is bob now.
        request(0, wire("4" F4 "0" GR "cid" BG "hi"));
        QCOMPARE(link.take(), (QList<Sent>{{1, wire("8" F4 "bob" GR "hi"), 0}}));
    }

    // Connection 1 never registered, so closing it sends no Left. Only the connection behind it
    // gets new Positions, and NextSlot stays 1.
    void unregisteredCloseGetsNoLeft()
    {
        start();
        join("ann", "Ann A", "hostA");
        open(); // 1, never registers
        open(); // 2
        link.take();
        closeConnection(1);
        QCOMPARE(link.take(), (QList<Sent>{{2, wire("5" F4 "1" A7 "mirvok"), 0}}));
        QCOMPARE(core->state().ConnectionCount, 2);
        QCOMPARE(core->state().NextSlot, 1);
    }

    // Registrations take effect in position order: the Registers from 1 and 2 wait until 0
    // registers, and so does bob's Say.
    void registrationsTakeEffectInPositionOrder()
    {
        start();
        open();
        open();
        open();
        link.take();
        request(2, wire("1" F4 "cid" GR "C" BG "hc"));
        request(1, wire("1" F4 "bob" GR "B" BG "hb"));
        request(1, wire("2" F4 "<bob> early")); // held until bob is registered
        QVERIFY(link.take().isEmpty());
        QCOMPARE(core->state().NextSlot, 0);

        request(0, wire("1" F4 "ann" GR "A" BG "ha"));
        // Once ann registers, she gets her list. Then bob is registered: ann hears "bob" and bob
        // gets the list of two. bob's held Say reaches all three connections, cid's included
        // though it is not yet registered. Last, cid is registered and gets the list of three.
        QCOMPARE(link.take(), (QList<Sent>{
                                  {0, wire("4" F4 "ann" A7), 100},
                                  {0, wire("2" F4 "bob"), 0},
                                  {1, wire("4" F4 "ann" A7 "bob" A7), 100},
                                  {0, wire("3" F4 "<bob> early"), 0},
                                  {1, wire("3" F4 "<bob> early"), 0},
                                  {2, wire("3" F4 "<bob> early"), 0},
                                  {0, wire("2" F4 "cid"), 0},
                                  {1, wire("2" F4 "cid"), 0},
                                  {2, wire("4" F4 "ann" A7 "bob" A7 "cid" A7), 100},
                              }));
        QCOMPARE(nicks(), (QList<QByteArray>{"ann", "bob", "cid"}));
    }

    // With a grace of 50 ms, a registration behind an unregistered connection gets that connection
    // closed once the grace has passed, not at once.
    void graceClosesTheUnregisteredAhead()
    {
        server::ServerSettings settings;
        settings.registrationGraceMs = 50;
        start(settings);
        open(); // 0 never registers
        open();
        link.take();
        request(1, wire("1" F4 "bob" GR "B" BG "hb"));
        QVERIFY(link.closed.isEmpty());
        // QTRY waits in real time and nowMs never moves here, so the grace runs on a real timer;
        // 10000 ms is only the upper bound of the wait.
        QTRY_COMPARE_WITH_TIMEOUT(link.closed, QList<int>{0}, 10000);
        QVERIFY(link.take().isEmpty());
        // bob moves to position 0 and is registered there at once (the
        // closing connection is still listed while its close is handled).
        closeConnection(0);
        // bob moves to index 0 and gets Positions 0, then his list at once, since no unregistered
        // connection is ahead of him now.
        QCOMPARE(link.take(), (QList<Sent>{{1, wire("5" F4 "0" A7 "mirvok"), 0}, {1, wire("4" F4 "bob" A7), 100}}));
        QCOMPARE(nicks(), QList<QByteArray>{"bob"});
    }

    // registrationTimeoutMs closes a connection that never registers, here index 1 after 50 ms,
    // also on a real timer.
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
        // The late Register from the closed connection sends nothing.
        request(1, wire("1" F4 "late" GR "L" BG "hl"));
        QVERIFY(link.take().isEmpty());
    }

    // A Say and a private message from an unregistered connection are dropped without any send.
    void requestsBeforeRegisterAreDropped()
    {
        threeUsers();
        open();
        link.take();
        request(3, wire("2" F4 "<x> hi"));
        request(3, wire("4" F4 "3" GR "ann" BG "hi"));
        QVERIFY(link.take().isEmpty());
    }

    // The limit is 100 connections, indexes 0 to 99, each greeted with its Positions.
    void theHundredAndFirstConnectionIsRefused()
    {
        start();
        for (int i = 0; i < 100; ++i)
            open();
        QCOMPARE(link.take().last(), (Sent{99, wire("5" F4 "99" A7 "mirvok"), 0}));
        QCOMPARE(view.connectionCount, std::optional(100));
        // Connections 100 and 101 are closed at once, without a notice, and each is reported to
        // the operator as ConnectionRefused at position -1; ConnectionCount stays 100.
        open();
        open();
        QVERIFY(link.take().isEmpty());
        QCOMPARE(link.closed, (QList<int>{100, 101}));
        QCOMPARE(core->state().ConnectionCount, 100);
        QCOMPARE(view.connectionCount, std::optional(100));
        const ServerError refused{ServerError::Kind::ConnectionRefused, -1, {}};
        QCOMPARE(view.errors, (QList<ServerError>{refused, refused}));
        // The refused ones close without a trace; then a place is free again.
        closeConnection(101);
        closeConnection(100);
        QVERIFY(link.take().isEmpty());
        closeConnection(99);
        open();
        QCOMPARE(link.take(), (QList<Sent>{{99, wire("5" F4 "99" A7 "mirvok"), 0}}));
    }

    // Each row gives the sender's index in a room of ann, bob and cid at 0, 1 and 2, the request,
    // and every send it must cause, in order.
    void relay_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QList<Sent>>("expected");

        const QList<int> all{0, 1, 2};
        QTest::newRow("say to everyone, separators untouched")
            << 1 << wire("2" F4 "<bob> a" F4 "b" A7 "c" GR "d") << toAll(all, wire("3" F4 "<bob> a" F4 "b" A7 "c" GR "d"));
        // Whois answers only the asker with two notices: code 6 with the name, then code 7 with
        // the host after a gap of 10. The nick is matched without regard to case.
        QTest::newRow("whois answers the asker") << 2 << wire("3" F4 "2" GR "ANN")
                                                 << QList<Sent>{{2, wire("6" F4 "Ann A"), 0}, {2, wire("7" F4 "hostA"), 10}};
        QTest::newRow("whois with a forged position still answers the asker")
            << 2 << wire("3" F4 "0" GR "bob") << QList<Sent>{{2, wire("6" F4 "Bob B"), 0}, {2, wire("7" F4 "hostB"), 10}};
        QTest::newRow("whois of an unknown nick") << 2 << wire("3" F4 "2" GR "zed") << QList<Sent>{};
        // The target nick is matched without regard to case; the text after it is passed on whole.
        QTest::newRow("private, only the first ! ends the nick")
            << 0 << wire("4" F4 "0" GR "BOB" BG "hi!there") << QList<Sent>{{1, wire("8" F4 "ann" GR "hi!there"), 0}};
        // In these rows the forged position changes nothing: the core uses the sender's own nick
        // or index, as also in the nick change, kick, set moderator, offer, accept and game rows.
        QTest::newRow("private with a forged sender") << 0 << wire("4" F4 "2" GR "bob" BG "x") << QList<Sent>{{1, wire("8" F4 "ann" GR "x"), 0}};
        QTest::newRow("private to nobody") << 0 << wire("4" F4 "0" GR "zed" BG "x") << QList<Sent>{};
        QTest::newRow("nick change, CodeMark twice")
            << 1 << wire("6" F4 "1" A7 "bobby") << toAll(all, wire("11" F4 F4 "1" A7 "bobby"));
        QTest::newRow("nick change for another position changes the sender")
            << 1 << wire("6" F4 "0" A7 "evil") << toAll(all, wire("11" F4 F4 "1" A7 "evil"));
        QTest::newRow("kick known") << 0 << wire("7" F4 "0" A7 "cid" E6 "go away") << QList<Sent>{{2, wire("12" F4 "ann" A7 "go away"), 0}};
        QTest::newRow("kick forged") << 0 << wire("7" F4 "1" A7 "CID" E6 "x") << QList<Sent>{{2, wire("12" F4 "ann" A7 "x"), 0}};
        QTest::newRow("kick unknown") << 0 << wire("7" F4 "?" A7 "cid" E6 "why") << QList<Sent>{{2, wire("12" F4 "????" A7 "why"), 0}};
        QTest::newRow("kick totally unknown") << 0 << wire("7" F4 GR A7 "cid" E6 "@") << QList<Sent>{{2, wire("12" F4 E6 A7 E6), 0}};
        QTest::newRow("kick nobody") << 0 << wire("7" F4 "0" A7 "zed" E6 "x") << QList<Sent>{};
        QTest::newRow("set moderator known") << 1 << wire("8" F4 "1" A7 "cid") << QList<Sent>{{2, wire("14" F4 "bob"), 0}};
        QTest::newRow("set moderator forged") << 1 << wire("8" F4 "2" A7 "cid") << QList<Sent>{{2, wire("14" F4 "bob"), 0}};
        QTest::newRow("set moderator unknown") << 1 << wire("8" F4 "?" A7 "cid") << QList<Sent>{{2, wire("14" F4 "???"), 0}};
        QTest::newRow("topic known") << 2 << wire("9" F4 "2" A7 "new" A7 "topic") << toAll(all, wire("15" F4 "cid" A7 "new" A7 "topic"));
        QTest::newRow("topic unknown") << 2 << wire("9" F4 "?" A7 "t") << toAll(all, wire("15" F4 "???" A7 "t"));
        QTest::newRow("freeze known") << 0 << wire("10" F4 "0" A7 "bob") << QList<Sent>{{1, wire("16" F4 "ann"), 0}};
        QTest::newRow("freeze unknown") << 0 << wire("10" F4 "?" A7 "bob") << QList<Sent>{{1, wire("16" F4 "???"), 0}};
        QTest::newRow("freeze totally unknown") << 0 << wire("10" F4 GR A7 "bob") << QList<Sent>{{1, wire("16" F4 E6), 0}};
        // An offer (12) becomes code 19 to the named receiver only. An accept (13) becomes code 20
        // to the offerer with the address, and a decline (14) becomes an empty code 21.
        QTest::newRow("offer file") << 0 << wire("12" F4 "0" E6 "bob" A7 "file.txt") << QList<Sent>{{1, wire("19" F4 "ann" A7 "file.txt"), 0}};
        QTest::newRow("offer file forged") << 0 << wire("12" F4 "2" E6 "bob" A7 "f") << QList<Sent>{{1, wire("19" F4 "ann" A7 "f"), 0}};
        QTest::newRow("accept file") << 1 << wire("13" F4 "1" E6 "ann" A3 "10.0.0.2") << QList<Sent>{{0, wire("20" F4 "bob" A7 "10.0.0.2"), 0}};
        QTest::newRow("accept file forged") << 1 << wire("13" F4 "2" E6 "ann" A3 "1.2.3.4") << QList<Sent>{{0, wire("20" F4 "bob" A7 "1.2.3.4"), 0}};
        QTest::newRow("decline file") << 1 << wire("14" F4 "ANN") << QList<Sent>{{0, wire("21" F4), 0}};
        QTest::newRow("decline file to nobody") << 1 << wire("14" F4 "zed") << QList<Sent>{};
        // The game requests ignore the position they name: codes 22 and 23 carry the sender's
        // index, 2 and 1 here.
        QTest::newRow("start game carries the starter's own position")
            << 2 << wire("15" F4 "0" A7 "ans" E6 "qes" B1 "hint") << toAll(all, wire("22" F4 "2" A7 "ans" E6 "qes" B1 "hint"));
        QTest::newRow("correct answer carries the winner's own position")
            << 1 << wire("16" F4 "0" A7 "ans") << toAll(all, wire("23" F4 "1" A7 "ans"));
        // Unknown codes, non-numbers and messages without the code mark send nothing. Because
        // relay also checks view.errors, these rows, unlike malformed known requests, must raise
        // no operator error.
        const std::pair<const char *, QByteArray> ignored[] = {
            {"0", wire("0" F4 "x")},      {"11", wire("11" F4 "x")},   {"17", wire("17" F4 "x")},
            {"99", wire("99" F4 "x")},    {"-1", wire("-1" F4 "x")},   {"not decimal", wire("x" F4 "y")},
            {"no mark", wire("no mark")}, {"empty", wire("")},         {"mark only", wire(F4)},
        };
        for (const auto &[name, message] : ignored)
            QTest::newRow(qPrintable(QStringLiteral("ignored: ") + QString::fromLatin1(name)))
                << 0 << message << QList<Sent>{};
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

    // A framed receiver hears where the offered file will come from just
    // before the offer; a legacy one hears nothing new.
    void offerAddressGoesToFramedReceivers_data()
    {
        // offererPeer is the offerer's address as the link reports it; empty stands for an address
        // the core has no text for.
        QTest::addColumn<bool>("framed");
        QTest::addColumn<QByteArray>("offererPeer");
        QTest::addColumn<QList<Sent>>("expected");
        const Sent offer{1, wire("19" F4 "ann" A7 "f.txt"), 0};
        QTest::newRow("framed receiver") << true << QByteArray("10.0.0.5")
                                         << QList<Sent>{{1, wire("28" F4 "10.0.0.5"), 0}, offer};
        QTest::newRow("offerer on the server's machine: the address the receiver reached")
            << true << QByteArray("127.0.0.1") << QList<Sent>{{1, wire("28" F4 "192.168.1.2"), 0}, offer};
        // With no address for the offerer, code 28 is left out and only the offer is sent.
        QTest::newRow("offerer address unknown (IPv6)") << true << QByteArray() << QList<Sent>{offer};
        QTest::newRow("legacy receiver: bytes as ever") << false << QByteArray("10.0.0.5") << QList<Sent>{offer};
    }

    void offerAddressGoesToFramedReceivers()
    {
        QFETCH(bool, framed);
        QFETCH(QByteArray, offererPeer);
        QFETCH(QList<Sent>, expected);
        start();
        join(Transport::Legacy, "ann");
        join(framed ? Transport::Framed : Transport::Legacy, "bob");
        link.take();
        link.peers = {{0, offererPeer}, {1, "10.0.0.6"}};
        link.locals = {{0, "127.0.0.1"}, {1, "192.168.1.2"}};
        core->onRequest(0, wire("12" F4 "0" E6 "BOB" A7 "f.txt"));
        QCOMPARE(link.take(), expected);
    }

    // An offer that can be bound: the framed receiver hears so (and whether
    // the offerer is on TLS) just before the offer; its secret reaches a
    // framed offerer just before the acceptance. Legacy ends: bytes as ever.
    void transferSecretsBetweenFramedClients_data()
    {
        QTest::addColumn<bool>("offererFramed");
        QTest::addColumn<bool>("offererEncrypted");
        QTest::addColumn<bool>("receiverFramed");
        QTest::addColumn<QList<Sent>>("offered");  // what the offer brings the receiver
        QTest::addColumn<QList<Sent>>("accepted"); // what the secret and the acceptance bring the offerer
        const Sent offer{1, wire("19" F4 "ann" A7 "f.txt"), 0};
        // The secret and the fingerprint are the bytes the receiver sends below. The code-41
        // notice to the offerer repeats them after the receiver's nick.
        const QByteArray secret(32, 'a');
        const QByteArray fingerprint = "SHA256:" + QByteArray(64, 'b');
        const Sent key{0, wire("41" F4 "bob" A7) + secret + A7 + fingerprint, 0};
        const Sent accept{0, wire("20" F4 "bob" A7 "10.0.0.6"), 0};
        // When both ends are framed, code 40 tells the receiver 1 for an offerer on TLS and 0 for
        // one in clear, just before the offer.
        QTest::newRow("both framed, the offerer on TLS")
            << true << true << true << QList<Sent>{{1, wire("40" F4 "1"), 0}, offer} << QList<Sent>{key, accept};
        QTest::newRow("both framed, the offerer in clear")
            << true << false << true << QList<Sent>{{1, wire("40" F4 "0"), 0}, offer} << QList<Sent>{key, accept};
        QTest::newRow("legacy receiver") << true << true << false << QList<Sent>{offer} << QList<Sent>{accept};
        QTest::newRow("legacy offerer") << false << false << true << QList<Sent>{offer} << QList<Sent>{accept};
    }

    void transferSecretsBetweenFramedClients()
    {
        QFETCH(bool, offererFramed);
        QFETCH(bool, offererEncrypted);
        QFETCH(bool, receiverFramed);
        QFETCH(QList<Sent>, offered);
        QFETCH(QList<Sent>, accepted);
        start();
        join(offererFramed ? Transport::Framed : Transport::Legacy, "ann");
        join(receiverFramed ? Transport::Framed : Transport::Legacy, "bob");
        // encrypted lists the indexes the link reports as on TLS.
        if (offererEncrypted)
            link.encrypted = {0};
        link.take();
        // Only a framed offerer can say so; a legacy port drops code 40.
        core->onRequest(0, wire("40" F4));
        // The code-40 request arms a flag for the next offer only, as the second offer below
        // shows.
        core->onRequest(0, wire("12" F4 "0" E6 "bob" A7 "f.txt"));
        QCOMPARE(link.take(), offered);
        // Only a framed receiver sends the secret, as code 41 naming the offerer.
        if (receiverFramed)
            core->onRequest(1, wire("41" F4 "ann" A7) + QByteArray(32, 'a') + A7 + "SHA256:" + QByteArray(64, 'b'));
        core->onRequest(1, wire("13" F4 "1" E6 "ann" A3 "10.0.0.6"));
        QCOMPARE(link.take(), accepted);
        // The flag served one offer only.
        core->onRequest(0, wire("12" F4 "0" E6 "bob" A7 "g.txt"));
        // The second offer, without a new code 40, reaches the receiver alone, even between framed
        // clients.
        QCOMPARE(link.take(), (QList<Sent>{{1, wire("19" F4 "ann" A7 "g.txt"), 0}}));
    }

    // bob renames himself "ann" beside ann; the table shows both, and the operator's last log line
    // names the new nick.
    void nickChangeShowsInTheTable()
    {
        threeUsers();
        request(1, wire("6" F4 "1" A7 "ann")); // nobody checks for duplicates here
        QCOMPARE(nicks(), (QList<QByteArray>{"ann", "ann", "cid"}));
        QVERIFY(view.log.last().contains(QStringLiteral("ann")));
    }

    void malformedRequestsReachTheOperatorOnce_data()
    {
        // Each row is a known request with a bad position or missing separators.
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("whois position not decimal") << wire("3" F4 "x" GR "ann");
        QTest::newRow("whois without separator") << wire("3" F4 "0ann");
        QTest::newRow("private position out of range") << wire("4" F4 "100" GR "ann" BG "x");
        QTest::newRow("nick change position signed") << wire("6" F4 "-1" A7 "x");
        QTest::newRow("kick position not decimal") << wire("7" F4 "a" A7 "bob" E6 "x");
        QTest::newRow("offer without separators") << wire("12" F4 "0bob");
        QTest::newRow("register without separators") << wire("1" F4 "ann");
    }

    void malformedRequestsReachTheOperatorOnce()
    {
        QFETCH(QByteArray, message);
        threeUsers();
        int from = 0;
        // A Register from a registered connection is ignored without an error, so that row is sent
        // from a fresh, unregistered connection.
        if (message.startsWith(wire("1" F4))) {
            from = open(); // a Register needs an unregistered sender
            link.take();
        }
        core->onRequest(from, message);
        QVERIFY(link.take().isEmpty());
        // Exactly one RequestDropped error, at the sender's index and with a detail text, and no
        // send or table change.
        QCOMPARE(view.errors.size(), 1);
        QCOMPARE(view.errors[0].kind, ServerError::Kind::RequestDropped);
        QCOMPARE(view.errors[0].position, from);
        QVERIFY(!view.errors[0].detail.isEmpty());
        QCOMPARE(nicks(), (QList<QByteArray>{"ann", "bob", "cid"}));
    }

    void gameBusyWhileAGameRuns()
    {
        threeUsers();
        // ann starts a game. bob's start while it runs is answered with code 24 to bob alone, and
        // the game keeps running.
        request(0, wire("15" F4 "0" A7 "a" E6 "q" B1 "h"));
        link.take();
        request(1, wire("15" F4 "1" A7 "b" E6 "r" B1 "i"));
        QCOMPARE(link.take(), (QList<Sent>{{1, wire("24" F4), 0}}));
        QVERIFY(core->state().GameRunning);
        // While a game runs the starter's position is read, and must be one.
        request(1, wire("15" F4 "z" A7 "b" E6 "r" B1 "i"));
        QVERIFY(link.take().isEmpty());
        QCOMPARE(view.errors.size(), 1);
        // cid's correct answer ends the game.
        request(2, wire("16" F4 "2" A7 "a"));
        QVERIFY(!core->state().GameRunning);
        // A win without a game is still relayed.
        request(2, wire("16" F4 "2" A7 "a"));
        // Both answers, the one during the game and the one after it, reach all three users.
        QCOMPARE(link.take(), toAll({0, 1, 2}, wire("23" F4 "2" A7 "a")) + toAll({0, 1, 2}, wire("23" F4 "2" A7 "a")));
    }

    void activateOnAPortInUseChangesNothing()
    {
        // Built without start so listening can fail: listenError makes activate return false with
        // that same text.
        link = FakeLink();
        view = FakeView();
        core = std::make_unique<ServerCore>(link, view, server::ServerSettings{});
        link.listenError = QStringLiteral("The bound address is already in use");
        QString error;
        QVERIFY(!core->activate(&error));
        QCOMPARE(error, link.listenError);
        // The operator gets one ListenFailed error at position -1, and no host name, legacy
        // password or connection count is set.
        QCOMPARE(view.errors, (QList<ServerError>{{ServerError::Kind::ListenFailed, -1, link.listenError}}));
        QVERIFY(view.hostName.isEmpty());
        QVERIFY(core->state().ModeratorPassword.isEmpty());
        QVERIFY(!view.connectionCount);
    }

    void deactivateAndActivateStartAfresh()
    {
        // Deactivation stops the link once and clears the view, the connections and the game. The
        // changed legacy password stays in state until the next activation.
        threeUsers();
        QCOMPARE(view.hostName, QStringLiteral("serverhost"));
        QCOMPARE(view.connectionCount, std::optional(3));
        QCOMPARE(core->setPassword("mirvok", "new", "new"), PasswordResult::Changed);
        request(0, wire("15" F4 "0" A7 "a" E6 "q" B1 "h"));
        core->deactivate();
        QCOMPARE(link.stops, 1);
        QVERIFY(view.rows.isEmpty());
        QVERIFY(!view.connectionCount);
        QVERIFY(view.hostName.isEmpty());
        QCOMPARE(core->state().ConnectionCount, 0);
        QVERIFY(!core->state().GameRunning);
        QCOMPARE(core->state().ModeratorPassword, QByteArray("new"));

        QVERIFY(core->activate());
        link.take();
        // After activation a new connection hears "mirvok" again, not "new".
        open();
        QCOMPARE(link.take(), (QList<Sent>{{0, wire("5" F4 "0" A7 "mirvok"), 0}}));
    }

    // The old password is compared exactly, so "MIRVOK" fails, and the new password and its repeat
    // must match. Each refusal reaches the view, and nothing is sent.
    void passwordDialogPaths()
    {
        threeUsers();
        QCOMPARE(core->setPassword("MIRVOK", "a", "a"), PasswordResult::WrongOld);
        QCOMPARE(core->setPassword("mirvok", "a", "b"), PasswordResult::Mismatch);
        QCOMPARE(view.refusals, (QList<PasswordResult>{PasswordResult::WrongOld, PasswordResult::Mismatch}));
        QVERIFY(link.take().isEmpty());
        QCOMPARE(core->state().ModeratorPassword, QByteArray("mirvok"));

        // A change is sent to every connection as code 13 with the new password. It is never
        // written to the log, and later connections get it in their Positions.
        QCOMPARE(core->setPassword("mirvok", "s3cret", "s3cret"), PasswordResult::Changed);
        QCOMPARE(link.take(), toAll({0, 1, 2}, wire("13" F4 "s3cret")));
        for (const QString &line : std::as_const(view.log))
            QVERIFY2(!line.contains(QStringLiteral("s3cret")), qPrintable(line));
        open();
        QCOMPARE(link.take(), (QList<Sent>{{3, wire("5" F4 "3" A7 "s3cret"), 0}}));
    }

    // Mode changes with nobody connected send nothing. With ann and one unregistered connection,
    // both hear code 13 with the password on mode on, then code 17 on mode off.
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
        QCOMPARE(link.take(), toAll({0, 1}, wire("13" F4 "mirvok")) + toAll({0, 1}, wire("17" F4)));
    }

    // ------------------------------------------------------------ moderation

    // Who may do what, by transport and role: what every connection gets.
    void moderationByTransport_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QList<Sent>>("expected");
        QTest::addColumn<int>("madeModerator"); // besides cid; -1: nobody

        const QList<int> all{0, 1, 2, 3};
        const QList<int> legacy{0, 3};
        // A refusal is code 27 followed by the refused request's code, sent to the sender only.
        const auto refused = [](int to, const char *code) { return QList<Sent>{{to, wire("27" F4) + code, 0}}; };
        // Legacy: relayed as ever, whoever sends, but to legacy members only:
        // the legacy password is no secret.
        QTest::newRow("legacy kick") << 0 << wire("7" F4 "0" A7 "dan" E6 "out") << QList<Sent>{{3, wire("12" F4 "ann" A7 "out"), 0}} << -1;
        QTest::newRow("legacy hidden freeze") << 3 << wire("10" F4 GR A7 "ann") << QList<Sent>{{0, wire("16" F4 E6), 0}} << -1;
        // "DAN" is matched without regard to case, and dan (3) becomes a moderator.
        QTest::newRow("legacy set moderator") << 0 << wire("8" F4 "0" A7 "DAN") << QList<Sent>{{3, wire("14" F4 "ann"), 0}} << 3;
        // Kick, freeze and set moderator from legacy users reach only legacy targets. Aimed at a
        // framed member or moderator, they are dropped with neither a notice nor an error.
        QTest::newRow("legacy kick of a framed member") << 0 << wire("7" F4 "0" A7 "bob" E6 "out") << QList<Sent>{} << -1;
        QTest::newRow("legacy kick of a framed moderator") << 3 << wire("7" F4 "?" A7 "cid" E6 "out") << QList<Sent>{} << -1;
        QTest::newRow("legacy freeze of a framed member") << 0 << wire("10" F4 "0" A7 "bob") << QList<Sent>{} << -1;
        QTest::newRow("legacy hidden freeze of a framed member") << 3 << wire("10" F4 GR A7 "bob") << QList<Sent>{} << -1;
        QTest::newRow("legacy set moderator of a framed member") << 0 << wire("8" F4 "0" A7 "bob") << QList<Sent>{} << -1;
        QTest::newRow("legacy hidden set moderator of a framed member") << 0 << wire("8" F4 "?" A7 "bob") << QList<Sent>{} << -1;
        // The topic reaches only the legacy members, 0 and 3.
        QTest::newRow("legacy topic") << 0 << wire("9" F4 "0" A7 "t") << toAll(legacy, wire("15" F4 "ann" A7 "t")) << -1;
        QTest::newRow("legacy spoofed say") << 0 << wire("2" F4 "<cid> I am cid") << toAll(all, wire("3" F4 "<cid> I am cid")) << -1;
        // Code 25 from a legacy connection sends nothing at all.
        QTest::newRow("legacy login is no request there") << 0 << wire("25" F4 "mirvok") << QList<Sent>{} << -1;
        // Framed, not a moderator: refused, one notice to the sender only.
        QTest::newRow("framed user kick") << 1 << wire("7" F4 "1" A7 "dan" E6 "out") << refused(1, "7") << -1;
        QTest::newRow("framed user hidden kick") << 1 << wire("7" F4 GR A7 "dan" E6 "@") << refused(1, "7") << -1;
        // Even a malformed kick from a framed non-moderator gets the refusal, not an operator
        // error.
        QTest::newRow("framed user kick, malformed") << 1 << wire("7" F4 "x") << refused(1, "7") << -1;
        QTest::newRow("framed user set moderator, own name") << 1 << wire("8" F4 "1" A7 "bob") << refused(1, "8") << -1;
        QTest::newRow("framed user set moderator, forged id") << 1 << wire("8" F4 "2" A7 "dan") << refused(1, "8") << -1;
        QTest::newRow("framed user topic") << 1 << wire("9" F4 "?" A7 "t") << refused(1, "9") << -1;
        QTest::newRow("framed user freeze") << 1 << wire("10" F4 "1" A7 "ann") << refused(1, "10") << -1;
        // A framed user's Say passes only as "<", the sender's exact nick and "> ". An empty text
        // is fine, but another nick, another case, a missing blank or no speaker is refused.
        QTest::newRow("framed user says as himself") << 1 << wire("2" F4 "<bob> hi") << toAll(all, wire("3" F4 "<bob> hi")) << -1;
        QTest::newRow("framed user says nothing") << 1 << wire("2" F4 "<bob> ") << toAll(all, wire("3" F4 "<bob> ")) << -1;
        QTest::newRow("framed user spoofs a nick") << 1 << wire("2" F4 "<ann> I am ann") << refused(1, "2") << -1;
        QTest::newRow("framed user spoofs the own nick's case") << 1 << wire("2" F4 "<BOB> hi") << refused(1, "2") << -1;
        QTest::newRow("framed user without the blank") << 1 << wire("2" F4 "<bob>hi") << refused(1, "2") << -1;
        QTest::newRow("framed user without a speaker") << 1 << wire("2" F4 "hi") << refused(1, "2") << -1;
        QTest::newRow("framed user private message") << 1 << wire("4" F4 "1" GR "ann" BG "psst") << QList<Sent>{{0, wire("8" F4 "bob" GR "psst"), 0}} << -1;
        // Logins are case-sensitive and check only the framed password, so the legacy one is
        // refused too, with code 26.
        QTest::newRow("framed user wrong login") << 1 << wire("25" F4 "Mirvok") << QList<Sent>{{1, wire("26" F4), 0}} << -1;
        QTest::newRow("framed user, the legacy password") << 1 << wire("25" F4 "mirvok") << QList<Sent>{{1, wire("26" F4), 0}} << -1;
        QTest::newRow("framed user right login") << 1 << wire("25" F4 FRAMED_PW) << QList<Sent>{{1, wire("25" F4), 0}} << 1;
        // Framed moderator: relayed, the ghost nick included.
        // ... and told that it was (notice 37, the framed moderator only).
        QTest::newRow("framed moderator kick") << 2 << wire("7" F4 "2" A7 "DAN" E6 "out")
                                               << QList<Sent>{{3, wire("12" F4 "cid" A7 "out"), 0}, {2, wire("37" F4 "7" A7 "dan"), 0}} << -1;
        QTest::newRow("framed moderator hidden topic") << 2 << wire("9" F4 "?" A7 "t") << toAll(all, wire("15" F4 "???" A7 "t")) << -1;
        QTest::newRow("framed moderator freeze") << 2 << wire("10" F4 "2" A7 "ann")
                                                 << QList<Sent>{{0, wire("16" F4 "cid"), 0}, {2, wire("37" F4 "10" A7 "ann"), 0}} << -1;
        // A kick of an unknown nick sends nothing, not even code 37.
        QTest::newRow("framed moderator kicks nobody") << 2 << wire("7" F4 "2" A7 "zed" E6 "out") << QList<Sent>{} << -1;
        // Set moderator sends code 14 to the target, framed or legacy, and makes it a moderator.
        QTest::newRow("framed moderator makes a moderator") << 2 << wire("8" F4 "2" A7 "BOB") << QList<Sent>{{1, wire("14" F4 "cid"), 0}} << 1;
        QTest::newRow("framed moderator makes a legacy moderator") << 2 << wire("8" F4 "2" A7 "dan") << QList<Sent>{{3, wire("14" F4 "cid"), 0}} << 3;
        QTest::newRow("framed moderator ghost nick") << 2 << wire("2" F4 "<ghost> boo") << toAll(all, wire("3" F4 "<ghost> boo")) << -1;
    }

    // Besides the sends, no operator error may appear, only the named user may change role, and
    // cid stays a moderator.
    void moderationByTransport()
    {
        QFETCH(int, from);
        QFETCH(QByteArray, message);
        QFETCH(QList<Sent>, expected);
        QFETCH(int, madeModerator);
        mixedRoom();
        core->onRequest(from, message);
        QCOMPARE(link.take(), expected);
        QVERIFY(view.errors.isEmpty());
        // Nobody was made a moderator on the side, the named user aside.
        for (int i : {0, 1, 3})
            QCOMPARE(core->isModerator(i), i == madeModerator);
        QVERIFY(core->isModerator(2));
    }

    // A kicked or frozen user's leaving reaches the framed users as such
    // (notice 36, just before the Left); legacy users get the Left alone, as
    // ever. Leaving later than the window, or a framed moderator's warning,
    // is an ordinary quit.
    void removalToldAsSuch_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<int>("target");
        QTest::addColumn<qint64>("leavesAfterMs");
        QTest::addColumn<QByteArray>("removed");
        // Each row gives the removal request from cid (2), the target's index, how long after the
        // request the target quits, and the expected code-36 notice: request code, target
        // position, sender as shown, reason.
        QTest::newRow("kick, then Quit") << wire("7" F4 "2" A7 "dan" E6 "testing kick") << 3 << qint64(50)
                                          << wire("36" F4 "7" A7 "3" A7 "cid" A7 "testing kick");
        QTest::newRow("hidden kick") << wire("7" F4 "?" A7 "dan" E6 "x") << 3 << qint64(0)
                                     << wire("36" F4 "7" A7 "3" A7 "????" A7 "x");
        QTest::newRow("totally hidden kick") << wire("7" F4 GR A7 "dan" E6 "@") << 3 << qint64(0)
                                             << wire("36" F4 "7" A7 "3" A7 E6 A7 E6);
        QTest::newRow("freeze") << wire("10" F4 "2" A7 "ann") << 0 << qint64(0) << wire("36" F4 "10" A7 "0" A7 "cid" A7);
        QTest::newRow("framed target, not a moderator") << wire("10" F4 "2" A7 "bob") << 1 << qint64(0)
                                                        << wire("36" F4 "10" A7 "1" A7 "cid" A7);
        // A quit 10001 ms after the kick is an ordinary one with no code 36, while 50 ms after
        // still counts as a removal.
        QTest::newRow("left long after the kick") << wire("7" F4 "2" A7 "dan" E6 "x") << 3 << qint64(10001)
                                                  << QByteArray();
    }

    void removalToldAsSuch()
    {
        QFETCH(QByteArray, request);
        QFETCH(int, target);
        QFETCH(qint64, leavesAfterMs);
        QFETCH(QByteArray, removed);
        mixedRoom();
        core->onRequest(2, request);
        link.take();
        // The core's clock moves, not real time, so the window is measured on nowMs.
        nowMs += leavesAfterMs;
        // The target quits, naming its own position.
        core->onRequest(target, wire("5" F4) + QByteArray::number(target));
        QList<Sent> sent = link.take();
        // Keep the notices after the new Positions: the removal, then Left.
        sent.erase(std::remove_if(sent.begin(), sent.end(), [](const Sent &s) { return s.bytes.startsWith(wire("5" F4)); }),
                   sent.end());
        QList<Sent> expected;
        // Expected order: first code 36 to each framed user other than the target, then, to every
        // other user, the Left with the target's position and the count left, 3.
        for (int i : {0, 1, 2, 3}) {
            if (i == target)
                continue;
            // In mixedRoom the framed users are bob (1) and cid (2).
            const bool framed = i == 1 || i == 2;
            if (framed && !removed.isEmpty())
                expected.append({i, removed, 0});
        }
        for (int i : {0, 1, 2, 3})
            if (i != target)
                expected.append({i, wire("10" F4) + QByteArray::number(target) + A7 "3", 50});
        // Legacy users' bytes are the old protocol's: the Left alone.
        QCOMPARE(sent, expected);
    }

    void framedModeratorOnlyWarnedIsNoRemoval()
    {
        mixedRoom();
        // Kicking bob after making him a moderator is only a warning, so his later Quit carries no
        // code 36.
        core->onRequest(2, wire("8" F4 "2" A7 "bob")); // bob becomes a moderator
        core->onRequest(2, wire("7" F4 "2" A7 "bob" E6 "x"));
        link.take();
        core->onRequest(1, wire("5" F4 "1"));
        for (const Sent &s : link.take())
            QVERIFY2(!s.bytes.startsWith(wire("36" F4)), s.bytes.constData());
    }

    // The room's topic for framed newcomers; a legacy newcomer is not told,
    // and a new activation forgets it.
    void currentTopicForFramedNewcomers()
    {
        mixedRoom();
        join(Transport::Framed, "eve");
        // eve joins before any topic is set, so no code 35 is sent.
        for (const Sent &s : link.take())
            QVERIFY(!s.bytes.startsWith(wire("35" F4))); // no topic set yet: nothing
        core->onRequest(2, wire("9" F4 "?" A7 "release day"));
        link.take();
        join(Transport::Framed, "fay");
        join(Transport::Legacy, "gus");
        const QList<Sent> sent = link.take();
        QCOMPARE(sent.last(), (Sent{6, wire("4" F4 "ann" A7 "bob" A7 "cid" A7 "dan" A7 "eve" A7 "fay" A7 "gus" A7), 100}));
        // Code 35 must come right after fay's user list, and no one else may get it, gus included.
        const auto toFay = std::find_if(sent.begin(), sent.end(), [](const Sent &s) { return s.index == 5 && s.bytes.startsWith(wire("4" F4)); });
        QVERIFY(toFay != sent.end() && std::next(toFay) != sent.end());
        QCOMPARE(*std::next(toFay), (Sent{5, wire("35" F4 "???" A7 "release day"), 0}));
        for (const Sent &s : sent)
            QVERIFY(s.index == 5 || !s.bytes.startsWith(wire("35" F4)));
        core->deactivate();
        QVERIFY(core->activate());
        QVERIFY(!core->state().Topic);
    }

    // The password reaches legacy connections only; framed ones get the same
    // notices with an empty field.
    void passwordOnlyOnTheLegacyPort()
    {
        start();
        open(Transport::Legacy);
        open(Transport::Framed);
        open(Transport::Legacy);
        QCOMPARE(link.take(), (QList<Sent>{{0, wire("5" F4 "0" A7 "mirvok"), 0}, {1, wire("5" F4 "1" A7), 0}, {2, wire("5" F4 "2" A7 "mirvok"), 0}}));
        core->modeOn();
        QCOMPARE(link.take(), (QList<Sent>{{0, wire("13" F4 "mirvok"), 0}, {1, wire("13" F4), 0}, {2, wire("13" F4 "mirvok"), 0}}));
        QCOMPARE(core->setPassword("mirvok", "s3cret", "s3cret"), PasswordResult::Changed);
        QCOMPARE(link.take(), (QList<Sent>{{0, wire("13" F4 "s3cret"), 0}, {1, wire("13" F4), 0}, {2, wire("13" F4 "s3cret"), 0}}));
        // The legacy user ahead leaves: the new Positions keep to the rule.
        closeConnection(0);
        // After the close, the framed connection gets Positions 0 with an empty field, and the
        // legacy one gets Positions 1 with the new password.
        QCOMPARE(link.take(), (QList<Sent>{{1, wire("5" F4 "0" A7), 0}, {2, wire("5" F4 "1" A7 "s3cret"), 0}}));

        // A room of framed connections alone (the legacy port closed) never
        // carries the password.
        start();
        for (int i = 0; i < 3; ++i)
            join(Transport::Framed, "u");
        core->modeOn();
        core->modeOff();
        core->modeOn();
        closeConnection(0);
        for (const Sent &sent : link.take())
            QVERIFY2(!sent.bytes.contains("mirvok"), sent.bytes.toHex(' ').constData());
    }

    // The framed transport's password: checked at its logins only, changed
    // by the operator (old, new, repeat), never equal to the legacy one that
    // every legacy client is sent, and never in a notice or the log.
    void framedPasswordChanges()
    {
        mixedRoom();
        using R = PasswordResult;
        // WrongOld because the legacy password is not the framed one; Mismatch because the repeat
        // differs in case; SameAsOther because neither password may equal the other, in either
        // direction.
        QCOMPARE(core->setFramedPassword("mirvok", "n3w-pass", "n3w-pass"), R::WrongOld);
        QCOMPARE(core->setFramedPassword(FRAMED_PW, "n3w-pass", "n3w-Pass"), R::Mismatch);
        QCOMPARE(core->setFramedPassword(FRAMED_PW, "mirvok", "mirvok"), R::SameAsOther);
        QCOMPARE(core->setPassword("mirvok", FRAMED_PW, FRAMED_PW), R::SameAsOther);
        QCOMPARE(view.refusals, (QList<R>{R::WrongOld, R::Mismatch, R::SameAsOther, R::SameAsOther}));
        QCOMPARE(core->state().FramedModeratorPassword, QByteArray(FRAMED_PW));
        QCOMPARE(core->state().ModeratorPassword, QByteArray("mirvok"));
        QVERIFY(link.take().isEmpty());

        QStringList kept;
        // The keeper receives each new framed password and returns a line for the operator's log
        // ("kept"); the password itself is not logged.
        core->setFramedPasswordKeeper([&kept](const QByteArray &p) {
            kept.append(QString::fromUtf8(p));
            return QStringLiteral("kept");
        });
        QCOMPARE(core->setFramedPassword(FRAMED_PW, "n3w-pass", "n3w-pass"), R::Changed);
        QCOMPARE(kept, QStringList{QStringLiteral("n3w-pass")});
        QVERIFY(link.take().isEmpty()); // nobody is told
        QVERIFY(core->isModerator(2));  // and nobody is logged out
        // The old framed password is now refused with 26, and the new one is accepted with 25.
        request(1, wire("25" F4 FRAMED_PW));
        request(1, wire("25" F4 "n3w-pass"));
        QCOMPARE(link.take(), (QList<Sent>{{1, wire("26" F4), 0}, {1, wire("25" F4), 0}}));
        // Activation brings the legacy password back, not the framed one.
        core->deactivate();
        QVERIFY(core->activate());
        // The framed password survives deactivate and activate.
        QCOMPARE(core->state().FramedModeratorPassword, QByteArray("n3w-pass"));
        for (const QString &line : std::as_const(view.log))
            QVERIFY2(!line.contains(QStringLiteral("n3w-pass")) && !line.contains(QStringLiteral(FRAMED_PW)),
                     qPrintable(line));
        QVERIFY(view.log.contains(QStringLiteral("framed moderator password changed")));
        QVERIFY(view.log.contains(QStringLiteral("kept")));
    }

    // A moderator made by request 8 keeps the role until moderator mode goes
    // off; so does a logged-in one. The operator's table shows both.
    void moderatorsUntilModeOff()
    {
        mixedRoom();
        // cid makes bob a moderator, and the table's moderator field shows it for both bob and
        // cid.
        request(2, wire("8" F4 "2" A7 "bob"));
        QVERIFY(core->isModerator(1));
        QCOMPARE(view.rows,
                 (QList<UserRow>{{"N", "ann", "h", false, Transport::Legacy},
                                 {"N", "bob", "h", true, Transport::Framed},
                                 {"N", "cid", "h", true, Transport::Framed},
                                 {"N", "dan", "h", false, Transport::Legacy}}));
        link.take();
        request(1, wire("7" F4 "1" A7 "ann" E6 "x"));
        // bob's kick is relayed to ann, and bob, now a moderator, gets code 37.
        QCOMPARE(link.take(), (QList<Sent>{{0, wire("12" F4 "bob" A7 "x"), 0}, {1, wire("37" F4 "7" A7 "ann"), 0}}));

        // The flag moves with its user when someone ahead leaves.
        closeConnection(0);
        QCOMPARE(core->users().at(0), (UserRow{"N", "bob", "h", true, Transport::Framed}));

        // Mode off clears every moderator flag, the table's included, and bob's next kick is
        // refused with code 27.
        core->modeOff();
        QVERIFY(!core->isModerator(0) && !core->isModerator(1));
        QVERIFY(!core->state().ModeratorMode);
        for (const UserRow &row : std::as_const(view.rows))
            QVERIFY(!row.moderator);
        link.take();
        request(0, wire("7" F4 "0" A7 "dan" E6 "x"));
        QCOMPARE(link.take(), (QList<Sent>{{0, wire("27" F4 "7"), 0}}));
        // Logging in needs moderator mode on, like the client's dialog.
        request(0, wire("25" F4 FRAMED_PW));
        QCOMPARE(link.take(), (QList<Sent>{{0, wire("26" F4), 0}}));
        QVERIFY(!core->isModerator(0));
        core->modeOn();
        QVERIFY(!core->isModerator(0) && !core->isModerator(1)); // notice 13 brings no one back
        link.take();
        // With the mode on again, the login succeeds.
        request(0, wire("25" F4 FRAMED_PW));
        QCOMPARE(link.take(), (QList<Sent>{{0, wire("25" F4), 0}}));
        QVERIFY(core->isModerator(0));
        // Deactivating forgets everybody.
        core->deactivate();
        QVERIFY(core->activate());
        // After activation, a new connection at index 0 is no moderator.
        join(Transport::Framed, "eve");
        QVERIFY(!core->isModerator(0));
    }

    // Five wrong passwords lock a connection's logins for a minute, with one
    // line for the operator; the right password does not get through then.
    void wrongPasswordsLockTheConnectionOut()
    {
        mixedRoom();
        // Five wrong guesses get five code-26 replies. The log gets the first refusal and one lock
        // line naming bob's position and 60 s.
        for (int i = 0; i < 5; ++i)
            request(1, wire("25" F4 "guess") + QByteArray::number(i));
        QCOMPARE(link.take(), toAll({1, 1, 1, 1, 1}, wire("26" F4)));
        QCOMPARE(view.log.size(), 2); // the first refusal, then the lock
        QVERIFY(view.log[1].contains(QStringLiteral("position 1 (bob)")));
        QVERIFY(view.log[1].contains(QStringLiteral("60 s")));
        // 59999 ms into the lock the right password is still refused, with no new log line. One ms
        // later, 60000 in all, it is accepted.
        nowMs += 59999;
        request(1, wire("25" F4 FRAMED_PW));
        QCOMPARE(link.take(), (QList<Sent>{{1, wire("26" F4), 0}}));
        QVERIFY(!core->isModerator(1));
        QCOMPARE(view.log.size(), 2);
        // Other connections are not held up.
        request(2, wire("25" F4 FRAMED_PW));
        QCOMPARE(link.take(), (QList<Sent>{{2, wire("25" F4), 0}}));
        nowMs += 1;
        request(1, wire("25" F4 FRAMED_PW));
        QCOMPARE(link.take(), (QList<Sent>{{1, wire("25" F4), 0}}));
        QVERIFY(core->isModerator(1));
        // Neither the real password nor any guess appears in the log.
        for (const QString &line : std::as_const(view.log))
            QVERIFY2(!line.contains(QStringLiteral(FRAMED_PW)) && !line.contains(QStringLiteral("guess")), qPrintable(line));
    }

    void badPasswordsAreRefusedWithoutEffect_data()
    {
        QTest::addColumn<QByteArray>("password");
        // Each row is refused as password text: empty, overlong, containing a byte outside the
        // accepted text, a control byte or a NUL.
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("10 000 bytes") << QByteArray(10000, 'm');
        // FRAMED_PW is 9 bytes, so this row is also 10000 bytes long.
        QTest::newRow("the password and 9 991 more bytes") << QByteArray(FRAMED_PW) + QByteArray(9991, 'k');
        QTest::newRow("byte undefined in Windows-1252") << QByteArray("k7mx\xC2\x81p2qa");
        QTest::newRow("control byte") << QByteArray(FRAMED_PW "\n");
        // Length 10 keeps the NUL after the 9 password bytes.
        QTest::newRow("NUL") << QByteArray(FRAMED_PW "\0", 10);
    }

    void badPasswordsAreRefusedWithoutEffect()
    {
        QFETCH(QByteArray, password);
        mixedRoom();
        // The operator cannot make such bytes the password either.
        QCOMPARE(core->setFramedPassword(FRAMED_PW, password, password), PasswordResult::NotPasswordText);
        QCOMPARE(view.refusals, QList<PasswordResult>{PasswordResult::NotPasswordText});
        QCOMPARE(core->state().FramedModeratorPassword, QByteArray(FRAMED_PW));
        // All ten attempts are answered with 26, with one log line. None counts as a wrong
        // password, so the right one works at once, where five wrong ones would have locked the
        // connection.
        for (int i = 0; i < 10; ++i)
            request(1, wire("25" F4) + password);
        QCOMPARE(link.take(), toAll(QList<int>(10, 1), wire("26" F4)));
        QVERIFY(!core->isModerator(1));
        QCOMPARE(view.log.size(), 1); // one line for all ten
        QVERIFY(view.errors.isEmpty());
        // They did not count as wrong passwords: no lock-out.
        request(1, wire("25" F4 FRAMED_PW));
        QCOMPARE(link.take().last(), (Sent{1, wire("25" F4), 0}));
    }

    // A flood of refused requests: each refused, one log line a minute.
    void kickFloodLeavesOneLineAMinute()
    {
        mixedRoom();
        // bob's 5000 kicks are each refused with code 27, but only the first refusal is logged.
        for (int i = 0; i < 5000; ++i)
            request(1, wire("7" F4 "1" A7 "ann" E6 "x"));
        const QList<Sent> sent = link.take();
        QCOMPARE(sent.size(), 5000);
        QCOMPARE(sent.last(), (Sent{1, wire("27" F4 "7"), 0}));
        QCOMPARE(view.log.size(), 1);
        QVERIFY(view.log[0].contains(QStringLiteral("Kick")));
        // A minute later the next refusal, a spoofed Say, logs one line that counts the 4999
        // refusals left out.
        nowMs += 60000;
        request(1, wire("2" F4 "<ann> x"));
        QCOMPARE(view.log.size(), 2);
        QVERIFY2(view.log[1].contains(QStringLiteral("4999 more")), qPrintable(view.log[1]));
        // Another connection has a minute of its own.
        request(2, wire("2" F4 "<cid> fine")); // a moderator: relayed
        core->modeOff();
        request(2, wire("9" F4 "2" A7 "t"));
        // The four lines are the first kick refusal, its follow-up, mode off, and cid's first
        // refusal, which a minute of its own per connection lets through.
        QCOMPARE(view.log.size(), 4); // mode off, then cid's first refusal
        QVERIFY(view.errors.isEmpty());
    }

    void logLinesCannotBeForged()
    {
        start();
        // A nick containing a newline and more text must not produce a log line that contains a
        // line break.
        join("evil\nlistening on port 1", "n", "h");
        for (const QString &line : std::as_const(view.log))
            QVERIFY2(!line.contains(QLatin1Char('\n')), qPrintable(line));
    }
};

QTEST_GUILESS_MAIN(TestServerCore)
#include "tst_servercore.moc"
