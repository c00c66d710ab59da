// Text at the edges: the Unicode layout's text and Unicode (fromWire,
// toWire), Windows-1252 and Unicode, and the byte map between the legacy wire
// and the Unicode layout (wireform.h), with what each receiver gets and
// shows in a mixed room.

#include "catalogue.h"
#include "textcodec.h"
#include "wireform.h"
#include "wirebytes.h"

#include <QRandomGenerator>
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
    void graphemes_data();
    void graphemes();
    void unicodeLayoutText_data();
    void unicodeLayoutText();
    void mixedRoom_data();
    void mixedRoom();
    void legacyMessagesMapBack();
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
    QCOMPARE(fromWindows1252(bytes), text);
    QCOMPARE(toWindows1252(text), bytes);
}

// Every byte survives the way to Unicode and back, the five that the code
// page leaves undefined included, so that a legacy sender's text reaches
// legacy receivers as it was sent.
void TestTextCodec::everyByteRoundTrips()
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    const QString text = fromWindows1252(all);
    QCOMPARE(text.size(), 256);
    QCOMPARE(toWindows1252(text).toHex(' '), all.toHex(' '));
    for (const int undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        QCOMPARE(text.at(undefined).unicode(), char16_t(undefined));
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
    QCOMPARE(toWindows1252(text), bytes);
    QCOMPARE(unencodable(text), refused);
}

// One "?" for each user-perceived character that Windows-1252 lacks.
void TestTextCodec::graphemes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("thumbs up") << QString::fromUtf8("\U0001F44D") << QByteArray("?");
    QTest::newRow("thumbs up, skin tone") << QString::fromUtf8("ok \U0001F44D\U0001F3FD!") << QByteArray("ok ?!");
    QTest::newRow("family (joined emoji)")
        << QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467") << QByteArray("?");
    QTest::newRow("flag") << QString::fromUtf8("\U0001F1F5\U0001F1F1") << QByteArray("?");
    QTest::newRow("combining accent composes") << QString::fromUtf8("cafe\u0301") << QByteArray("caf\xE9");
    QTest::newRow("combining accent with no composed form")
        << QString::fromUtf8("x\u0301y") << QByteArray("?y");
    QTest::newRow("Polish") << QString::fromUtf8("\u0141ukasz") << QByteArray("?ukasz");
    QTest::newRow("Czech") << QString::fromUtf8("\u0158eho\u0159") << QByteArray("?eho?");
    QTest::newRow("Turkish") << QString::fromUtf8("\u011F\u00FC\u015F\u0131") << QByteArray("?\xFC??");
    QTest::newRow("Greek") << QString::fromUtf8("\u039A\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1")
                           << QByteArray("????????");
    QTest::newRow("Chinese") << QString::fromUtf8("\u4F60\u597D") << QByteArray("??");
    QTest::newRow("Hebrew") << QString::fromUtf8("\u05E9\u05DC\u05D5\u05DD") << QByteArray("????");
}

void TestTextCodec::graphemes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(toWindows1252(text), bytes);
}

// The text of the Unicode layout: UTF-8, a separator byte inside a field is
// its legacy character, bytes that are not UTF-8 are U+FFFD.
void TestTextCodec::unicodeLayoutText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("any script")
        << QByteArray("\xC5\x81ukasz \xE4\xBD\xA0\xE5\xA5\xBD \xF0\x9F\x91\x8D")
        << QString::fromUtf8("\u0141ukasz \u4F60\u597D \U0001F44D");
    QTest::newRow("separator bytes inside a field") << QByteArray(F4 A7 GR BG E6 A3 B1)
                                                    << QString::fromUtf8("\u00F4\u00A7`!\u00E6\u00A3\u00B1");
    QTest::newRow("not UTF-8") << QByteArray("a\xC3(b\xF8") << QString::fromUtf8("a\uFFFD(b\uFFFD");
    QTest::newRow("last code point") << QByteArray("\xF4\x8F\xBF\xBF") << QString::fromUtf8("\U0010FFFF");
}

void TestTextCodec::unicodeLayoutText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(fromWire(bytes), text);
    if (!text.contains(QChar(0xFFFD)) && !QByteArrayView(bytes).contains('\xFE'))
        QCOMPARE(fromWire(toWire(text)), text);
}

// A chat line through the server: sent by a client on one wire, received by
// one on another. `sent` is what the sender's window had; the bytes are what
// the receiver's socket gets; `shown` is what its window shows.
void TestTextCodec::mixedRoom_data()
{
    QTest::addColumn<bool>("fromUnicode");
    QTest::addColumn<bool>("toUnicode");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");

    struct Text
    {
        const char *name;
        QString text;
        QByteArray legacy; // what a legacy receiver gets from a Unicode sender
    };
    const QList<Text> texts = {
        {"thumbs up", QString::fromUtf8("\U0001F44D\U0001F3FD"), "?"},
        {"Polish", QString::fromUtf8("\u0141ukasz"), "?ukasz"},
        {"Czech", QString::fromUtf8("\u0158eho\u0159"), "?eho?"},
        {"Turkish", QString::fromUtf8("\u011F\u00FC\u015F\u0131"), "?\xFC??"},
        {"Greek", QString::fromUtf8("\u039A\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1"), "????????"},
        {"Chinese", QString::fromUtf8("\u4F60\u597D"), "??"},
        {"c cedilla (C3 A7)", QString::fromUtf8("\u00E7a"), "\xE7" "a"},
        {"section and plus-minus", QString::fromUtf8("\u00A7 \u00B1"), "\xA7 \xB1"},
        {"grave and bang", QStringLiteral("a`b!"), "a`b!"},
        {"U+10FFFF", QString::fromUtf8("\U0010FFFF"), "?"},
    };
    for (const Text &t : texts) {
        const QByteArray utf8 = "3" F4 "<u> " + t.text.toUtf8();
        QTest::addRow("%s: Unicode to Unicode", t.name) << true << true << t.text << utf8 << t.text;
        QTest::addRow("%s: Unicode to legacy", t.name)
            << true << false << t.text << QByteArray("3\xF4<u> " + t.legacy)
            << fromWindows1252(t.legacy);
    }
    // Legacy senders: the text is Windows-1252; a legacy receiver gets it as
    // it was sent, a Unicode one decoded, the undefined bytes kept.
    const QByteArray legacyText("caf\xE9 \x80 \x81\x8D\x8F\x90\x9D \xA7\xB1\xE6\xA3`!\xF4");
    const QString asText = fromWindows1252(legacyText);
    QTest::newRow("legacy to legacy") << false << false << asText << QByteArray("3\xF4<u> " + legacyText) << asText;
    QTest::newRow("legacy to Unicode")
        << false << true << asText
        << QByteArray("3" F4 "<u> caf\xC3\xA9 \xE2\x82\xAC \xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D " A7 B1 E6 A3 GR BG F4)
        << asText;
}

void TestTextCodec::mixedRoom()
{
    QFETCH(bool, fromUnicode);
    QFETCH(bool, toUnicode);
    QFETCH(QString, sent);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);

    // The sender's client builds the request; its edge writes it on its wire.
    const QByteArray request = buildSay("u", toWire(sent));
    const QByteArray onSenderWire = fromUnicode ? request : toLegacy(request);
    // The server's edge reads it; the core relays the payload.
    const QByteArray inServer = fromUnicode ? onSenderWire : fromLegacy(onSenderWire);
    const auto say = readSay(inServer);
    QVERIFY(say);
    const QByteArray notice = buildChatLine(say->payload);
    // The server's edge writes it on the receiver's wire.
    const QByteArray onReceiverWire = toUnicode ? notice : toLegacy(notice);
    QCOMPARE(onReceiverWire.toHex(' '), bytes.toHex(' '));
    // The receiver's edge reads it; its window shows the text after "<u> ".
    const QByteArray inReceiver = toUnicode ? onReceiverWire : fromLegacy(onReceiverWire);
    const auto line = readChatLine(inReceiver);
    QVERIFY(line);
    QCOMPARE(fromWire(line->line).mid(4), shown);
}

// The byte map is exact both ways for any legacy bytes at all, malformed
// messages and separators inside last fields included: a room of legacy
// clients gets what it always got.
void TestTextCodec::legacyMessagesMapBack()
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    QCOMPARE(toLegacy(fromLegacy(all)).toHex(' '), all.toHex(' '));
    // No legacy byte but the seven separators gives a byte UTF-8 never has.
    const QByteArray mapped = fromLegacy(all);
    QCOMPARE(mapped.count('\xFF') + mapped.count('\xFE') + mapped.count('\xFD') + mapped.count('\xFC')
                 + mapped.count('\xFB') + mapped.count('\xFA') + mapped.count('\xF9'),
             7);
    for (const QByteArray &message : {QByteArray("1\xF4nick`name!host!`\xA7"), QByteArray("4\xF4" "0`bob!hi!\xE6\xA3"),
                                      QByteArray("15\xF4" "1\xA7\xB1\xE6\xE6\xB1"), QByteArray("\xF4\xF4\xF4"),
                                      QByteArray("x"), QByteArray()})
        QCOMPARE(toLegacy(fromLegacy(message)).toHex(' '), message.toHex(' '));
    auto *random = QRandomGenerator::global();
    for (int round = 0; round < 2000; ++round) {
        QByteArray message(random->bounded(1, 400), '\0');
        for (char &c : message)
            c = char(random->bounded(256));
        QCOMPARE(toLegacy(fromLegacy(message)), message);
    }
}

QTEST_APPLESS_MAIN(TestTextCodec)
#include "tst_textcodec.moc"
