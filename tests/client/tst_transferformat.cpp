/*
 * Checks the byte format of a file transfer's header and reply, the parser that reads a header as
 * it arrives, the progress text and its pacing, and the rules that turn an offered path into a
 * name, an extension and a saved path, all as plain function calls with no sockets. Each
 * data-driven slot pairs a _data table of inputs and expected results with a slot that fetches
 * each row and compares. The header is a four-digit decimal name length, then the sender's name,
 * then a ten-character size padded with spaces on the left. The reply is a fixed sixteen-byte
 * text.
 */
#include "transferformat.h"

#include <QTest>

using namespace client;

// The transfer connection's bytes, both ways, and the name rules around a
// transfer, checked without sockets.
class TestTransferFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void header_data();
    void header();
    void reply();
    void parseWhole_data();
    void parseWhole();
    void parseBytewise_data();
    void parseBytewise();
    void progressLines();
    void progressPacing();
    void offerName_data();
    void offerName();
    void offeredExt_data();
    void offeredExt();
    void savedPath_data();
    void savedPath();
    void proposedName_data();
    void proposedName();
};

void TestTransferFormat::header_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("bytes");

    // A size of 40000 gives "0000", five spaces and "40000": the size is right-aligned in ten
    // characters.
    QTest::newRow("empty file") << qint64(0) << QByteArray() << QByteArray("0000         0");
    QTest::newRow("40000") << qint64(40000) << QByteArray() << QByteArray("0000     40000");
    QTest::newRow("one byte") << qint64(1) << QByteArray() << QByteArray("0000         1");
    // 2147483647 fills all ten size characters with no padding, and it is the largest size
    // parseWhole accepts.
    QTest::newRow("largest") << qint64(2147483647) << QByteArray() << QByteArray("00002147483647");
    // A name adds its length 0003 and its three bytes before the size, so this header is 4 + 3 +
    // 10 = 17 bytes.
    QTest::newRow("with a sender name") << qint64(12) << QByteArray("bob") << QByteArray("0003bob        12");
}

void TestTransferFormat::header()
{
    QFETCH(qint64, size);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, bytes);
    QCOMPARE(transferHeader(size, name), bytes);
}

void TestTransferFormat::reply()
{
    QCOMPARE(transferReply(), QByteArray("OK              "));
    QCOMPARE(transferReply().size(), 16);
    // Acceptance is exact: a two-byte prefix, lower case and a seventeenth byte are each refused.
    QVERIFY(isTransferReply(QByteArray("OK              ")));
    QVERIFY(!isTransferReply(QByteArray("OK")));
    QVERIFY(!isTransferReply(QByteArray("ok              ")));
    QVERIFY(!isTransferReply(QByteArray("OK               ")));
}

// Whole headers as they may arrive, followed by the start of the data.
void TestTransferFormat::parseWhole_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("state");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("headerLength");

    const int complete = int(TransferHeader::State::Complete);
    const int invalid = int(TransferHeader::State::Invalid);
    const int needMore = int(TransferHeader::State::NeedMore);

    // headerLength is 14 although the input is longer, because the bytes after the header are data
    // and are not consumed.
    QTest::newRow("ours") << QByteArray("0000     40000data") << complete << QByteArray() << qint64(40000) << 14;
    QTest::newRow("empty file") << QByteArray("0000         0") << complete << QByteArray() << qint64(0) << 14;
    // alice makes the header 4 + 5 + 10 = 19 bytes, which leaves "xyz" behind.
    QTest::newRow("named sender") << QByteArray("0005alice       123xyz") << complete << QByteArray("alice") << qint64(123) << 19;
    QTest::newRow("leading zeros") << QByteArray("00000000000123") << complete << QByteArray() << qint64(123) << 14;
    QTest::newRow("largest") << QByteArray("00002147483647") << complete << QByteArray() << qint64(2147483647) << 14;
    // The name is taken by its declared length, so a space and a digit inside it are not read as
    // part of the size.
    QTest::newRow("name holds digits and spaces") << QByteArray("0002 7         5") << complete << QByteArray(" 7") << qint64(5) << 16;

    // A short input is NeedMore rather than Invalid as long as every byte so far could still begin
    // a valid header.
    QTest::newRow("nothing yet") << QByteArray() << needMore << QByteArray() << qint64(0) << 0;
    QTest::newRow("half a size") << QByteArray("0000    ") << needMore << QByteArray() << qint64(0) << 0;
    QTest::newRow("name not all there") << QByteArray("0010abc") << needMore << QByteArray() << qint64(0) << 0;

    QTest::newRow("length not decimal") << QByteArray("00a0         5") << invalid << QByteArray() << qint64(0) << 0;
    QTest::newRow("length with space") << QByteArray(" 000         5") << invalid << QByteArray() << qint64(0) << 0;
    // 2147483648 is one past the largest accepted size, so the limit is the 32-bit signed maximum
    // even though size is a qint64.
    QTest::newRow("size too large") << QByteArray("00002147483648") << invalid << QByteArray() << qint64(0) << 0;
    QTest::newRow("size far too large") << QByteArray("00009999999999") << invalid << QByteArray() << qint64(0) << 0;
    // The size field must be digits right-aligned behind spaces only: no sign, no gap between
    // digits, no trailing spaces, no letters.
    QTest::newRow("negative size") << QByteArray("0000        -1") << invalid << QByteArray() << qint64(0) << 0;
    QTest::newRow("plus sign") << QByteArray("0000        +1") << invalid << QByteArray() << qint64(0) << 0;
    QTest::newRow("size all spaces") << QByteArray("0000          ") << invalid << QByteArray() << qint64(0) << 0;
    QTest::newRow("space inside size") << QByteArray("0000     12 34") << invalid << QByteArray() << qint64(0) << 0;
    QTest::newRow("left-aligned size") << QByteArray("00005         ") << invalid << QByteArray() << qint64(0) << 0;
    QTest::newRow("hex size") << QByteArray("0000      0x10") << invalid << QByteArray() << qint64(0) << 0;
    QTest::newRow("letters") << QByteArray("0000 abcdefghi") << invalid << QByteArray() << qint64(0) << 0;
}

void TestTransferFormat::parseWhole()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, state);
    QFETCH(QByteArray, name);
    QFETCH(qint64, size);
    QFETCH(int, headerLength);

    const TransferHeader h = parseTransferHeader(bytes);
    QCOMPARE(int(h.state), state);
    // Name, size and lengths are compared only on Complete, because other states carry no parsed
    // values to check.
    if (h.state == TransferHeader::State::Complete) {
        QCOMPARE(h.senderName, name);
        QCOMPARE(h.size, size);
        QCOMPARE(h.headerLength, headerLength);
        QCOMPARE(h.nameLength, name.size());
    }
    // Every Invalid result must carry a non-empty error message.
    if (h.state == TransferHeader::State::Invalid)
        QVERIFY(!h.error.isEmpty());
}

// A header fed one byte more at a time: every prefix but the last asks for
// more, and the last completes; a bad one is rejected at its first bad byte.
void TestTransferFormat::parseBytewise_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("completeAt");
    QTest::addColumn<int>("invalidAt");

    QTest::newRow("ours") << QByteArray("0000     40000") << 14 << -1;
    QTest::newRow("named") << QByteArray("0003bob        99") << 17 << -1;
    // invalidAt is the prefix length that first holds the bad byte: 'x' is the second byte, so the
    // prefix of 2 is rejected, and the minus sign in the next row is the eighth byte.
    QTest::newRow("bad length") << QByteArray("0x00         5") << -1 << 2;
    QTest::newRow("bad size") << QByteArray("0000   -     5") << -1 << 8;
    // An overlarge size cannot be judged until all ten size digits are in, so this row turns
    // Invalid only at 14, the full header.
    QTest::newRow("too large") << QByteArray("00003000000000") << -1 << 14;
}

void TestTransferFormat::parseBytewise()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, completeAt);
    QFETCH(int, invalidAt);

    for (int n = 0; n <= bytes.size(); ++n) {
        const TransferHeader h = parseTransferHeader(QByteArrayView(bytes).first(n));
        TransferHeader::State expected = TransferHeader::State::NeedMore;
        if (n == completeAt)
            expected = TransferHeader::State::Complete;
        // Once a prefix is Invalid, every longer prefix must stay Invalid, and this overrides the
        // completeAt check.
        if (invalidAt >= 0 && n >= invalidAt)
            expected = TransferHeader::State::Invalid;
        QVERIFY2(h.state == expected, qPrintable(QStringLiteral("after %1 bytes").arg(n)));
    }
}

void TestTransferFormat::progressLines()
{
    // A 40 000-byte file in whole pieces.
    QList<QByteArray> lines;
    // sent advances by TransferPieceSize and is capped at 40000; the expected lines need that size
    // to be 16383, giving 16383, 32766 and then the capped 40000.
    for (qint64 sent = 0; sent < 40000;) {
        sent = qMin(sent + TransferPieceSize, qint64(40000));
        lines << progressLine(sent, 40000);
    }
    const QList<QByteArray> expected = {
        "16383 bytes  of 40000 bytes  sent",
        "32766 bytes  of 40000 bytes  sent",
        "40000 bytes  of 40000 bytes  sent",
    };
    QCOMPARE(lines, expected);

    // The line that is rewritten in place: rate appended once known, units
    // switching at 1024.
    using D = TransferDirection;
    // A rate of -1 leaves the rate off the line; below 1024 the rate is shown in B/s, and from
    // 1024 upward in KiB/s with one decimal.
    QCOMPARE(progressLine(D::Sending, 16383, 40000, -1), QByteArray("16383 bytes  of 40000 bytes  sent"));
    QCOMPARE(progressLine(D::Receiving, 0, 7, 1023), QByteArray("0 bytes  of 7 bytes  received, 1023 B/s"));
    QCOMPARE(progressLine(D::Sending, 1, 2, 1024), QByteArray("1 bytes  of 2 bytes  sent, 1.0 KiB/s"));
    // 3 * 1024 * 1024 / 2 is 1572864 bytes per second, which is shown as 1.5 MiB/s.
    QCOMPARE(rateText(3 * 1024 * 1024 / 2), QByteArray("1.5 MiB/s"));
}

// First figure, then at most every IntervalMs, and always the last one.
void TestTransferFormat::progressPacing()
{
    ProgressMeter meter;
    meter.start(1000);
    // The first check after start is due even though no time has elapsed.
    QVERIFY(meter.isDue(1000, 10, 100));
    QCOMPARE(meter.bytesPerSecond(1000, 10), qint64(-1)); // no time has passed
    // One millisecond short of IntervalMs is not due; exactly IntervalMs later is due.
    QVERIFY(!meter.isDue(1000 + ProgressMeter::IntervalMs - 1, 20, 100));
    QVERIFY(meter.isDue(1000 + ProgressMeter::IntervalMs, 30, 100));
    // Only one millisecond after the previous figure, this one is still due because the bytes have
    // reached the total of 100.
    QVERIFY(meter.isDue(1000 + ProgressMeter::IntervalMs + 1, 100, 100));
    // 100 bytes over 3000 - 1000 = 2000 ms gives 50 bytes per second.
    QCOMPARE(meter.bytesPerSecond(3000, 100), qint64(50));
}

void TestTransferFormat::offerName_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("name");

    QTest::newRow("windows path") << QByteArray("C:\\docs\\notes.txt") << QByteArray("notes.txt");
    QTest::newRow("unix path") << QByteArray("/home/ann/backup.tar.gz") << QByteArray("backup.tar.gz");
    // Slash and backslash both count as separators, so the name starts after whichever of them
    // comes last.
    QTest::newRow("mixed separators") << QByteArray("/home/ann\\x/y.bin") << QByteArray("y.bin");
    QTest::newRow("no separator") << QByteArray("notes.txt") << QByteArray("notes.txt");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    // The search starts at the next-to-last character.
    QTest::newRow("trailing separator") << QByteArray("C:\\docs\\dir\\") << QByteArray("dir\\");
    // Because the search starts before the last character, a lone separator is kept as the whole
    // name.
    QTest::newRow("single separator") << QByteArray("\\") << QByteArray("\\");
    QTest::newRow("root file") << QByteArray("/a") << QByteArray("a");
}

void TestTransferFormat::offerName()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, name);
    QCOMPARE(offerFileName(path), name);
}

void TestTransferFormat::offeredExt_data()
{
    QTest::addColumn<QByteArray>("offered");
    QTest::addColumn<QByteArray>("ext");

    QTest::newRow("notes.txt") << QByteArray("notes.txt") << QByteArray(".txt");
    // The extension runs from the first dot after the last separator, so both .tar and .gz are
    // kept.
    QTest::newRow("from the first dot") << QByteArray("backup.tar.gz") << QByteArray(".tar.gz");
    QTest::newRow("no dot") << QByteArray("README") << QByteArray();
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("dot file") << QByteArray(".profile") << QByteArray(".profile");
    QTest::newRow("parent path") << QByteArray("..\\evil.txt") << QByteArray(".txt");
    QTest::newRow("slash and colon") << QByteArray("a/b.c:d.exe") << QByteArray(".exe");
    QTest::newRow("dots only before separator") << QByteArray("../../etc/passwd") << QByteArray();
    // The colon counts as a separator too, which leaves "evil" with no dot and so no extension.
    QTest::newRow("drive") << QByteArray("C:evil") << QByteArray();
    QTest::newRow("trailing separator") << QByteArray("x.y\\") << QByteArray();
    // Bytes above 127 pass through unchanged, so a UTF-8 extension survives whole.
    QTest::newRow("high bytes kept") << QByteArray("caf\xC3\xA9.d\xC3\xA9j\xC3\xA0") << QByteArray(".d\xC3\xA9j\xC3\xA0");
}

void TestTransferFormat::offeredExt()
{
    QFETCH(QByteArray, offered);
    QFETCH(QByteArray, ext);
    const QByteArray got = offeredFileExt(offered);
    QCOMPARE(got, ext);
    // In every row the result may hold no separator, so it cannot point a saved path at another
    // folder.
    QVERIFY(!got.contains('/') && !got.contains('\\') && !got.contains(':'));
}

void TestTransferFormat::savedPath_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QString>("saved");

    QTest::newRow("tar.gz") << QStringLiteral("/in/old") << QStringLiteral(".tar.gz") << QStringLiteral("/in/old.tar.gz");
    // The extension is appended only when the chosen path does not already end with it, compared
    // without regard to case.
    QTest::newRow("extension there already") << QStringLiteral("/in/report.txt") << QStringLiteral(".txt") << QStringLiteral("/in/report.txt");
    QTest::newRow("extension there, other case") << QStringLiteral("/in/REPORT.TXT") << QStringLiteral(".txt") << QStringLiteral("/in/REPORT.TXT");
    QTest::newRow("another extension kept") << QStringLiteral("/in/report.md") << QStringLiteral(".txt") << QStringLiteral("/in/report.md.txt");
    // .gz is only part of .tar.gz, so the whole offered extension is still appended.
    QTest::newRow("part of a double extension") << QStringLiteral("/in/old.gz") << QStringLiteral(".tar.gz") << QStringLiteral("/in/old.gz.tar.gz");
    QTest::newRow("whole double extension") << QStringLiteral("/in/old.tar.gz") << QStringLiteral(".tar.gz") << QStringLiteral("/in/old.tar.gz");
    QTest::newRow("no extension offered") << QStringLiteral("/in/report") << QString() << QStringLiteral("/in/report");
    QTest::newRow("windows path") << QStringLiteral("C:\\in\\report") << QStringLiteral(".txt") << QStringLiteral("C:\\in\\report.txt");
    // Even an extension that was never cut cannot lead elsewhere.
    QTest::newRow("path in extension") << QStringLiteral("/in/report") << QStringLiteral("./../../etc/x.sh") << QStringLiteral("/in/reportx.sh");
    QTest::newRow("colon in extension") << QStringLiteral("/in/report") << QStringLiteral(".c:d.exe") << QStringLiteral("/in/reportd.exe");
}

void TestTransferFormat::savedPath()
{
    QFETCH(QString, chosen);
    QFETCH(QString, ext);
    QFETCH(QString, saved);
    QCOMPARE(savedFilePath(chosen, ext), saved);
}

void TestTransferFormat::proposedName_data()
{
    QTest::addColumn<QString>("offered");
    QTest::addColumn<QString>("proposed");
    QTest::newRow("a plain name") << QStringLiteral("big.iso") << QStringLiteral("big.iso");
    QTest::newRow("a name with blanks inside") << QStringLiteral("my notes.txt") << QStringLiteral("my notes.txt");
    QTest::newRow("a Windows path") << QStringLiteral("C:\\in\\report.pdf") << QStringLiteral("report.pdf");
    QTest::newRow("up and away") << QStringLiteral("../../.bashrc") << QStringLiteral(".bashrc");
    QTest::newRow("a drive letter") << QStringLiteral("D:boot.ini") << QStringLiteral("boot.ini");
    // Control characters are removed wherever they stand, while blanks are trimmed only at the
    // ends, as the inner space two rows up shows.
    QTest::newRow("control characters and blanks at the ends")
        << QStringLiteral(" \tre\x01port\n.txt ") << QStringLiteral("report.txt");
    // An empty last part, "." or ".." each yield an empty proposal.
    QTest::newRow("only a separator at the end") << QStringLiteral("folder/") << QString();
    QTest::newRow("dot dot") << QStringLiteral("..") << QString();
    QTest::newRow("dot") << QStringLiteral("a/.") << QString();
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("not Latin") << QStringLiteral("ドキュメント.pdf") << QStringLiteral("ドキュメント.pdf");
}

void TestTransferFormat::proposedName()
{
    QFETCH(QString, offered);
    QFETCH(QString, proposed);
    QCOMPARE(proposedFileName(offered), proposed);
}

// No application object is created, since every function tested here works on plain values.
QTEST_APPLESS_MAIN(TestTransferFormat)
#include "tst_transferformat.moc"
