// The message helpers every reader and builder stands on.

#include "message.h"
#include "codes.h"
#include "wirebytes.h"

#include <QtTest>

using namespace chat;

class TestMessage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buildMessageJoins();
    void readCode_data();
    void readCode();
    void findByte_data();
    void findByte();
    void findSeparator_data();
    void findSeparator();
    void findSeparatorCountsCharacters();
    void chars_data();
    void chars();
    void parseDecimal_data();
    void parseDecimal();
    void decimalHasNoLeadingZeros();
    void nickEquals_data();
    void nickEquals();
    void upperAsciiLeavesHighBytes();
};

// buildMessage writes the decimal code and the mark, then each field as given, inserting nothing
// between them. Separators are passed as fields of their own, and an empty field adds no bytes, as
// the second check shows.
void TestMessage::buildMessageJoins()
{
    QCOMPARE(buildMessage(17), wire("17" F4));
    QCOMPARE(buildMessage(4, {"ann", QByteArrayView(A7, 1), "", "bob"}), wire("4" F4 "ann" A7 "bob"));
    // Bytes of every value pass untouched, NUL included.
    const QByteArray all = [] {
        QByteArray b;
        // All 256 byte values in order, so any escaping or any stop at NUL or at a high byte would
        // change the output.
        for (int i = 0; i < 256; ++i)
            b.append(char(i));
        return b;
    }();
    QCOMPARE(buildMessage(3, {all}), wire("3" F4) + all);
}

// markPosition is the 1-based index of the first mark, or 0 when there is none. readCode reads the
// digits before it, and -1 in the table stands for no code.
void TestMessage::readCode_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<int>("mark");
    QTest::addColumn<int>("code"); // -1: none

    QTest::newRow("one digit") << wire("5" F4 "0" A7) << 2 << 5;
    QTest::newRow("two digits") << wire("12" F4 "x") << 3 << 12;
    // A later second mark is payload and leaves the code at 2.
    QTest::newRow("first mark only") << wire("2" F4 "1" F4 "3") << 2 << 2;
    QTest::newRow("code alone") << wire("17" F4) << 3 << 17;
    // A leading zero is accepted: "04" reads as 4, with the mark at 3.
    QTest::newRow("leading zero") << wire("04" F4) << 3 << 4;
    QTest::newRow("no mark") << wire("12") << 0 << -1;
    QTest::newRow("empty") << QByteArray() << 0 << -1;
    QTest::newRow("mark first") << wire(F4 "12") << 1 << -1;
    QTest::newRow("negative") << wire("-1" F4) << 3 << -1;
    QTest::newRow("letters") << wire("abc" F4) << 4 << -1;
    QTest::newRow("blank") << wire("1 " F4) << 3 << -1;
    // The mark is found at 12, but eleven digits give no code.
    QTest::newRow("overflow") << wire("99999999999" F4) << 12 << -1;
}

void TestMessage::readCode()
{
    QFETCH(QByteArray, message);
    QFETCH(int, mark);
    QFETCH(int, code);
    QCOMPARE(markPosition(message), mark);
    QCOMPARE(chat::readCode(message).value_or(-1), code);
}

// findByte positions are 1-based and 0 means not found. The search starts at `from` and includes
// it.
void TestMessage::findByte_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("expected");

    // Byte by byte: 1 '6', 2 mark, 3 '3', 4 SepSection, 5 'a', 6 SepSection. So a search from 5
    // finds 6, and one from 7 finds nothing.
    const QByteArray m = wire("6" F4 "3" A7 "a" A7);
    QTest::newRow("first") << m << 1 << 4;
    QTest::newRow("from the byte itself") << m << 4 << 4;
    QTest::newRow("from behind the first") << m << 5 << 6;
    QTest::newRow("from past the last") << m << 7 << 0;
    QTest::newRow("from far past the end") << m << 1000 << 0;
    // A `from` of 0 or below is treated as 1.
    QTest::newRow("from 0 counts as 1") << m << 0 << 4;
    QTest::newRow("from negative counts as 1") << m << -5 << 4;
    QTest::newRow("at byte 1") << wire(A7 "x") << 1 << 1;
    QTest::newRow("not there") << wire("6" F4 "3") << 1 << 0;
    QTest::newRow("empty") << QByteArray() << 1 << 0;
}

void TestMessage::findByte()
{
    QFETCH(QByteArray, message);
    QFETCH(int, from);
    QFETCH(int, expected);
    QCOMPARE(chat::findByte(message, SepSection, from), expected);
}

// Each row puts the separator at 1-based position `at` and gives what findSeparator returns when
// it searches from `from`: the position itself, or 0 once it lies past 255.
void TestMessage::findSeparator_data()
{
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("expected");

    QTest::newRow("at 3") << 3 << 1 << 3;
    QTest::newRow("at 254") << 254 << 1 << 254;
    QTest::newRow("at 255") << 255 << 1 << 255;
    QTest::newRow("at 255, from 255") << 255 << 255 << 255;
    QTest::newRow("at 256") << 256 << 1 << 0;
    QTest::newRow("at 256, from 256") << 256 << 256 << 0;
    QTest::newRow("at 10000") << 10000 << 1 << 0;
}

// The window is 255 characters: a UTF-8 sequence counts one.
void TestMessage::findSeparatorCountsCharacters()
{
    // 254 two-byte characters, then the separator: character 255, byte 509.
    QByteArray message;
    // 254 two-byte sequences make 508 bytes, so the separator appended after them is byte 509.
    for (int i = 0; i < 254; ++i)
        message += "\xC3\xA9";
    // Adding one four-byte sequence makes 512 bytes and puts the separator at character 256, byte
    // 513, where it counts as missing.
    QCOMPARE(chat::findSeparator(QByteArray(message + SepSection), SepSection), 509);
    // One more character and it stands at 256: missing.
    QCOMPARE(chat::findSeparator(QByteArray(message + "\xF0\x9F\x91\x8D" + SepSection), SepSection), 0);
}

// Only bytes 1..255 are searched; a later separator counts as missing.
void TestMessage::findSeparator()
{
    QFETCH(int, at);
    QFETCH(int, from);
    QFETCH(int, expected);
    // Twenty filler bytes behind the separator keep it from being the last byte. Index at - 1 is
    // 1-based position at.
    QByteArray message(at + 20, 'x');
    message[at - 1] = SepSection;
    // Starting at 255 still finds a separator at 255. One at 256 is missing even when the search
    // starts at 256.
    QCOMPARE(chat::findSeparator(message, SepSection, from), expected);
    // findByte has no limit.
    QCOMPARE(chat::findByte(message, SepSection, from), at);
}

// chars takes characters a through b, inclusive and 1-based, from "abcdef". Bounds are clamped to
// the text, and the result is empty when a is past the end or b lies before a.
void TestMessage::chars_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<QByteArray>("expected");

    // "abcdef"
    QTest::newRow("middle") << 2 << 4 << QByteArray("bcd");
    QTest::newRow("one") << 3 << 3 << QByteArray("c");
    QTest::newRow("whole") << 1 << 6 << QByteArray("abcdef");
    QTest::newRow("runs past the end") << 4 << 100 << QByteArray("def");
    QTest::newRow("starts past the end") << 7 << 9 << QByteArray();
    QTest::newRow("inverted") << 4 << 3 << QByteArray();
    QTest::newRow("far inverted") << 5 << -100 << QByteArray();
    // An a of -3 is taken as 1, so -3..2 gives "ab".
    QTest::newRow("a below 1") << -3 << 2 << QByteArray("ab");
}

// Checks chars, between and charsFrom against the same row, so the three agree on where a span
// starts and ends.
void TestMessage::chars()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(QByteArray, expected);
    const QByteArray text = "abcdef";
    const QByteArray got = chat::chars(text, a, b);
    QCOMPARE(got, expected);
    // Between two found positions: strictly inside.
    QCOMPARE(between(text, a - 1, b + 1), expected);
    // charsFrom runs to the end of the text, so it is compared only on rows whose b reaches the
    // size, 6. For example, a = 4 gives "def".
    if (b >= int(text.size()))
        QCOMPARE(charsFrom(text, a), expected);
}

// parseDecimal accepts only plain ASCII digits whose value is at most max. In the table, -1 marks
// a refusal.
void TestMessage::parseDecimal_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("expected"); // -1: refused

    const int any = 2147483647;
    QTest::newRow("0") << QByteArray("0") << 99 << 0;
    QTest::newRow("99") << QByteArray("99") << 99 << 99;
    QTest::newRow("100 over 99") << QByteArray("100") << 99 << -1;
    QTest::newRow("100 within 100") << QByteArray("100") << 100 << 100;
    QTest::newRow("leading zero") << QByteArray("007") << 99 << 7;
    QTest::newRow("int max") << QByteArray("2147483647") << any << 2147483647;
    // One past the largest int is refused even when max is the largest int.
    QTest::newRow("above int max") << QByteArray("2147483648") << any << -1;
    // The value is only 1, yet eleven digits are refused while "007" passes, so the number of
    // digits is limited apart from the value.
    QTest::newRow("eleven digits") << QByteArray("00000000001") << any << -1;
    QTest::newRow("huge") << QByteArray("99999999999999999999") << any << -1;
    QTest::newRow("empty") << QByteArray() << any << -1;
    QTest::newRow("minus") << QByteArray("-1") << any << -1;
    QTest::newRow("plus") << QByteArray("+1") << any << -1;
    QTest::newRow("leading blank") << QByteArray(" 1") << any << -1;
    QTest::newRow("trailing blank") << QByteArray("1 ") << any << -1;
    QTest::newRow("hex") << QByteArray("0x1") << any << -1;
    QTest::newRow("dollar hex") << QByteArray("$1") << any << -1;
    QTest::newRow("letters") << QByteArray("abc") << any << -1;
    QTest::newRow("high byte") << QByteArray("1\xB2") << any << -1;
    // A NUL after the digit is refused rather than read as the end of the text.
    QTest::newRow("NUL") << QByteArray("1\0", 2) << any << -1;
}

void TestMessage::parseDecimal()
{
    QFETCH(QByteArray, text);
    QFETCH(int, max);
    QFETCH(int, expected);
    QCOMPARE(chat::parseDecimal(text, max).value_or(-1), expected);
}

// decimal writes no padding: 7 becomes "7", never "07".
void TestMessage::decimalHasNoLeadingZeros()
{
    QCOMPARE(decimal(0), QByteArray("0"));
    QCOMPARE(decimal(7), QByteArray("7"));
    QCOMPARE(decimal(42), QByteArray("42"));
    QCOMPARE(decimal(100), QByteArray("100"));
}

// Rows give two nicks and whether they must compare equal. Each row is checked in both orders and
// through nickKey.
void TestMessage::nickEquals_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<bool>("equal");

    QTest::newRow("same") << QByteArray("ann") << QByteArray("ann") << true;
    // Within ASCII, only the letters fold: '_' and digits stay as they are.
    QTest::newRow("case of a..z") << QByteArray("Ann_Z") << QByteArray("aNN_z") << true;
    QTest::newRow("different") << QByteArray("ann") << QByteArray("anne") << false;
    QTest::newRow("prefix") << QByteArray("an") << QByteArray("ann") << false;
    QTest::newRow("both empty") << QByteArray() << QByteArray() << true;
    QTest::newRow("digits and signs") << QByteArray("a1[") << QByteArray("A1[") << true;
    // '[' is 'z' + 1 only after upper-casing; it must stay apart from '{'.
    QTest::newRow("brackets are not letters") << QByteArray("[") << QByteArray("{") << false;
    // '`' (96) and '@' (64) are 32 apart, like a case pair, but they are not letters, so they must
    // stay distinct.
    QTest::newRow("@ and `") << QByteArray("@") << QByteArray("`") << false;
    // Beyond ASCII: Unicode case folding and NFC, as users expect.
    QTest::newRow("a umlaut vs A umlaut") << QByteArray("j\xC3\xA4n") << QByteArray("J\xC3\x84N") << true;
    QTest::newRow("L stroke, both cases") << QByteArray("\xC5\x81ukasz") << QByteArray("\xC5\x82ukasz") << true;
    QTest::newRow("Greek sigma forms") << QByteArray("\xCE\xA3\xCE\xB1") << QByteArray("\xCF\x83\xCE\xB1") << true;
    QTest::newRow("Turkish dotless i is its own letter") << QByteArray("\xC4\xB1") << QByteArray("i") << false;
    QTest::newRow("e + combining acute vs composed e acute")
        << QByteArray("cafe\xCC\x81") << QByteArray("caf\xC3\xA9") << true;
    QTest::newRow("composed vs decomposed, other case")
        << QByteArray("CAFE\xCC\x81") << QByteArray("caf\xC3\xA9") << true;
    // A nick never equals one of its own prefixes, in any script.
    QTest::newRow("Chinese") << QByteArray("\xE4\xBD\xA0\xE5\xA5\xBD") << QByteArray("\xE4\xBD\xA0") << false;
    QTest::newRow("emoji with and without skin tone")
        << QByteArray("\xF0\x9F\x91\x8D") << QByteArray("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD") << false;
    // A legacy sender's separator character (0xFB here, "æ") is that letter.
    QTest::newRow("legacy ae vs Unicode AE") << QByteArray(E6 "gir") << QByteArray("\xC3\x86gir") << true;
    // What a legacy user sees of a nick is not the nick.
    QTest::newRow("legacy view is another nick") << QByteArray("?ukasz") << QByteArray("\xC5\x81ukasz") << false;
}

void TestMessage::nickEquals()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(bool, equal);
    QCOMPARE(chat::nickEquals(a, b), equal);
    QCOMPARE(chat::nickEquals(b, a), equal);
    // nickKey must agree with nickEquals, so nicks used as keys match exactly when they compare
    // equal.
    QCOMPARE(chat::nickKey(a) == chat::nickKey(b), equal);
}

// Every byte value goes through upperAscii. Only 'a'..'z' (97..122) drop by 32, and the output
// keeps all 256 bytes in place.
void TestMessage::upperAsciiLeavesHighBytes()
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    const QByteArray up = upperAscii(all);
    QCOMPARE(up.size(), 256);
    for (int i = 0; i < 256; ++i) {
        const int expected = (i >= 'a' && i <= 'z') ? i - 32 : i;
        QCOMPARE(int(uchar(up.at(i))), expected);
    }
}

QTEST_APPLESS_MAIN(TestMessage)
#include "tst_message.moc"
