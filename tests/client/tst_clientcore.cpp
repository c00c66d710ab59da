// The client core with recording fakes of its link and view: the connection
// lifecycle, every core notice, and every branch of the input line.

#include "fakeclientports.h"
#include "wirebytes.h"

#include "catalogue.h"
#include "codes.h"
#include "message.h"
#include "textcodec.h"

#include <QTest>

#include <functional>

using client::BoxButton;
using client::BoxKind;
using client::Command;
using client::Dialog;
using fake::Line;
using client::LineKind;

// Registers the types the data-driven columns hold. QTest::addColumn and QFETCH need each column
// type known to QMetaType, so the Line, Command and Step columns below rely on these declarations.
Q_DECLARE_METATYPE(fake::Line)
Q_DECLARE_METATYPE(client::Command)
using Step = std::function<void(fake::Client &)>;
// Step lets a row of feedbackLines_data carry any sequence of calls on a client. The test runs
// that sequence and then compares only the lines the view ends up with.
Q_DECLARE_METATYPE(Step)

namespace {


// Payloads of StartGame / CorrectAnswer, as notices 22 and 23 carry them.
QByteArray gamePayload(int position, const QByteArray &answer, const QByteArray &question, const QByteArray &hint)
{
    // The bytes are the position, A7, the answer, E6, the question, B1 and the hint. The position
    // picks whose nick is shown: gamePayload(0, ...) on a client online as ann and bob yields "by
    // : ann" in gameNotices.
    return QByteArray::number(position) + A7 + answer + E6 + question + B1 + hint;
}
QByteArray wonPayload(int position, const QByteArray &answer)
{
    // Only the position and the answer: wonPayload(1, "BIG CAT") with ann and bob online yields
    // "Correct Answer : BIG CAT" and "Winner : bob".
    return QByteArray::number(position) + A7 + answer;
}

// Twenty commands, ten buttons and ten menu items, that the tests expect enabled only while
// connected. startLook, connectHandling and disconnectByServer check them as one group; startLook
// and disconnectByServer single out Help and Disconnect.
QList<Command> connectionCommands()
{
    return {Command::DisconnectButton, Command::ChangeNickButton, Command::GameButton, Command::WhoIsButton,
            Command::CutButton, Command::CopyButton, Command::HelpButton, Command::PasteButton,
            Command::PrivateMessageButton, Command::SendFileButton, Command::DisconnectItem, Command::GameItem,
            Command::ChangeNickItem, Command::WhoIsItem, Command::PrivateMessageItem, Command::CutItem, Command::CopyItem,
            Command::PasteItem, Command::ModeratorMenuItem, Command::SendFileItem};
}

// Everything a notice could change, to show that one changed nothing.
struct Snapshot
{
    // Copied whole, but operator== compares only the fields it names. A notice that changed
    // OfferedFileName, for one, would not be caught by a Snapshot.
    client::ClientState state;
    QList<Line> lines;
    QList<QByteArray> list;
    QByteArray nick, label;
    // Kept as a count only: a notice that adds a box is caught, but the text of an existing box is
    // not compared.
    qsizetype boxes;
    // Counted the same way, so any request written to the link after the snapshot makes the two
    // unequal.
    qsizetype sent;

    // Takes copies at construction, so calls made on the client afterwards leave this snapshot as
    // it was and can be compared against it.
    explicit Snapshot(fake::Client &c)
        : state(c.state()), lines(c.view.lines), list(c.view.list), nick(c.view.nick), label(c.view.nickLabel),
          boxes(c.view.boxes.size()), sent(c.link.sent.size())
    {
    }
    // Field by field over the named state members, then the recorded view values and the two
    // counts. The enabled and visible maps of the view are not part of the comparison.
    bool operator==(const Snapshot &o) const
    {
        return state.MyIndex == o.state.MyIndex && state.UserCount == o.state.UserCount
               && state.Nicks == o.state.Nicks && state.Score == o.state.Score
               && state.ModeratorPassword == o.state.ModeratorPassword
               && state.ModeratorMode == o.state.ModeratorMode && state.IsModerator == o.state.IsModerator
               && state.GameAnswer == o.state.GameAnswer && lines == o.lines && list == o.list && nick == o.nick
               && label == o.label && boxes == o.boxes && sent == o.sent;
    }
};

} // namespace

// Each private slot is one QtTest function. A slot that has a _data twin runs once per row the
// twin adds, reading the row back through QFETCH under the column names given there.
class TestClientCore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // ---- lifecycle
    void startLook();
    void registrationChecks_data();
    void registrationChecks();
    void nickCharacters_data();
    void nickCharacters();
    void registrationOnTheWireReached_data();
    void registrationOnTheWireReached();
    void connectHandling();
    void reconnectKeepsTheView_data();
    void reconnectKeepsTheView();
    void disconnectByServer();
    void disconnectConfirmation();
    void disconnectConfirmationWhileDisconnected();
    void closeConfirmationAndWindowClose();
    void unreachableServer();
    void emptyHost();
    void secondOkRestartsAttempt();
    void moderatorSurvivesReconnect();
    // ---- notices
    void ignoredNotices_data();
    void ignoredNotices();
    void nonDecimalCodeShowsError();
    void joined();
    void joinedBeyondHundredSlots();
    void chatLineShownUnchanged();
    void nickList_data();
    void nickList();
    void position_data();
    void position();
    void whoIsAndPrivate();
    void privateWithoutSeparatorDropped();
    void left_data();
    void left();
    void leftNeverBelowZeroOrOutsideNicks();
    void nickChanged();
    // ---- input line
    void inputLine_data();
    void inputLine();
    void unencodableCharactersNamed();
    void anyScriptOnTheUnicodeLayout();
    void nickTakenRestoresTheOwnNick();
    void nickCommandSetsOwnNick();
    void quitCommand();
    void quitCommandWhileDisconnected();
    void gameAnswer();
    void scoreWraps();
    // ---- moderation, game and file-offer notices
    void kicked();
    void kickedSilentlyAndAsModerator();
    void frozen();
    void feedbackLines_data();
    void feedbackLines();
    void frozenKeepsSaveChatAndExit_data();
    void frozenKeepsSaveChatAndExit();
    void moderatorModeNotices();
    void topicAndMadeModerator();
    void gameNotices();
    void fileOffer();
};

// ------------------------------------------------------------ lifecycle

void TestClientCore::startLook()
{
    // A fresh client with no connection attempt: what the view holds here is what the core set up
    // on construction.
    fake::Client c;
    QCOMPARE(c.view.enabled.value(Command::ConnectButton), true);
    QCOMPARE(c.view.enabled.value(Command::ConnectItem), true);
    // value(cmd, true) makes a command the view was never told about count as enabled. The check
    // therefore fails unless the core disabled each of these commands explicitly, Help being the
    // one expected enabled.
    for (Command cmd : connectionCommands()) {
        // Help is the one toolbar command available before the first connection.
        QCOMPARE(c.view.enabled.value(cmd, true), cmd == Command::HelpButton);
    }
    // The same default-true trick for both maps: the moderator tools must be both disabled and
    // hidden from the start.
    for (Command cmd : {Command::ModeratorToolsButton, Command::ModeratorToolsItem}) {
        QCOMPARE(c.view.enabled.value(cmd, true), false);
        QCOMPARE(c.view.visible.value(cmd, true), false);
    }
    // Here the default is false, so each of these four must have been enabled explicitly. They are
    // also the four that stay after a freeze, see frozenKeepsSaveChatAndExit_data.
    for (Command cmd : {Command::SaveChatItem, Command::ExitItem, Command::HelpItem, Command::AboutItem})
        QCOMPARE(c.view.enabled.value(cmd, false), true);
    QCOMPARE(c.view.panels[2], QByteArray()); // the own nick, once connected
    // B1 is the answer held while no game runs, so the input line compares typed text against it
    // even before any game; scoreWraps relies on this.
    QCOMPARE(c.state().GameAnswer, QByteArray(B1));
    QCOMPARE(c.state().MyIndex, quint8(0));
    QCOMPARE(c.state().ModeratorMode, false);
}

// Each row gives what the registration dialog holds and what connectToServer should do with it.
// The box column is the warning text, empty when the attempt goes ahead.
void TestClientCore::registrationChecks_data()
{
    QTest::addColumn<QByteArray>("nick");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QByteArray>("box");
    // Length rows fall under this text as well: 16 characters draws the same missing-field warning
    // as an empty nick, while 15 passes.
    const QByteArray missing("Required field missing");
    const QByteArray spaced("A nick cannot hold a space");
    QTest::newRow("15 characters") << QByteArray("abcdefghijklmno") << QByteArray("Ann") << true << QByteArray();
    QTest::newRow("16 characters") << QByteArray("abcdefghijklmnop") << QByteArray("Ann") << false << missing;
    QTest::newRow("empty nick") << QByteArray() << QByteArray("Ann") << false << missing;
    QTest::newRow("empty name") << QByteArray("ann") << QByteArray() << false << missing;
    QTest::newRow("one character each") << QByteArray("a") << QByteArray("A") << true << QByteArray();
    QTest::newRow("a name with a space") << QByteArray("ann") << QByteArray("Ann Anders") << true << QByteArray();
    QTest::newRow("nick with a space") << QByteArray("ann b") << QByteArray("Ann") << false << spaced;
    QTest::newRow("nick ending in a space") << QByteArray("ann ") << QByteArray("Ann") << false << spaced;
    // The literal is split after the escape because "\xA0b" would read b as a further hex digit.
    // The bytes here are the UTF-8 form of U+00A0.
    QTest::newRow("nick with a no-break space") << QByteArray("ann\xC2\xA0" "b") << QByteArray("Ann") << false << spaced;
    QTest::newRow("nick with a tab") << QByteArray("ann\tb") << QByteArray("Ann") << false << spaced;
}

void TestClientCore::registrationChecks()
{
    QFETCH(QByteArray, nick);
    QFETCH(QByteArray, name);
    QFETCH(bool, accepted);
    QFETCH(QByteArray, box);
    fake::Client c;
    c.view.nick = nick;
    c.view.name = name;
    c.view.host = "chat.lan";
    // Preset to 7 so the accepted rows show a new attempt zeroing the user count before anything
    // arrives.
    c.state().UserCount = 7;
    c.core.connectToServer();
    if (accepted) {
        QVERIFY(c.view.boxes.isEmpty());
        // The port recorded is 200 because no setServerPort call was made; connectHandling shows a
        // set port taking its place.
        QCOMPARE(c.link.connects, (QList<QPair<QByteArray, quint16>>{{"chat.lan", quint16(200)}}));
        QCOMPARE(c.view.hidden, QList<Dialog>{Dialog::Connect});
        QCOMPARE(c.state().UserCount, quint8(0));
    } else {
        QCOMPARE(c.view.boxes.size(), 1);
        QCOMPARE(c.view.boxes[0].kind, BoxKind::Warning);
        QCOMPARE(c.view.boxes[0].text, box);
        QCOMPARE(c.view.boxes[0].buttons, client::BoxButtons(BoxButton::Ok));
        QVERIFY(c.link.connects.isEmpty());
        QVERIFY(c.view.hidden.isEmpty()); // the dialog stays open with its text
        // Refused input stays in the nick field so the user can edit it rather than type it again.
        QCOMPARE(c.view.nick, nick);
    }
}

// What a nick may hold is decided by characters: letters of every script
// pass, whatever bytes their UTF-8 has (0xA0 among them); every kind of
// space and every control character is refused.
void TestClientCore::nickCharacters_data()
{
    // Each row is a nick as Unicode and whether Roster::hasBlank should refuse it after conversion
    // to wire bytes.
    QTest::addColumn<QString>("nick");
    QTest::addColumn<bool>("refused");
    // Letters whose UTF-8 holds the byte 0xA0: à (C3 A0), Š (C5 A0), Р (D0 A0),
    // Π (CE A0), 你 (E4 BD A0).
    QTest::newRow("Latin-1 letter") << QStringLiteral("Zo\u00E0") << false;
    QTest::newRow("Latin Extended-A") << QStringLiteral("\u0160\u00E1rka") << false;
    QTest::newRow("Cyrillic") << QStringLiteral("\u0420\u043E\u043C\u0430\u043D") << false;
    QTest::newRow("Greek") << QStringLiteral("\u03A0\u03B1\u03CD\u03BB\u03BF\u03C2") << false;
    QTest::newRow("Han") << QStringLiteral("zed\u4F60") << false;
    QTest::newRow("Arabic") << QStringLiteral("\u0633\u0627\u0631\u0629") << false;
    QTest::newRow("Hebrew") << QStringLiteral("\u05D3\u05E0\u05D4") << false;
    QTest::newRow("Devanagari") << QStringLiteral("\u0905\u092E\u093F\u0924") << false;
    QTest::newRow("Thai") << QStringLiteral("\u0E2A\u0E21\u0E0A\u0E32\u0E22") << false;
    QTest::newRow("Hangul") << QStringLiteral("\uD55C\uAE00") << false;
    QTest::newRow("Japanese kana") << QStringLiteral("\u3055\u304F\u3089") << false;
    // A code point beyond U+FFFF is a surrogate pair in QString; the row shows the pair passes
    // whole once encoded.
    QTest::newRow("emoji outside the BMP") << QStringLiteral("zed\U0001F44D") << false;
    QTest::newRow("combining accent") << QStringLiteral("Zoe\u0301") << false;
    QTest::newRow("ASCII punctuation") << QStringLiteral("a-b_c.d") << false;

    QTest::newRow("space") << QStringLiteral("ann b") << true;
    QTest::newRow("no-break space") << QStringLiteral("ann\u00A0b") << true;
    QTest::newRow("figure space") << QStringLiteral("ann\u2007b") << true;
    QTest::newRow("narrow no-break space") << QStringLiteral("ann\u202Fb") << true;
    QTest::newRow("ideographic space") << QStringLiteral("\u4F60\u3000\u597D") << true;
    QTest::newRow("em space") << QStringLiteral("ann\u2003b") << true;
    QTest::newRow("line separator") << QStringLiteral("ann\u2028b") << true;
    QTest::newRow("tab") << QStringLiteral("ann\tb") << true;
    QTest::newRow("newline") << QStringLiteral("ann\nb") << true;
    // Built with an explicit size of 5 so the embedded NUL and the "b" after it stay in the
    // string; a plain literal would end at the NUL.
    QTest::newRow("NUL") << QString::fromUtf8("ann\0b", 5) << true;
    QTest::newRow("DEL") << QStringLiteral("ann\u007Fb") << true;
    QTest::newRow("C1 control") << QStringLiteral("ann\u0085b") << true;
    QTest::newRow("C1 control U+0090") << QStringLiteral("ann\u0090b") << true;
}

void TestClientCore::nickCharacters()
{
    QFETCH(QString, nick);
    QFETCH(bool, refused);
    // The test is on the converted bytes, not on the QString. This is why letters whose UTF-8
    // contains 0xA0 must still pass while a real U+00A0 is refused.
    QCOMPARE(client::Roster::hasBlank(chat::toWire(nick)), refused);
}

// Whether the legacy wire carries the name and nick is known only once
// connected: the framed attempt may fall back to a legacy-only server. There
// nothing is registered ("zedŁ" would become "zed?"); the box names the
// character and the registration dialog comes back.
void TestClientCore::registrationOnTheWireReached_data()
{
    // framed is whether the link comes up on the framed transport; refused lists, in the order of
    // the box, the characters that block registration, with the name's characters before the
    // nick's.
    QTest::addColumn<bool>("framed");
    QTest::addColumn<QString>("nick");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("refused"); // empty: registered
    QTest::newRow("legacy, nick") << false << QStringLiteral("zed\u0141") << QStringLiteral("Zed")
                                  << QStringLiteral("\u0141 (U+0141)");
    QTest::newRow("legacy, name and nick") << false << QStringLiteral("\u4F60\u597D") << QStringLiteral("\u0141ukasz")
                                           << QStringLiteral("\u0141 (U+0141), \u4F60 (U+4F60), \u597D (U+597D)");
    // à, Š and á all have Windows-1252 codes, so the legacy wire takes them and registration
    // proceeds.
    QTest::newRow("legacy, Windows-1252 letters") << false << QStringLiteral("Zo\u00E0") << QStringLiteral("\u0160\u00E1rka")
                                                  << QString();
    // The framed transport carries Ł in both fields, so nothing is refused even though the legacy
    // wire could not take it.
    QTest::newRow("framed") << true << QStringLiteral("zed\u0141") << QStringLiteral("\u0141ukasz") << QString();
}

void TestClientCore::registrationOnTheWireReached()
{
    QFETCH(bool, framed);
    QFETCH(QString, nick);
    QFETCH(QString, name);
    QFETCH(QString, refused);
    fake::Client c;
    // Set so the attempt starts on the framed port, which is what leaves the encoding question
    // open until onConnected.
    c.link.legacyOnly = false; // the framed port is tried first
    c.view.nick = chat::toWire(nick);
    c.view.name = chat::toWire(name);
    c.view.host = "chat.lan";
    // The argument says whether neither field holds a character chat::unencodable reports. It is
    // false for both legacy rows, yet the connection is still attempted, as the next checks show.
    c.core.connectToServer(chat::unencodable(nick).isEmpty() && chat::unencodable(name).isEmpty());
    QVERIFY(c.view.boxes.isEmpty()); // still unknown where it lands
    QCOMPARE(c.link.connects.size(), 1);
    // Bringing the link up by hand, framed or not, before onConnected is the order a real
    // connection has; onConnected then decides between Register and refusal.
    c.link.connected = true;
    c.link.framed = framed;
    c.core.onConnected();
    if (refused.isEmpty()) {
        QVERIFY(c.view.boxes.isEmpty());
        // The Register request is the first thing written, built from the same fields the dialog
        // held.
        QCOMPARE(c.link.sent.value(0), chat::buildRegister(c.view.nick, c.view.name, "deskhost"));
        QVERIFY(c.link.connected);
        return;
    }
    // On refusal nothing is written and the link is closed again, so the server never sees a name
    // with replaced characters.
    QVERIFY(c.link.sent.isEmpty());
    QVERIFY(!c.link.connected);
    QCOMPARE(c.view.boxes.size(), 1);
    QCOMPARE(c.view.boxes[0].kind, BoxKind::Warning);
    QCOMPARE(chat::fromWire(c.view.boxes[0].text),
             QStringLiteral("This server takes Windows-1252 characters only (Western European letters): "
                            "the name and nick cannot hold ") + refused);
    QCOMPARE(c.view.shown, QList<Dialog>{Dialog::Connect});
    QCOMPARE(c.view.nick, chat::toWire(nick)); // kept to be changed
    // Not a lost connection: no line says so and nobody reconnects.
    for (const fake::Line &line : std::as_const(c.view.lines))
        QVERIFY2(line.kind != LineKind::Error, line.text.constData());
    // Still the single attempt: a refusal here does not start the reconnect that a lost connection
    // would.
    QCOMPARE(c.link.connects.size(), 1);
}

void TestClientCore::connectHandling()
{
    fake::Client c;
    // Set before connecting so the first attempt already uses it: 2345 replaces the 200 that
    // registrationChecks sees.
    c.core.setServerPort(2345);
    // Seeded so the later comparison shows connecting appends to the view instead of clearing it.
    c.view.lines.append({"old line", LineKind::Chat});
    c.connect("ann", "Ann A", "chat.lan");
    QCOMPARE(c.link.connects.value(0).second, quint16(2345));
    QCOMPARE(c.view.panels[0], QByteArray("Connected to"));
    QCOMPARE(c.view.panels[1], QByteArray("chat.lan"));
    QCOMPARE(c.view.enabled.value(Command::ConnectButton), false);
    QCOMPARE(c.view.enabled.value(Command::ConnectItem), false);
    for (Command cmd : connectionCommands())
        QVERIFY2(c.view.enabled.value(cmd), qPrintable(QString::number(int(cmd))));
    // The moderator items are shown only by a password or notice 14.
    QCOMPARE(c.view.visible.value(Command::ModeratorToolsItem), false);
    QCOMPARE(c.view.enabled.value(Command::ModeratorToolsButton), false);
    // Register is the first request; the view keeps what it held and adds
    // the start line.
    QCOMPARE(c.link.sent, QList<QByteArray>{chat::buildRegister("ann", "Ann A", "deskhost")});
    QCOMPARE(c.view.lines, (QList<Line>{{"old line", LineKind::Chat}, {"Starts at " + c.stamp(), LineKind::Info}}));
    // Connecting turns moderator mode on; ModeratorOff notices are what turn it off, see
    // moderatorModeNotices.
    QCOMPARE(c.state().ModeratorMode, true);
    QCOMPARE(c.state().UserCount, quint8(0));
}

// Connecting again keeps what the view showed: a rule marks the new session.
// On the framed transport the topic label waits for the room's own topic.
// The status bar's third panel names the own nick while connected.
void TestClientCore::reconnectKeepsTheView_data()
{
    QTest::addColumn<bool>("framed");
    QTest::addColumn<QByteArray>("topicAfter");
    // On the legacy port the old topic label stays after reconnecting; on the framed port it is
    // emptied until the room sends its own.
    QTest::newRow("legacy") << false << QByteArray("old topic");
    QTest::newRow("framed") << true << QByteArray();
}

void TestClientCore::reconnectKeepsTheView()
{
    QFETCH(bool, framed);
    QFETCH(QByteArray, topicAfter);
    fake::Client c;
    c.link.framed = framed;
    // The third argument ends up as ModeratorPassword, as disconnectByServer shows with "secret".
    c.online({"ann", "bob"}, 0, framed ? "" : "pw");
    QCOMPARE(c.view.panels[2], QByteArray("ann"));
    c.core.onNotice(chat::buildTopicSet("bob", "old topic"));
    c.core.onNotice(chat::buildChatLine("<bob> hi"));
    const QList<Line> before = c.view.lines;
    // The link is marked closed before onDisconnected, the order in which a real drop arrives.
    c.link.connected = false;
    c.core.onDisconnected();
    QCOMPARE(c.view.panels[2], QByteArray());
    c.connect("ann");
    // Everything shown before the drop is still there, untouched, at the head of the list.
    QCOMPARE(c.view.lines.mid(0, before.size()), before);
    // "Ends at", "Connection to the server lost" and "Reconnecting in 1 s"
    // stand between; the user's own Connect then starts a new session.
    QCOMPARE(c.view.lines.mid(before.size() + 3),
             (QList<Line>{{"\xE2\x80\x94\xE2\x80\x94\xE2\x80\x94\xE2\x80\x94\xE2\x80\x94\xE2\x80\x94\xE2\x80\x94\xE2\x80\x94 new session \xE2\x80\x94\xE2\x80\x94\xE2\x80\x94\xE2\x80\x94\xE2\x80\x94\xE2\x80\x94\xE2\x80\x94\xE2\x80\x94", LineKind::Info},
                          {"Starts at " + c.stamp(), LineKind::Info}}));
    QCOMPARE(c.view.topic, topicAfter);
}

void TestClientCore::disconnectByServer()
{
    fake::Client c;
    c.online({"ann", "bob"}, 1, "secret");
    // These fields are set by hand so the checks below can tell which ones the drop resets and
    // which it keeps.
    c.state().Score = 4;
    c.state().GameAnswer = "big cat";
    c.state().IsModerator = true;
    c.view.visible[Command::ModeratorToolsItem] = true;
    c.view.enabled[Command::ModeratorToolsItem] = true;
    c.link.connected = false;
    c.core.onDisconnected();

    QCOMPARE(c.view.enabled.value(Command::ConnectButton), true);
    QCOMPARE(c.view.enabled.value(Command::ConnectItem), true);
    // The client comes back by itself; Disconnect stays to stop it.
    for (Command cmd : connectionCommands()) {
        const bool stops = cmd == Command::DisconnectButton || cmd == Command::DisconnectItem;
        // With default true, each connection command other than the two Disconnect entries must
        // have been disabled explicitly, Help included, unlike at start.
        QCOMPARE(c.view.enabled.value(cmd, true), stops); // Help included
    }
    for (Command cmd : {Command::ModeratorToolsButton, Command::ModeratorToolsItem}) {
        QCOMPARE(c.view.enabled.value(cmd, true), false);
        QCOMPARE(c.view.visible.value(cmd, true), false);
    }
    QCOMPARE(c.view.nickLabel, QByteArray());
    QCOMPARE(c.view.panels[0], QByteArray("Disconnected"));
    QCOMPARE(c.view.panels[1], QByteArray());
    QVERIFY(c.view.list.isEmpty());
    // The count and the score are reset by the drop; the checks after the next comment list what
    // it keeps.
    QCOMPARE(c.state().UserCount, quint8(0));
    QCOMPARE(c.state().Score, quint8(0));
    QCOMPARE(c.view.lines, (QList<Line>{{"Ends at " + c.stamp(), LineKind::Info},
                                        {"Connection to the server lost", LineKind::Error},
                                        {"Reconnecting in 1 s", LineKind::Info}}));
    // What the disconnect leaves alone.
    QCOMPARE(c.state().MyIndex, quint8(1));
    QCOMPARE(c.state().Nicks[1], QByteArray("bob"));
    QCOMPARE(c.state().ModeratorPassword, QByteArray("secret"));
    QCOMPARE(c.state().ModeratorMode, true);
    QCOMPARE(c.state().IsModerator, true);
    QCOMPARE(c.state().GameAnswer, QByteArray("big cat"));
}

void TestClientCore::disconnectConfirmation()
{
    fake::Client c;
    c.online({"ann", "bob", "carl"}, 2);
    c.core.disconnectFromServer();
    // The Quit carries the own position, 2 here, as set by online.
    QCOMPARE(c.link.sent, QList<QByteArray>{chat::buildQuit(2)});
    QCOMPARE(c.link.connected, false);
    QCOMPARE(c.view.lines, (QList<Line>{{"Ends at " + c.stamp(), LineKind::Info},
                                        {"Disconnected from server", LineKind::Error}}));
    // Unlike a drop by the server, the user's own disconnect also resets MyIndex to 0.
    QCOMPARE(c.state().MyIndex, quint8(0));
    QCOMPARE(c.state().UserCount, quint8(0));
    QCOMPARE(c.view.hidden, QList<Dialog>{Dialog::Disconnect});
}

void TestClientCore::disconnectConfirmationWhileDisconnected()
{
    fake::Client c;
    // No session was running, so no "Ends at" line appears and nothing is written, but the user
    // still sees the error line.
    c.core.disconnectFromServer();
    QVERIFY(c.link.sent.isEmpty());
    QCOMPARE(c.view.lines, (QList<Line>{{"Disconnected from server", LineKind::Error}}));
}

// Three separate clients: exit through the menu, close of the main window, and close while never
// connected.
void TestClientCore::closeConfirmationAndWindowClose()
{
    {
        fake::Client c;
        c.online({"ann", "bob"}, 1);
        c.core.exitProgram();
        QCOMPARE(c.link.sent, QList<QByteArray>{chat::buildQuit(1)});
        QCOMPARE(c.link.connected, false); // the Quit is written out by the close
        QCOMPARE(c.view.endProgramCalls, 1);
    }
    {
        fake::Client c;
        c.online({"ann", "bob"}, 1);
        c.core.onMainWindowClose();
        QCOMPARE(c.link.sent, QList<QByteArray>{chat::buildQuit(1)});
        QCOMPARE(c.view.endProgramCalls, 0); // the window ends the program itself
    }
    {
        fake::Client c; // closing while disconnected sends nothing and shows nothing
        c.core.onMainWindowClose();
        QVERIFY(c.link.sent.isEmpty());
        QVERIFY(c.view.boxes.isEmpty());
        QVERIFY(c.view.lines.isEmpty());
    }
}

void TestClientCore::unreachableServer()
{
    fake::Client c;
    c.view.nick = "ann";
    c.view.name = "Ann";
    c.view.host = "nohost.invalid";
    c.core.connectToServer();
    // isConnecting is true from connectToServer until the socket error, and false again
    // afterwards.
    QVERIFY(c.core.isConnecting());
    c.core.onSocketError(QStringLiteral("Host not found"));
    // The line names the port tried: the default one, else the field's,
    // after an IPv6 address in brackets.
    QCOMPARE(c.view.lines,
             (QList<Line>{{"Could not reach the server nohost.invalid:200: Host not found", LineKind::Error}}));
    QVERIFY(!c.core.isConnecting());
    // Each pair is the host field and what the error line shows. " chat.lan:2100 " is trimmed,
    // "[::1]:2100" keeps its port, and a bare "::1" gets brackets and the port 200.
    for (const auto &[field, shown] : {std::pair<QByteArray, QByteArray>{" chat.lan:2100 ", "chat.lan:2100"},
                                       {"[::1]:2100", "[::1]:2100"},
                                       {"::1", "[::1]:200"}}) {
        // Cleared each round so texts() holds only the line of that round's attempt.
        c.view.lines.clear();
        c.view.host = field;
        c.core.connectToServer();
        c.core.onSocketError(QStringLiteral("Connection refused"));
        QCOMPARE(c.view.texts(), QList<QByteArray>{"Could not reach the server " + shown + ": Connection refused"});
    }
    // A later error (e.g. of an open connection) shows nothing.
    c.connect();
    c.view.lines.clear();
    c.core.onSocketError(QStringLiteral("Connection reset by peer"));
    QVERIFY(c.view.lines.isEmpty());
}

void TestClientCore::emptyHost()
{
    fake::Client c;
    c.view.nick = "ann";
    c.view.name = "Ann";
    // The host field was never set, so connectToServer runs with an empty host.
    c.core.connectToServer();
    // Not refused by the dialog, but explained instead of silently failing.
    QVERIFY(c.view.boxes.isEmpty());
    QCOMPARE(c.view.hidden, QList<Dialog>{Dialog::Connect});
    QVERIFY(c.link.connects.isEmpty());
    QCOMPARE(c.view.lines, (QList<Line>{{"Could not reach the server: no host name given", LineKind::Error}}));
}

void TestClientCore::secondOkRestartsAttempt()
{
    fake::Client c;
    c.view.nick = "ann";
    c.view.name = "Ann";
    c.view.host = "first";
    c.core.connectToServer();
    c.view.host = "second";
    // A second OK during the first attempt starts another one rather than being ignored; the
    // recorded connects grow to two.
    c.core.connectToServer();
    QCOMPARE(c.link.connects.size(), 2);
    QCOMPARE(c.link.connects[1].first, QByteArray("second"));
    // The failure of the second attempt names the second host.
    c.core.onSocketError(QStringLiteral("Connection refused"));
    QCOMPARE(c.view.texts(), QList<QByteArray>{"Could not reach the server second:200: Connection refused"});
    // While connected, OK starts nothing new.
    c.connect();
    // Counting through: the two attempts above plus the one c.connect makes give 3, and this call
    // while connected adds none.
    c.core.connectToServer();
    QCOMPARE(c.link.connects.size(), 3);
    QCOMPARE(c.link.connected, true);
}

void TestClientCore::moderatorSurvivesReconnect()
{
    fake::Client c;
    c.online({"ann"}, 0);
    c.core.onNotice(chat::buildMadeModerator("op"));
    QCOMPARE(c.view.visible.value(Command::ModeratorToolsItem), true);
    // The link closes on its own here, without onDisconnected, before c.connect brings the client
    // back.
    c.link.close();
    c.connect();
    // The moderator flag outlives the reconnect, but the tools stay hidden until a password or
    // notice 14 shows them again.
    QCOMPARE(c.state().IsModerator, true);
    QCOMPARE(c.view.visible.value(Command::ModeratorToolsItem), false);
    QCOMPARE(c.view.visible.value(Command::ModeratorToolsButton), false);
}

// ------------------------------------------------------------ notices

void TestClientCore::ignoredNotices_data()
{
    QTest::addColumn<QByteArray>("message");
    // Each code is followed by a well-formed body, so only the code decides that the notice is
    // ignored.
    for (const char *code : {"0", "1", "9", "18", "25", "99", "-1"})
        QTest::newRow(code) << (QByteArray(code) + wire(F4 "ann" A7 "1"));
    // Without F4 the text has no code mark at all, so it cannot be split into code and body.
    QTest::newRow("no CodeMark") << QByteArray("2ann");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("Position without A7") << (QByteArray("5") + wire(F4 "1"));
    // The only A7 follows 300 digits, beyond the first 255 bytes, so the Position notice is
    // treated as having none.
    QTest::newRow("Position with A7 beyond 255") << (QByteArray("5") + F4 + QByteArray(300, '1') + A7);
    QTest::newRow("PrivateFrom without 0x60") << (QByteArray("8") + wire(F4 "bob hi"));
    QTest::newRow("NickChanged without A7") << (QByteArray("11") + wire(F4 F4 "0"));
    QTest::newRow("NickList without A7") << (QByteArray("4") + wire(F4 "ann"));
}

void TestClientCore::ignoredNotices()
{
    QFETCH(QByteArray, message);
    fake::Client c;
    c.online({"ann", "bob"}, 1);
    const Snapshot before(c);
    // The snapshot comparison covers state, lines, list, nick fields, box count and sent count, so
    // any reaction at all fails the test.
    c.core.onNotice(message);
    QVERIFY(Snapshot(c) == before);
}

void TestClientCore::nonDecimalCodeShowsError()
{
    fake::Client c;
    c.online({"ann"}, 0);
    const Snapshot before(c);
    // "2x" is the code part: it is not decimal, so the core reports it in a box instead of
    // ignoring it.
    c.core.onNotice(QByteArray("2x") + wire(F4 "bob"));
    QCOMPARE(c.view.boxes.size(), 1);
    QCOMPARE(c.view.boxes[0].kind, BoxKind::Error);
    QCOMPARE(c.view.boxes[0].text, QByteArray("'2x' is not a valid integer value"));
    // With the box removed the snapshot matches, showing the box was the notice's only effect.
    c.view.boxes.clear();
    QVERIFY(Snapshot(c) == before);
}

void TestClientCore::joined()
{
    fake::Client c;
    c.online({"ann", "bob"}, 0);
    // The new nick goes into the next free slot, index 2 after ann and bob, and raises the count
    // to 3.
    c.core.onNotice(chat::buildJoined("carl"));
    QCOMPARE(c.view.lines, (QList<Line>{{"carl has join the chatroom", LineKind::Info}}));
    QCOMPARE(c.view.list, (QList<QByteArray>{"ann", "bob", "carl"}));
    QCOMPARE(c.state().UserCount, quint8(3));
    QCOMPARE(c.state().Nicks[2], QByteArray("carl"));
}

void TestClientCore::joinedBeyondHundredSlots()
{
    fake::Client c;
    QList<QByteArray> hundred;
    for (int i = 0; i < 100; ++i)
        hundred.append("u" + QByteArray::number(i));
    // Fills all 100 slots, Nicks[0] through Nicks[99].
    c.online(hundred, 0);
    QCOMPARE(c.state().UserCount, quint8(100));
    const Snapshot before(c);
    // A join into a full table is dropped whole: no line, no list change, no count change.
    c.core.onNotice(chat::buildJoined("extra"));
    QVERIFY(Snapshot(c) == before);
    // A NickList on top of a full table stores nothing beyond the slots.
    c.core.onNotice(chat::buildNickList({"more", "andmore"}));
    QCOMPARE(c.state().UserCount, quint8(100));
    QCOMPARE(c.state().Nicks[99], QByteArray("u99"));
}

void TestClientCore::chatLineShownUnchanged()
{
    fake::Client c;
    c.online({"ann"}, 0);
    // The line holds F4, A7 and a backtick, all bytes that separate fields in other notices; a
    // chat line passes them through unread.
    const QByteArray line = wire("<ann> a" F4 "b" A7 "c`d");
    c.core.onNotice(chat::buildChatLine(line));
    QCOMPARE(c.view.lines, (QList<Line>{{line, LineKind::Chat}}));
}

void TestClientCore::nickList_data()
{
    // myIndex is sent as a Position before the list; own is the nick the client registered with
    // and the one expected as its own after the list.
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<int>("myIndex");
    QTest::addColumn<QList<QByteArray>>("nicks");
    QTest::addColumn<QByteArray>("own");

    QTest::newRow("ann, bob; own position 1")
        << chat::buildNickList({"ann", "bob"}) << 1 << QList<QByteArray>{"ann", "bob"} << QByteArray("bob");
    QTest::newRow("alone") << chat::buildNickList({"ann"}) << 0 << QList<QByteArray>{"ann"} << QByteArray("ann");
    // Two A7 in a row give an empty nick in slot 1. bob lands at index 2, which the row names as
    // the own position.
    QTest::newRow("two A7 in a row give an empty nick")
        << (QByteArray("4") + wire(F4 "ann" A7 A7 "bob" A7)) << 2 << QList<QByteArray>{"ann", "", "bob"}
        << QByteArray("bob");
    // "bo" has no closing A7, so only "ann" is read and the count is 1.
    QTest::newRow("text after the last A7 is no nick")
        << (QByteArray("4") + wire(F4 "ann" A7 "bo")) << 0 << QList<QByteArray>{"ann"} << QByteArray("ann");
    QList<QByteArray> longNicks;
    for (int i = 0; i < 30; ++i)
        longNicks.append("longnick" + QByteArray::number(100 + i));
    // Thirty nicks of 11 bytes plus A7 take 360 bytes, past byte 255; all of them are read, unlike
    // the 255-byte limit on the Position and PrivateFrom separators.
    QTest::newRow("list beyond byte 255 read whole")
        << chat::buildNickList(longNicks) << 29 << longNicks << QByteArray("longnick129");
    QList<QByteArray> many;
    QByteArray manyMessage = QByteArray("4") + F4;
    // 130 nicks are sent but only the first 100 are expected; the own position 99 points at "n99",
    // the last slot kept.
    for (int i = 0; i < 130; ++i) {
        if (i < 100)
            many.append("n" + QByteArray::number(i));
        manyMessage += "n" + QByteArray::number(i) + A7;
    }
    QTest::newRow("more than 100 nicks") << manyMessage << 99 << many << QByteArray("n99");
}

void TestClientCore::nickList()
{
    QFETCH(QByteArray, message);
    QFETCH(int, myIndex);
    QFETCH(QList<QByteArray>, nicks);
    QFETCH(QByteArray, own);
    fake::Client c;
    c.connect(own); // registered as the list has it: no "nick taken" line
    // Sets MyIndex for the row, so the list decides the own nick from that position.
    c.core.onNotice(chat::buildPosition(myIndex, ""));
    // Cleared so any line the list produces, such as a "nick taken" line, would be seen.
    c.view.lines.clear();
    c.core.onNotice(message);
    QCOMPARE(c.state().UserCount, quint8(nicks.size()));
    QCOMPARE(c.core.roster().onlineNicks(), nicks);
    QCOMPARE(c.view.list, nicks);
    QCOMPARE(c.view.nick, own);
    QCOMPARE(c.view.nickLabel, own);
    QVERIFY(c.view.lines.isEmpty());
}

void TestClientCore::position_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<int>("myIndex");
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<bool>("errorBox");
    QTest::newRow("first") << chat::buildPosition(0, "mirvok") << 0 << QByteArray("mirvok") << false;
    QTest::newRow("two digits, empty password") << chat::buildPosition(42, "") << 42 << QByteArray() << false;
    // Only the first A7 ends the position; the password keeps the remaining bytes, its own A7
    // included.
    QTest::newRow("password with separators")
        << (QByteArray("5") + wire(F4 "3" A7 "p" A7 "w")) << 3 << (wire("p" A7 "w")) << false;
    // Dropped: the old values stay (7, "old").
    QTest::newRow("position 100") << (QByteArray("5") + wire(F4 "100" A7 "x")) << 7 << QByteArray("old") << true;
    QTest::newRow("not decimal") << (QByteArray("5") + wire(F4 "1a" A7 "x")) << 7 << QByteArray("old") << true;
    QTest::newRow("empty position") << (QByteArray("5") + wire(F4 A7 "x")) << 7 << QByteArray("old") << true;
}

void TestClientCore::position()
{
    QFETCH(QByteArray, message);
    QFETCH(int, myIndex);
    QFETCH(QByteArray, password);
    QFETCH(bool, errorBox);
    fake::Client c;
    // A first, valid Position sets the baseline that the refused rows must leave in place.
    c.core.onNotice(chat::buildPosition(7, "old"));
    c.core.onNotice(message);
    QCOMPARE(int(c.state().MyIndex), myIndex);
    QCOMPARE(c.state().ModeratorPassword, password);
    // Position never adds a chat line, valid or not; problems go only to the box.
    QVERIFY(c.view.lines.isEmpty());
    QCOMPARE(c.view.boxes.size(), errorBox ? 1 : 0);
    if (errorBox)
        QCOMPARE(c.view.boxes[0].kind, BoxKind::Error);
}

void TestClientCore::whoIsAndPrivate()
{
    fake::Client c;
    c.online({"ann", "bob"}, 0);
    c.core.onNotice(chat::buildWhoIsName("Bob Brown"));
    c.core.onNotice(chat::buildWhoIsHost("bobs-pc"));
    // A backtick and an exclamation mark in the private text are shown as sent, inside quotes with
    // one space each side.
    c.core.onNotice(chat::buildPrivateFrom("bob", "hi"));
    c.core.onNotice(chat::buildPrivateFrom("bob", "a`b!c"));
    QCOMPARE(c.view.lines, (QList<Line>{{"Nama User : Bob Brown", LineKind::WhoIs},
                                        {"Local Host : bobs-pc", LineKind::WhoIs},
                                        {"Private Message From bob", LineKind::Private},
                                        {"\" hi \"", LineKind::Private},
                                        {"Private Message From bob", LineKind::Private},
                                        {"\" a`b!c \"", LineKind::Private}}));
}

void TestClientCore::privateWithoutSeparatorDropped()
{
    fake::Client c;
    c.online({"ann"}, 0);
    // The only 0x60 lies beyond byte 255: no receiver may rely on it.
    c.core.onNotice(QByteArray("8") + F4 + QByteArray(300, 'b') + GR "hi");
    QVERIFY(c.view.lines.isEmpty());
}

void TestClientCore::left_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QList<QByteArray>>("nicksAfter"); // Nicks[0..3]
    QTest::addColumn<QList<QByteArray>>("list");
    QTest::addColumn<QByteArray>("line");

    // buildLeft takes the leaving position and the count. Here bob at 1 leaves, carl moves up into
    // slot 1, and slot 2 is emptied.
    QTest::newRow("middle user leaves") << chat::buildLeft(1, 2) << QList<QByteArray>{"ann", "carl", "", ""}
                                        << QList<QByteArray>{"ann", "carl"} << QByteArray("bob has quit");
    QTest::newRow("last user leaves") << chat::buildLeft(2, 2) << QList<QByteArray>{"ann", "bob", "", ""}
                                      << QList<QByteArray>{"ann", "bob"} << QByteArray("carl has quit");
    // Position 2 is not below the count 1, so no slot moves, yet the line still names Nicks[2].
    // The list shows only as many nicks as the count says.
    QTest::newRow("position beyond count: nothing moves")
        << chat::buildLeft(2, 1) << QList<QByteArray>{"ann", "bob", "carl", ""} << QList<QByteArray>{"ann"}
        << QByteArray("carl has quit");
    // Position 0 and count 0: ann is named, bob's nick is copied into slot 0 while slot 1 keeps
    // it, and the list, sized by the count 0, is empty.
    QTest::newRow("nobody left: the shift stops at the count")
        << chat::buildLeft(0, 0) << QList<QByteArray>{"bob", "bob", "carl", ""}
                                 << QList<QByteArray>{} << QByteArray("ann has quit");
}

void TestClientCore::left()
{
    QFETCH(QByteArray, message);
    QFETCH(QList<QByteArray>, nicksAfter);
    QFETCH(QList<QByteArray>, list);
    QFETCH(QByteArray, line);
    fake::Client c;
    c.online({"ann", "bob", "carl"}, 0);
    c.core.onNotice(message);
    QCOMPARE(c.view.lines, (QList<Line>{{line, LineKind::Left}}));
    // Only the first four slots are compared; the rest stayed empty throughout.
    QCOMPARE(QList<QByteArray>(c.state().Nicks.begin(), c.state().Nicks.begin() + 4), nicksAfter);
    QCOMPARE(c.view.list, list);
    QCOMPARE(c.state().UserCount, quint8(2)); // one fewer, whatever the count says
}

void TestClientCore::leftNeverBelowZeroOrOutsideNicks()
{
    fake::Client c;
    // After connecting the count is 0, so the Left below would go negative if it were not held at
    // zero.
    c.connect();
    c.view.lines.clear();
    c.state().Nicks[98] = "y";
    c.state().Nicks[99] = "z";
    // Position 99 with a count of 100: the shift stops at the last slot.
    c.core.onNotice(chat::buildLeft(99, 100));
    // The count stays 0 rather than wrapping to 255 in the quint8.
    QCOMPARE(c.state().UserCount, quint8(0));
    QCOMPARE(c.view.lines, (QList<Line>{{"z has quit", LineKind::Left}}));
    QCOMPARE(c.state().Nicks[98], QByteArray("y"));
    // The list is rebuilt from the notice's count of 100 while the stored count is 0.
    QCOMPARE(c.view.list.size(), 100);
    // A join after that starts the list again from the users counted, so the
    // list never shows more than the 100 slots.
    c.core.onNotice(chat::buildJoined("x"));
    QCOMPARE(c.view.list, (QList<QByteArray>{"x"}));
    QCOMPARE(c.state().UserCount, quint8(1));
    // The same for a NickList after such a Left.
    c.core.onNotice(chat::buildLeft(99, 100));
    QCOMPARE(c.view.list.size(), 100);
    c.core.onNotice(chat::buildNickList({"p", "q"}));
    QCOMPARE(c.view.list, (QList<QByteArray>{"p", "q"}));
    c.state().UserCount = 0;
    // Out of range or not decimal: the one-fewer stays, the rest is dropped.
    c.state().UserCount = 3;
    c.view.lines.clear();
    c.core.onNotice(QByteArray("10") + wire(F4 "100" A7 "1"));
    c.core.onNotice(QByteArray("10") + wire(F4 "1" A7 "101"));
    c.core.onNotice(QByteArray("10") + wire(F4 "x" A7 "1"));
    QCOMPARE(c.state().UserCount, quint8(0));
    QVERIFY(c.view.lines.isEmpty());
    QCOMPARE(c.view.boxes.size(), 3);
}

void TestClientCore::nickChanged()
{
    fake::Client c;
    c.online({"ann", "bob"}, 0);
    c.view.nick = "ann-typed";
    c.view.nickLabel = "ann-label";
    c.core.onNotice(chat::buildNickChanged(0, "annie"));
    // The line names the nick the slot held before the change, then the new one in quotes.
    QCOMPARE(c.view.lines, (QList<Line>{{"ann is now known as \" annie \"", LineKind::NickChange}}));
    QCOMPARE(c.state().Nicks[0], QByteArray("annie"));
    QCOMPARE(c.view.list, (QList<QByteArray>{"annie", "bob"}));
    // The own nick field and label are not touched here.
    QCOMPARE(c.view.nick, QByteArray("ann-typed"));
    QCOMPARE(c.view.nickLabel, QByteArray("ann-label"));
    // Position read from character 5, behind the second CodeMark.
    c.core.onNotice(QByteArray("11") + wire(F4 F4 "1" A7 "bobby"));
    QCOMPARE(c.state().Nicks[1], QByteArray("bobby"));
}

// ------------------------------------------------------------ input line

void TestClientCore::inputLine_data()
{
    // What is typed (Unicode, as the window hands it over), whether the
    // client is connected and in moderator mode; what reaches the wire, the
    // lines shown, the dialogs opened, and whether the input line is emptied.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<bool>("moderatorMode");
    QTest::addColumn<QList<QByteArray>>("sent");
    QTest::addColumn<QList<Line>>("lines");
    QTest::addColumn<QList<Dialog>>("shown");
    QTest::addColumn<bool>("emptied");

    // The helpers build the expected values: t turns wire text into the QString a window hands
    // over. say and pm build what ann, own position 0, would send.
    const QList<QByteArray> none;
    const QList<Line> noLines;
    const QList<Dialog> noDialog;
    auto t = [](const QByteArray &wireText) { return chat::fromWire(wireText); };
    auto say = [](const QByteArray &text) { return QList<QByteArray>{chat::buildSay("ann", text)}; };
    auto red = [](const QByteArray &text) { return QList<Line>{{text, LineKind::Error}}; };
    auto pm = [](const QByteArray &nick, const QByteArray &text) { return QList<QByteArray>{chat::buildPrivate(0, nick, text)}; };
    // The confirmation, then the message itself, as its sender wrote it.
    auto pmLine = [](const QByteArray &nick, const QByteArray &text) {
        return QList<Line>{{"Message Sent to " + nick, LineKind::PrivateSent},
                           {"\xE2\x86\x92 " + nick + ": " + text, LineKind::PrivateSent}};
    };
    auto unknown = [&red](const QByteArray &word) { return red("Unknown command " + word + " \xE2\x80\x94 type /help"); };
    const QList<Line> notConnected = red("Not connected \xE2\x80\x94 the line was not sent");
    const QList<Line> nickRule = red("A nick has 1 to 15 characters");
    // Ten lines; gameAnswer counts them to tell that "/help" ran as the command.
    QList<Line> help;
    for (const char *text : {"Keyboard commands :", "/nick nick_baru (Change nick)",
                             "/pm nick_dituju! pesan (Private message)", "/whois nick (User Identity)",
                             "/game (Activate Word Game)", "/moderator (Accesing password window)*",
                             "/score (Check your score)", "/q (Quit)", "/msg nick message (Private message)",
                             "//text (Send a line that starts with /)"})
        help.append({QByteArray(text), LineKind::Info});
    const QList<Line> score{{"Your Score : 0", LineKind::Info}};

    // ---- plain chat
    QTest::newRow("plain chat") << t("hello there") << true << true << say("hello there") << noLines << noDialog << true;
    // An empty line goes out as an empty Say and clears the input; only when disconnected is it
    // held back.
    QTest::newRow("empty line, no game") << QString() << true << true << say("") << noLines << noDialog << true;
    // é and € have Windows-1252 codes and pass. The expected bytes split "\xAC" from "5" so the 5
    // is not read as part of the escape.
    QTest::newRow("Windows-1252 beyond ASCII") << QString::fromUtf8("caf\u00E9 \u20AC5") << true << true
                                               << say("caf\xC3\xA9 \xE2\x82\xAC" "5") << noLines << noDialog << true;

    // ---- command words are whole words
    QTest::newRow("a word that starts like /q") << t("/quiet please, everyone") << true << true << none
                                                << unknown("/quiet") << noDialog << false;
    QTest::newRow("nick, longer word") << t("/nickname x") << true << true << none << unknown("/nickname")
                                       << noDialog << false;
    QTest::newRow("whois glued to the nick") << t("/whoisbob") << true << true << none << unknown("/whoisbob")
                                             << noDialog << false;
    QTest::newRow("help, longer word") << t("/helpme") << true << true << none << unknown("/helpme") << noDialog
                                       << false;
    QTest::newRow("moderator, longer word") << t("/MODERATORS") << true << true << none << unknown("/MODERATORS")
                                            << noDialog << false;
    QTest::newRow("score, longer word") << t("/scoreboard") << true << true << none << unknown("/scoreboard")
                                        << noDialog << false;
    // Command words match in any case, and text after the blank is ignored by /help, /score and
    // /game.
    QTest::newRow("help, anything behind a blank") << t("/HELP me") << true << true << none << help << noDialog
                                                   << true;
    QTest::newRow("score") << t("/SCORE") << true << true << none << score << noDialog << true;
    QTest::newRow("score, anything behind a blank") << t("/score please") << true << true << none << score
                                                    << noDialog << true;
    QTest::newRow("game, anything behind a blank") << t("/Game on") << true << true << none << noLines
                                                   << QList<Dialog>{Dialog::StartGame} << true;

    // ---- a "/" line that is no command is not sent; "//" sends one "/"
    QTest::newRow("slash word that is no command") << t("/me waves") << true << true << none << unknown("/me")
                                                   << noDialog << false;
    QTest::newRow("slash alone") << t("/") << true << true << none << unknown("/") << noDialog << false;
    // A leading "//" sends the rest with one "/" removed, so a line can begin with "/".
    QTest::newRow("double slash") << t("//me waves") << true << true << say("/me waves") << noLines << noDialog
                                  << true;
    QTest::newRow("double slash alone") << t("//") << true << true << say("/") << noLines << noDialog << true;

    // ---- private messages: "/msg" and "/pm"
    QTest::newRow("msg") << t("/msg bob hello there") << true << true << pm("bob", "hello there") << pmLine("bob", "hello there")
                         << noDialog << true;
    // The command word is matched in any case, but the nick goes out as typed.
    QTest::newRow("msg, capitals, typed case kept") << t("/MSG BOB hi") << true << true << pm("BOB", "hi")
                                                    << pmLine("BOB", "hi") << noDialog << true;
    QTest::newRow("msg, no text") << t("/msg bob") << true << true << pm("bob", "") << pmLine("bob", "") << noDialog
                                  << true;
    QTest::newRow("msg, not online") << t("/msg zed hi") << true << true << none << red("Nick zed does not exist")
                                     << noDialog << false;
    // The nick ends at the first "!" and one blank after it is skipped; a later "!" stays in the
    // text.
    QTest::newRow("pm") << t("/pm bob! hi there!") << true << true << pm("bob", "hi there!") << pmLine("bob", "hi there!")
                        << noDialog << true;
    QTest::newRow("pm, no blank after !") << t("/pm bob!hello") << true << true << pm("bob", "hello")
                                          << pmLine("bob", "hello") << noDialog << true;
    QTest::newRow("pm, one blank skipped only") << t("/pm bob!  two") << true << true << pm("bob", " two")
                                                << pmLine("bob", " two") << noDialog << true;
    QTest::newRow("pm, nothing after !") << t("/pm bob!") << true << true << pm("bob", "") << pmLine("bob", "")
                                         << noDialog << true;
    QTest::newRow("pm keeps the typed case") << t("/PM BOB! yo") << true << true << pm("BOB", "yo")
                                             << pmLine("BOB", "yo") << noDialog << true;
    QTest::newRow("pm without !") << t("/pm bob hi") << true << true << none
                                  << red("You have to put character ! after nickname") << noDialog << false;
    // The "!" follows 300 x's, beyond character 255, so it counts as missing.
    QTest::newRow("pm, ! beyond character 255") << t(QByteArray("/pm bob ") + QByteArray(300, 'x') + "! hi") << true
                                                << true << none << red("You have to put character ! after nickname")
                                                << noDialog << false;
    QTest::newRow("pm, not online") << t("/pm zed! hi") << true << true << none << red("Nick zed does not exist")
                                    << noDialog << false;

    // ---- who is
    QTest::newRow("whois, other case") << t("/whois Bob") << true << true
                                       << QList<QByteArray>{chat::buildWhoIs(0, "Bob")} << noLines << noDialog
                                       << true;
    QTest::newRow("whois, not online") << t("/whois zed") << true << true << none << red("User zed does not exist")
                                       << noDialog << false;
    // With no nick the message holds an empty name, hence the two spaces.
    QTest::newRow("whois, no nick") << t("/whois") << true << true << none << red("User  does not exist")
                                    << noDialog << false;

    // ---- nick: the registration dialog's rule
    QTest::newRow("nick") << t("/nick annie") << true << true << QList<QByteArray>{chat::buildChangeNick(0, "annie")}
                          << noLines << noDialog << true;
    QTest::newRow("nick, 15 characters") << t("/nick abcdefghijklmno") << true << true
                                         << QList<QByteArray>{chat::buildChangeNick(0, "abcdefghijklmno")} << noLines
                                         << noDialog << true;
    // The same 1-to-15 rule as registration. "/nick " with an empty word falls under it too, while
    // a space inside the nick has its own message.
    QTest::newRow("nick, 16 characters") << t("/nick abcdefghijklmnop") << true << true << none << nickRule
                                         << noDialog << false;
    QTest::newRow("nick, 55 characters") << t("/nick " + QByteArray(55, 'n')) << true << true << none << nickRule
                                         << noDialog << false;
    QTest::newRow("nick alone") << t("/nick") << true << true << none << nickRule << noDialog << false;
    QTest::newRow("nick and a blank") << t("/nick ") << true << true << none << nickRule << noDialog << false;
    QTest::newRow("nick with a space") << t("/nick ann b") << true << true << none
                                       << red("A nick cannot hold a space") << noDialog << false;
    // The own nick in another case counts as used, so the request is never sent.
    QTest::newRow("nick, own nick other case") << t("/nick ANN") << true << true << none
                                               << red("Nick ANN is currently used") << noDialog << false;
    QTest::newRow("nick, other user's") << t("/Nick bob") << true << true << none
                                        << red("Nick bob is currently used") << noDialog << false;

    // ---- moderator, help, game answer
    QTest::newRow("moderator, mode on") << t("/moderator") << true << true << none << noLines
                                        << QList<Dialog>{Dialog::ModeratorLogin} << true;
    QTest::newRow("moderator, mode off") << t("/moderator") << true << false << none << red("Moderator mode is off")
                                         << noDialog << false;
    QTest::newRow("help") << t("/help") << true << true << none << help << noDialog << true;
    // The answer of no game is the legacy separator "±", which a lone "±"
    // equals, as it always has.
    QTest::newRow("plus-minus alone while no game") << t("\xC2\xB1") << true << true
                                              << QList<QByteArray>{chat::buildCorrectAnswer(0, "\xC2\xB1")} << noLines
                                              << noDialog << true;

    // ---- not connected: nothing typed is lost
    QTest::newRow("disconnected: chat") << t("hello") << false << true << none << notConnected << noDialog << false;
    QTest::newRow("disconnected: empty line") << QString() << false << true << none << notConnected << noDialog
                                              << false;
    QTest::newRow("disconnected: double slash") << t("//x") << false << true << none << notConnected << noDialog
                                                << false;
    QTest::newRow("disconnected: msg") << t("/msg bob hi") << false << true << none << notConnected << noDialog
                                       << false;
    QTest::newRow("disconnected: pm") << t("/pm bob! hi") << false << true << none << notConnected << noDialog
                                      << false;
    QTest::newRow("disconnected: whois") << t("/whois bob") << false << true << none << notConnected << noDialog
                                         << false;
    QTest::newRow("disconnected: nick") << t("/nick annie") << false << true << none << notConnected << noDialog
                                        << false;
    QTest::newRow("disconnected: a line") << t("\xC2\xB1") << false << true << none << notConnected << noDialog
                                               << false;
    QTest::newRow("disconnected: help still helps") << t("/help") << false << true << none << help << noDialog
                                                    << true;
    // "/mgs" is checked as a command before connection state, so the typo is named rather than the
    // missing connection.
    QTest::newRow("disconnected: unknown command first") << t("/mgs bob hi") << false << true << none
                                                         << unknown("/mgs") << noDialog << false;

    // ---- characters the wire cannot carry: refused, named, kept
    QTest::newRow("CJK") << QString::fromUtf8("\u4F60\u597D") << true << true << none
                         << red("Not sent: the chat cannot carry \xE4\xBD\xA0 (U+4F60), \xE5\xA5\xBD (U+597D) (Windows-1252 characters only)")
                         << noDialog << false;
    // The emoji appears twice but is named once.
    QTest::newRow("one emoji in a command, named once")
        << QString::fromUtf8("/pm bob! \U0001F600\U0001F600") << true << true << none
        << red("Not sent: the chat cannot carry \xF0\x9F\x98\x80 (U+1F600) (Windows-1252 characters only)") << noDialog << false;
}

void TestClientCore::inputLine()
{
    QFETCH(QString, typed);
    QFETCH(bool, connected);
    QFETCH(bool, moderatorMode);
    QFETCH(QList<QByteArray>, sent);
    QFETCH(QList<Line>, lines);
    QFETCH(QList<Dialog>, shown);
    QFETCH(bool, emptied);
    fake::Client c;
    // Online as ann at position 0 with bob, which every expected message above assumes.
    c.online({"ann", "bob"}, 0);
    c.state().ModeratorMode = moderatorMode;
    // Set after online so the core sees the row's connection state directly from the link.
    c.link.connected = connected;
    // onInputLine returns whether the input line is to be emptied, true only where the line was
    // handled.
    QCOMPARE(c.core.input().onInputLine(typed), emptied);
    QCOMPARE(c.link.sent, sent);
    QVERIFY(c.view.boxes.isEmpty()); // typing mistakes are told in the chat view
    QCOMPARE(c.view.lines, lines);
    QCOMPARE(c.view.shown, shown);
    QCOMPARE(c.link.connected, connected); // nothing above leaves the server
    // Only one row sends a single message starting with "16", the lone plus-minus that equals the
    // no-game answer, and it expects the score to rise to 1.
    QCOMPARE(c.state().Score, quint8(sent.size() == 1 && sent[0].startsWith("16") ? 1 : 0));
}

// On the framed transport (the Unicode layout) any text goes out as typed,
// in the input line and the dialogs alike; nicks are told apart as users
// expect and counted in user-perceived characters.
void TestClientCore::anyScriptOnTheUnicodeLayout()
{
    fake::Client c;
    c.link.framed = true;
    // Łukasz is given as UTF-8 bytes, so the roster holds a nick outside Windows-1252.
    c.online({"ann", "\xC5\x81ukasz"}, 0);
    // Han, an emoji with a skin-tone modifier, Hebrew and Latin-1 symbols in one line; on the
    // framed transport it is sent as UTF-8 unchanged.
    const QString line = QString::fromUtf8("\u4F60\u597D \U0001F44D\U0001F3FD \u05E9\u05DC\u05D5\u05DD \u00E7\u00A7\u00B1");
    QVERIFY(c.core.input().onInputLine(line));
    QCOMPARE(c.link.sent, QList<QByteArray>{chat::buildSay("ann", line.toUtf8())});
    // No refusal text: nothing was named as uncarriable.
    QVERIFY(c.view.unicodeTexts.isEmpty());
    // Cyrillic is carried here, unlike on the legacy transport in unencodableCharactersNamed.
    QVERIFY(c.core.canCarry(QString::fromUtf8("\u043C\u0438\u0440")));
    // "łUKASZ" is Łukasz's nick in other letters: in use.
    c.link.sent.clear();
    // changeNick returns false when the nick is taken, and writes nothing.
    QVERIFY(!c.core.roster().changeNick("\xC5\x82UKASZ", client::ClientCore::From::Dialog));
    QVERIFY(c.link.sent.isEmpty());
    // Fifteen user-perceived characters fit, though they take 120 bytes.
    const QByteArray thumbs = QByteArray("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD").repeated(15);
    QVERIFY(c.core.roster().changeNick(thumbs, client::ClientCore::From::Dialog));
    QCOMPARE(c.link.sent, QList<QByteArray>{chat::buildChangeNick(0, thumbs)});
    // A sixteenth character, "x", takes it past 15 and is refused.
    QVERIFY(!c.core.roster().changeNick(thumbs + "x", client::ClientCore::From::Dialog));
}

// The server refused a nick change (notice 29): the own nick is the one
// the list holds again, and the user is told as the nick dialog tells it.
void TestClientCore::nickTakenRestoresTheOwnNick()
{
    fake::Client c;
    c.link.framed = true;
    c.online({"ann", "bob"}, 0);
    // The own nick field shows the requested nick at once, before the server answers.
    QVERIFY(c.core.roster().changeNick("zara", client::ClientCore::From::Dialog));
    QCOMPARE(c.view.nick, QByteArray("zara"));
    // Notice 29 names the refused nick; the own nick returns to the one in the own slot of the
    // list, "ann".
    c.core.onNotice(chat::buildNickTaken("zara"));
    QCOMPARE(c.view.nick, QByteArray("ann"));
    QCOMPARE(c.view.nickLabel, QByteArray("ann"));
    QCOMPARE(c.view.boxes.size(), 1);
    QCOMPARE(c.view.boxes[0].text, QByteArray("Nick \" zara \" is currently used"));
    // On the legacy port the code is no notice of ours.
    fake::Client legacy;
    legacy.online({"ann", "bob"}, 0);
    legacy.core.onNotice(chat::buildNickTaken("zara"));
    QVERIFY(legacy.view.boxes.isEmpty());
}

void TestClientCore::unencodableCharactersNamed()
{
    fake::Client c;
    c.online({"ann", "bob"}, 0);
    // Each character once, as itself and by its number.
    QVERIFY(!c.core.input().onInputLine(QString::fromUtf8("\u4F60\u597D \u4F60 \u200D!")));
    QCOMPARE(c.view.unicodeTexts,
             QStringList{QString::fromUtf8("Not sent: the chat cannot carry \u4F60 (U+4F60), \u597D (U+597D), "
                                           "\u200D (U+200D) (Windows-1252 characters only)")});
    QVERIFY(c.link.sent.isEmpty());
    // The dialogs ask the same question before they send.
    QVERIFY(c.core.canCarry(QString::fromUtf8("caf\u00E9")));
    // A refused canCarry also tells the user: the Cyrillic word adds the second text, while café
    // added none.
    QVERIFY(!c.core.canCarry(QString::fromUtf8("\u043C\u0438\u0440")));
    QCOMPARE(c.view.unicodeTexts.size(), 2);
}

void TestClientCore::nickCommandSetsOwnNick()
{
    fake::Client c;
    c.online({"ann", "bob"}, 0);
    // onEnter is the path for a typed line; the own nick changes as soon as the request is sent.
    c.core.input().onEnter("/nick annie");
    QCOMPARE(c.view.nick, QByteArray("annie"));
    QCOMPARE(c.view.nickLabel, QByteArray("annie"));
    // Chat lines carry the new nick at once.
    c.core.input().onEnter("hi");
    QCOMPARE(c.link.sent.last(), chat::buildSay("annie", "hi"));
    // A refused nick leaves the own nick alone.
    c.core.input().onEnter("/nick ");
    QCOMPARE(c.view.nick, QByteArray("annie"));
    // Disconnected, the /nick line is held back and the own nick is left as it was.
    c.link.connected = false;
    c.core.input().onEnter("/nick bea");
    QCOMPARE(c.view.nick, QByteArray("annie"));
    QCOMPARE(c.view.nickLabel, QByteArray("annie"));
}

void TestClientCore::quitCommand()
{
    fake::Client c;
    c.online({"ann", "bob", "carl"}, 1);
    // Words after "/q" are ignored.
    c.core.input().onEnter("/q now");
    // The Quit reached the wire before the connection closed.
    QCOMPARE(c.link.sent, QList<QByteArray>{chat::buildQuit(1)});
    QCOMPARE(c.link.connected, false);
    // Only the "Ends at" line: unlike disconnectFromServer, quitting adds no error line.
    QCOMPARE(c.view.lines, (QList<Line>{{"Ends at " + c.stamp(), LineKind::Info}}));
    QCOMPARE(c.state().UserCount, quint8(0));
    QCOMPARE(c.state().MyIndex, quint8(0));
}

void TestClientCore::quitCommandWhileDisconnected()
{
    fake::Client c;
    // Sets MyIndex to 4 without a connection, so the reset below has something to undo.
    c.core.onNotice(chat::buildPosition(4, ""));
    c.state().UserCount = 2;
    c.core.input().onEnter("/q");
    QVERIFY(c.link.sent.isEmpty());
    QVERIFY(c.view.lines.isEmpty()); // no disconnect handling without a connection
    QCOMPARE(c.state().UserCount, quint8(0));
    QCOMPARE(c.state().MyIndex, quint8(0));
}

void TestClientCore::gameAnswer()
{
    fake::Client c;
    c.online({"ann", "bob"}, 0);
    // Position 1 names bob as the one who started the game; the answer stored is "big cat".
    c.core.onNotice(chat::buildGameStarted(gamePayload(1, "big cat", "gbi tac ", "pets")));
    QCOMPARE(c.state().GameAnswer, QByteArray("big cat"));
    c.link.sent.clear();
    // The answer matches in any case and goes out as a CorrectAnswer holding the text as typed.
    c.core.input().onEnter("BIG CAT");
    c.core.input().onEnter("big cat"); // still the answer until GameWon: a second point
    // Two spaces make it a different text, so it is sent as chat.
    c.core.input().onEnter("big  cat");
    QCOMPARE(c.link.sent, (QList<QByteArray>{chat::buildCorrectAnswer(0, "BIG CAT"),
                                             chat::buildCorrectAnswer(0, "big cat"),
                                             chat::buildSay("ann", "big  cat")}));
    // Two matches, two points; the score is not capped at one per game.
    QCOMPARE(c.state().Score, quint8(2));
    // A command that comes earlier in the order wins over the answer.
    c.core.onNotice(chat::buildGameStarted(gamePayload(1, "/help", "x", "h")));
    c.view.lines.clear();
    c.core.input().onEnter("/help");
    QCOMPARE(c.view.lines.size(), 10);
    // After GameWon the old answer is chat again.
    c.core.onNotice(chat::buildGameWon(wonPayload(1, "big cat")));
    c.link.sent.clear();
    c.core.input().onEnter("big cat");
    QCOMPARE(c.link.sent, QList<QByteArray>{chat::buildSay("ann", "big cat")});
    c.core.input().onEnter("/score");
    // The score is kept after the game ends: 2, as counted above.
    QCOMPARE(c.view.lines.last(), (Line{"Your Score : 2", LineKind::Info}));
}

void TestClientCore::scoreWraps()
{
    fake::Client c;
    c.online({"ann"}, 0);
    // The score is a quint8, so one more point after 255 wraps to 0.
    c.state().Score = 255;
    // While no game runs the answer is the lone byte of no game.
    c.core.input().onEnter(QByteArray(B1));
    QCOMPARE(c.state().Score, quint8(0));
}

// ------------------------------------------------------------ moderation, game, files

void TestClientCore::kicked()
{
    fake::Client c;
    c.online({"ann", "bob", "carl"}, 2);
    // Kicked while at position 2: the client sends Quit(2) itself and closes.
    c.core.onNotice(chat::buildKicked("bob", "spam"));
    QCOMPARE(c.view.lines, (QList<Line>{{"Anda di kick oleh bob", LineKind::Info},
                                        {"spam", LineKind::Info},
                                        {"Ends at " + c.stamp(), LineKind::Info}}));
    QCOMPARE(c.link.sent, QList<QByteArray>{chat::buildQuit(2)});
    QCOMPARE(c.link.connected, false);
    QCOMPARE(c.state().MyIndex, quint8(0));
    QCOMPARE(c.state().UserCount, quint8(0));
    // A kick does not freeze the window; frozen shows that a freeze does.
    QVERIFY(!c.view.windowFrozen);
}

void TestClientCore::kickedSilentlyAndAsModerator()
{
    {
        fake::Client c;
        c.online({"ann", "bob"}, 1);
        // With the hidden kicker and reason only the "Ends at" line appears, while the Quit is
        // still sent.
        c.core.onNotice(chat::buildKicked(chat::TotallyHidden, chat::TotallyHidden));
        QCOMPARE(c.view.texts(), QList<QByteArray>{"Ends at " + c.stamp()});
        QCOMPARE(c.link.sent, QList<QByteArray>{chat::buildQuit(1)});
    }
    {
        fake::Client c;
        c.online({"ann", "bob"}, 1);
        // As a moderator the client is not removed: the kick and freeze arrive as warning boxes,
        // nothing is sent and the link stays up.
        c.state().IsModerator = true;
        c.core.onNotice(chat::buildKicked(chat::HiddenKicker, "x"));
        c.core.onNotice(chat::buildFrozen(chat::HiddenModerator));
        QCOMPARE(c.view.boxes.size(), 2);
        QCOMPARE(c.view.boxes[0].kind, BoxKind::Warning);
        QCOMPARE(c.view.boxes[0].text, QByteArray("You want to be kicked by ????"));
        QCOMPARE(c.view.boxes[1].text, QByteArray("You want to be frozen by ???"));
        QVERIFY(c.link.connected);
        QVERIFY(c.link.sent.isEmpty());
        QVERIFY(!c.view.windowFrozen);
    }
}

void TestClientCore::frozen()
{
    fake::Client c;
    c.online({"ann", "bob"}, 1);
    // Frozen at position 1: Quit(1) is sent and the link closed.
    c.core.onNotice(chat::buildFrozen("ann"));
    QCOMPARE(c.view.lines.value(0), (Line{"Anda di Frezze oleh ann", LineKind::Info}));
    QCOMPARE(c.link.sent, QList<QByteArray>{chat::buildQuit(1)});
    QCOMPARE(c.link.connected, false);
    QVERIFY(c.view.windowFrozen);
    // Unlike a kick, the freeze keeps MyIndex at 1.
    QCOMPARE(c.state().MyIndex, quint8(1));
}

// One line where the old client said nothing, none where nothing changed.
void TestClientCore::feedbackLines_data()
{
    QTest::addColumn<Step>("step"); // run on a client online as ann at 0 with bob
    QTest::addColumn<QList<Line>>("lines");

    // Taken from a throwaway client because the row's own client does not exist yet while the rows
    // are built.
    auto stamp = [] { return fake::Client().stamp(); };
    const Line endsAt{"Ends at " + stamp(), LineKind::Info};
    const Line lost{"Connection to the server lost", LineKind::Error};

    // Reconnecting as bob registers "bob", but the list gives position 1 the nick Guest1, which
    // draws one line.
    QTest::newRow("nick taken, another given") << Step([](fake::Client &c) {
        c.view.lines.clear();
        c.link.connected = false;
        c.connect("bob");
        c.view.lines.clear();
        c.core.onNotice(chat::buildPosition(1, "pw"));
        c.core.onNotice(chat::buildNickList({"bob", "Guest1"}));
    }) << QList<Line>{{"Your nick was taken; you are now Guest1", LineKind::NickChange}};
    // Position 2 holds "Carl", the registered nick, so nothing is said.
    QTest::newRow("nick as registered") << Step([](fake::Client &c) {
        c.link.connected = false;
        c.connect("Carl");
        c.view.lines.clear();
        c.core.onNotice(chat::buildPosition(2, "pw"));
        c.core.onNotice(chat::buildNickList({"ann", "bob", "Carl"}));
    }) << QList<Line>{};
    QTest::newRow("server closed the connection") << Step([](fake::Client &c) {
        c.link.connected = false;
        c.core.onDisconnected();
    }) << QList<Line>{endsAt, lost, {"Reconnecting in 1 s", LineKind::Info}};
    QTest::newRow("user disconnected") << Step([](fake::Client &c) { c.core.disconnectFromServer(); })
                                       << QList<Line>{endsAt, {"Disconnected from server", LineKind::Error}};
    QTest::newRow("user quit") << Step([](fake::Client &c) { c.core.input().onEnter("/q"); }) << QList<Line>{endsAt};
    // A hidden kicker with an empty reason leaves only the "Ends at" line.
    QTest::newRow("kicked") << Step([](fake::Client &c) { c.core.onNotice(chat::buildKicked(chat::TotallyHidden, "")); })
                            << QList<Line>{endsAt};
    QTest::newRow("moderator by password") << Step([](fake::Client &c) { c.core.moderation().loginAsModerator("pw"); })
                                           << QList<Line>{{"You are now a moderator", LineKind::Info}};
    QTest::newRow("mode off") << Step([](fake::Client &c) { c.core.onNotice(chat::buildModeratorOff()); })
                              << QList<Line>{{"Moderator mode is off", LineKind::Info}};
    QTest::newRow("mode off for a moderator") << Step([](fake::Client &c) {
        c.core.moderation().loginAsModerator("pw");
        c.view.lines.clear();
        c.core.onNotice(chat::buildModeratorOff());
    }) << QList<Line>{{"Moderator mode is off: you are no longer a moderator", LineKind::Info}};
    // The first ModeratorOff is cleared away; the second, with the mode already off, adds nothing;
    // ModeratorOn then adds one line.
    QTest::newRow("mode off twice, mode on") << Step([](fake::Client &c) {
        c.core.onNotice(chat::buildModeratorOff());
        c.view.lines.clear();
        c.core.onNotice(chat::buildModeratorOff());
        c.core.onNotice(chat::buildModeratorOn("new"));
    }) << QList<Line>{{"Moderator mode is on: type /moderator to become a moderator", LineKind::Info}};
    // Mode is already on after connecting, so a new password alone draws no line.
    QTest::newRow("new password while on") << Step([](fake::Client &c) { c.core.onNotice(chat::buildModeratorOn("new")); })
                                           << QList<Line>{};
}

void TestClientCore::feedbackLines()
{
    QFETCH(Step, step);
    QFETCH(QList<Line>, lines);
    fake::Client c;
    c.online({"ann", "bob"}, 0);
    step(c);
    QCOMPARE(c.view.lines, lines);
    // All feedback here goes to the chat view, never to a box.
    QVERIFY(c.view.boxes.isEmpty());
}

void TestClientCore::frozenKeepsSaveChatAndExit_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<bool>("enabled");
    // What stays: saving the chat, the close question, help, About.
    for (Command stays : {Command::SaveChatItem, Command::ExitItem, Command::HelpItem, Command::AboutItem})
        QTest::newRow(qPrintable(QStringLiteral("stays %1").arg(int(stays)))) << stays << true;
    // Everything else, connecting again included, is off for good.
    for (int i = 0; i < client::CommandCount; ++i) {
        const Command off = Command(i);
        if (off != Command::SaveChatItem && off != Command::ExitItem && off != Command::HelpItem
            && off != Command::AboutItem)
            QTest::newRow(qPrintable(QStringLiteral("off %1").arg(i))) << off << false;
    }
}

void TestClientCore::frozenKeepsSaveChatAndExit()
{
    QFETCH(Command, command);
    QFETCH(bool, enabled);
    fake::Client c;
    c.online({"ann", "bob"}, 1);
    c.core.onNotice(chat::buildFrozen("ann"));
    // The default is the opposite of the expected value, so a command the view was never told
    // about fails the row.
    QCOMPARE(c.view.enabled.value(command, !enabled), enabled);
    // Nothing brings the connection back: a registration OK does nothing.
    c.core.connectToServer();
    QVERIFY(c.link.connects.size() == 1); // the first connect only
    QVERIFY(c.view.boxes.isEmpty());
}

void TestClientCore::moderatorModeNotices()
{
    fake::Client c;
    c.online({"ann"}, 0);
    // MadeModerator then ModeratorOff: the off notice clears both the mode and the moderator flag
    // and hides the tools.
    c.core.onNotice(chat::buildMadeModerator("bob"));
    c.core.onNotice(chat::buildModeratorOff());
    QCOMPARE(c.state().ModeratorMode, false);
    QCOMPARE(c.state().IsModerator, false);
    QCOMPARE(c.view.visible.value(Command::ModeratorToolsItem), false);
    QCOMPARE(c.view.enabled.value(Command::ModeratorToolsButton), false);
    // ModeratorOn stores the new password and turns the mode on, but does not make the user a
    // moderator again.
    c.core.onNotice(chat::buildModeratorOn("newpw"));
    QCOMPARE(c.state().ModeratorMode, true);
    QCOMPARE(c.state().ModeratorPassword, QByteArray("newpw"));
    QCOMPARE(c.state().IsModerator, false); // the items need a password or notice 14 again
    QCOMPARE(c.view.visible.value(Command::ModeratorToolsItem), false);
}

void TestClientCore::topicAndMadeModerator()
{
    fake::Client c;
    c.online({"ann"}, 0);
    // The setter's nick is shown as given in the line.
    c.core.onNotice(chat::buildMadeModerator("???"));
    c.core.onNotice(chat::buildTopicSet("bob", "release day"));
    QCOMPARE(c.view.lines, (QList<Line>{{"You were set moderator by ???", LineKind::Info},
                                        {"Topic :release day", LineKind::Info},
                                        {"Set by :bob", LineKind::Info}}));
    // The topic label takes the topic text alone; the setter goes only to the chat lines.
    QCOMPARE(c.view.topic, QByteArray("release day"));
    QCOMPARE(c.state().IsModerator, true);
    for (Command cmd : {Command::ModeratorToolsItem, Command::ModeratorToolsButton}) {
        QCOMPARE(c.view.visible.value(cmd), true);
        QCOMPARE(c.view.enabled.value(cmd), true);
    }
}

void TestClientCore::gameNotices()
{
    fake::Client c;
    c.online({"ann", "bob"}, 0);
    // Position 0 names ann as the starter; GameBusy then adds two lines, and GameWon with position
    // 1 names bob.
    c.core.onNotice(chat::buildGameStarted(gamePayload(0, "big cat", "gbi tac ", "pets")));
    c.core.onNotice(chat::buildGameBusy());
    c.core.onNotice(chat::buildGameWon(wonPayload(1, "BIG CAT")));
    QCOMPARE(c.view.lines, (QList<Line>{{"Word Game Started", LineKind::Game},
                                        {"Question : ", LineKind::Game},
                                        {"gbi tac ", LineKind::GameQuestion},
                                        {"Hint : pets", LineKind::Game},
                                        {"by : ann", LineKind::Game},
                                        {"Sorry, another Word Game is in session,", LineKind::Info},
                                        {"please try again later...", LineKind::Info},
                                        {"Correct Answer : BIG CAT", LineKind::GameWon},
                                        {"Winner : bob", LineKind::GameWon}}));
    // GameWon clears the answer back to the no-game value.
    QCOMPARE(c.state().GameAnswer, QByteArray(B1));
}

void TestClientCore::fileOffer()
{
    fake::Client c;
    c.online({"ann", "Bob"}, 0);
    // The view answers the two offers in turn: Ignore for the first, Ok for the second.
    c.view.answers = {BoxButton::Ignore, BoxButton::Ok};
    c.core.onNotice(chat::buildFileOffered("Bob", "backup.tar.gz"));
    QCOMPARE(c.state().OfferedFileName, QByteArray("backup.tar.gz"));
    // The extension runs from the first dot of the file name: ".tar.gz".
    QCOMPARE(c.state().OfferedFileExt, QByteArray(".tar.gz"));
    c.core.onNotice(chat::buildFileOffered("Bob", "C:\\dir.v2\\notes"));
    // The dots in "C:\dir.v2\notes" lie in the directory part and the name itself has none, so the
    // extension is empty.
    QCOMPARE(c.state().OfferedFileExt, QByteArray());
    // Offers are asked through the view's offer question, recorded in offers, not through a box.
    QVERIFY(c.view.boxes.isEmpty());
    QCOMPARE(c.view.offers.value(0), QByteArray("Bob wants to send you file backup.tar.gz"));
    // Ignore sends a decline naming Bob. Ok sends an accept with the own position 0, Bob, and the
    // address shown.
    QCOMPARE(c.link.sent, (QList<QByteArray>{chat::buildDeclineFile("Bob"),
                                             chat::buildAcceptFile(0, "Bob", "10.1.2.3")}));
    // Only the declined offer adds a chat line.
    QCOMPARE(c.view.lines, (QList<fake::Line>{{"You declined backup.tar.gz from Bob", client::LineKind::Info}}));
}

// Runs the tests with a QCoreApplication, no GUI; the moc include provides the meta-object for the
// Q_OBJECT class defined in this file.
QTEST_GUILESS_MAIN(TestClientCore)
#include "tst_clientcore.moc"
