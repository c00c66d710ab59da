// The word game's scrambler: splitting the mystery words, the per-word
// scramble, and the limits of what a game can carry.

#include "scrambler.h"

#include <QMap>
#include <QTest>

#include <algorithm>

using client::Scrambler;
using Limit = Scrambler::Limit;

Q_DECLARE_METATYPE(Scrambler::Limit)

namespace {

QByteArray sorted(QByteArray text)
{
    std::sort(text.begin(), text.end());
    return text;
}

} // namespace

class TestScrambler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void splitWords_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QList<QByteArray>>("words");
        QTest::newRow("one word") << QByteArray("cat") << QList<QByteArray>{"cat"};
        QTest::newRow("two words") << QByteArray("big cat") << QList<QByteArray>{"big", "cat"};
        QTest::newRow("two blanks give an empty word") << QByteArray("big  cat")
                                                       << QList<QByteArray>{"big", "", "cat"};
        QTest::newRow("leading blank") << QByteArray(" cat") << QList<QByteArray>{"", "cat"};
        QTest::newRow("trailing blank") << QByteArray("cat ") << QList<QByteArray>{"cat", ""};
        QTest::newRow("a single blank") << QByteArray(" ") << QList<QByteArray>{"", ""};
        QTest::newRow("only a blank ends a word") << QByteArray("a\tb-c\xC3\xA9")
                                                  << QList<QByteArray>{"a\tb-c\xC3\xA9"};
    }
    void splitWords()
    {
        QFETCH(QByteArray, text);
        QFETCH(QList<QByteArray>, words);
        QCOMPARE(Scrambler::splitWords(text), words);
    }

    // Every word comes out as a permutation of itself, in its own place, and
    // followed by one blank; empty words stay empty, one letter stays itself.
    void questionKeepsWordsInPlace_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("big cat") << QByteArray("big cat");
        QTest::newRow("empty word inside") << QByteArray("big  cat");
        QTest::newRow("leading blank") << QByteArray(" ox");
        QTest::newRow("one letter words") << QByteArray("a b c");
        QTest::newRow("repeated letters, case kept") << QByteArray("AaAab Mississippi");
        QTest::newRow("any byte is a letter") << QByteArray("caf\xC3\xA9!? \xC2\xA7\xC3\xB4");
        QTest::newRow("ten words of 100 and less") << QByteArray(QByteArray(100, 'x') + " "
                                                                 + QByteArray("abcdefghij").repeated(9)
                                                                 + " q r s t u v w x");
    }
    void questionKeepsWordsInPlace()
    {
        QFETCH(QByteArray, text);
        const QList<QByteArray> words = Scrambler::splitWords(text);
        for (quint32 seed : {0u, 1u, 77u, 86399999u}) {
            Scrambler scrambler(seed);
            const QByteArray question = scrambler.question(text);
            // One blank after each word, so as many blanks as words.
            QVERIFY(question.endsWith(' '));
            const QList<QByteArray> parts = question.chopped(1).split(' ');
            QCOMPARE(parts.size(), words.size());
            for (qsizetype i = 0; i < words.size(); ++i) {
                QCOMPARE(sorted(parts[i]), sorted(words[i]));
                if (words[i].size() <= 1)
                    QCOMPARE(parts[i], words[i]);
            }
        }
    }

    // Each letter in turn takes the slot drawn for it, drawing again while
    // the slot is taken; the word is read from slot n down to slot 1.
    void slotsReadBackwards_data()
    {
        QTest::addColumn<QByteArray>("word");
        QTest::addColumn<QList<int>>("draws");
        QTest::addColumn<QByteArray>("scrambled");
        QTest::newRow("slots in order") << QByteArray("abc") << QList<int>{1, 2, 3} << QByteArray("cba");
        QTest::newRow("slots reversed") << QByteArray("abc") << QList<int>{3, 2, 1} << QByteArray("abc");
        QTest::newRow("taken slots drawn again") << QByteArray("abc") << QList<int>{2, 2, 2, 1, 1, 2, 3}
                                                 << QByteArray("cab");
        QTest::newRow("one letter, one draw") << QByteArray("Q") << QList<int>{1} << QByteArray("Q");
        QTest::newRow("empty word, no draw") << QByteArray() << QList<int>{} << QByteArray();
        // The letters are user-perceived characters: an accent that combines
        // with its letter, and an emoji with its skin tone, move whole.
        QTest::newRow("combining accent stays on its e")
            << QByteArray("cafe\xCC\x81") << QList<int>{1, 2, 3, 4} << QByteArray("e\xCC\x81" "fac");
        QTest::newRow("emoji with skin tone is one letter")
            << QByteArray("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBDok") << QList<int>{1, 2, 3}
            << QByteArray("ko\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD");
        QTest::newRow("flag and Hebrew letters")
            << QByteArray("\xF0\x9F\x87\xB5\xF0\x9F\x87\xB1\xD7\xA9") << QList<int>{1, 2}
            << QByteArray("\xD7\xA9\xF0\x9F\x87\xB5\xF0\x9F\x87\xB1");
    }
    void slotsReadBackwards()
    {
        QFETCH(QByteArray, word);
        QFETCH(QList<int>, draws);
        QFETCH(QByteArray, scrambled);
        qsizetype next = 0;
        Scrambler scrambler([&](int n) {
            if (next >= draws.size())
                return 1; // more draws than scripted: caught below
            const int slot = draws[next++];
            return slot <= n ? slot : 1;
        });
        QCOMPARE(scrambler.scrambleWord(word), scrambled);
        QCOMPARE(next, draws.size());
    }

    void sameSeedSameQuestion()
    {
        const QByteArray text = "scramble these mystery words";
        QCOMPARE(Scrambler(4242).question(text), Scrambler(4242).question(text));
        // Some seed among a few gives another question: the seed is used.
        bool differs = false;
        for (quint32 seed = 1; seed < 10 && !differs; ++seed)
            differs = Scrambler(seed).question(text) != Scrambler(0).question(text);
        QVERIFY(differs);
    }

    // The slot draw is uniform, so every order of three letters comes out about
    // equally often; a scramble that favours or misses an order shows here.
    void everyOrderEquallyLikely()
    {
        QMap<QByteArray, int> seen;
        const int runs = 6000;
        for (int seed = 0; seed < runs; ++seed)
            ++seen[Scrambler(quint32(seed)).scrambleWord("abc")];
        QCOMPARE(seen.size(), 6);
        for (auto it = seen.cbegin(); it != seen.cend(); ++it)
            QVERIFY2(it.value() > 800 && it.value() < 1200, it.key().constData());
    }

    void limits_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("positionDigits");
        QTest::addColumn<Limit>("limit");
        const QByteArray x100(100, 'x');
        QTest::newRow("ten words") << QByteArray("a b c d e f g h i j") << 1 << Limit::None;
        QTest::newRow("eleven words") << QByteArray("a b c d e f g h i j k") << 1 << Limit::TooManyWords;
        QTest::newRow("eleven empty words") << QByteArray(10, ' ') << 1 << Limit::TooManyWords;
        QTest::newRow("word of 100") << x100 << 2 << Limit::None;
        QTest::newRow("word of 101") << QByteArray(101, 'x') << 1 << Limit::WordTooLong;
        QTest::newRow("255 characters") << QByteArray(85, 'a') + ' ' + QByteArray(84, 'b') + ' '
                                               + QByteArray(84, 'c')
                                        << 1 << Limit::TextTooLong;
        QTest::newRow("0xE6 in a word") << QByteArray("b\xC3\xA6r") << 1 << Limit::SeparatorInText;
        QTest::newRow("0xB1 in a word") << QByteArray("\xC2\xB1") << 1 << Limit::SeparatorInText;
        QTest::newRow("0xA7 is harmless") << QByteArray("\xC2\xA7 cat") << 1 << Limit::None;
        // "22" F4 pos A7 answer E6 question B1: the B1 at 2 * length + digits + 7.
        QTest::newRow("123 characters, 2 digits") << x100 + ' ' + QByteArray(22, 'y') << 2 << Limit::None;
        QTest::newRow("124 characters, 2 digits") << x100 + ' ' + QByteArray(23, 'y') << 2
                                                  << Limit::NoticeTooLong;
        QTest::newRow("124 characters, 1 digit") << x100 + ' ' + QByteArray(23, 'y') << 1
                                                 << Limit::NoticeTooLong;
        QTest::newRow("254 characters") << QByteArray(84, 'a') + ' ' + QByteArray(84, 'b') + ' '
                                               + QByteArray(84, 'c')
                                        << 1 << Limit::NoticeTooLong;
    }
    void limits()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, positionDigits);
        QFETCH(Limit, limit);
        QCOMPARE(Scrambler::checkLimits(text, positionDigits), limit);
    }

    // The limits count user-perceived characters; on the Unicode layout "æ"
    // and "±" are letters like any other.
    void limitsCountCharacters_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("unicode");
        QTest::addColumn<Limit>("limit");
        const QByteArray thumb("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD");
        const QByteArray e("e\xCC\x81");
        QTest::newRow("100 thumbs with skin tone") << thumb.repeated(100) << true << Limit::NoticeTooLong;
        QTest::newRow("101 thumbs") << thumb.repeated(101) << true << Limit::WordTooLong;
        QTest::newRow("100 accented e") << e.repeated(100) << true << Limit::NoticeTooLong;
        QTest::newRow("60 accented e") << e.repeated(60) << true << Limit::None;
        QTest::newRow("ae on the Unicode layout") << QByteArray("b\xC3\xA6r \xC2\xB1") << true << Limit::None;
        QTest::newRow("ae on the legacy wire") << QByteArray("b\xC3\xA6r") << false << Limit::SeparatorInText;
    }
    void limitsCountCharacters()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, unicode);
        QFETCH(Limit, limit);
        QCOMPARE(Scrambler::checkLimits(text, 1, unicode), limit);
    }
};

QTEST_APPLESS_MAIN(TestScrambler)
#include "tst_scrambler.moc"
