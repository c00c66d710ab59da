// The word game in the client core, with recording fakes of its link and
// view: starting a game from StartGameDialog, the limits, the notices of the game, the
// answer check and the score.

#include "fakeclientports.h"
#include "wirebytes.h"

#include "catalogue.h"

#include <QTest>

#include <algorithm>

using client::BoxKind;
using client::Dialog;
using fake::Line;
using client::LineKind;

namespace {


QByteArray sorted(QByteArray text)
{
    std::sort(text.begin(), text.end());
    return text;
}

// The fields of a StartGame this client sent.
struct StartGame
{
    QByteArray position, answer, question, hint;
};

StartGame cut(const QByteArray &request)
{
    const qsizetype m = request.indexOf(chat::CodeMark);
    const qsizetype a = request.indexOf(chat::SepSection);
    const qsizetype e = request.indexOf(chat::SepAe);
    const qsizetype b = request.indexOf(chat::SepPlusMinus);
    if (request.left(m) != "15" || a < m || e < a || b < e)
        return {};
    return {request.mid(m + 1, a - m - 1), request.mid(a + 1, e - a - 1), request.mid(e + 1, b - e - 1),
            request.mid(b + 1)};
}

QList<QByteArray> users(int count)
{
    QList<QByteArray> nicks;
    for (int i = 0; i < count; ++i)
        nicks.append("u" + QByteArray::number(i));
    return nicks;
}

} // namespace

class TestGameCore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // ------------------------------------------------------------ StartGameDialog

    void startGame()
    {
        fake::Client c;
        c.online({"ann", "bob"}, 1);
        int seeds = 0;
        c.core.game().setScrambleSeed([&seeds] {
            ++seeds;
            return 31337u;
        });
        c.core.game().startGame("big cat", "pets");
        QCOMPARE(seeds, 1);
        QCOMPARE(c.link.sent.size(), 1);
        const StartGame s = cut(c.link.sent[0]);
        QCOMPARE(s.position, QByteArray("1"));
        QCOMPARE(s.answer, QByteArray("big cat")); // as typed
        QCOMPARE(s.hint, QByteArray("pets"));
        QCOMPARE(s.question.size(), 8);
        QCOMPARE(sorted(s.question.mid(0, 3)), QByteArray("bgi"));
        QCOMPARE(s.question[3], ' ');
        QCOMPARE(sorted(s.question.mid(4, 3)), QByteArray("act"));
        QCOMPARE(s.question[7], ' ');
        QCOMPARE(c.view.hidden, QList<Dialog>{Dialog::StartGame});
        QVERIFY(c.view.boxes.isEmpty());
        // Every OK takes a new seed; the same seed gives the same question.
        c.core.game().startGame("big cat", "pets");
        QCOMPARE(seeds, 2);
        QCOMPARE(c.link.sent[1], c.link.sent[0]);
    }

    void startGameKeepsTextAsTyped()
    {
        fake::Client c;
        c.online({"ann"}, 0);
        c.core.game().setScrambleSeed([] { return 5u; });
        // Blanks only, two blanks in a row, a leading blank: empty words.
        c.core.game().startGame(" ", " ");
        c.core.game().startGame(" ab  c", "h");
        QCOMPARE(c.link.sent.size(), 2);
        QCOMPARE(cut(c.link.sent[0]).answer, QByteArray(" "));
        QCOMPARE(cut(c.link.sent[0]).question, QByteArray("  "));
        QCOMPARE(cut(c.link.sent[0]).hint, QByteArray(" "));
        const QByteArray q = cut(c.link.sent[1]).question;
        QCOMPARE(q.size(), 7);
        QCOMPARE(q[0], ' ');
        QCOMPARE(sorted(q.mid(1, 2)), QByteArray("ab"));
        QCOMPARE(q.mid(3), QByteArray("  c "));
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("words");
        QTest::addColumn<QByteArray>("hint");
        QTest::addColumn<QByteArray>("box");
        QTest::newRow("no mystery words") << QByteArray() << QByteArray("h") << QByteArray("Missing Field Required");
        QTest::newRow("no hint") << QByteArray("cat") << QByteArray() << QByteArray("Missing Field Required");
        QTest::newRow("neither") << QByteArray() << QByteArray() << QByteArray("Missing Field Required");
        QTest::newRow("eleven words") << QByteArray("a b c d e f g h i j k") << QByteArray("h")
                                      << QByteArray("Too many mystery words: at most 10 words");
        QTest::newRow("word of 101") << QByteArray(101, 'w') << QByteArray("h")
                                     << QByteArray("A mystery word is too long: at most 100 characters a word");
        QTest::newRow("255 characters") << QByteArray(85, 'a') + ' ' + QByteArray(84, 'b') + ' ' + QByteArray(84, 'c')
                                        << QByteArray("h")
                                        << QByteArray("The mystery words are too long: at most 254 characters");
        QTest::newRow("separator in the words") << QByteArray("pl\xC2\xB1s") << QByteArray("h")
                                                << QByteArray("The mystery words may not contain the characters "
                                                              "\xC3\xA6 and \xC2\xB1");
        QTest::newRow("too long for the notice") << QByteArray(100, 'x') + ' ' + QByteArray(23, 'y')
                                                 << QByteArray("h")
                                                 << QByteArray("The mystery words are too long for the game: at most "
                                                               "123 characters");
    }
    void refusals()
    {
        QFETCH(QByteArray, words);
        QFETCH(QByteArray, hint);
        QFETCH(QByteArray, box);
        fake::Client c;
        c.online({"ann"}, 0);
        c.core.game().startGame(words, hint);
        QVERIFY(c.link.sent.isEmpty());
        QCOMPARE(c.view.boxes.size(), 1);
        QCOMPARE(c.view.boxes[0].kind, BoxKind::Warning);
        QCOMPARE(c.view.boxes[0].text, box);
        QVERIFY(c.view.hidden.isEmpty()); // the dialog stays open with its text
    }

    // The longest game StartGameDialog lets through still reaches every client, and the
    // next longer is refused before it is sent.
    void longestGameIsReadable()
    {
        fake::Client c;
        c.online(users(11), 10); // a two-digit position
        const QByteArray longest = QByteArray(100, 'x') + ' ' + QByteArray(22, 'y');
        c.core.game().startGame(longest, QByteArray(300, 'h'));
        QCOMPARE(c.link.sent.size(), 1);
        const QByteArray payload = c.link.sent[0].mid(3);
        const auto notice = chat::readGameStarted(chat::buildGameStarted(payload));
        QVERIFY2(notice.ok(), notice.reason());
        QCOMPARE(notice->answer, longest);
        QCOMPARE(notice->hint, QByteArray(300, 'h'));
        c.core.game().startGame(longest + 'y', "h");
        QCOMPARE(c.link.sent.size(), 1);
    }

    // ------------------------------------------------------------ notices

    void gameStarted()
    {
        fake::Client c;
        c.online({"ann", "bob"}, 1);
        c.core.onNotice(wire("22" F4 "0" A7 "big cat" E6 "gbi tac " B1 "pets" A7 E6));
        QCOMPARE(c.view.lines, (QList<Line>{{"Word Game Started", LineKind::Game},
                                            {"Question : ", LineKind::Game},
                                            {"gbi tac ", LineKind::GameQuestion},
                                            {wire("Hint : pets" A7 E6), LineKind::Game},
                                            {"by : ann", LineKind::Game}}));
        QCOMPARE(c.state().GameAnswer, QByteArray("big cat"));
        // A new game replaces the answer of the running one.
        c.core.onNotice(wire("22" F4 "1" A7 "ox" E6 "xo " B1 "animal"));
        QCOMPARE(c.state().GameAnswer, QByteArray("ox"));
        QCOMPARE(c.view.lines.last(), (Line{"by : bob", LineKind::Game}));
    }

    void gameStartedDropped_data()
    {
        QTest::addColumn<QByteArray>("notice");
        QTest::addColumn<int>("errorBoxes");
        QTest::newRow("no 0xB1") << wire("22" F4 "0" A7 "a" E6 "a ") << 0;
        QTest::newRow("0xB1 beyond 255") << wire("22" F4 "0" A7) + QByteArray(124, 'a') + E6 + QByteArray(125, 'a') + B1
                                                + "h"
                                         << 0;
        QTest::newRow("starter not a number") << wire("22" F4 "x" A7 "a" E6 "a " B1 "h") << 1;
        QTest::newRow("starter beyond the slots") << wire("22" F4 "100" A7 "a" E6 "a " B1 "h") << 1;
    }
    void gameStartedDropped()
    {
        QFETCH(QByteArray, notice);
        QFETCH(int, errorBoxes);
        fake::Client c;
        c.online({"ann"}, 0);
        c.core.onNotice(notice);
        QVERIFY(c.view.lines.isEmpty());
        QCOMPARE(c.state().GameAnswer, B1);
        QCOMPARE(c.view.boxes.size(), errorBoxes);
        if (errorBoxes)
            QCOMPARE(c.view.boxes[0].kind, BoxKind::Error);
    }

    void gameWonAndBusy()
    {
        fake::Client c;
        c.online({"ann", "bob"}, 0);
        c.core.onNotice(chat::buildGameStarted(QByteArray(wire("0" A7 "big cat" E6 "gbi tac " B1 "pets"))));
        c.view.lines.clear();
        c.core.onNotice(wire("24" F4));
        QCOMPARE(c.state().GameAnswer, QByteArray("big cat"));
        c.core.onNotice(wire("23" F4 "1" A7 "BIG CAT"));
        QCOMPARE(c.view.lines, (QList<Line>{{"Sorry, another Word Game is in session,", LineKind::Info},
                                            {"please try again later...", LineKind::Info},
                                            {"Correct Answer : BIG CAT", LineKind::GameWon},
                                            {"Winner : bob", LineKind::GameWon}}));
        QCOMPARE(c.state().GameAnswer, B1);
    }

    // ------------------------------------------------------------ answers and score

    void answers()
    {
        fake::Client c;
        c.online({"ann", "bob"}, 1);
        // No game known: an empty line is no answer, the lone 0xB1 is.
        c.core.input().onEnter("");
        c.core.input().onEnter(B1);
        QCOMPARE(c.link.sent, (QList<QByteArray>{wire("2" F4 "<bob> "), wire("16" F4 "1" A7 B1)}));
        QCOMPARE(c.state().Score, quint8(1));
        c.link.sent.clear();

        c.core.onNotice(chat::buildGameStarted(QByteArray(wire("0" A7 "big cat" E6 "gbi tac " B1 "pets"))));
        c.core.input().onEnter("BIG CAT");
        c.core.input().onEnter("big  cat");
        c.core.input().onEnter("Big Cat"); // until GameWon comes, again a point
        QCOMPARE(c.link.sent, (QList<QByteArray>{wire("16" F4 "1" A7 "BIG CAT"), wire("2" F4 "<bob> big  cat"),
                                                 wire("16" F4 "1" A7 "Big Cat")}));
        QCOMPARE(c.state().Score, quint8(3));
        c.core.onNotice(chat::buildGameWon(QByteArray(wire("1" A7 "BIG CAT"))));
        c.link.sent.clear();
        c.core.input().onEnter("big cat");
        QCOMPARE(c.link.sent, QList<QByteArray>{wire("2" F4 "<bob> big cat")});
    }

    void score()
    {
        fake::Client c;
        c.online({"ann"}, 0);
        c.core.input().onEnter("/score");
        c.core.input().onEnter("/SCORE");
        QCOMPARE(c.view.lines, (QList<Line>{{"Your Score : 0", LineKind::Info}, {"Your Score : 0", LineKind::Info}}));
        // A whole word: with a blank behind it still the command, never chat.
        c.core.input().onEnter("/score ");
        QVERIFY(c.link.sent.isEmpty());
        QCOMPARE(c.view.lines.size(), 3);
        // 8 bits: 255 and one more is 0.
        c.state().Score = 255;
        c.core.onNotice(chat::buildGameStarted(QByteArray(wire("0" A7 "x" E6 "x " B1 "h"))));
        c.core.input().onEnter("X");
        QCOMPARE(c.state().Score, quint8(0));
        c.state().Score = 7;
        c.view.lines.clear();
        c.core.input().onEnter("/score");
        QCOMPARE(c.view.lines, (QList<Line>{{"Your Score : 7", LineKind::Info}}));
        // Back to 0 with every disconnect.
        c.core.disconnectFromServer();
        QCOMPARE(c.state().Score, quint8(0));
    }

    void gameCommand()
    {
        fake::Client c;
        c.online({"ann"}, 0);
        c.core.input().onEnter("/game");
        c.core.input().onEnter("/GAME on");
        QCOMPARE(c.view.shown, (QList<Dialog>{Dialog::StartGame, Dialog::StartGame}));
        QVERIFY(c.link.sent.isEmpty());
    }
};

QTEST_APPLESS_MAIN(TestGameCore)
#include "tst_gamecore.moc"
