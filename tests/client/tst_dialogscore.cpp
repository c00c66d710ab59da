// The checks and requests of the nickname, private-message and who-is
// dialogs and of the online list's commands, on a core with recording fakes.

#include "fakeclientports.h"
#include "wirebytes.h"

#include <QTest>

using client::LineKind;
using fake::Box;
using fake::Line;

namespace {

const QList<QByteArray> Online = {"ann", "bob", "Carl"};
constexpr int Own = 0; // ann


} // namespace

class TestDialogsCore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void changeNick_data();
    void changeNick();
    void privateMessage_data();
    void privateMessage();
    void whoIs_data();
    void whoIs();
    void listCommands();
    void whoIsAnswerNamesTheNick();
    void nothingSentWhileDisconnected();
};

void TestDialogsCore::changeNick_data()
{
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<QByteArray>("box"); // empty: accepted
    QTest::newRow("own nick, other case") << QByteArray("ANN") << QByteArray("Nick \" ANN \" is currently used");
    QTest::newRow("own nick, same case") << QByteArray("ann") << QByteArray("Nick \" ann \" is currently used");
    QTest::newRow("other user, other case") << QByteArray("carl") << QByteArray("Nick \" carl \" is currently used");
    QTest::newRow("free nick") << QByteArray("Annie") << QByteArray();
    // The registration dialog's rule: 1 to 15 characters.
    QTest::newRow("empty nick") << QByteArray() << QByteArray("A nick has 1 to 15 characters");
    QTest::newRow("15 characters") << QByteArray("abcdefghijklmno") << QByteArray();
    QTest::newRow("16 characters") << QByteArray("abcdefghijklmnop") << QByteArray("A nick has 1 to 15 characters");
    // Only a to z are folded: other bytes must match exactly.
    QTest::newRow("accented letter differs") << QByteArray("\xC3\x81nn") << QByteArray();
}

void TestDialogsCore::changeNick()
{
    QFETCH(QByteArray, typed);
    QFETCH(QByteArray, box);
    fake::Client c;
    c.online(Online, Own);
    const bool sent = c.core.roster().changeNick(typed, client::ClientCore::From::Dialog);
    if (!box.isEmpty()) {
        QVERIFY(!sent);
        QCOMPARE(c.view.boxes.size(), 1);
        QCOMPARE(c.view.boxes[0].kind, fake::BoxKind::Plain);
        QCOMPARE(c.view.boxes[0].text, box);
        QVERIFY(c.link.sent.isEmpty());
        QVERIFY(c.view.hidden.isEmpty()); // the dialog stays open
        QCOMPARE(c.view.nick, QByteArray("ann"));
        return;
    }
    QVERIFY(sent);
    QVERIFY(c.view.boxes.isEmpty());
    QCOMPARE(c.link.sent, QList<QByteArray>{wire("6" F4 "0" A7) + typed});
    QCOMPARE(c.view.nick, typed);      // ConnectDialog's nick field: the own nick
    QCOMPARE(c.view.nickLabel, typed); // Label2
    QCOMPARE(c.view.hidden, QList<fake::Dialog>{fake::Dialog::ChangeNick});
    QVERIFY(c.view.lines.isEmpty()); // the list follows NickChanged, nothing is shown
    QCOMPARE(c.view.list, Online);
}

void TestDialogsCore::privateMessage_data()
{
    QTest::addColumn<QByteArray>("nick");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("box");
    QTest::newRow("nick in other case, sent as typed") << QByteArray("BOB") << QByteArray("hi there") << QByteArray();
    QTest::newRow("empty message") << QByteArray("carl") << QByteArray() << QByteArray();
    QTest::newRow("own nick") << QByteArray("ann") << QByteArray("me") << QByteArray();
    QTest::newRow("empty nick") << QByteArray() << QByteArray("x") << QByteArray("Nick  \" \" does not exist");
    QTest::newRow("unknown nick") << QByteArray("zed") << QByteArray("x")
                                  << QByteArray("Nick  \"zed \" does not exist");
    // A nick that left is no longer searched, though its slot keeps the text.
    QTest::newRow("stale slot") << QByteArray("dora") << QByteArray("x")
                                << QByteArray("Nick  \"dora \" does not exist");
}

void TestDialogsCore::privateMessage()
{
    QFETCH(QByteArray, nick);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, box);
    fake::Client c;
    c.online(Online, Own);
    c.state().Nicks[3] = "dora"; // behind UserCount
    const bool sent = c.core.conversation().sendPrivateMessage(nick, text, client::ClientCore::From::Dialog);
    if (!box.isEmpty()) {
        QVERIFY(!sent);
        QCOMPARE(c.view.boxes.size(), 1);
        QCOMPARE(c.view.boxes[0].kind, fake::BoxKind::Plain);
        QCOMPARE(c.view.boxes[0].text, box);
        QVERIFY(c.link.sent.isEmpty());
        QVERIFY(c.view.lines.isEmpty());
        QVERIFY(c.view.hidden.isEmpty());
        return;
    }
    QVERIFY(sent);
    QCOMPARE(c.link.sent, QList<QByteArray>{wire("4" F4 "0" GR) + nick + BG + text});
    // The confirmation, then the text itself as its sender sent it.
    const QList<Line> shown = {Line{"Message Sent to " + nick, LineKind::PrivateSent},
                               Line{"\xE2\x86\x92 " + nick + ": " + text, LineKind::PrivateSent}};
    QCOMPARE(c.view.lines, shown);
    QCOMPARE(c.view.unicodeTexts.constLast(), QStringLiteral("\u2192 ") + chat::fromWire(nick) + QStringLiteral(": ") + chat::fromWire(text));
    QCOMPARE(c.view.hidden, QList<fake::Dialog>{fake::Dialog::PrivateMessage});
}

void TestDialogsCore::whoIs_data()
{
    QTest::addColumn<QByteArray>("nick");
    QTest::addColumn<QByteArray>("box");
    QTest::newRow("nick in other case, sent as typed") << QByteArray("cARL") << QByteArray();
    QTest::newRow("empty nick") << QByteArray() << QByteArray("User \" \" does not exist");
    QTest::newRow("unknown nick") << QByteArray("zed") << QByteArray("User \"zed \" does not exist");
    QTest::newRow("prefix of a nick") << QByteArray("bo") << QByteArray("User \"bo \" does not exist");
}

void TestDialogsCore::whoIs()
{
    QFETCH(QByteArray, nick);
    QFETCH(QByteArray, box);
    fake::Client c;
    c.online(Online, 2);
    const bool sent = c.core.roster().whoIs(nick, client::ClientCore::From::Dialog);
    if (!box.isEmpty()) {
        QVERIFY(!sent);
        QCOMPARE(c.view.boxes.size(), 1);
        QCOMPARE(c.view.boxes[0].text, box);
        QVERIFY(c.link.sent.isEmpty());
        QVERIFY(c.view.hidden.isEmpty());
        return;
    }
    QVERIFY(sent);
    QCOMPARE(c.link.sent, QList<QByteArray>{wire("3" F4 "2" GR) + nick});
    QCOMPARE(c.view.hidden, QList<fake::Dialog>{fake::Dialog::WhoIs});
    QVERIFY(c.view.lines.isEmpty()); // the answer comes as notices
}

void TestDialogsCore::listCommands()
{
    fake::Client c;
    c.online(Online, 1);
    // No selection, or an empty list: no nick and nothing sent.
    QCOMPARE(c.core.roster().selectedNick({}), std::nullopt);
    c.core.roster().onListWhoIs({});
    QVERIFY(c.link.sent.isEmpty());
    // Line i is Nicks[i], taken as the slot holds it.
    QCOMPARE(c.core.roster().selectedNick({2}), std::optional<QByteArray>("Carl"));
    c.core.roster().onListWhoIs({2});
    QCOMPARE(c.link.sent, QList<QByteArray>{wire("3" F4 "1" GR "Carl")});
    QVERIFY(c.view.boxes.isEmpty());
    QVERIFY(c.view.shown.isEmpty()); // no dialog on this path
    // Lines outside the 100 slots are ignored rather than read.
    QCOMPARE(c.core.roster().selectedNick({-1, 100, 4000}), std::nullopt);
}

// The answer carries no nick: the client heads it with the nick it asked
// about, question by question in order, and only while the question is fresh.
void TestDialogsCore::whoIsAnswerNamesTheNick()
{
    fake::Client c;
    c.online(Online, 0);
    const auto answer = [&c](const QByteArray &name, const QByteArray &host) {
        c.core.onNotice(chat::buildWhoIsName(name));
        c.core.onNotice(chat::buildWhoIsHost(host));
    };
    // Two questions out at once, from the dialog and from the list.
    QVERIFY(c.core.roster().whoIs("BOB", client::ClientCore::From::Dialog));
    c.core.roster().onListWhoIs({2});
    answer("Bob B", "pc-b");
    answer("Carl C", "pc-c");
    // An answer nobody here asked for has no heading.
    answer("Who Knows", "pc-x");
    // A question whose answer never came is not taken for a later one's.
    QVERIFY(c.core.roster().whoIs("ann", client::ClientCore::From::InputLine));
    c.now = c.now.addSecs(60);
    QVERIFY(c.core.roster().whoIs("Carl", client::ClientCore::From::InputLine));
    answer("Carl C", "pc-c");
    QCOMPARE(c.view.lines, (QList<Line>{{"Who is BOB:", LineKind::WhoIs},
                                        {"Nama User : Bob B", LineKind::WhoIs},
                                        {"Local Host : pc-b", LineKind::WhoIs},
                                        {"Who is Carl:", LineKind::WhoIs},
                                        {"Nama User : Carl C", LineKind::WhoIs},
                                        {"Local Host : pc-c", LineKind::WhoIs},
                                        {"Nama User : Who Knows", LineKind::WhoIs},
                                        {"Local Host : pc-x", LineKind::WhoIs},
                                        {"Who is Carl:", LineKind::WhoIs},
                                        {"Nama User : Carl C", LineKind::WhoIs},
                                        {"Local Host : pc-c", LineKind::WhoIs}}));
}

// The dialogs that send say "not connected" in the chat view and stay open
// with their text.
void TestDialogsCore::nothingSentWhileDisconnected()
{
    using From = client::ClientCore::From;
    fake::Client c;
    c.online(Online, Own);
    c.link.connected = false;
    QVERIFY(!c.core.roster().changeNick("annie", From::Dialog));
    QVERIFY(!c.core.conversation().sendPrivateMessage("bob", "hi", From::Dialog));
    QVERIFY(!c.core.roster().whoIs("bob", From::Dialog));
    const Line notConnected{"Not connected \xE2\x80\x94 the line was not sent", LineKind::Error};
    QCOMPARE(c.view.lines, (QList<Line>{notConnected, notConnected, notConnected}));
    QVERIFY(c.view.boxes.isEmpty());
    QVERIFY(c.view.hidden.isEmpty());
    QCOMPARE(c.view.nick, QByteArray("ann")); // the own nick unchanged
}

QTEST_GUILESS_MAIN(TestDialogsCore)
#include "tst_dialogscore.moc"
