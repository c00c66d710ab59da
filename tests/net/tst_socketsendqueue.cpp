#include "sendqueue.h"

#include "framing.h"

#include "rawpeer.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <memory>

using chat::SendQueue;

// A connected pair on 127.0.0.1: `sender` is the socket the queue writes to,
// `peer` the far end that keeps what arrives.
struct Link
{
    QTcpServer server;
    QTcpSocket sender;
    std::unique_ptr<RawPeer> peer;

    bool open()
    {
        if (!server.listen(QHostAddress::LocalHost, 0))
            return false;
        sender.connectToHost(QHostAddress::LocalHost, server.serverPort());
        if (!QTest::qWaitFor([this] { return server.hasPendingConnections(); }, 10000))
            return false;
        peer = std::make_unique<RawPeer>(server.nextPendingConnection());
        return QTest::qWaitFor(
            [this] { return sender.state() == QAbstractSocket::ConnectedState; }, 10000);
    }
};

class TestSendQueue : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void handsOverOneMessageAtATime();
    void gapsAreMinimumPauses_data();
    void gapsAreMinimumPauses();
    void aGapDoesNotHoldTheCaller();
    void pacedDueTime_data();
    void pacedDueTime();
    void gapsOfManyLeavesDoNotAddUp();
    void oldestWaitCountsUntilWrittenOut();
    void overflowGivesUpOnce();
    void refusesOnAnUnconnectedSocket();
    void clearDropsOnlyWhatWaits();
    void flushNowIgnoresGaps();
    void framedSendsAPassInOneWriteIgnoringGaps();
    void framedRefusesWhatNoFrameHolds();
    void framedBoundCountsHeaders();
};

// Each message must reach the socket alone, so that it leaves in a write of
// its own: the socket's buffer never holds more than the message in flight,
// and the socket reports one written block per message.
void TestSendQueue::handsOverOneMessageAtATime()
{
    Link link;
    QVERIFY(link.open());
    SendQueue queue(&link.sender);
    QSignalSpy written(&link.sender, &QTcpSocket::bytesWritten);
    QSignalSpy drained(&queue, &SendQueue::drained);

    const QList<QByteArray> messages = {QByteArray(10, 'a'), QByteArray(200, 'b'),
                                        QByteArray(3, 'c'), QByteArray(1000, 'd'),
                                        QByteArray(50, 'e')};
    QByteArray all;
    for (const QByteArray &m : messages) {
        QVERIFY(queue.enqueue(m));
        all += m;
    }
    QCOMPARE(link.sender.bytesToWrite(), qint64(messages.first().size()));
    QCOMPARE(queue.queuedBytes(), qint64(all.size()));
    QVERIFY(!queue.isIdle());

    QTRY_COMPARE_WITH_TIMEOUT(link.peer->received.size(), all.size(), 10000);
    QCOMPARE(link.peer->received, all);
    QTRY_VERIFY(queue.isIdle());
    QCOMPARE(queue.queuedBytes(), qint64(0));
    QCOMPARE(written.size(), messages.size());
    for (int i = 0; i < messages.size(); ++i)
        QCOMPARE(written.at(i).at(0).toLongLong(), qint64(messages.at(i).size()));
    QCOMPARE(drained.size(), 1);
}

void TestSendQueue::gapsAreMinimumPauses_data()
{
    // Gap of each message, and the earliest each may arrive after they were
    // all queued at once: a gap counts from when the message before it left,
    // but never holds a message longer than the gap after it was queued.
    // A minimum spacing holds between any two messages, from when the one
    // before was written out; against a gap, the larger counts.
    QTest::addColumn<int>("spacing");
    QTest::addColumn<QList<int>>("gaps");
    QTest::addColumn<QList<int>>("earliest");
    QTest::newRow("no gaps") << 0 << QList<int>{0, 0, 0} << QList<int>{0, 0, 0};
    QTest::newRow("gap before the second") << 0 << QList<int>{0, 100, 0} << QList<int>{0, 100, 100};
    QTest::newRow("gap before the first") << 0 << QList<int>{100, 0} << QList<int>{100, 100};
    QTest::newRow("a run of gaps") << 0 << QList<int>{0, 60, 60} << QList<int>{0, 60, 60};
    QTest::newRow("negative is none") << 0 << QList<int>{-50, 0} << QList<int>{0, 0};
    QTest::newRow("spacing alone") << 60 << QList<int>{0, 0, 0} << QList<int>{0, 60, 120};
    QTest::newRow("spacing, not before the first") << 80 << QList<int>{0, 0} << QList<int>{0, 80};
    QTest::newRow("a longer gap wins over the spacing")
        << 50 << QList<int>{0, 120, 0} << QList<int>{0, 120, 170};
    QTest::newRow("the spacing wins over a shorter gap")
        << 90 << QList<int>{0, 20, 20} << QList<int>{0, 90, 180};
}

void TestSendQueue::gapsAreMinimumPauses()
{
    QFETCH(int, spacing);
    QFETCH(QList<int>, gaps);
    QFETCH(QList<int>, earliest);

    Link link;
    QVERIFY(link.open());
    SendQueue queue(&link.sender);
    queue.setMinSpacingMs(spacing);

    QByteArray all;
    QList<qint64> ends;
    const qint64 start = testClockMs();
    for (int i = 0; i < gaps.size(); ++i) {
        const QByteArray m = "message " + QByteArray::number(i) + ';';
        QVERIFY(queue.enqueue(m, gaps.at(i)));
        all += m;
        ends.append(all.size());
    }
    QTRY_COMPARE_WITH_TIMEOUT(link.peer->received.size(), all.size(), 10000);
    QCOMPARE(link.peer->received, all);
    for (int i = 0; i < ends.size(); ++i) {
        const qint64 arrived = link.peer->timeWhenReceived(ends.at(i)) - start;
        QVERIFY2(arrived >= earliest.at(i),
                 qPrintable(QStringLiteral("message %1 arrived after %2 ms, expected at least %3")
                                .arg(i)
                                .arg(arrived)
                                .arg(earliest.at(i))));
    }
}

// A pause is a timer, not a sleep: queueing a message with a long gap returns
// at once.
void TestSendQueue::aGapDoesNotHoldTheCaller()
{
    Link link;
    QVERIFY(link.open());
    SendQueue queue(&link.sender);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(queue.enqueue("first"));
    QVERIFY(queue.enqueue("second", 2000));
    QVERIFY(queue.enqueue("third", 2000));
    QVERIFY(clock.elapsed() < 1000);
    QTRY_COMPARE(link.peer->received, QByteArray("first"));
    QVERIFY(clock.elapsed() < 1500);
}

void TestSendQueue::pacedDueTime_data()
{
    QTest::addColumn<qint64>("queuedAt");
    QTest::addColumn<int>("gap");
    QTest::addColumn<qint64>("lastSent");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<qint64>("due");
    QTest::newRow("no gap, nothing sent") << qint64(100) << 0 << qint64(-1) << 0 << qint64(0);
    QTest::newRow("no gap, spacing from the one before") << qint64(100) << 0 << qint64(98) << 3 << qint64(101);
    QTest::newRow("gap after the one before left")
        << qint64(100) << 50 << qint64(100) << 3 << qint64(150);
    QTest::newRow("gap from a message long gone is over")
        << qint64(1000) << 50 << qint64(200) << 3 << qint64(250);
    QTest::newRow("gap never more than its own after queueing")
        << qint64(100) << 50 << qint64(900) << 3 << qint64(903);
    QTest::newRow("held up behind a backlog: only the spacing")
        << qint64(100) << 50 << qint64(140) << 3 << qint64(150);
    QTest::newRow("gap before the first message") << qint64(100) << 50 << qint64(-1) << 3 << qint64(150);
    QTest::newRow("spacing longer than the gap") << qint64(100) << 10 << qint64(100) << 30 << qint64(130);
}

void TestSendQueue::pacedDueTime()
{
    QFETCH(qint64, queuedAt);
    QFETCH(int, gap);
    QFETCH(qint64, lastSent);
    QFETCH(int, spacing);
    QFETCH(qint64, due);
    QCOMPARE(SendQueue::pacedDueMs(queuedAt, gap, lastSent, spacing), due);
}

// A room where someone leaves every 20 ms: every user behind the leaver gets
// a Position at once and a Left with a 50 ms gap. Were each gap counted from
// the message before it, each leave would cost the connection 50 ms and its
// queue would fall further behind with every leave (30 leaves: 1.5 s). A gap
// keeps its message apart from the one before it and no more, so the last
// Left arrives about its own gap after it was queued.
void TestSendQueue::gapsOfManyLeavesDoNotAddUp()
{
    Link link;
    QVERIFY(link.open());
    SendQueue queue(&link.sender);
    queue.setMinSpacingMs(3);

    constexpr int Leaves = 30;
    int round = 0;
    QByteArray all;
    QList<qint64> leftEnds;
    qint64 lastQueued = 0;
    QTimer leaver;
    leaver.setTimerType(Qt::PreciseTimer);
    leaver.setInterval(20);
    QObject::connect(&leaver, &QTimer::timeout, &queue, [&] {
        const QByteArray position = "5\xF4" + QByteArray::number(round) + ';';
        const QByteArray left = "10\xF4" + QByteArray::number(round) + ';';
        QVERIFY(queue.enqueue(position));
        QVERIFY(queue.enqueue(left, 50));
        all += position;
        all += left;
        leftEnds.append(all.size());
        lastQueued = testClockMs();
        if (++round == Leaves)
            leaver.stop();
    });
    const qint64 start = testClockMs();
    leaver.start();
    QTRY_COMPARE_WITH_TIMEOUT(link.peer->received.size(), all.size(), 10000);
    QCOMPARE(link.peer->received, all);
    // Generous against a busy machine, far below the 1.5 s of gaps that add up.
    const qint64 lastLate = link.peer->timeWhenReceived(all.size()) - lastQueued;
    QVERIFY2(lastLate < 400, qPrintable(QStringLiteral("the last Left came %1 ms after it was queued, "
                                                       "%2 ms after the first leave")
                                            .arg(lastLate)
                                            .arg(testClockMs() - start)));
    // Each Left still keeps its gap from the Position in front of it, and
    // every message arrived in a read of its own.
    for (int i = 0; i < leftEnds.size(); ++i) {
        const qint64 positionEnd = (i == 0 ? 0 : leftEnds.at(i - 1)) + 3 + QByteArray::number(i).size();
        QVERIFY(link.peer->timeWhenReceived(leftEnds.at(i)) > link.peer->timeWhenReceived(positionEnd));
    }
}

// The delay bound's measure: the oldest message not yet written out, from
// when it was queued, whether it waits for its gap or for the socket.
void TestSendQueue::oldestWaitCountsUntilWrittenOut()
{
    Link link;
    QVERIFY(link.open());
    SendQueue queue(&link.sender);
    QCOMPARE(queue.oldestWaitMs(), qint64(0));
    QVERIFY(queue.enqueue("first;"));
    QVERIFY(queue.enqueue("held;", 400));
    QTRY_COMPARE(link.peer->received, QByteArray("first;"));
    QTest::qWait(250);
    QVERIFY2(queue.oldestWaitMs() >= 200, qPrintable(QString::number(queue.oldestWaitMs())));
    QTRY_COMPARE(link.peer->received, QByteArray("first;held;"));
    QTRY_COMPARE(queue.oldestWaitMs(), qint64(0));

    // Framed: the batch counts too.
    SendQueue framed(&link.sender, SendQueue::Mode::Framed);
    QVERIFY(framed.enqueue("frame"));
    QVERIFY(framed.oldestWaitMs() >= 0);
    QTRY_VERIFY(framed.isIdle());
    QCOMPARE(framed.oldestWaitMs(), qint64(0));
}

// Bytes waiting, the one in flight included, may reach the bound but not
// pass it; past it the queue refuses everything and says so once.
void TestSendQueue::overflowGivesUpOnce()
{
    Link link;
    QVERIFY(link.open());
    SendQueue queue(&link.sender);
    queue.setMaxQueuedBytes(1000);
    QSignalSpy overflowed(&queue, &SendQueue::overflowed);

    QVERIFY(queue.enqueue(QByteArray(600, 'a')));    // in flight
    QVERIFY(queue.enqueue(QByteArray(400, 'b')));    // exactly at the bound
    QCOMPARE(queue.queuedBytes(), qint64(1000));
    QCOMPARE(overflowed.size(), 0);
    QVERIFY(!queue.enqueue(QByteArray(1, 'c')));
    QCOMPARE(overflowed.size(), 1);
    QVERIFY(!queue.enqueue(QByteArray(1, 'd')));
    QCOMPARE(overflowed.size(), 1);
    // What waited is dropped; the message already handed over still leaves.
    QTRY_COMPARE(link.peer->received, QByteArray(600, 'a'));
}

void TestSendQueue::refusesOnAnUnconnectedSocket()
{
    QTcpSocket socket;
    SendQueue queue(&socket);
    QVERIFY(!queue.enqueue("hello"));
    QCOMPARE(queue.queuedBytes(), qint64(0));
    QVERIFY(queue.isIdle());
    QCOMPARE(socket.bytesToWrite(), qint64(0));
}

void TestSendQueue::clearDropsOnlyWhatWaits()
{
    Link link;
    QVERIFY(link.open());
    SendQueue queue(&link.sender);
    QVERIFY(queue.enqueue("one;"));
    QVERIFY(queue.enqueue("two;", 50));
    queue.clear();
    QVERIFY(queue.enqueue("three;"));
    QTRY_COMPARE(link.peer->received.size(), qsizetype(10));
    QCOMPARE(link.peer->received, QByteArray("one;three;"));
}

void TestSendQueue::flushNowIgnoresGaps()
{
    Link link;
    QVERIFY(link.open());
    SendQueue queue(&link.sender);
    const qint64 start = testClockMs();
    QVERIFY(queue.enqueue("one;"));
    QVERIFY(queue.enqueue("two;", 5000));
    queue.flushNow();
    QTRY_COMPARE(link.peer->received, QByteArray("one;two;"));
    QVERIFY(testClockMs() - start < 4000);
}

// Framed: everything queued in one pass leaves as frames in a single write
// once the pass is over, however long the gaps asked for.
void TestSendQueue::framedSendsAPassInOneWriteIgnoringGaps()
{
    Link link;
    QVERIFY(link.open());
    SendQueue queue(&link.sender, SendQueue::Mode::Framed);
    QSignalSpy written(&link.sender, &QTcpSocket::bytesWritten);
    QSignalSpy drained(&queue, &SendQueue::drained);

    QByteArray frames;
    const qint64 start = testClockMs();
    for (int i = 0; i < 500; ++i) {
        const QByteArray m = "3\xF4line " + QByteArray::number(i);
        QVERIFY(queue.enqueue(m, i % 2 ? 5000 : 0));
        frames += chat::framing::encodeFrame(m);
    }
    QVERIFY(queue.enqueue(QByteArray()));   // accepted, nothing sent
    // Nothing reaches the socket while the pass that queues is running.
    QCOMPARE(link.sender.bytesToWrite(), qint64(0));
    QCOMPARE(queue.queuedBytes(), qint64(frames.size()));

    QTRY_COMPARE_WITH_TIMEOUT(link.peer->received.size(), frames.size(), 10000);
    QCOMPARE(link.peer->received, frames);
    QVERIFY(testClockMs() - start < 4000);
    QTRY_VERIFY(queue.isIdle());
    QCOMPARE(written.size(), 1);
    QCOMPARE(written.first().first().toLongLong(), qint64(frames.size()));
    QCOMPARE(drained.size(), 1);
}

void TestSendQueue::framedRefusesWhatNoFrameHolds()
{
    Link link;
    QVERIFY(link.open());
    SendQueue queue(&link.sender, SendQueue::Mode::Framed);
    QSignalSpy overflowed(&queue, &SendQueue::overflowed);
    QVERIFY(!queue.enqueue(QByteArray(65537, 'x')));
    QVERIFY(queue.enqueue(QByteArray(65536, 'y')));
    QVERIFY(queue.enqueue("after"));
    const QByteArray expected =
        chat::framing::encodeFrame(QByteArray(65536, 'y')) + chat::framing::encodeFrame("after");
    QTRY_COMPARE_WITH_TIMEOUT(link.peer->received.size(), expected.size(), 10000);
    QCOMPARE(link.peer->received, expected);
    QCOMPARE(overflowed.size(), 0);
}

// The bound is on bytes as they will travel, headers included.
void TestSendQueue::framedBoundCountsHeaders()
{
    Link link;
    QVERIFY(link.open());
    SendQueue queue(&link.sender, SendQueue::Mode::Framed);
    queue.setMaxQueuedBytes(1000);
    QSignalSpy overflowed(&queue, &SendQueue::overflowed);
    QVERIFY(queue.enqueue(QByteArray(496, 'a')));
    QVERIFY(queue.enqueue(QByteArray(496, 'b')));
    QCOMPARE(queue.queuedBytes(), qint64(1000));
    QVERIFY(!queue.enqueue(QByteArray(1, 'c')));
    QCOMPARE(overflowed.size(), 1);
    QVERIFY(!queue.enqueue(QByteArray(1, 'd')));
    QCOMPARE(overflowed.size(), 1);
    // Given up: what waited for the end of the pass is dropped.
    QTest::qWait(50);
    QCOMPARE(link.peer->received, QByteArray());
    QCOMPARE(queue.queuedBytes(), qint64(0));
}

QTEST_GUILESS_MAIN(TestSendQueue)
#include "tst_socketsendqueue.moc"
