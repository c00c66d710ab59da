// The room's history: the SQLite store in a temporary folder (a real file,
// reopened as a restarted server would), and the server core keeping and
// serving it through that store.

#include "fakeserverports.h"
#include "servercore.h"
#include "sqlitehistory.h"
#include "topicfile.h"
#include "wirebytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using chat::NoticeCode;
using chat::Transport;
using server::HistoryLine;
using server::ServerCore;
using server::KeptTopic;
using server::SqliteHistory;
using server::TopicFile;

namespace {

constexpr qint64 Day = 24 * 3600 * 1000;
constexpr qint64 Start = 1'800'000'000'000; // a fixed wall clock, in ms

QList<qint64> ids(const QList<HistoryLine> &lines)
{
    QList<qint64> out;
    for (const HistoryLine &line : lines)
        out.append(line.id);
    return out;
}

QStringList list(std::initializer_list<const char *> items)
{
    QStringList out;
    for (const char *item : items)
        out.append(QString::fromUtf8(item));
    return out;
}

QStringList texts(const QList<HistoryLine> &lines)
{
    QStringList out;
    for (const HistoryLine &line : lines)
        out.append(line.text);
    return out;
}

} // namespace

class TestHistory : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir;
    QStringList logged;
    qint64 nowMs = Start;

    // A store on the temporary folder, opened, with the test's clock.
    std::unique_ptr<SqliteHistory> openStore(int maxLines = 1000, int maxDays = 30)
    {
        auto store = std::make_unique<SqliteHistory>(dir->path(), maxLines, maxDays);
        store->setClock([this] { return nowMs; });
        store->setLogger([this](const QString &text) { logged.append(text); });
        QString error;
        const auto result = store->open(&error);
        if (result != SqliteHistory::OpenResult::Opened)
            qWarning() << "open:" << error;
        return result == SqliteHistory::OpenResult::Opened ? std::move(store) : nullptr;
    }

private Q_SLOTS:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        logged.clear();
        nowMs = Start;
    }

    // Lines come back in the order they came, with their kind, sender, text
    // and time, from memory before the commit and from the file after a
    // restart; numbering goes on where it stopped.
    void storesAndRestoresInOrder()
    {
        const QList<HistoryLine> expected = {
            {1, Start, NoticeCode::ChatLine, QStringLiteral("ann"), QStringLiteral("<ann> héllo wörld ☺")},
            {2, Start + 1000, NoticeCode::TopicSet, QStringLiteral("bob"), QStringLiteral("Friday's plan")},
            {3, Start + 2000, NoticeCode::GameWon, QStringLiteral("cid"), QStringLiteral("apple")},
            {4, Start + 3000, NoticeCode::ChatLine, QStringLiteral("ann"), QStringLiteral("<ghost> boo")},
        };
        {
            auto store = openStore();
            QVERIFY(store);
            for (const HistoryLine &line : expected) {
                nowMs = line.timeMs;
                QCOMPARE(store->append(line.kind, line.sender, line.text), line.id);
            }
            QCOMPARE(store->lines(0, 100, 100), expected); // not yet written
            store->flush();
            QCOMPARE(store->lines(0, 100, 100), expected);
            // The latest `count`, oldest first, within (after, upTo].
            QCOMPARE(ids(store->lines(0, 100, 2)), (QList<qint64>{3, 4}));
            QCOMPARE(ids(store->lines(1, 3, 100)), (QList<qint64>{2, 3}));
            QCOMPARE(ids(store->lines(4, 100, 100)), QList<qint64>{});
            store->append(NoticeCode::ChatLine, QStringLiteral("ann"), QStringLiteral("<ann> waiting"));
            // Written and waiting lines together.
            QCOMPARE(ids(store->lines(2, 100, 3)), (QList<qint64>{3, 4, 5}));
        } // destroyed: the waiting line is written
        auto again = openStore();
        QVERIFY(again);
        QCOMPARE(again->lastId(), 5);
        QCOMPARE(again->lines(0, 4, 100), expected);
        QCOMPARE(again->append(NoticeCode::ChatLine, QStringLiteral("bob"), QStringLiteral("<bob> back")), 6);
        QVERIFY(logged.isEmpty());
    }

    void keepsAtMostTheCountAndTheAge()
    {
        auto store = openStore(3, 2);
        QVERIFY(store);
        for (int i = 1; i <= 5; ++i) {
            nowMs = Start + i * Day / 2; // half a day apart
            store->append(NoticeCode::ChatLine, QStringLiteral("ann"), QString::number(i));
        }
        store->flush();
        store->prune();
        QCOMPARE(texts(store->lines(0, 100, 100)), list({"3", "4", "5"}));

        // Two days after line 3 it is too old, and so is 4 half a day later.
        nowMs = Start + 3 * Day / 2 + 2 * Day + 1;
        QCOMPARE(texts(store->lines(0, 100, 100)), list({"4", "5"})); // hidden before the prune
        store->prune();
        nowMs += Day / 2;
        store->prune();
        store.reset();
        auto again = openStore(3, 2);
        QCOMPARE(texts(again->lines(0, 100, 100)), list({"5"}));
    }

    void clearForgetsEverythingButTheNumbering()
    {
        auto store = openStore();
        QVERIFY(store);
        store->append(NoticeCode::ChatLine, QStringLiteral("ann"), QStringLiteral("written"));
        store->flush();
        store->append(NoticeCode::ChatLine, QStringLiteral("ann"), QStringLiteral("waiting"));
        store->clear();
        QVERIFY(store->lines(0, 100, 100).isEmpty());
        store.reset();
        auto again = openStore();
        QVERIFY(again->lines(0, 100, 100).isEmpty());
        // A client that holds line 2 must never see a new line 2.
        QCOMPARE(again->append(NoticeCode::ChatLine, QStringLiteral("ann"), QStringLiteral("new")), 3);
    }

    void secondServerOnTheFolderIsRefused()
    {
        auto first = openStore();
        QVERIFY(first);
        SqliteHistory second(dir->path(), 1000, 30);
        QString error;
        QCOMPARE(second.open(&error), SqliteHistory::OpenResult::Locked);
        QVERIFY2(error.contains(QStringLiteral("already uses the data folder")), qPrintable(error));
        QVERIFY2(error.contains(QString::number(QCoreApplication::applicationPid())), qPrintable(error));
        first.reset();
        QVERIFY(openStore()); // free again
    }

    void fileIsTheOwnersAlone()
    {
        auto store = openStore();
        QVERIFY(store);
        const auto rights = QFile::permissions(store->filePath());
        QCOMPARE(rights & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
        QVERIFY(rights & QFile::ReadOwner);
    }

    void corruptFileIsMovedAsideAndANewOneStarted()
    {
        QFile junk(QDir(dir->path()).filePath(QStringLiteral("history.sqlite")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(8192, 'x'));
        junk.close();

        auto store = openStore();
        QVERIFY(store);
        QCOMPARE(logged.size(), 1);
        QVERIFY2(logged[0].contains(QStringLiteral("moved aside")), qPrintable(logged[0]));
        const QStringList aside = QDir(dir->path()).entryList({QStringLiteral("history.sqlite.corrupt-*")});
        QCOMPARE(aside.size(), 1);
        QFile kept(QDir(dir->path()).filePath(aside[0]));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), QByteArray(8192, 'x'));

        store->append(NoticeCode::ChatLine, QStringLiteral("ann"), QStringLiteral("fresh"));
        store->flush();
        store.reset();
        QCOMPARE(texts(openStore()->lines(0, 10, 10)), list({"fresh"}));
    }

    // A full disk (here: SQLite's own page cap) pauses the history with one
    // line; the lines wait in memory and are written once it can again.
    void fullDiskPausesAndResumes()
    {
        auto store = openStore();
        QVERIFY(store);
        store->append(NoticeCode::ChatLine, QStringLiteral("ann"), QStringLiteral("before"));
        store->flush();
        store->setMaxPages(1);
        const QString big(5000, QLatin1Char('x'));
        for (int i = 0; i < 3; ++i) {
            store->append(NoticeCode::ChatLine, QStringLiteral("ann"), big);
            store->flush();
        }
        QVERIFY(store->isPaused());
        QCOMPARE(logged.size(), 1);
        QVERIFY2(logged[0].contains(QStringLiteral("history paused")), qPrintable(logged[0]));
        QCOMPARE(store->lines(0, 100, 100).size(), 4); // still served from memory

        store->setMaxPages(1'000'000);
        store->flush();
        QVERIFY(!store->isPaused());
        QCOMPARE(logged.size(), 2);
        QVERIFY2(logged[1].contains(QStringLiteral("history resumed")), qPrintable(logged[1]));
        store.reset();
        logged.clear();
        QCOMPARE(openStore()->lines(0, 100, 100).size(), 4);
    }

    // The topic file: what was saved last comes back whole, any text; each
    // save replaces the file at once, which is its owner's alone, and leaves
    // nothing beside it.
    void topicFileKeepsTheLastTopic()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("data"));
        TopicFile topics(folder);
        QString error;
        QVERIFY(!topics.load(&error));
        QVERIFY(error.isEmpty()); // none kept is no error
        QVERIFY(topics.save({QStringLiteral("ann"), QStringLiteral("first")}, &error));
        const KeptTopic last{QStringLiteral("\u0158eho\u0159"),
                             QStringLiteral("caf\u00e9 \"quoted\" \U0001F44D\nsecond line")};
        QVERIFY(topics.save(last, &error));
        QVERIFY(TopicFile(folder).load(&error) == std::optional<KeptTopic>(last));
        QVERIFY(error.isEmpty());
        QCOMPARE(QFile::permissions(topics.filePath())
                     & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("topic.json")});
    }

    // A file that is not what the server wrote gives no topic and one
    // reason for the log, never a crash or a made-up topic.
    void topicFileDamaged_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("cut short") << QByteArray("{\"setter\":\"ann\",\"top");
        QTest::newRow("not an object") << QByteArray("[\"ann\",\"news\"]");
        QTest::newRow("no setter") << QByteArray("{\"topic\":\"news\"}");
        QTest::newRow("a number for the topic") << QByteArray("{\"setter\":\"ann\",\"topic\":7}");
        QTest::newRow("binary") << QByteArray("\x00\xFF\xFE junk", 9);
    }
    void topicFileDamaged()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        TopicFile topics(dir.path());
        QFile file(topics.filePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        QString error;
        QVERIFY(!topics.load(&error));
        QVERIFY2(error.contains(topics.filePath()), qPrintable(error));
    }
};

// The core with a real store: what it keeps, what it serves, to whom.
class TestCoreHistory : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<SqliteHistory> store;
    FakeLink link;
    FakeView view;
    std::unique_ptr<ServerCore> core;

    void start(bool withHistory = true)
    {
        dir = std::make_unique<QTemporaryDir>();
        link = FakeLink();
        view = FakeView();
        core.reset();
        store.reset();
        if (withHistory) {
            store = std::make_unique<SqliteHistory>(dir->path(), 1000, 30);
            QString error;
            QCOMPARE(store->open(&error), SqliteHistory::OpenResult::Opened);
            store->setClock([] { return Start; });
        }
        server::ServerSettings settings;
        settings.FramedModeratorPassword = "framed-secret";
        core = std::make_unique<ServerCore>(link, view, settings);
        core->setHistory(store.get());
        QVERIFY(core->activate());
    }
    int join(Transport transport, const char *nick)
    {
        const int index = link.connections++;
        link.transports[index] = transport;
        core->onConnected(index);
        core->onRequest(index, wire("1" F4) + nick + GR + "N" BG "h");
        return index;
    }
    // The room's topic is set by a moderator of the framed transport; a
    // legacy connection's topic reaches the legacy members only.
    int joinAsModerator(const char *nick)
    {
        const int index = join(Transport::Framed, nick);
        core->modeOn();
        core->onRequest(index, wire("25" F4 "framed-secret"));
        return index;
    }
    void request(int index, const QByteArray &message) { core->onRequest(index, message); }
    QList<QByteArray> sentTo(int index)
    {
        QList<QByteArray> out;
        for (const Sent &s : link.take())
            if (s.index == index)
                out.append(s.bytes);
        return out;
    }

private Q_SLOTS:
    void cleanup()
    {
        core.reset();
        store.reset();
    }

    // Chat lines, topics and game results are kept as the room saw them;
    // private messages, whois answers and the rest are not.
    void keepsThePublicRoomOnly()
    {
        start();
        const int ann = join(Transport::Legacy, "ann");
        join(Transport::Legacy, "bob");
        const int cat = joinAsModerator("cat");
        request(ann, wire("2" F4 "<ann> hello"));
        request(ann, wire("4" F4 "0" GR "bob" BG "secret words"));
        request(cat, wire("9" F4 "0" A7 "news"));
        request(cat, wire("9" F4 "?" A7 "hidden setter"));
        request(ann, wire("9" F4 "0" A7 "legacy members only"));
        request(ann, wire("15" F4 "0" A7 "apple" E6 "pelap" B1 "fruit"));
        request(ann, wire("16" F4 "0" A7 "apple"));
        request(ann, wire("3" F4 "0" GR "bob"));
        request(ann, wire("6" F4 "0" A7 "anna"));
        request(ann, wire("2" F4 "<anna> caf\xC3\xA9"));

        const QList<HistoryLine> lines = store->lines(0, 100, 100);
        QCOMPARE(ids(lines), (QList<qint64>{1, 2, 3, 4, 5}));
        QCOMPARE(lines[0].kind, NoticeCode::ChatLine);
        QCOMPARE(lines[0].text, QStringLiteral("<ann> hello"));
        QCOMPARE(lines[1].kind, NoticeCode::TopicSet);
        QCOMPARE((QStringList{lines[1].sender, lines[1].text}), list({"cat", "news"}));
        QCOMPARE((QStringList{lines[2].sender, lines[2].text}), list({"???", "hidden setter"}));
        QCOMPARE(lines[3].kind, NoticeCode::GameWon);
        QCOMPARE((QStringList{lines[3].sender, lines[3].text}), list({"ann", "apple"}));
        QCOMPARE(lines[4].text, QStringLiteral("<anna> café")); // Unicode in the store
        for (const HistoryLine &line : lines)
            QVERIFY(!line.text.contains(QStringLiteral("secret")));
        store->flush();
        QFile file(store->filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(!file.readAll().contains("secret"));
        core->clearHistory();
        QVERIFY(store->lines(0, 100, 100).isEmpty());
        QVERIFY(view.log.contains(QStringLiteral("history cleared")));
    }

    // A framed newcomer asks for the latest lines; it gets those from before
    // it registered, the end with the room's latest number, and from then on
    // numbered live lines. Legacy users see the room as ever.
    void joinGetsTheLatestLinesThenNumberedLines()
    {
        start();
        const int ann = join(Transport::Legacy, "ann");
        for (const char *text : {"<ann> one", "<ann> two", "<ann> three"})
            request(ann, wire("2" F4) + text);
        const int bob = joinAsModerator("bob");
        request(ann, wire("2" F4 "<ann> four")); // reaches bob live, before he asks
        link.take();

        request(bob, wire("30" F4 "2" A7 "0"));
        const qint64 t = Start / 1000;
        QCOMPARE(sentTo(bob), (QList<QByteArray>{
                                  chat::buildEarlierLine(2, t, NoticeCode::ChatLine, "<ann> two"),
                                  chat::buildEarlierLine(3, t, NoticeCode::ChatLine, "<ann> three"),
                                  wire("31" F4 "2" A7 "4"),
                              }));
        QCOMPARE(link.take(), QList<Sent>{}); // to nobody else

        request(ann, wire("2" F4 "<ann> five"));
        QCOMPARE(link.take(), (QList<Sent>{{ann, wire("3" F4 "<ann> five"), 0},
                                           {bob, wire("32" F4 "5" A7 "3" F4 "<ann> five"), 0}}));
        request(bob, wire("9" F4 "0" A7 "news"));
        QCOMPARE(sentTo(bob), (QList<QByteArray>{wire("32" F4 "6" A7 "15" F4 "bob" A7 "news")}));
    }

    // After a loss the client names the last line it has and gets exactly
    // the ones after it: none twice, none missing, those it got live after
    // registering excluded. A topic and a game's result come with their
    // sender, the winner by nick.
    void reconnectGetsExactlyTheMissedLines()
    {
        start();
        const int ann = join(Transport::Legacy, "ann");
        const int mod = joinAsModerator("mod");
        request(ann, wire("2" F4 "<ann> seen"));      // 1
        request(ann, wire("2" F4 "<ann> missed"));    // 2
        request(mod, wire("9" F4 "0" A7 "new topic")); // 3
        request(ann, wire("15" F4 "0" A7 "kiwi" E6 "iwik" B1 "fruit"));
        request(ann, wire("16" F4 "0" A7 "kiwi"));   // 4
        const int back = join(Transport::Framed, "ann2");
        request(ann, wire("2" F4 "<ann> live")); // 5, reaches the newcomer live
        link.take();

        request(back, wire("30" F4 "1000" A7 "1"));
        const qint64 t = Start / 1000;
        QCOMPARE(sentTo(back), (QList<QByteArray>{
                                   chat::buildEarlierLine(2, t, NoticeCode::ChatLine, "<ann> missed"),
                                   chat::buildEarlierLine(3, t, NoticeCode::TopicSet, wire("mod" A7 "new topic")),
                                   chat::buildEarlierLine(4, t, NoticeCode::GameWon, wire("ann" A7 "kiwi")),
                                   wire("31" F4 "3" A7 "5"),
                               }));
        // Up to date: nothing. A number from another history (a new file):
        // the latest lines instead.
        request(back, wire("30" F4 "1000" A7 "4"));
        QCOMPARE(sentTo(back), (QList<QByteArray>{wire("31" F4 "0" A7 "5")}));
        request(back, wire("30" F4 "1" A7 "900"));
        QCOMPARE(sentTo(back), (QList<QByteArray>{chat::buildEarlierLine(4, t, NoticeCode::GameWon, wire("ann" A7 "kiwi")),
                                                  wire("31" F4 "1" A7 "5")}));
    }

    // Without history every request gets an empty answer and lines travel
    // unnumbered; the legacy port knows no request 30 at all.
    void offAndLegacy()
    {
        start(false);
        const int bob = join(Transport::Framed, "bob");
        link.take();
        request(bob, wire("30" F4 "100" A7 "0"));
        request(bob, wire("2" F4 "<bob> hi"));
        QCOMPARE(sentTo(bob), (QList<QByteArray>{wire("31" F4 "0" A7 "0"), wire("3" F4 "<bob> hi")}));
        core->clearHistory();
        QVERIFY(view.log.last().contains(QStringLiteral("history is off")));

        start();
        const int ann = join(Transport::Legacy, "ann");
        link.take();
        request(ann, wire("30" F4 "100" A7 "0"));
        request(ann, wire("2" F4 "<ann> hi"));
        QCOMPARE(sentTo(ann), (QList<QByteArray>{wire("3" F4 "<ann> hi")}));
        QVERIFY(view.errors.isEmpty());
    }

    void badRequestIsDropped_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("no separator") << wire("30" F4 "100");
        QTest::newRow("count not decimal") << wire("30" F4 "x" A7 "0");
        QTest::newRow("negative line") << wire("30" F4 "10" A7 "-1");
        QTest::newRow("huge line") << wire("30" F4 "10" A7 "99999999999999999999");
        QTest::newRow("count too big") << wire("30" F4 "100001" A7 "0");
    }
    void badRequestIsDropped()
    {
        QFETCH(QByteArray, message);
        start();
        const int bob = join(Transport::Framed, "bob");
        link.take();
        request(bob, message);
        QCOMPARE(link.take(), QList<Sent>{});
        QCOMPARE(view.errors.size(), 1);
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    int status = 0;
    {
        TestHistory t;
        status |= QTest::qExec(&t, argc, argv);
    }
    {
        TestCoreHistory t;
        status |= QTest::qExec(&t, argc, argv);
    }
    return status;
}

#include "tst_history.moc"
