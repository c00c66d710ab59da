// The finder's datagrams: the question a server answers, the answer it
// builds within its budget, and the answer a client reads, bytes in and
// bytes out.

#include "discovery.h"

#include <QTest>

using chat::discovery::Room;

// Registering Room lets it serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Room)

namespace {

// This gives "SHA256:" plus 64 lowercase hex digits, 71 characters. Shorter or uppercase forms are
// refused in malformedAnswers_data.
const QString Fingerprint = QStringLiteral("SHA256:") + QString(64, QLatin1Char('a'));

Room tlsRoom()
{
    // The fields are, in order: name, port, legacy, tls, fp, users. answerSpelledOut shows each
    // one's key.
    return {QStringLiteral("Lab 3"), 2001, 2000, true, Fingerprint, 7};
}

// An answer spelled out line by line after the magic.
QByteArray answerOf(const QByteArray &lines)
{
    // Answers open with "LANCHAT!\n", while questions open with "LANCHAT?".
    return QByteArray("LANCHAT!\n") + lines;
}

} // namespace

class TestDiscovery : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The question the finder sends is one the server answers; anything cut,
    // oversized or of another kind or version is not.
    void questions_data()
    {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<bool>("answered");
        // This opening is 18 bytes, and the rows pad it to different total lengths.
        const QByteArray head("LANCHAT?txtvers=1\n");
        QTest::newRow("the finder's") << chat::discovery::question() << true;
        QTest::newRow("padding of any bytes") << head + QByteArray(200, 'x') << true;
        // 18 bytes plus 494 zero bytes makes 512, the largest question accepted.
        QTest::newRow("longest") << head + QByteArray(512 - head.size(), '\0') << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("unpadded") << head << false;
        // The total is 127 bytes, which is refused.
        QTest::newRow("one byte short") << head + QByteArray(127 - head.size(), '\0') << false;
        // 513 bytes is refused, one past the largest.
        QTest::newRow("oversized") << head + QByteArray(513 - head.size(), '\0') << false;
        // At 138 bytes the length is in range, so only the magic is wrong here. The same holds for
        // the version row below.
        QTest::newRow("other magic") << QByteArray("LANCHAT!txtvers=1\n") + QByteArray(120, '\0') << false;
        QTest::newRow("other version") << QByteArray("LANCHAT?txtvers=2\n") + QByteArray(120, '\0') << false;
        QTest::newRow("an answer") << chat::discovery::answer(tlsRoom(), 512) << false;
        // 128 bytes of the right length is not enough without the opening line.
        QTest::newRow("zeros") << QByteArray(128, '\0') << false;
    }
    void questions()
    {
        QFETCH(QByteArray, datagram);
        QFETCH(bool, answered);
        QCOMPARE(chat::discovery::isQuestion(datagram), answered);
        // Every row also checks that the finder's own question is QuestionBytes long.
        QCOMPARE(chat::discovery::question().size(), chat::discovery::QuestionBytes);
    }

    // What the server says is what the client reads, byte for byte as the
    // TXT record would hold it.
    void answerReadsBack_data()
    {
        QTest::addColumn<Room>("room");
        QTest::newRow("TLS") << tlsRoom();
        QTest::newRow("clear") << Room{QStringLiteral("Chat on pc7"), 5001, 5000, false, QString(), 0};
        QTest::newRow("legacy port closed") << Room{QStringLiteral("Ruang Guru"), 2001, 0, true, Fingerprint, 120};
        // This name is multi-byte UTF-8, including a joined emoji sequence, and it must come back
        // unchanged.
        QTest::newRow("not Latin") << Room{QStringLiteral("教室 👩‍🏫"), 2001, 2000, false, QString(), 1};
    }
    void answerReadsBack()
    {
        QFETCH(Room, room);
        // The budget is set relative to the question's size.
        const QByteArray bytes = chat::discovery::answer(room, chat::discovery::AnswerFactor
                                                                    * chat::discovery::QuestionBytes);
        // The answer starts with the magic, then the version, then the name.
        QVERIFY(bytes.startsWith("LANCHAT!\ntxtvers=1\nname="));
        QCOMPARE(chat::discovery::readAnswer(bytes), room);
    }

    void answerSpelledOut()
    {
        // The keys appear in a fixed order (txtvers, name, port, legacy, tls, fp, users), each on
        // a line ending in "\n".
        QCOMPARE(chat::discovery::answer(tlsRoom(), 512),
                 answerOf("txtvers=1\nname=Lab 3\nport=2001\nlegacy=2000\ntls=1\nfp=" + Fingerprint.toLatin1()
                          + "\nusers=7\n"));
    }

    // The answer stays within its budget however long the name: the name is
    // cut, at a character's end and to 63 bytes at most; a budget too small
    // for any name gives nothing to send.
    void answerKeepsItsBudget_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qsizetype>("budget");
        QTest::addColumn<QString>("sent");
        const QChar ae(0x00E6);                    // two bytes of UTF-8
        const QString smile = QStringLiteral("😀"); // four bytes, a surrogate pair
        QTest::newRow("fits") << QStringLiteral("Lab") << qsizetype(256) << QStringLiteral("Lab");
        // 100 one-byte characters are cut to 63.
        QTest::newRow("63 bytes at most") << QString(100, QLatin1Char('n')) << qsizetype(512)
                                          << QString(63, QLatin1Char('n'));
        // 40 × 2 = 80 bytes. 31 characters take 62 bytes, while 32 would take 64, over the limit
        // of 63.
        QTest::newRow("two-byte characters cut whole") << QString(40, ae) << qsizetype(512) << QString(31, ae);
        // 20 × 4 = 80 bytes. 15 pairs take 60 bytes, and 16 would take 64.
        QTest::newRow("pairs cut whole") << smile.repeated(20) << qsizetype(512) << smile.repeated(15);
        QTest::newRow("control characters dropped") << QStringLiteral("a\nb\tc") << qsizetype(256)
                                                    << QStringLiteral("abc");
        // The fixed lines of tlsRoom() take 136 bytes with "name=\n".
        QTest::newRow("tight budget") << QStringLiteral("Laboratory") << qsizetype(140) << QStringLiteral("Labo");
        // A budget of 136 leaves 0 bytes for the name. An empty name is never valid (see "empty
        // name"), so answer() returns nothing.
        QTest::newRow("no room for a name") << QStringLiteral("Lab") << qsizetype(136) << QString();
    }
    void answerKeepsItsBudget()
    {
        QFETCH(QString, name);
        QFETCH(qsizetype, budget);
        QFETCH(QString, sent);
        Room room = tlsRoom();
        room.name = name;
        const QByteArray bytes = chat::discovery::answer(room, budget);
        // The budget holds in every row, including the empty result.
        QVERIFY(bytes.size() <= budget);
        if (sent.isEmpty()) {
            QVERIFY(bytes.isEmpty());
            return;
        }
        // readAnswer returns an optional, and an empty one means the datagram was dropped.
        const auto read = chat::discovery::readAnswer(bytes);
        QVERIFY(read);
        QCOMPARE(read->name, sent);
    }

    // A malformed answer is dropped whole; keys of a later version are
    // skipped.
    void malformedAnswers_data()
    {
        QTest::addColumn<QByteArray>("datagram");
        QTest::addColumn<bool>("read");
        const QByteArray fp = "fp=" + Fingerprint.toLatin1() + "\n";
        // The smallest accepted answer has txtvers, name, port, tls and users. legacy and fp are
        // optional.
        QTest::newRow("well formed") << answerOf("txtvers=1\nname=a\nport=1\ntls=0\nusers=0\n") << true;
        QTest::newRow("unknown key skipped") << answerOf("txtvers=1\nname=a\nport=1\ntls=0\nusers=0\nx=y\n") << true;
        // legacy without port is accepted, but the "no port" row, which has neither, is refused.
        QTest::newRow("legacy port only") << answerOf("txtvers=1\nname=a\nlegacy=9\ntls=0\nusers=0\n") << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("a question") << chat::discovery::question() << false;
        // Every line, including the last, must end in "\n".
        QTest::newRow("no last newline") << answerOf("txtvers=1\nname=a\nport=1\ntls=0\nusers=0") << false;
        QTest::newRow("version not first") << answerOf("name=a\ntxtvers=1\nport=1\ntls=0\nusers=0\n") << false;
        QTest::newRow("other version") << answerOf("txtvers=2\nname=a\nport=1\ntls=0\nusers=0\n") << false;
        QTest::newRow("version twice") << answerOf("txtvers=1\ntxtvers=1\nname=a\nport=1\ntls=0\nusers=0\n") << false;
        QTest::newRow("line without =") << answerOf("txtvers=1\nname=a\nport=1\ntls=0\nusers=0\nx\n") << false;
        QTest::newRow("empty line") << answerOf("txtvers=1\nname=a\n\nport=1\ntls=0\nusers=0\n") << false;
        QTest::newRow("key twice") << answerOf("txtvers=1\nname=a\nname=b\nport=1\ntls=0\nusers=0\n") << false;
        QTest::newRow("no name") << answerOf("txtvers=1\nport=1\ntls=0\nusers=0\n") << false;
        QTest::newRow("empty name") << answerOf("txtvers=1\nname=\nport=1\ntls=0\nusers=0\n") << false;
        // 64 bytes is one past the 63-byte name limit that answer() cuts to.
        QTest::newRow("name of 64 bytes") << answerOf("txtvers=1\nname=" + QByteArray(64, 'n')
                                                      + "\nport=1\ntls=0\nusers=0\n") << false;
        // A UTF-8 lead byte followed by a byte that is not a continuation byte.
        QTest::newRow("name not UTF-8") << answerOf("txtvers=1\nname=\xC3\x28\nport=1\ntls=0\nusers=0\n") << false;
        // The escape control byte makes the whole answer invalid, where answer() would simply drop
        // it from an outgoing name.
        QTest::newRow("control in name") << answerOf("txtvers=1\nname=a\x1b[2J\nport=1\ntls=0\nusers=0\n") << false;
        QTest::newRow("no port") << answerOf("txtvers=1\nname=a\ntls=0\nusers=0\n") << false;
        // Ports must be decimal digits in the range 1 to 65535. The rows below try 0, 65536, a
        // sign and a hex prefix.
        QTest::newRow("port 0") << answerOf("txtvers=1\nname=a\nport=0\ntls=0\nusers=0\n") << false;
        QTest::newRow("port 65536") << answerOf("txtvers=1\nname=a\nport=65536\ntls=0\nusers=0\n") << false;
        QTest::newRow("port signed") << answerOf("txtvers=1\nname=a\nport=+80\ntls=0\nusers=0\n") << false;
        QTest::newRow("port hex") << answerOf("txtvers=1\nname=a\nport=0x50\ntls=0\nusers=0\n") << false;
        QTest::newRow("users negative") << answerOf("txtvers=1\nname=a\nport=1\ntls=0\nusers=-1\n") << false;
        QTest::newRow("users huge") << answerOf("txtvers=1\nname=a\nport=1\ntls=0\nusers=99999999999\n") << false;
        QTest::newRow("no users") << answerOf("txtvers=1\nname=a\nport=1\ntls=0\n") << false;
        // tls accepts only the 0 and 1 forms seen in the well-formed rows.
        QTest::newRow("tls yes") << answerOf("txtvers=1\nname=a\nport=1\ntls=yes\nusers=0\n") << false;
        // A fingerprint is refused unless tls=1.
        QTest::newRow("fingerprint without tls") << answerOf("txtvers=1\nname=a\nport=1\ntls=0\n" + fp + "users=0\n")
                                                 << false;
        QTest::newRow("fingerprint short") << answerOf("txtvers=1\nname=a\nport=1\ntls=1\nfp=SHA256:abcd\nusers=0\n")
                                           << false;
        QTest::newRow("fingerprint not written form")
            << answerOf("txtvers=1\nname=a\nport=1\ntls=1\nfp=" + Fingerprint.toUpper().toLatin1() + "\nusers=0\n")
            << false;
    }
    void malformedAnswers()
    {
        QFETCH(QByteArray, datagram);
        QFETCH(bool, read);
        // Only whether an answer was read is compared. The field values are covered by
        // answerReadsBack.
        QCOMPARE(chat::discovery::readAnswer(datagram).has_value(), read);
    }
};

// No application object is created, since these tests use no sockets or event loop.
QTEST_APPLESS_MAIN(TestDiscovery)
#include "tst_discovery.moc"
