#include "sendqueue.h"

#include "framing.h"

#include "rawpeer.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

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
    // all queued at once: a gap counts from when the message before it left.
    // A minimum spacing holds between any two messages, from when the one
    // before was written out; against a gap, the larger counts.
    QTest::addColumn<int>("spacing");
    QTest::addColumn<QList<int>>("gaps");
    QTest::addColumn<QList<int>>("earliest");
    QTest::newRow("no gaps") << 0 << QList<int>{0, 0, 0} << QList<int>{0, 0, 0};
    QTest::newRow("gap before the second") << 0 << QList<int>{0, 100, 0} << QList<int>{0, 100, 100};
    QTest::newRow("gap before the first") << 0 << QList<int>{100, 0} << QList<int>{100, 100};
    QTest::newRow("gaps add up") << 0 << QList<int>{0, 60, 60} << QList<int>{0, 60, 120};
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
