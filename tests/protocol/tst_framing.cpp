#include "framing.h"

#include <QTest>

using chat::FrameReader;
namespace framing = chat::framing;

namespace {

// A frame spelled out by hand, so that the tests do not lean on the encoder.
QByteArray frame(const QByteArray &message)
{
    const quint32 n = quint32(message.size());
    QByteArray bytes;
    bytes.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
    return bytes + message;
}

QByteArray header(quint32 n)
{
    QByteArray bytes;
    bytes.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
    return bytes;
}

const QByteArray Hello("CHAT/2\r\n");
const QByteArray UnicodeHello("CHAT/3\r\n");
// A legacy notice as it travels: code, 0xF4, fields.
const QByteArray Position("5\xF4" "3\xF4mirvok");

struct Fed
{
    QList<QByteArray> messages;
    bool ok = true;
    qsizetype faultAt = -1;   // bytes fed when the fault was first reported
};

Fed feedChunks(FrameReader &reader, const QList<QByteArray> &chunks)
{
    Fed fed;
    qsizetype total = 0;
    for (const QByteArray &chunk : chunks) {
        total += chunk.size();
        if (!reader.feed(chunk, &fed.messages) && fed.ok) {
            fed.ok = false;
            fed.faultAt = total;
        }
    }
    return fed;
}

QList<QByteArray> bytewise(const QByteArray &stream)
{
    QList<QByteArray> chunks;
    for (char c : stream)
        chunks.append(QByteArray(1, c));
    return chunks;
}

} // namespace

class TestFraming : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void encodeFrame_data();
    void encodeFrame();
    void readsWholeFramesHoweverTheBytesAreCut_data();
    void readsWholeFramesHoweverTheBytesAreCut();
    void brokenStreams_data();
    void brokenStreams();
    void thousandsOfFramesInOneRead();
};

void TestFraming::encodeFrame_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("bytes");   // empty: cannot be framed

    QTest::newRow("one byte") << QByteArray("a") << QByteArray("\0\0\0\x01" "a", 5);
    QTest::newRow("a notice, separator bytes kept")
        << Position << QByteArray("\0\0\0\x0a", 4) + Position;
    QTest::newRow("256 bytes: the length needs two bytes")
        << QByteArray(256, 'x') << QByteArray("\0\0\x01\0", 4) + QByteArray(256, 'x');
    QTest::newRow("65 536 bytes, the largest")
        << QByteArray(65536, 'y') << QByteArray("\0\x01\0\0", 4) + QByteArray(65536, 'y');
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("65 537 bytes") << QByteArray(65537, 'z') << QByteArray();
}

void TestFraming::encodeFrame()
{
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, bytes);
    QCOMPARE(framing::encodeFrame(message), bytes);
    QCOMPARE(framing::canFrame(message), !bytes.isEmpty());

    // Appending keeps what was there, and adds nothing when it refuses.
    QByteArray out("before");
    QCOMPARE(framing::appendFrame(out, message), !bytes.isEmpty());
    QCOMPARE(out, "before" + bytes);
}

// The messages depend only on the bytes, never on how the reads cut them:
// each stream is fed as the row cuts it, then in one piece, then a byte at a
// time.
void TestFraming::readsWholeFramesHoweverTheBytesAreCut_data()
{
    QTest::addColumn<bool>("greeting");             // the reader expects "CHAT/2\r\n" first
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QList<QByteArray>>("messages");
    QTest::addColumn<bool>("midFrame");             // something unfinished at the end
    QTest::addColumn<qsizetype>("buffered");        // bytes of it kept

    const QByteArray a("1\xF4" "ann\xF4" "Ann A\xF4" "pc1");
    const QByteArray b("2\xF4" "<ann> hello");
    const QByteArray c(300, '\xE9');
    const QByteArray abc = frame(a) + frame(b) + frame(c);

    QTest::newRow("several frames in one read")
        << false << QList<QByteArray>{abc} << QList<QByteArray>{a, b, c} << false << qsizetype(0);
    QTest::newRow("a header cut in two")
        << false << QList<QByteArray>{frame(a) + frame(b).left(2), frame(b).mid(2)}
        << QList<QByteArray>{a, b} << false << qsizetype(0);
    QTest::newRow("a body cut in three")
        << false << QList<QByteArray>{frame(c).left(10), frame(c).mid(10, 100), frame(c).mid(110)}
        << QList<QByteArray>{c} << false << qsizetype(0);
    QTest::newRow("one read ends inside the header of the next frame")
        << false << QList<QByteArray>{frame(a) + header(40).left(3)} << QList<QByteArray>{a}
        << true << qsizetype(3);
    QTest::newRow("one read ends inside a body")
        << false << QList<QByteArray>{frame(a) + frame(c).left(54)} << QList<QByteArray>{a}
        << true << qsizetype(54);
    QTest::newRow("empty reads change nothing")
        << false << QList<QByteArray>{QByteArray(), frame(a), QByteArray()}
        << QList<QByteArray>{a} << false << qsizetype(0);
    QTest::newRow("the largest frame")
        << false << QList<QByteArray>{frame(QByteArray(65536, 'L'))}
        << QList<QByteArray>{QByteArray(65536, 'L')} << false << qsizetype(0);

    QTest::newRow("greeting and frames in one read")
        << true << QList<QByteArray>{Hello + abc} << QList<QByteArray>{a, b, c} << false
        << qsizetype(0);
    QTest::newRow("greeting cut, its end in the read of the first frame")
        << true << QList<QByteArray>{Hello.left(5), Hello.mid(5) + frame(a)}
        << QList<QByteArray>{a} << false << qsizetype(0);
    QTest::newRow("greeting only: idle, nothing unfinished")
        << true << QList<QByteArray>{Hello} << QList<QByteArray>{} << false << qsizetype(0);
    QTest::newRow("part of the greeting")
        << true << QList<QByteArray>{Hello.left(4)} << QList<QByteArray>{} << true << qsizetype(4);
    QTest::newRow("nothing yet: the greeting is awaited")
        << true << QList<QByteArray>{} << QList<QByteArray>{} << true << qsizetype(0);
    QTest::newRow("the Unicode greeting, cut in its version byte")
        << true << QList<QByteArray>{UnicodeHello.left(5), UnicodeHello.mid(5) + frame(a)}
        << QList<QByteArray>{a} << false << qsizetype(0);
}

void TestFraming::readsWholeFramesHoweverTheBytesAreCut()
{
    QFETCH(bool, greeting);
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QList<QByteArray>, messages);
    QFETCH(bool, midFrame);
    QFETCH(qsizetype, buffered);
    const auto start = greeting ? FrameReader::Start::Hello : FrameReader::Start::Frames;
    const QByteArray stream = chunks.join();

    const QList<QList<QByteArray>> cuts = {chunks, {stream}, bytewise(stream)};
    for (const QList<QByteArray> &cut : cuts) {
        FrameReader reader(start);
        const Fed fed = feedChunks(reader, cut);
        QVERIFY(fed.ok);
        QVERIFY(!reader.hasFailed());
        QCOMPARE(reader.errorText(), QString());
        QCOMPARE(fed.messages, messages);
        QCOMPARE(reader.isMidFrame(), midFrame);
        QCOMPARE(reader.bufferedBytes(), buffered);
        QCOMPARE(reader.helloReceived(), !greeting || stream.size() >= Hello.size());
        // The version byte decides the layout of the frames.
        QCOMPARE(reader.isUnicode(), greeting && stream.startsWith(UnicodeHello));
    }
}

// A broken stream is reported at the first byte that shows the fault; the
// frames in front of it are still delivered, and nothing after it.
void TestFraming::brokenStreams_data()
{
    QTest::addColumn<bool>("greeting");
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QList<QByteArray>>("messages");   // delivered before the fault
    QTest::addColumn<int>("error");
    QTest::addColumn<qsizetype>("faultAt");            // bytes in when it is seen
    QTest::addColumn<QString>("says");

    const int badHello = int(FrameReader::Error::BadHello);
    const int empty = int(FrameReader::Error::EmptyFrame);
    const int oversized = int(FrameReader::Error::Oversized);
    const QString greetingText = QStringLiteral("did not open with the CHAT/2 or CHAT/3 greeting");

    QTest::newRow("another protocol") << true << QByteArray("GET / HTTP/1.1\r\n")
                                      << QList<QByteArray>{} << badHello << qsizetype(1)
                                      << greetingText;
    QTest::newRow("a legacy message on the framed port")
        << true << QByteArray("1\xF4" "ann\xF4" "Ann\xF4" "pc") << QList<QByteArray>{} << badHello
        << qsizetype(1) << greetingText;
    QTest::newRow("an older greeting, wrong in its sixth byte")
        << true << QByteArray("CHAT/1\r\n") + frame("x") << QList<QByteArray>{} << badHello
        << qsizetype(6) << greetingText;
    QTest::newRow("a greeting of a version yet to come")
        << true << QByteArray("CHAT/4\r\n") + frame("x") << QList<QByteArray>{} << badHello
        << qsizetype(6) << greetingText;
    QTest::newRow("greeting without its line end")
        << true << QByteArray("CHAT/2\n") + frame("x") << QList<QByteArray>{} << badHello
        << qsizetype(7) << greetingText;
    QTest::newRow("length 0 after a good frame")
        << true << Hello + frame("ok") + header(0) + QByteArray("rest")
        << QList<QByteArray>{"ok"} << empty << qsizetype(18) << QStringLiteral("length 0");
    QTest::newRow("length 65 537")
        << true << Hello + header(65537) + QByteArray(100, 'x') << QList<QByteArray>{}
        << oversized << qsizetype(12) << QStringLiteral("length 65537, above the limit of 65536");
    QTest::newRow("the largest length a header holds")
        << false << header(0xFFFFFFFF) << QList<QByteArray>{} << oversized << qsizetype(4)
        << QStringLiteral("4294967295");
    QTest::newRow("a greeting where a frame belongs")
        << false << frame("a") + Hello << QList<QByteArray>{"a"} << oversized << qsizetype(9)
        << QStringLiteral("above the limit");
}

void TestFraming::brokenStreams()
{
    QFETCH(bool, greeting);
    QFETCH(QByteArray, stream);
    QFETCH(QList<QByteArray>, messages);
    QFETCH(int, error);
    QFETCH(qsizetype, faultAt);
    QFETCH(QString, says);
    const auto start = greeting ? FrameReader::Start::Hello : FrameReader::Start::Frames;

    // Byte by byte shows where the fault is seen.
    FrameReader reader(start);
    const Fed fed = feedChunks(reader, bytewise(stream));
    QVERIFY(!fed.ok);
    QCOMPARE(fed.faultAt, faultAt);
    QCOMPARE(fed.messages, messages);
    QCOMPARE(int(reader.error()), error);
    QVERIFY2(reader.errorText().contains(says), qPrintable(reader.errorText()));
    QVERIFY(!reader.isMidFrame());
    QCOMPARE(reader.bufferedBytes(), qsizetype(0));

    // In one piece: the same frames, the same fault.
    FrameReader whole(start);
    QList<QByteArray> got;
    QVERIFY(!whole.feed(stream, &got));
    QCOMPARE(got, messages);
    QCOMPARE(int(whole.error()), error);

    // A broken stream stays broken, even for bytes that would be fine.
    QVERIFY(!whole.feed(frame("later"), &got));
    QCOMPARE(got, messages);
    QCOMPARE(int(whole.error()), error);
}

// Thousands of frames in one read, and the same stream in reads that cut
// frames anywhere: all come out, in order. The size makes any copying of the
// unread rest per frame run into the test's time limit.
void TestFraming::thousandsOfFramesInOneRead()
{
    QByteArray stream = Hello;
    QList<QByteArray> sent;
    for (int i = 0; i < 60000; ++i) {
        QByteArray m = "3\xF4<ann> line " + QByteArray::number(i);
        m.append(QByteArray(i % 300, char('a' + i % 26)));
        sent.append(m);
        stream += frame(m);
    }

    FrameReader whole(FrameReader::Start::Hello);
    QList<QByteArray> got;
    QVERIFY(whole.feed(stream, &got));
    QCOMPARE(got.size(), sent.size());
    QCOMPARE(got, sent);

    // Reads of 4093 bytes: most end inside a header or a body.
    FrameReader cut(FrameReader::Start::Hello);
    QList<QByteArray> pieces;
    for (qsizetype pos = 0; pos < stream.size(); pos += 4093)
        QVERIFY(cut.feed(QByteArrayView(stream).sliced(pos, std::min<qsizetype>(4093, stream.size() - pos)), &pieces));
    QCOMPARE(pieces, sent);
    QVERIFY(!cut.isMidFrame());
}

QTEST_APPLESS_MAIN(TestFraming)
#include "tst_framing.moc"
