// The Windows-1252 edge between wire bytes and window text.

#include "textcodec.h"

#include <QtTest>

using namespace chat;

class TestTextCodec : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bothWays_data();
    void bothWays();
    void everyByteRoundTrips();
    void unmappable_data();
    void unmappable();
};

void TestTextCodec::bothWays_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("ascii") << QByteArray("hello, all!") << QStringLiteral("hello, all!");
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("greeting")
        << QByteArray("Gr\xFC\xDF" "e, caf\xE9 \x97 \xF4")
        << QString::fromUtf8("Gr\u00FC\u00DFe, caf\u00E9 \u2014 \u00F4");
    QTest::newRow("separators as characters")
        << QByteArray("\xA7\xE6\xA3\xB1\x60")
        << QString::fromUtf8("\u00A7\u00E6\u00A3\u00B1`");
    // 0x80..0x9F are not the C1 controls: this is where Latin-1 goes wrong.
    QTest::newRow("euro, quotes, dashes")
        << QByteArray("\x80\x82\x84\x85\x91\x92\x93\x94\x96\x97\x99")
        << QString::fromUtf8("\u20AC\u201A\u201E\u2026\u2018\u2019\u201C\u201D\u2013\u2014\u2122");
    QTest::newRow("letters of 0x8A..0x9F")
        << QByteArray("\x8A\x8C\x8E\x9A\x9C\x9E\x9F\x83\x88\x98")
        << QString::fromUtf8("\u0160\u0152\u017D\u0161\u0153\u017E\u0178\u0192\u02C6\u02DC");
    QTest::newRow("latin-1 range") << QByteArray("\xA0\xC4\xD6\xDC\xE4\xF6\xFC\xFF")
                                   << QString::fromUtf8("\u00A0\u00C4\u00D6\u00DC\u00E4\u00F6\u00FC\u00FF");
}

void TestTextCodec::bothWays()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(fromWire(bytes), text);
    QCOMPARE(toWire(text), bytes);
}

// Every byte but one survives the way to the window and back, so that text
// copied from the chat view into the input line goes out as it came in.
void TestTextCodec::everyByteRoundTrips()
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    const QString text = fromWire(all);
    QCOMPARE(text.size(), 256);
    // 0x1A is what the encoder writes for a character it cannot map, so it
    // goes out as "?" like every unmappable character.
    QByteArray expected = all;
    expected[0x1A] = '?';
    QCOMPARE(toWire(text).toHex(' '), expected.toHex(' '));
    // None of 0x80..0x9F turns into a C1 control character where the code
    // page has a printable one.
    for (int i = 0x80; i < 0xA0; ++i) {
        if (i == 0x81 || i == 0x8D || i == 0x8F || i == 0x90 || i == 0x9D)
            continue; // unassigned in the code page
        QVERIFY2(text.at(i).unicode() > 0x9F, qPrintable(QString::number(i, 16)));
    }
}

void TestTextCodec::unmappable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("refused"); // what unencodable() names

    QTest::newRow("CJK") << QString::fromUtf8("a\u4E2Db") << QByteArray("a?b") << QString::fromUtf8("\u4E2D");
    QTest::newRow("Cyrillic word, repeated letter")
        << QString::fromUtf8("\u043C\u0438\u0440\u0438?") << QByteArray("?????")
        << QString::fromUtf8("\u043C\u0438\u0440");
    QTest::newRow("emoji is one character") << QString::fromUtf8("x\U0001F600y") << QByteArray("x?y")
                                            << QString::fromUtf8("\U0001F600");
    QTest::newRow("lone low surrogate") << (QStringLiteral("a") + QChar(0xDC00) + QStringLiteral("b"))
                                        << QByteArray("a?b") << QString(QChar(0xDC00));
    QTest::newRow("lone high surrogate inside")
        << (QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b")) << QByteArray("a?b") << QString(QChar(0xD800));
    QTest::newRow("lone high surrogate at the end") << (QStringLiteral("ab") + QChar(0xD83D)) << QByteArray("ab?")
                                                    << QString(QChar(0xD83D));
    QTest::newRow("only a high surrogate") << QString(QChar(0xD83D)) << QByteArray("?") << QString(QChar(0xD83D));
    QTest::newRow("Windows-1252 letters and a real ?")
        << QString::fromUtf8("\u20AC caf\u00E9 \u201Cok\u201D?") << QByteArray("\x80 caf\xE9 \x93ok\x94?")
        << QString();
}

// No character may vanish or become a control byte on its way to the wire.
void TestTextCodec::unmappable()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, refused);
    QCOMPARE(toWire(text), bytes);
    QCOMPARE(unencodable(text), refused);
}

QTEST_APPLESS_MAIN(TestTextCodec)
#include "tst_textcodec.moc"
