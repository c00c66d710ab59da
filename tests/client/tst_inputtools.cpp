// The plain helpers behind the main window's conveniences, without windows:
// the input line's history and nick completion, which chat lines name the
// user, the unread count in the title, the host field's port, and the
// notices that ask for the user's attention.

#include "fakeclientports.h"
#include "hostfield.h"
#include "inputhistory.h"
#include "nickcompleter.h"
#include "unreadcounter.h"

#include <QTest>

using client::Attention;

Q_DECLARE_METATYPE(client::Attention)

class TestInputTools : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void history_data();
    void history();
    void completion_data();
    void completion();
    void mentions_data();
    void mentions();
    void unreadTitle();
    void hostField_data();
    void hostField();
    void connectUsesHostFieldPort();
    void noticesAskForAttention_data();
    void noticesAskForAttention();
};

void TestInputTools::history_data()
{
    // Lines sent, then keys ("U" Up, "D" Down) pressed on the draft "draft";
    // what the input line shows after the keys.
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    const QStringList three = {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")};
    QTest::newRow("up: newest") << three << "U" << "three";
    QTest::newRow("up up: older") << three << "UU" << "two";
    QTest::newRow("up past the oldest stays") << three << "UUUUU" << "one";
    QTest::newRow("up down: back") << three << "UUD" << "three";
    QTest::newRow("down after the newest: the draft") << three << "UD" << "draft";
    QTest::newRow("down alone: the draft untouched") << three << "D" << "draft";
    QTest::newRow("nothing sent") << QStringList() << "U" << "draft";
    QTest::newRow("empty lines and repeats not kept")
        << QStringList{QStringLiteral("a"), QString(), QStringLiteral("b"), QStringLiteral("b")} << "UU" << "a";
}

void TestInputTools::history()
{
    QFETCH(QStringList, sent);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    client::InputHistory h;
    for (const QString &line : sent)
        h.add(line);
    QString text = QStringLiteral("draft");
    for (const QChar key : keys) {
        const std::optional<QString> next = key == u'U' ? h.older(text) : h.newer();
        if (next)
            text = *next;
    }
    QCOMPARE(text, shown);
}

void TestInputTools::completion_data()
{
    // The text with "|" for the cursor, Tab pressed `tabs` times; the result
    // the same way, or the text unchanged.
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("tabs");
    QTest::addColumn<QString>("after");
    QTest::newRow("start of line: addressed") << "bo|" << 1 << "bob: |";
    QTest::newRow("letter case ignored") << "BO|" << 1 << "bob: |";
    QTest::newRow("after a command: nick alone") << "/pm ca|" << 1 << "/pm carol|";
    QTest::newRow("middle of the line") << "hi ca| there" << 1 << "hi carol| there";
    QTest::newRow("rest of the word replaced") << "hi c|xyz" << 1 << "hi carol|";
    QTest::newRow("second tab: next match") << "bo|" << 2 << "bobby: |";
    QTest::newRow("third tab: round again") << "bo|" << 3 << "bob: |";
    QTest::newRow("no match") << "zed|" << 1 << "zed|";
    QTest::newRow("no word before the cursor") << "hi |" << 1 << "hi |";
    QTest::newRow("non-ASCII nick") << "zo|" << 1 << "Zoë: |";
}

void TestInputTools::completion()
{
    QFETCH(QString, before);
    QFETCH(int, tabs);
    QFETCH(QString, after);
    const QStringList nicks = {QStringLiteral("bob"), QStringLiteral("carol"), QStringLiteral("bobby"),
                               QStringLiteral("Zoë")};
    QString text = before;
    int cursor = int(text.indexOf(u'|'));
    text.remove(cursor, 1);
    client::NickCompleter completer;
    for (int i = 0; i < tabs; ++i) {
        if (const std::optional<client::NickCompleter::Result> r = completer.complete(text, cursor, nicks)) {
            text = r->text;
            cursor = r->cursor;
        }
    }
    text.insert(cursor, u'|');
    QCOMPARE(text, after);
}

void TestInputTools::mentions_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("mentioned");
    QTest::newRow("a word of the text") << "<bob> hi ann, lunch?" << true;
    QTest::newRow("letter case ignored") << "<bob> ANN!" << true;
    QTest::newRow("at the very end") << "<bob> see you ann" << true;
    QTest::newRow("inside a longer word") << "<bob> annie and joanna" << false;
    QTest::newRow("own line") << "<ann> I am ann" << false;
    QTest::newRow("only as the speaker") << "<ann> hello" << false;
    QTest::newRow("a line without speaker") << "ann has joined" << true;
    QTest::newRow("not there") << "<bob> hello all" << false;
}

void TestInputTools::mentions()
{
    QFETCH(QString, line);
    QFETCH(bool, mentioned);
    QCOMPARE(client::mentionsNick(line, QStringLiteral("ann")), mentioned);
    QVERIFY(!client::mentionsNick(line, QString()));
}

void TestInputTools::unreadTitle()
{
    client::UnreadCounter unread;
    unread.setActive(true);
    QVERIFY(!unread.arrived()); // looking: nothing counted
    unread.setActive(false);
    QVERIFY(unread.arrived());
    QVERIFY(unread.arrived());
    QVERIFY(unread.arrived());
    QCOMPARE(client::UnreadCounter::title(QStringLiteral("Client"), unread.count()), QStringLiteral("(3) Client"));
    unread.setActive(true);
    QCOMPARE(unread.count(), 0);
    QCOMPARE(client::UnreadCounter::title(QStringLiteral("Client"), unread.count()), QStringLiteral("Client"));
}

void TestInputTools::hostField_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QByteArray>("host");
    QTest::addColumn<int>("port");
    QTest::newRow("name") << QByteArray("chat.lan") << true << QByteArray("chat.lan") << 200;
    QTest::newRow("name:port") << QByteArray("chat.lan:2000") << true << QByteArray("chat.lan") << 2000;
    QTest::newRow("address:port, blanks") << QByteArray(" 10.0.0.5:65535 ") << true << QByteArray("10.0.0.5") << 65535;
    QTest::newRow("bare IPv6") << QByteArray("::1") << true << QByteArray("::1") << 200;
    QTest::newRow("[IPv6]:port") << QByteArray("[::1]:2000") << true << QByteArray("::1") << 2000;
    QTest::newRow("[IPv6]") << QByteArray("[fe80::1]") << true << QByteArray("fe80::1") << 200;
    QTest::newRow("port only: empty host") << QByteArray(":2000") << true << QByteArray() << 2000;
    QTest::newRow("empty port") << QByteArray("chat.lan:") << false << QByteArray() << 0;
    QTest::newRow("port 0") << QByteArray("chat.lan:0") << false << QByteArray() << 0;
    QTest::newRow("port too big") << QByteArray("chat.lan:65536") << false << QByteArray() << 0;
    QTest::newRow("port not decimal") << QByteArray("chat.lan:2k") << false << QByteArray() << 0;
    QTest::newRow("long digits") << QByteArray("chat.lan:000000000002000") << false << QByteArray() << 0;
    QTest::newRow("[IPv6] junk after") << QByteArray("[::1]x") << false << QByteArray() << 0;
}

void TestInputTools::hostField()
{
    QFETCH(QByteArray, field);
    QFETCH(bool, valid);
    QFETCH(QByteArray, host);
    QFETCH(int, port);
    const std::optional<client::ServerAddress> address = client::readHostField(field, 200);
    QCOMPARE(address.has_value(), valid);
    if (valid) {
        QCOMPARE(address->host, host);
        QCOMPARE(int(address->port), port);
    }
}

void TestInputTools::connectUsesHostFieldPort()
{
    fake::Client c;
    c.core.setServerPort(2000);
    c.view.nick = "ann";
    c.view.name = "Ann";
    c.view.host = "chat.lan:3000";
    c.core.connectToServer();
    QCOMPARE(c.link.connects.size(), 1);
    QCOMPARE(c.link.connects[0].first, QByteArray("chat.lan"));
    QCOMPARE(c.link.connects[0].second, quint16(3000));
    // A port that is no port: nothing is tried, a red line says why.
    c.view.host = "chat.lan:99999";
    c.core.connectToServer();
    QCOMPARE(c.link.connects.size(), 1);
    QCOMPARE(c.view.lines.last().kind, client::LineKind::Error);
    QVERIFY(c.view.lines.last().text.contains("chat.lan:99999"));
}

void TestInputTools::noticesAskForAttention_data()
{
    QTest::addColumn<QByteArray>("notice");
    QTest::addColumn<Attention>("what");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("from"); // the sender a notification names
    QTest::newRow("chat line") << chat::buildChatLine("<bob> hi") << Attention::PublicLine << QByteArray("<bob> hi")
                               << QByteArray();
    QTest::newRow("private") << chat::buildPrivateFrom("bob", "psst") << Attention::PrivateMessage
                             << QByteArray("psst") << QByteArray("bob");
    QTest::newRow("kicked") << chat::buildKicked("mod", "spam") << Attention::Kicked
                            << QByteArray("Anda di kick oleh mod") << QByteArray();
    QTest::newRow("frozen") << chat::buildFrozen("mod") << Attention::Frozen << QByteArray("Anda di Frezze oleh mod")
                            << QByteArray();
    QTest::newRow("file offer") << chat::buildFileOffered("bob", "a.txt") << Attention::FileOffer << QByteArray()
                                << QByteArray();
}

void TestInputTools::noticesAskForAttention()
{
    QFETCH(QByteArray, notice);
    QFETCH(Attention, what);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, from);
    fake::Client c;
    c.online({"ann", "bob"}, 0);
    c.view.answers.push_back(client::BoxButton::Ignore); // the file offer's box
    c.core.onNotice(notice);
    QCOMPARE(c.view.attentions.size(), 1);
    QCOMPARE(c.view.attentions[0].first, what);
    if (!text.isEmpty())
        QCOMPARE(c.view.attentions[0].second, text);
    else
        QVERIFY(c.view.attentions[0].second.contains("a.txt")); // the offer's own words
    QCOMPARE(c.view.attentionsFrom.value(0), from);
}

QTEST_GUILESS_MAIN(TestInputTools)
#include "tst_inputtools.moc"
