// Moderation in the client core, with recording fakes of its link and view:
// the checks and the exact requests of the moderator dialogs, becoming a
// moderator, and the moderation notices.

#include "fakeclientports.h"
#include "wirebytes.h"

#include "catalogue.h"

#include <QTest>

#include <functional>

using client::BoxButtons;
using client::BoxKind;
using client::ClientCore;
using client::Command;
using client::Dialog;
using fake::Line;
using client::LineKind;

namespace {


// Users online in every case; this client is "cy" at position 12, so its
// identity field is two digits.
QList<QByteArray> users()
{
    // Thirteen nicks, u0 to u12, with slot 1 renamed Bob and slot 12 renamed cy. The checks below
    // type Bob as "BOB", "bob" and "bOb", and all of them must find him, so the online lookup
    // ignores letter case.
    QList<QByteArray> nicks;
    for (int i = 0; i < 13; ++i)
        nicks.append("u" + QByteArray::number(i));
    nicks[1] = "Bob";
    nicks[12] = "cy";
    return nicks;
}
// This is the index of "cy" in users(). The status-0 requests expect it as "12", kicked() expects
// MyIndex to fall back to 0, and frozen() expects it to stay at this value.
constexpr int Me = 12;

using Action = std::function<void(ClientCore &)>;

// True only when the tools menu item and the tools button are both visible and enabled. An entry
// the view was never told about reads as false through value(), so it fails this check.
bool moderatorItemsShown(const fake::View &v)
{
    return v.visible.value(Command::ModeratorToolsItem) && v.enabled.value(Command::ModeratorToolsItem)
           && v.visible.value(Command::ModeratorToolsButton) && v.enabled.value(Command::ModeratorToolsButton);
}

// The defaults of true make an entry the view never heard of fail this check. The core must have
// explicitly hidden and disabled both entries; leaving them untouched is not enough.
bool moderatorItemsHidden(const fake::View &v)
{
    return !v.visible.value(Command::ModeratorToolsItem, true) && !v.enabled.value(Command::ModeratorToolsItem, true)
           && !v.visible.value(Command::ModeratorToolsButton, true) && !v.enabled.value(Command::ModeratorToolsButton, true);
}

} // namespace

// Registering the std::function alias lets QTest::addColumn and QFETCH carry one lambda per data
// row.
Q_DECLARE_METATYPE(Action)

class TestModerationCore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // ------------------------------------------------------------ requests

    // Every choice of the dialogs, byte for byte. The nick goes out as typed.
    void requests_data()
    {
        // Each row pairs one call on the moderation facade with the single wire message it must
        // produce. requests() compares the whole sent list, so a second message would fail the
        // row.
        QTest::addColumn<Action>("action");
        QTest::addColumn<QByteArray>("sent");
        // The kick goes out with "BOB" as typed, although the online user is "Bob". The
        // case-insensitive online check passes the request, but it does not rewrite the nick.
        QTest::newRow("menu kick") << Action([](ClientCore &c) { c.moderation().kick("BOB", "spam"); })
                                    << wire("7" F4 "12" A7 "BOB" E6 "spam");
        // An empty reason keeps the message's shape up to E6 and adds nothing after it. No
        // placeholder text is sent.
        QTest::newRow("menu kick, empty reason") << Action([](ClientCore &c) { c.moderation().kick("bob", ""); })
                                                  << wire("7" F4 "12" A7 "bob" E6);
        // The boolean false gives the same "12" identity as the menu kick, which takes no status
        // at all.
        QTest::newRow("menu topic") << Action([](ClientCore &c) { c.moderation().setTopic("release day", false); })
                                     << wire("9" F4 "12" A7 "release day");
        QTest::newRow("menu empty topic") << Action([](ClientCore &c) { c.moderation().setTopic("", false); })
                                           << wire("9" F4 "12" A7);
        // Status 0 is the Known case: the identity field carries the own position "12", exactly as
        // the menu calls do.
        QTest::newRow("tools kick, Known") << Action([](ClientCore &c) { c.moderation().kick("bOb", "spam", 0); })
                                            << wire("7" F4 "12" A7 "bOb" E6 "spam");
        // Status 1 replaces the position with "?" and leaves the nick and the reason as they were.
        QTest::newRow("tools kick, Unknown") << Action([](ClientCore &c) { c.moderation().kick("bob", "spam", 1); })
                                              << wire("7" F4 "?" A7 "bob" E6 "spam");
        // Status 2 replaces the position with GR and also replaces the reason with "@". The typed
        // "spam" is not sent.
        QTest::newRow("tools kick, Totally Unknown")
            << Action([](ClientCore &c) { c.moderation().kick("bob", "spam", 2); })
            << wire("7" F4 GR A7 "bob" E6 "@");
        // makeModerator has only two identity forms, picked by its boolean: false gives "12" and
        // true gives "?". There is no form with GR.
        QTest::newRow("tools set moderator")
            << Action([](ClientCore &c) { c.moderation().makeModerator("bob", false); }) << wire("8" F4 "12" A7 "bob");
        QTest::newRow("tools set moderator, Unknown")
            << Action([](ClientCore &c) { c.moderation().makeModerator("bob", true); }) << wire("8" F4 "?" A7 "bob");
        // Freeze follows the kick's three status forms but carries no reason. The nick is again
        // sent with its typed case.
        QTest::newRow("tools freeze, Known") << Action([](ClientCore &c) { c.moderation().freeze("BOB", 0); })
                                              << wire("10" F4 "12" A7 "BOB");
        QTest::newRow("tools freeze, Unknown") << Action([](ClientCore &c) { c.moderation().freeze("bob", 1); })
                                                << wire("10" F4 "?" A7 "bob");
        QTest::newRow("tools freeze, Totally Unknown")
            << Action([](ClientCore &c) { c.moderation().freeze("bob", 2); }) << wire("10" F4 GR A7 "bob");
        // Multibyte UTF-8 in the topic goes out byte for byte, with no re-encoding.
        QTest::newRow("tools topic") << Action([](ClientCore &c) { c.moderation().setTopic("t\xC3\xB6pic", false); })
                                      << wire("9" F4 "12" A7 "t\xC3\xB6pic");
        // An empty topic with the Unknown identity ends right after A7, like the menu's empty
        // topic.
        QTest::newRow("tools topic, Unknown") << Action([](ClientCore &c) { c.moderation().setTopic("", true); })
                                               << wire("9" F4 "?" A7);
    }
    void requests()
    {
        QFETCH(Action, action);
        QFETCH(QByteArray, sent);
        fake::Client c;
        c.online(users(), Me);
        action(c.core);
        // The list must hold exactly one message. The local checks passed, and nothing else is
        // sent alongside the request.
        QCOMPARE(c.link.sent, QList<QByteArray>{sent});
        // A request that passes its checks shows no confirmation box.
        QVERIFY(c.view.boxes.isEmpty());
        QVERIFY(c.view.hidden.isEmpty()); // the dialogs stay open after sending
    }

    // A check that fails shows a plain box and sends nothing. The nick check
    // comes before the status check.
    void checks_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<QByteArray>("box");
        // The menu kick words its failure with "User" and the tools dialog with "Nick". The
        // wording depends on the dialog, not on the kind of failure.
        QTest::newRow("menu kick, not online") << Action([](ClientCore &c) { c.moderation().kick("zed", "x"); })
                                                << QByteArray("User \"zed\" does not exist");
        // An empty nick gets no message of its own. It simply fails the online lookup and is
        // quoted as "".
        QTest::newRow("menu kick, empty nick") << Action([](ClientCore &c) { c.moderation().kick("", "x"); })
                                                << QByteArray("User \"\" does not exist");
        // The box quotes the nick as typed, so "Zed" keeps its capital.
        QTest::newRow("tools kick, not online") << Action([](ClientCore &c) { c.moderation().kick("Zed", "x", 0); })
                                                 << QByteArray("Nick \"Zed\" does not exist");
        // Status -1 means no status was chosen. Here the nick is also unknown, and the nick
        // message wins because that check runs first.
        QTest::newRow("tools kick, not online and no status")
            << Action([](ClientCore &c) { c.moderation().kick("zed", "x", -1); }) << QByteArray("Nick \"zed\" does not exist");
        // A known nick with status -1 gets past the nick check and stops at the status check.
        QTest::newRow("tools kick, no status") << Action([](ClientCore &c) { c.moderation().kick("bob", "x", -1); })
                                                << QByteArray("Enter your status");
        // makeModerator takes a boolean, so only its nick check can fail.
        QTest::newRow("tools set moderator, not online")
            << Action([](ClientCore &c) { c.moderation().makeModerator("zed", true); })
            << QByteArray("Nick \"zed\" does not exist");
        // Freeze has its own nick message, which puts no quotes around the nick.
        QTest::newRow("tools freeze, not online") << Action([](ClientCore &c) { c.moderation().freeze("zed", 1); })
                                                   << QByteArray("Tidak ada nick zed");
        QTest::newRow("tools freeze, not online and no status")
            << Action([](ClientCore &c) { c.moderation().freeze("zed", -1); }) << QByteArray("Tidak ada nick zed");
        // "BOB" passes the case-insensitive nick check, and the status -1 is what gets reported.
        QTest::newRow("tools freeze, no status") << Action([](ClientCore &c) { c.moderation().freeze("BOB", -1); })
                                                  << QByteArray("Enter your status");
        // Only the first UserCount nicks are online; a stale slot is not.
        QTest::newRow("stale slot behind the online users")
            << Action([](ClientCore &c) {
                   // Slot 13 lies past the thirteen online users (indices 0 to 12). Writing a nick
                   // there must not make it findable by a kick.
                   c.state().Nicks[13] = "ghost";
                   c.moderation().kick("ghost", "x");
               })
            << QByteArray("User \"ghost\" does not exist");
        // The fixture's password is "pw", and "PW" differs only in case. The refusal shows the
        // comparison is case-sensitive.
        QTest::newRow("login wrong password") << Action([](ClientCore &c) { c.moderation().loginAsModerator("PW"); })
                                               << QByteArray("Password anda salah");
        // The password is not trimmed: one trailing blank is enough to make it differ from "pw".
        QTest::newRow("login password with a trailing blank") << Action([](ClientCore &c) { c.moderation().loginAsModerator("pw "); })
                                                               << QByteArray("Password anda salah");
    }
    void checks()
    {
        QFETCH(Action, action);
        QFETCH(QByteArray, box);
        fake::Client c;
        // The third argument is the moderator password that the login rows compare against. Other
        // rows ignore it.
        c.online(users(), Me, "pw");
        action(c.core);
        // A failed check sends nothing at all, not even part of the request.
        QVERIFY(c.link.sent.isEmpty());
        QCOMPARE(c.view.boxes.size(), 1);
        QCOMPARE(c.view.boxes[0].kind, BoxKind::Plain);
        QCOMPARE(c.view.boxes[0].text, box);
        // No dialog is hidden, so the user can correct the input and try again.
        QVERIFY(c.view.hidden.isEmpty());
        // No failing row, the two login rows included, may grant the role.
        QCOMPARE(c.state().IsModerator, false);
    }

    // ------------------------------------------------------------ becoming moderator

    void moderatorCommand_data()
    {
        QTest::addColumn<QByteArray>("line");
        // The first row is the command exactly as written.
        QTest::newRow("as documented") << QByteArray("/moderator");
        // The command word is matched regardless of case.
        QTest::newRow("capitals") << QByteArray("/MODERATOR");
        // Text after a blank is ignored, and the dialog still opens.
        QTest::newRow("more text behind a blank") << QByteArray("/moderator please");
    }
    void moderatorCommand()
    {
        QFETCH(QByteArray, line);
        fake::Client c;
        c.online(users(), Me);
        // With moderator mode on, onEnter returns true here. It opens the login dialog and sends
        // nothing, because the login is checked locally on this port.
        QVERIFY(c.core.input().onEnter(line));
        QCOMPARE(c.view.shown, QList<Dialog>{Dialog::ModeratorLogin});
        QVERIFY(c.link.sent.isEmpty());
        // Moderator mode off: refused where it was typed, sent nowhere.
        c.core.onNotice(chat::buildModeratorOff());
        // The lines are cleared so that only the refusal line is compared below.
        c.view.lines.clear();
        // With the mode off, onEnter returns false for the same line.
        QVERIFY(!c.core.input().onEnter(line));
        // The login dialog was not opened a second time.
        QCOMPARE(c.view.shown.size(), 1);
        QVERIFY(c.link.sent.isEmpty());
        QCOMPARE(c.view.lines, (QList<Line>{{"Moderator mode is off", LineKind::Error}}));
        // Connecting again turns moderator mode on whatever the server's mode.
        c.link.close();
        // connect("cy") registers again as cy on the fake link. That reconnection alone is what
        // turns the mode back on.
        c.connect("cy");
        c.core.input().onEnter(line);
        // The second ModeratorLogin entry proves the mode came back on with the new connection.
        QCOMPARE(c.view.shown, (QList<Dialog>{Dialog::ModeratorLogin, Dialog::ModeratorLogin}));
    }

    void passwordMakesModerator()
    {
        fake::Client c;
        // The password "Se-cret" mixes cases so the next call can test case sensitivity.
        c.online(users(), Me, "Se-cret");
        c.core.moderation().loginAsModerator("se-cret"); // letter case counts
        QCOMPARE(c.state().IsModerator, false);
        // online() must already have hidden both items explicitly, since the helper fails on
        // entries that were never set.
        QVERIFY(moderatorItemsHidden(c.view));
        c.core.moderation().loginAsModerator("Se-cret");
        QCOMPARE(c.state().IsModerator, true);
        QVERIFY(moderatorItemsShown(c.view));
        // Success closes the login dialog and nothing else.
        QCOMPARE(c.view.hidden, QList<Dialog>{Dialog::ModeratorLogin});
        // The one box comes from the failed lower-case attempt; the successful login adds none.
        QCOMPARE(c.view.boxes.size(), 1);
        // On this port the login is checked against the stored password and goes nowhere.
        QVERIFY(c.link.sent.isEmpty());
        QCOMPARE(c.view.lines, (QList<Line>{{"You are now a moderator", LineKind::Info}}));
        // A later ModeratorOn brings a new password to compare with.
        c.core.onNotice(chat::buildModeratorOn("fresh"));
        QCOMPARE(c.state().ModeratorPassword, QByteArray("fresh"));
        QCOMPARE(c.view.lines.size(), 1); // the mode was on: no news
    }

    // The role outlives the connection; the items do not.
    void moderatorSurvivesReconnect()
    {
        fake::Client c;
        c.online(users(), Me, "pw");
        c.core.moderation().loginAsModerator("pw");
        // Disconnecting hides the moderator items but keeps IsModerator.
        c.core.disconnectFromServer();
        QVERIFY(moderatorItemsHidden(c.view));
        c.online(users(), Me, "pw");
        // The role from the earlier login holds across the new connection without a new password.
        QCOMPARE(c.state().IsModerator, true);
        // The items stay hidden after reconnecting, although the role is set. A login or a grant
        // is needed to show them again.
        QVERIFY(moderatorItemsHidden(c.view));
        // As a moderator, the kick and freeze notices only warn. Two boxes appear, the link stays
        // up and nothing is sent, unlike kicked() and frozen().
        c.core.onNotice(chat::buildKicked("Bob", "bye"));
        c.core.onNotice(chat::buildFrozen("Bob"));
        QCOMPARE(c.view.boxes.size(), 2);
        QCOMPARE(c.view.boxes[0].text, QByteArray("You want to be kicked by Bob"));
        QCOMPARE(c.view.boxes[1].text, QByteArray("You want to be frozen by Bob"));
        QVERIFY(c.link.connected);
        QVERIFY(c.link.sent.isEmpty());
    }

    // On the framed transport the server checks the password; the client
    // logs in again after a reconnect, silently, with what was granted.
    void framedModeratorLogsInAgainAfterReconnect()
    {
        fake::Client c;
        // Framed links send the login to the server instead of comparing a local password.
        c.link.framed = true;
        // The empty password is the state after a framed online(): no local password exists to
        // compare with.
        c.online(users(), Me, "");
        c.core.moderation().loginAsModerator("pw");
        // The role and the items come only with the server's grant, not with the login call
        // itself.
        c.core.onNotice(chat::buildModeratorGranted());
        QVERIFY(c.state().IsModerator);
        QVERIFY(moderatorItemsShown(c.view));
        // Becoming one says so in the chat, as on the legacy port.
        QCOMPARE(c.view.lines, (QList<Line>{{"You are now a moderator", LineKind::Info}}));
        // The lines, the sent list and the hidden dialogs are cleared so that only the reconnect's
        // effects are compared.
        c.core.disconnectFromServer();
        c.view.lines.clear();
        c.link.sent.clear();
        c.view.hidden.clear();
        c.connect("cy");
        // Register, the silent login, then the room's latest lines asked for.
        QCOMPARE(c.link.sent.mid(0, 2), (QList<QByteArray>{wire("1" F4 "cy" GR "Ann A" BG "deskhost"), wire("25" F4 "pw")}));
        // Exactly three messages are sent, so the login goes out once and is not repeated.
        QCOMPARE(c.link.sent.size(), 3);
        // Only the prefix of the third message is checked.
        QVERIFY(c.link.sent.at(2).startsWith(wire("30" F4)));
        c.core.onNotice(chat::buildModeratorGranted());
        // The server has the role back, and so do the moderator items;
        // nothing else is shown.
        QVERIFY(c.state().IsModerator);
        QVERIFY(moderatorItemsShown(c.view));
        QVERIFY(c.view.boxes.isEmpty());
        // Either no line at all, or a last line that is not the announcement. The silent login
        // must not announce the role again.
        QVERIFY(c.view.lines.isEmpty() || c.view.lines.constLast().text != "You are now a moderator");
        // The login dialog is not touched, since the user never opened it this time.
        QVERIFY(!c.view.hidden.contains(Dialog::ModeratorLogin));

        // A password changed meanwhile: refused without a word, not tried again.
        c.core.disconnectFromServer();
        c.connect("cy");
        // A refusal after a silent login shows no box, and IsModerator stays set locally.
        c.core.onNotice(chat::buildModeratorRefused());
        QVERIFY(c.view.boxes.isEmpty());
        QVERIFY(c.state().IsModerator);
        c.core.disconnectFromServer();
        c.link.sent.clear();
        // The refused password is dropped, so this reconnect sends no login at all.
        c.connect("cy");
        // Register and the room's latest lines; no login this time.
        QCOMPARE(c.link.sent.size(), 2);
        QCOMPARE(c.link.sent.at(0), wire("1" F4 "cy" GR "Ann A" BG "deskhost"));
        QVERIFY(c.link.sent.at(1).startsWith(wire("30" F4)));
    }

    // On a framed connection in clear the password leaves only when the user
    // says so (a warning, default no), and never again by itself after a
    // reconnect.
    void passwordInClearAsksFirst()
    {
        fake::Client c;
        c.link.framed = true;
        // The unencrypted framed link is the case that triggers the warning before the password
        // leaves.
        c.link.encrypted = false;
        c.online(users(), Me, "");
        // answers queues the fake view's replies to boxes. This No declines the warning.
        c.view.answers = {client::BoxButton::No};
        c.core.moderation().loginAsModerator("pw");
        QCOMPARE(c.view.boxes.size(), 1);
        // The warning is a Danger box that mentions "not encrypted". Its other text is not
        // checked.
        QCOMPARE(c.view.boxes[0].kind, client::BoxKind::Danger);
        QVERIFY(c.view.boxes[0].text.contains("not encrypted"));
        // Declining sends nothing; the password stays on the client.
        QVERIFY(c.link.sent.isEmpty());

        // The second attempt warns again, and this time the queued Yes lets the login go out.
        c.view.answers = {client::BoxButton::Yes};
        c.core.moderation().loginAsModerator("pw");
        // The password leaves exactly once, as the login request.
        QCOMPARE(c.link.sent, QList<QByteArray>{wire("25" F4 "pw")});
        c.core.onNotice(chat::buildModeratorGranted());
        QVERIFY(c.state().IsModerator);

        c.core.disconnectFromServer();
        c.link.sent.clear();
        // The granted password is not replayed over an unencrypted link. The user would have to
        // log in again by hand.
        c.connect("cy");
        // Register and the room's latest lines asked for; no login.
        QCOMPARE(c.link.sent.size(), 2);
        QCOMPARE(c.link.sent.at(0), wire("1" F4 "cy" GR "Ann A" BG "deskhost"));
        QVERIFY(c.link.sent.at(1).startsWith(wire("30" F4)));
        // Still only the two warning boxes: the reconnect neither asks nor sends.
        QCOMPARE(c.view.boxes.size(), 2);
    }

    // The framed transport's own notices: answers only to a login this
    // client sent, and nothing at all over the legacy port.
    void framedNotices()
    {
        fake::Client c;
        c.link.framed = true;
        c.online(users(), Me, "");
        c.core.onNotice(chat::buildModeratorGranted()); // nobody asked
        QVERIFY(!c.state().IsModerator);
        // A not-moderator refusal from the server becomes one error line, whatever the request
        // code.
        c.core.onNotice(chat::buildNotModerator(chat::RequestCode::Kick));
        QCOMPARE(c.view.lines, (QList<Line>{{"Only moderators can do that", LineKind::Error}}));

        fake::Client legacy;
        legacy.online(users(), Me, "pw");
        // The wrong guess fails locally with a box. The box is cleared next so that only the
        // notices' effects are checked.
        legacy.core.moderation().loginAsModerator("guess");
        legacy.view.boxes.clear();
        // A grant, a bare notice with the login request's prefix, and a not-moderator refusal must
        // all be ignored on this port.
        legacy.core.onNotice(chat::buildModeratorGranted());
        legacy.core.onNotice(wire("25" F4));
        legacy.core.onNotice(chat::buildNotModerator(chat::RequestCode::Kick));
        // None of the three notices grants the role, prints a line or sends a reply.
        QVERIFY(!legacy.state().IsModerator);
        QVERIFY(legacy.view.lines.isEmpty());
        QVERIFY(legacy.link.sent.isEmpty());
    }

    // After a framed connection the client holds no password to compare
    // with: without a connection the dialog refuses everything.
    void framedLoginWithoutAConnection()
    {
        fake::Client c;
        c.link.framed = true;
        c.online(users(), Me, "");
        // Once offline, a framed client has no password at all to compare with.
        c.core.disconnectFromServer();
        // Even the empty string, which equals the empty password given to online(), is refused
        // once offline.
        c.core.moderation().loginAsModerator("");
        QCOMPARE(c.view.boxes.size(), 1);
        QCOMPARE(c.view.boxes[0].text, QByteArray("Password anda salah"));
        QVERIFY(!c.state().IsModerator);
    }

    // ------------------------------------------------------------ notices

    void kicked_data()
    {
        QTest::addColumn<QByteArray>("notice");
        QTest::addColumn<QList<QByteArray>>("lines");
        // Each row lists the info lines before the timestamp line that kicked() appends.
        QTest::newRow("kicker and reason") << wire("12" F4 "Bob" A7 "spam")
                                           << QList<QByteArray>{"Anda di kick oleh Bob", "spam"};
        // An empty reason still produces a second, empty line.
        QTest::newRow("empty reason") << wire("12" F4 "Bob" A7) << QList<QByteArray>{"Anda di kick oleh Bob", ""};
        QTest::newRow("hidden kicker") << wire("12" F4 "????" A7 "x")
                                       << QList<QByteArray>{"Anda di kick oleh ????", "x"};
        // Only the first A7 after the kicker splits the notice; a later A7 stays inside the reason
        // line.
        QTest::newRow("reason with a second 0xA7") << wire("12" F4 "Bob" A7 "a" A7 "b")
                                                   << QList<QByteArray>{"Anda di kick oleh Bob", wire("a" A7 "b")};
        // A kicker of just E6 suppresses both lines, and only the timestamp line remains.
        QTest::newRow("totally hidden kicker: no line") << wire("12" F4 E6 A7 E6) << QList<QByteArray>{};
    }
    void kicked()
    {
        QFETCH(QByteArray, notice);
        QFETCH(QList<QByteArray>, lines);
        fake::Client c;
        c.online(users(), Me);
        c.core.onNotice(notice);
        QList<Line> expected;
        for (const QByteArray &l : lines)
            expected.append({l, LineKind::Info});
        // Every kick ends with a line stamped from the fake's clock via c.stamp().
        expected.append({"Ends at " + c.stamp(), LineKind::Info});
        QCOMPARE(c.view.lines, expected);
        // The client answers with one message carrying its own position "12", then closes the link
        // once.
        QCOMPARE(c.link.sent, QList<QByteArray>{wire("5" F4 "12")});
        QCOMPARE(c.link.closes, 1);
        QCOMPARE(c.link.connected, false);
        // The kick clears both the user count and the own index.
        QCOMPARE(c.state().UserCount, quint8(0));
        QCOMPARE(c.state().MyIndex, quint8(0));
        // A kick does not freeze the window and shows no box.
        QVERIFY(!c.view.windowFrozen);
        QVERIFY(c.view.boxes.isEmpty());
        // A kicked user may connect again at once.
        QVERIFY(c.view.enabled.value(Command::ConnectButton));
        QVERIFY(c.view.enabled.value(Command::ConnectItem));
    }

    void frozen_data()
    {
        QTest::addColumn<QByteArray>("notice");
        QTest::addColumn<QList<QByteArray>>("lines");
        // The freeze notice has no reason field, so at most one line precedes the timestamp.
        QTest::newRow("freezer") << wire("16" F4 "Bob") << QList<QByteArray>{"Anda di Frezze oleh Bob"};
        QTest::newRow("hidden freezer") << wire("16" F4 "???") << QList<QByteArray>{"Anda di Frezze oleh ???"};
        // E6 alone as the freezer suppresses the line, as with the kicker.
        QTest::newRow("totally hidden freezer: no line") << wire("16" F4 E6) << QList<QByteArray>{};
    }
    void frozen()
    {
        QFETCH(QByteArray, notice);
        QFETCH(QList<QByteArray>, lines);
        fake::Client c;
        c.online(users(), Me);
        c.core.onNotice(notice);
        QList<Line> expected;
        for (const QByteArray &l : lines)
            expected.append({l, LineKind::Info});
        expected.append({"Ends at " + c.stamp(), LineKind::Info});
        QCOMPARE(c.view.lines, expected);
        // The freeze sends the same reply as a kick before disconnecting.
        QCOMPARE(c.link.sent, QList<QByteArray>{wire("5" F4 "12")});
        QCOMPARE(c.link.connected, false);
        // Unlike a kick, the window is left frozen.
        QVERIFY(c.view.windowFrozen);
        QCOMPARE(c.state().MyIndex, quint8(Me)); // kept, unlike a kick
        // The user count is cleared as on a kick.
        QCOMPARE(c.state().UserCount, quint8(0));
    }

    void moderatorOnlyWarned_data()
    {
        QTest::addColumn<QByteArray>("notice");
        QTest::addColumn<QByteArray>("box");
        // The warning box quotes the kicker as received, while the reason "spam" is left out.
        QTest::newRow("kick") << wire("12" F4 "????" A7 "spam") << QByteArray("You want to be kicked by ????");
        // The moderator's box shows E6 as received, whereas the plain path drops the line when it
        // sees E6.
        QTest::newRow("totally hidden kick") << wire("12" F4 E6 A7 E6) << wire("You want to be kicked by " E6);
        QTest::newRow("freeze") << wire("16" F4 "???") << QByteArray("You want to be frozen by ???");
        QTest::newRow("totally hidden freeze") << wire("16" F4 E6) << wire("You want to be frozen by " E6);
    }
    void moderatorOnlyWarned()
    {
        QFETCH(QByteArray, notice);
        QFETCH(QByteArray, box);
        fake::Client c;
        c.online(users(), Me);
        // The role comes from a notice naming Bob, without any password.
        c.core.onNotice(chat::buildMadeModerator("Bob"));
        // The lines are cleared, so any line from the role change is not counted below.
        c.view.lines.clear();
        c.core.onNotice(notice);
        QCOMPARE(c.view.boxes.size(), 1);
        QCOMPARE(c.view.boxes[0].kind, BoxKind::Warning);
        QCOMPARE(c.view.boxes[0].text, box);
        // The box offers only an Ok button.
        QCOMPARE(c.view.boxes[0].buttons, BoxButtons(client::BoxButton::Ok));
        QVERIFY(c.view.lines.isEmpty());
        QVERIFY(c.link.sent.isEmpty());
        // A moderator stays connected, unfrozen and at the own index.
        QVERIFY(c.link.connected);
        QVERIFY(!c.view.windowFrozen);
        QCOMPARE(c.state().MyIndex, quint8(Me));
    }

    void kickedWithoutSeparatorDropped()
    {
        fake::Client c;
        c.online(users(), Me);
        // Without A7 between kicker and reason, the notice is dropped entirely: no lines, no
        // reply, no disconnect.
        c.core.onNotice(wire("12" F4 "Bob spam"));
        QVERIFY(c.view.lines.isEmpty());
        QVERIFY(c.link.sent.isEmpty());
        QVERIFY(c.link.connected);
    }

    void topicSet_data()
    {
        QTest::addColumn<QByteArray>("notice");
        QTest::addColumn<QByteArray>("topic");
        QTest::addColumn<QByteArray>("setter");
        // The topic and its setter end up in two info lines, topic first.
        QTest::newRow("topic") << wire("15" F4 "Bob" A7 "release day") << QByteArray("release day")
                               << QByteArray("Bob");
        // An empty topic compares equal to a null QByteArray in the "Topic :" line and in the
        // view's topic.
        QTest::newRow("hidden setter, empty topic") << wire("15" F4 "???" A7) << QByteArray() << QByteArray("???");
        // Only the first A7 splits; a trailing A7 stays part of the topic.
        QTest::newRow("topic holding 0xA7") << wire("15" F4 "Bob" A7 "a" A7) << wire("a" A7) << QByteArray("Bob");
    }
    void topicSet()
    {
        QFETCH(QByteArray, notice);
        QFETCH(QByteArray, topic);
        QFETCH(QByteArray, setter);
        fake::Client c;
        c.online(users(), Me);
        // A topic is preset so the check proves the notice replaces it, even with an empty topic.
        c.view.topic = "old topic";
        c.core.onNotice(notice);
        QCOMPARE(c.view.lines, (QList<Line>{{"Topic :" + topic, LineKind::Info}, {"Set by :" + setter, LineKind::Info}}));
        QCOMPARE(c.view.topic, topic);
    }

    void madeModerator()
    {
        fake::Client c;
        c.online(users(), Me);
        // Whatever the moderator mode, and without a password.
        c.core.onNotice(chat::buildModeratorOff());
        c.view.lines.clear();
        c.core.onNotice(wire("14" F4 "???"));
        QCOMPARE(c.view.lines, (QList<Line>{{"You were set moderator by ???", LineKind::Info}}));
        // The role is set while ModeratorMode stays false; the two flags are independent.
        QCOMPARE(c.state().IsModerator, true);
        QCOMPARE(c.state().ModeratorMode, false);
        // Being made moderator by a notice shows the items at once, with no box.
        QVERIFY(moderatorItemsShown(c.view));
        QVERIFY(c.view.boxes.isEmpty());
    }

    void moderatorOffAndOn()
    {
        fake::Client c;
        c.online(users(), Me, "pw");
        // The login sets the role, which the mode-off notice must then take away.
        c.core.moderation().loginAsModerator("pw");
        c.view.lines.clear();
        // A bare notice with this prefix turns off both the mode and the role, and hides the
        // items.
        c.core.onNotice(wire("17" F4));
        QCOMPARE(c.state().ModeratorMode, false);
        QCOMPARE(c.state().IsModerator, false);
        QVERIFY(moderatorItemsHidden(c.view));
        QCOMPARE(c.view.lines, (QList<Line>{{"Moderator mode is off: you are no longer a moderator", LineKind::Info}}));
        c.view.lines.clear();
        // An open ModeratorToolsDialog still sends.
        c.core.moderation().setTopic("still", true);
        QCOMPARE(c.link.sent, QList<QByteArray>{wire("9" F4 "?" A7 "still")});
        // ModeratorOn turns the mode on again but not the role or the items.
        c.core.onNotice(wire("13" F4 "new" A7 "pw"));
        QCOMPARE(c.state().ModeratorMode, true);
        QCOMPARE(c.state().ModeratorPassword, wire("new" A7 "pw"));
        // Turning the mode on restores neither the role nor the items, only the announcement line.
        QCOMPARE(c.state().IsModerator, false);
        QVERIFY(moderatorItemsHidden(c.view));
        QCOMPARE(c.view.lines, (QList<Line>{{"Moderator mode is on: type /moderator to become a moderator",
                                             LineKind::Info}}));
        // And now a kick takes effect.
        c.core.onNotice(chat::buildKicked("Bob", ""));
        QCOMPARE(c.link.connected, false);
    }

    // ------------------------------------------------------------ ghost nick, Kick1

    void ghostNick()
    {
        fake::Client c;
        c.online(users(), Me);
        // Setting a ghost nick is local only and sends nothing.
        c.core.moderation().setGhostNick("phantom");
        QVERIFY(c.link.sent.isEmpty());
        // The view's nick shows the ghost nick while the label keeps the registered one.
        QCOMPARE(c.view.nick, QByteArray("phantom"));
        QCOMPARE(c.view.nickLabel, QByteArray("cy")); // the label keeps the registered nick
        c.core.input().onEnter("boo");
        // The private message keeps "12" for the sender, and "bob!" goes out as "bob". The ghost
        // nick is not applied to it.
        c.core.input().onEnter("/pm bob! hi");
        // Public lines carry the ghost nick inside the angle brackets.
        QCOMPARE(c.link.sent, (QList<QByteArray>{wire("2" F4 "<phantom> boo"), wire("4" F4 "12" GR "bob" BG "hi")}));
        // An empty ghost nick never posts as "<>": it is the own nick again.
        c.core.moderation().setGhostNick("");
        QCOMPARE(c.view.nick, QByteArray("cy"));
        c.link.sent.clear();
        c.core.input().onEnter("back");
        QCOMPARE(c.link.sent, QList<QByteArray>{wire("2" F4 "<cy> back")});
        // Without a connection there is no own nick to go back to.
        c.core.moderation().setGhostNick("phantom");
        c.core.disconnectFromServer();
        c.core.moderation().setGhostNick("");
        // Offline, the empty ghost nick leaves "phantom" in place.
        QCOMPARE(c.view.nick, QByteArray("phantom"));
    }

    // The kick and topic dialog's item: every connected user has it on the
    // legacy port; on the framed transport, where the server refuses the
    // others, only a moderator.
    void moderatorMenuByTransport_data()
    {
        QTest::addColumn<bool>("framed");
        QTest::addColumn<Action>("then");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("enabled");
        // Used for the rows where online() alone decides the item.
        const Action nothing = [](ClientCore &) {};
        // The login followed by a grant, reused below so the mode-off row starts from a real
        // moderator.
        const Action granted = [](ClientCore &c) {
            c.moderation().loginAsModerator("pw");
            c.onNotice(chat::buildModeratorGranted());
        };
        // On the legacy port any connected user gets the item, moderator or not.
        QTest::newRow("legacy user") << false << nothing << true << true;
        QTest::newRow("framed user") << true << nothing << false << false;
        // A refused framed login leaves the item hidden and disabled.
        QTest::newRow("framed, refused login") << true << Action([](ClientCore &c) {
            c.moderation().loginAsModerator("guess");
            c.onNotice(chat::buildModeratorRefused());
        }) << false << false;
        QTest::newRow("framed moderator") << true << granted << true << true;
        // A made-moderator notice shows the item on the framed link as well.
        QTest::newRow("framed, made moderator") << true << Action([](ClientCore &c) {
            c.onNotice(chat::buildMadeModerator("Bob"));
        }) << true << true;
        // Turning the mode off removes the role and hides the item again.
        QTest::newRow("framed moderator, mode off") << true << Action([granted](ClientCore &c) {
            granted(c);
            c.onNotice(chat::buildModeratorOff());
        }) << false << false;
        // Disconnecting disables the item but leaves it visible.
        QTest::newRow("framed, disconnected") << true << Action([](ClientCore &c) { c.disconnectFromServer(); })
                                              << true << false;
    }
    void moderatorMenuByTransport()
    {
        QFETCH(bool, framed);
        QFETCH(Action, then);
        QFETCH(bool, visible);
        QFETCH(bool, enabled);
        fake::Client c;
        c.link.framed = framed;
        // Only the legacy port is given a local password.
        c.online(users(), Me, framed ? "" : "pw");
        then(c.core);
        // The default of true treats an item never touched as visible, so the rows expecting false
        // need an explicit hide.
        QCOMPARE(c.view.visible.value(Command::ModeratorMenuItem, true), visible);
        // The default here is false, so enabled must have been set explicitly.
        QCOMPARE(c.view.enabled.value(Command::ModeratorMenuItem), enabled);
    }

    // A kick or freeze, told to the others on the framed transport: the line
    // replaces "has quit" when the Left comes. Over the legacy port the
    // notice means nothing.
    void removedUser_data()
    {
        QTest::addColumn<bool>("framed");
        QTest::addColumn<QByteArray>("notice");
        QTest::addColumn<QByteArray>("line");
        // The position 1 is Bob's slot in users(). The line appears only when Bob's Left arrives.
        QTest::newRow("kick") << true << chat::buildUserRemoved(chat::RequestCode::Kick, 1, "ann", "testing kick")
                              << QByteArray("Bob was removed by ann: testing kick");
        // Without a reason, the line ends after the remover's name and has no colon.
        QTest::newRow("kick, no reason") << true << chat::buildUserRemoved(chat::RequestCode::Kick, 1, "????", "")
                                         << QByteArray("Bob was removed by ????");
        // E6 as the remover is shown as "a moderator", and the E6 reason adds nothing.
        QTest::newRow("hidden kick") << true << chat::buildUserRemoved(chat::RequestCode::Kick, 1, E6, E6)
                                     << QByteArray("Bob was removed by a moderator");
        // A freeze is worded "frozen by" and drops the reason argument.
        QTest::newRow("freeze") << true << chat::buildUserRemoved(chat::RequestCode::Freeze, 1, "ann", "")
                                << QByteArray("Bob was frozen by ann");
        QTest::newRow("hidden freeze") << true << chat::buildUserRemoved(chat::RequestCode::Freeze, 1, E6, "")
                                       << QByteArray("Bob was frozen by a moderator");
        // The notice names slot 2, so Bob's departure stays a plain quit.
        QTest::newRow("another user left") << true << chat::buildUserRemoved(chat::RequestCode::Kick, 2, "ann", "x")
                                           << QByteArray("Bob has quit");
        // A raw notice with an unlisted code leaves the Left unchanged.
        QTest::newRow("not a kick or freeze") << true << wire("36" F4 "9" A7 "1" A7 "ann" A7 "x")
                                              << QByteArray("Bob has quit");
        // The same notice that the framed rows turn into a removal line is ignored on the legacy
        // port.
        QTest::newRow("legacy port") << false << chat::buildUserRemoved(chat::RequestCode::Kick, 1, "ann", "x")
                                     << QByteArray("Bob has quit");
    }
    void removedUser()
    {
        QFETCH(bool, framed);
        QFETCH(QByteArray, notice);
        QFETCH(QByteArray, line);
        fake::Client c;
        c.link.framed = framed;
        c.online(users(), Me, framed ? "" : "pw");
        c.core.onNotice(notice);
        // The notice prints nothing by itself; it is held until the matching Left.
        QVERIFY(c.view.lines.isEmpty());
        c.core.onNotice(chat::buildLeft(1, 12));
        QCOMPARE(c.view.lines, (QList<Line>{{line, LineKind::Left}}));
        // The next user to leave just quits.
        c.core.onNotice(chat::buildLeft(1, 11));
        // After Bob leaves, u2 has moved into slot 1. The stored notice was used once, so this
        // Left is a plain quit.
        QCOMPARE(c.view.lines.constLast(), (Line{"u2 has quit", LineKind::Left}));
    }

    // The moderator's confirmation, and the room's topic for a newcomer;
    // both framed only.
    void framedModerationNews()
    {
        fake::Client c;
        c.link.framed = true;
        c.online(users(), Me, "");
        // The confirmations name their target and their request type.
        c.core.onNotice(chat::buildModerationRelayed(chat::RequestCode::Kick, "Bob"));
        c.core.onNotice(chat::buildModerationRelayed(chat::RequestCode::Freeze, "u3"));
        // The current topic prints the same two lines as a topic notice, and also sets the view's
        // topic.
        c.core.onNotice(chat::buildCurrentTopic("???", "release day"));
        QCOMPARE(c.view.lines, (QList<Line>{{"Kick sent to Bob", LineKind::Info},
                                            {"Freeze sent to u3", LineKind::Info},
                                            {"Topic :release day", LineKind::Info},
                                            {"Set by :???", LineKind::Info}}));
        QCOMPARE(c.view.topic, QByteArray("release day"));

        fake::Client legacy;
        legacy.online(users(), Me, "pw");
        // Over the legacy port neither notice prints anything.
        legacy.core.onNotice(chat::buildModerationRelayed(chat::RequestCode::Kick, "Bob"));
        legacy.core.onNotice(chat::buildCurrentTopic("???", "release day"));
        QVERIFY(legacy.view.lines.isEmpty());
    }

    void kickBoxNick()
    {
        // The online list's "Kick" puts the selected line's nick into the kick
        // box, which keeps what it holds when no line in the slots is selected.
        fake::Client c;
        c.online(users(), Me);
        // value_or("typed") stands for the box's current text, which is kept when no valid line is
        // selected.
        const auto kickBox = [&](const QList<int> &lines) { return c.core.roster().selectedNick(lines).value_or("typed"); };
        QCOMPARE(kickBox({1}), QByteArray("Bob"));
        QCOMPARE(kickBox({}), QByteArray("typed"));
        QCOMPARE(kickBox({1, 12}), QByteArray("cy"));
        // Lines outside 0 to 12 count as no selection.
        QCOMPARE(kickBox({-1, 100}), QByteArray("typed"));
    }
};

// The tests run without creating an application object.
QTEST_APPLESS_MAIN(TestModerationCore)
#include "tst_moderationcore.moc"
