#include "serversocket.h"
#include "framedconnection.h"
#include "wireform.h"

#include "sendqueue.h"

#include "rawpeer.h"
#include "testpki.h"

#include <QEventLoop>
#include <QSignalSpy>
#include <QSslSocket>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

using chat::FrameReader;
using chat::ServerSocket;
using chat::Transport;
namespace framing = chat::framing;

Q_DECLARE_METATYPE(Transport)

namespace {

QByteArray header(quint32 n)
{
    QByteArray bytes;
    bytes.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
    return bytes;
}

const QByteArray Hello("CHAT/2\r\n");

} // namespace

// A ServerSocket listening on both ports and raw peers connected to it one
// after the other, so that peer i is connection i; framed peers open with the
// greeting.
struct Fixture
{
    ServerSocket server;
    std::vector<std::unique_ptr<RawPeer>> peers;
    std::vector<Transport> transports;

    bool start(int connections, Transport transport = Transport::Legacy)
    {
        if (!server.listen(0) || !server.listenFramed(0))
            return false;
        for (int i = 0; i < connections; ++i) {
            if (!addPeer(transport))
                return false;
        }
        return true;
    }

    bool addPeer(Transport transport = Transport::Legacy)
    {
        const int before = server.count();
        peers.push_back(std::make_unique<RawPeer>());
        transports.push_back(transport);
        if (transport == Transport::Framed)
            peers.back()->connectFramed(server.framedPort());
        else
            peers.back()->connectTo(server.port());
        return QTest::qWaitFor([&] { return server.count() == before + 1; }, 10000);
    }

    // Peer `peer` writes a marker; returns the index the server read it at.
    int indexOfPeer(int peer)
    {
        QSignalSpy reads(&server, &ServerSocket::clientRead);
        const QByteArray marker = "peer " + QByteArray::number(peer);
        if (transports.at(peer) == Transport::Framed)
            peers.at(peer)->writeFrame(marker);
        else
            peers.at(peer)->socket()->write(marker);
        if (!QTest::qWaitFor([&] { return !reads.isEmpty(); }, 10000))
            return -1;
        if (reads.first().at(1).toByteArray() != marker)
            return -2;
        return reads.first().at(0).toInt();
    }

    // What peer `peer` has received, as messages: the frames' messages on a
    // framed connection, the bytes as they came on a legacy one.
    QByteArray receivedBy(int peer) const
    {
        if (transports.at(peer) == Transport::Framed)
            return peers.at(peer)->frames().join();
        return peers.at(peer)->received;
    }
};

class TestServerSocket : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void connectionsStandInOpeningOrder();
    void closingConnectionIsListedUntilItsHandlerReturns_data();
    void closingConnectionIsListedUntilItsHandlerReturns();
    void closeWhileItsOwnReadHandlerWaits();
    void closeInFrontWhileAHandlerWaits();
    void aGapDelaysOnlyItsOwnConnection();
    void messagesArriveWholeAndInOrder();
    void peerThatStopsReadingIsClosed_data();
    void peerThatStopsReadingIsClosed();
    void stalledReaderIsClosedAtTheDelayBound_data();
    void stalledReaderIsClosedAtTheDelayBound();
    void connectionsOverTheRateAreRefusedBeforeTheyAreListed();
    void portInUseIsReported();
    void listenErrorText_data();
    void listenErrorText();
    void stopClosesAllWithoutDisconnectEvents();
    void stopInsideADisconnectHandler();

    void framedListenerAlone();
    void framedFramesArriveWholeAndInOrder_data();
    void framedFramesArriveWholeAndInOrder();
    void badFramedInputClosesOnlyThatConnection_data();
    void badFramedInputClosesOnlyThatConnection();
    void steadyFramesAreNotTakenForAStall();
    void bothTransportsShareOneNumbering_data();
    void bothTransportsShareOneNumbering();
    void framedSendsIgnoreGapsAndLeaveTogether();
    void legacyNoticeGapSpacesOnlyLegacyConnections();
    void legacySpacingGivesWayToABacklog_data();
    void legacySpacingGivesWayToABacklog();

    void tlsOnTheFramedPort_data();
    void tlsOnTheFramedPort();
    void aFloodingConnectionDoesNotHoldUpAnother();
    void aNoticeToManyIsFramedOnceAndArrivesWhole();
    void aFastWriterIsHeldBackByTcpNotByMemory_data();
    void aFastWriterIsHeldBackByTcpNotByMemory();
};

void TestServerSocket::connectionsStandInOpeningOrder()
{
    Fixture f;
    QSignalSpy connected(&f.server, &ServerSocket::clientConnected);
    QVERIFY(f.start(3));
    QCOMPARE(f.server.count(), 3);
    QCOMPARE(connected.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(connected.at(i).at(0).toInt(), i);
        QCOMPARE(f.indexOfPeer(i), i);
        QCOMPARE(f.server.peerAddress(i), QStringLiteral("127.0.0.1"));
    }
    for (int i = 0; i < 3; ++i)
        f.server.send(i, "to " + QByteArray::number(i));
    // Indexes outside the list are ignored.
    f.server.send(3, "nobody");
    f.server.send(-1, "nobody");
    f.server.closeConnection(7);
    QCOMPARE(f.server.peerAddress(3), QString());
    for (int i = 0; i < 3; ++i)
        QTRY_COMPARE(f.peers.at(i)->received, "to " + QByteArray::number(i));
    QCOMPARE(f.server.count(), 3);
}

void TestServerSocket::closingConnectionIsListedUntilItsHandlerReturns_data()
{
    QTest::addColumn<int>("leaver");
    QTest::addColumn<bool>("byServer");
    QTest::newRow("first, closed by its peer") << 0 << false;
    QTest::newRow("middle, closed by its peer") << 1 << false;
    QTest::newRow("last, closed by its peer") << 2 << false;
    QTest::newRow("middle, closed by the server") << 1 << true;
}

void TestServerSocket::closingConnectionIsListedUntilItsHandlerReturns()
{
    QFETCH(int, leaver);
    QFETCH(bool, byServer);
    Fixture f;
    QVERIFY(f.start(3));

    int seenIndex = -1;
    int seenCount = -1;
    QString seenPeer;
    int calls = 0;
    QObject::connect(&f.server, &ServerSocket::clientDisconnected, &f.server, [&](int index) {
        ++calls;
        seenIndex = index;
        seenCount = f.server.count();
        seenPeer = f.server.peerAddress(index);
        // What the server does when someone leaves: tell everyone listed.
        for (int i = 0; i < f.server.count(); ++i)
            f.server.send(i, "left " + QByteArray::number(index));
    });

    if (byServer) {
        f.server.closeConnection(leaver);
        f.server.closeConnection(leaver);   // asked twice, closed once
        QCOMPARE(calls, 0);                 // never inside the call
    } else {
        f.peers.at(leaver)->socket()->disconnectFromHost();
    }
    QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 10000);
    QCOMPARE(seenIndex, leaver);
    QCOMPARE(seenCount, 3);
    QCOMPARE(seenPeer, QStringLiteral("127.0.0.1"));
    QCOMPARE(f.server.count(), 2);

    // The ones behind the leaver moved down one index; the others kept theirs.
    for (int peer = 0; peer < 3; ++peer) {
        if (peer == leaver)
            continue;
        QCOMPARE(f.indexOfPeer(peer), peer < leaver ? peer : peer - 1);
        QTRY_COMPARE(f.peers.at(peer)->received, "left " + QByteArray::number(leaver));
    }
    if (byServer)
        QTRY_COMPARE(f.peers.at(leaver)->socket()->state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(calls, 1);
}

// A read handler that waits in an event loop of its own (a message box does)
// while its connection closes: the close is reported inside it, with the
// right index, and nothing breaks once it returns.
void TestServerSocket::closeWhileItsOwnReadHandlerWaits()
{
    Fixture f;
    QVERIFY(f.start(2));
    QList<int> disconnects;
    QObject::connect(&f.server, &ServerSocket::clientDisconnected, &f.server,
                     [&](int index) { disconnects.append(index); });
    bool handled = false;
    // The socket whose signal is being handled must not be deleted under it.
    bool insideHandler = false;
    bool deletedInside = false;
    QObject watcher;
    QObject::connect(&f.server, &ServerSocket::clientRead, &f.server,
                     [&](int index, const QByteArray &message) {
                         if (handled || message != "bye")
                             return;
                         handled = true;
                         insideHandler = true;
                         for (QTcpSocket *socket : f.server.findChildren<QTcpSocket *>()) {
                             QObject::connect(socket, &QObject::destroyed, &watcher, [&] {
                                 deletedInside = deletedInside || insideHandler;
                             });
                         }
                         QCOMPARE(index, 0);
                         f.peers.at(0)->socket()->disconnectFromHost();
                         QTRY_COMPARE_WITH_TIMEOUT(disconnects.size(), 1, 10000);
                         f.server.send(index, "late");   // no longer there: ignored
                         QTest::qWait(20);   // give a premature deletion its chance
                         insideHandler = false;
                     });
    f.peers.at(0)->socket()->write("bye");
    QTRY_VERIFY_WITH_TIMEOUT(handled, 10000);
    QVERIFY(!deletedInside);
    QTRY_COMPARE(f.server.count(), 1);
    QCOMPARE(disconnects, QList<int>{0});
    QCOMPARE(f.indexOfPeer(1), 0);
}

// While the last connection's close handler waits in an event loop, the
// first connection closes too: each is reported at its index of the moment,
// and both are gone afterwards.
void TestServerSocket::closeInFrontWhileAHandlerWaits()
{
    Fixture f;
    QVERIFY(f.start(3));
    QList<QPair<int, int>> seen;   // index, count
    QObject::connect(&f.server, &ServerSocket::clientDisconnected, &f.server, [&](int index) {
        seen.append({index, f.server.count()});
        if (seen.size() == 1) {
            f.peers.at(0)->socket()->disconnectFromHost();
            QTRY_COMPARE_WITH_TIMEOUT(seen.size(), 2, 10000);
        }
    });
    f.peers.at(2)->socket()->disconnectFromHost();
    QTRY_COMPARE_WITH_TIMEOUT(f.server.count(), 1, 10000);
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen.at(0), qMakePair(2, 3));
    QCOMPARE(seen.at(1), qMakePair(0, 3));
    QCOMPARE(f.indexOfPeer(1), 0);
}

// A pause asked for on one connection holds only that connection: messages
// behind it on the same connection wait, other connections do not.
void TestServerSocket::aGapDelaysOnlyItsOwnConnection()
{
    Fixture f;
    QVERIFY(f.start(2));
    RawPeer &a = *f.peers.at(0);
    RawPeer &b = *f.peers.at(1);
    const qint64 start = testClockMs();
    f.server.send(0, "a1;");
    f.server.send(0, "a2;", 100);
    f.server.send(0, "a3;");
    f.server.send(1, "b1;");
    QTRY_COMPARE_WITH_TIMEOUT(a.received.size(), qsizetype(9), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(b.received.size(), qsizetype(3), 10000);
    QCOMPARE(a.received, QByteArray("a1;a2;a3;"));
    QCOMPARE(b.received, QByteArray("b1;"));
    const qint64 a2 = a.timeWhenReceived(6);
    QVERIFY2(a2 - start >= 100, qPrintable(QString::number(a2 - start)));
    QVERIFY2(b.timeWhenReceived(3) < a2,
             qPrintable(QStringLiteral("b at %1 ms, a2 at %2 ms")
                            .arg(b.timeWhenReceived(3) - start)
                            .arg(a2 - start)));
}

// Many messages back to back: the raw bytes are the messages in order, and
// since each leaves in a write of its own, no read ever ends inside one.
void TestServerSocket::messagesArriveWholeAndInOrder()
{
    Fixture f;
    QVERIFY(f.start(1));
    QByteArray all;
    QList<qsizetype> ends;
    for (int i = 0; i < 200; ++i) {
        const QByteArray m = "notice " + QByteArray::number(i) + ';';
        f.server.send(0, m);
        all += m;
        ends.append(all.size());
    }
    RawPeer &peer = *f.peers.at(0);
    QTRY_COMPARE_WITH_TIMEOUT(peer.received.size(), all.size(), 10000);
    QCOMPARE(peer.received, all);
    for (qsizetype end : std::as_const(peer.readEnds))
        QVERIFY2(ends.contains(end), qPrintable(QStringLiteral("a read ended at byte %1").arg(end)));
}

// A peer that never reads is closed once its queue passes the bound; a peer
// that keeps reading the same traffic is not. The close comes from the event
// loop, never inside a send, and is reported once like any other.
void TestServerSocket::peerThatStopsReadingIsClosed_data()
{
    QTest::addColumn<Transport>("transport");
    QTest::newRow("legacy") << Transport::Legacy;
    QTest::newRow("framed") << Transport::Framed;
}

void TestServerSocket::peerThatStopsReadingIsClosed()
{
    QFETCH(Transport, transport);
    Fixture f;
    constexpr qint64 Bound = 64 * 1024;
    f.server.setMaxQueuedBytes(Bound);
    QVERIFY(f.start(2, transport));
    f.peers.at(0)->stopReading();

    bool inSend = false;
    bool closedInsideSend = false;
    qint64 mostQueued = 0;
    QList<QPair<int, int>> seen;   // index, count
    QObject::connect(&f.server, &ServerSocket::clientDisconnected, &f.server, [&](int index) {
        closedInsideSend = closedInsideSend || inSend;
        seen.append({index, f.server.count()});
    });
    QSignalSpy reasons(&f.server, &ServerSocket::connectionRejected);

    const QByteArray chunk(8 * 1024, 'x');
    qint64 sentToReader = 0;
    // A chunk every few milliseconds, longer than framed sends wait to share
    // a write: as fast as a reading peer takes it.
    QTimer pump;
    pump.setInterval(5);
    QObject::connect(&pump, &QTimer::timeout, &f.server, [&] {
        if (!seen.isEmpty())
            return;
        mostQueued = qMax(mostQueued, f.server.queuedBytes(0));
        inSend = true;
        f.server.send(0, chunk);
        f.server.send(1, chunk);
        inSend = false;
        sentToReader += chunk.size() + (transport == Transport::Framed ? 4 : 0);
    });
    pump.start();
    QTRY_VERIFY_WITH_TIMEOUT(!seen.isEmpty(), 15000);
    pump.stop();

    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first(), qMakePair(0, 2));
    QVERIFY(!closedInsideSend);
    QVERIFY(mostQueued <= Bound);
    // The log hears why, with the bytes that were queued.
    QCOMPARE(reasons.size(), 1);
    QCOMPARE(reasons.first().at(0).toInt(), 0);
    const QString reason = reasons.first().at(1).toString();
    QVERIFY2(reason.startsWith(QStringLiteral("queue bound: ")) && reason.contains(QStringLiteral("bytes queued")),
             qPrintable(reason));
    QCOMPARE(f.server.count(), 1);
    // The reader moved down to index 0, still connected, and gets everything.
    QTRY_COMPARE_WITH_TIMEOUT(f.peers.at(1)->received.size(), sentToReader, 10000);
    QCOMPARE(f.indexOfPeer(1), 0);
    QCOMPARE(seen.size(), 1);
}

void TestServerSocket::stalledReaderIsClosedAtTheDelayBound_data()
{
    QTest::addColumn<Transport>("transport");
    QTest::newRow("legacy") << Transport::Legacy;
    QTest::newRow("framed") << Transport::Framed;
}

// A reader that stops is closed once its oldest message has waited longer
// than the delay bound, long before its bytes would reach the byte bound;
// a reader that keeps reading the same stream is not.
void TestServerSocket::stalledReaderIsClosedAtTheDelayBound()
{
    QFETCH(Transport, transport);
    Fixture f;
    f.server.setMaxQueuedBytes(256 * 1024 * 1024);
    constexpr int DelayBound = 1000;
    f.server.setMaxQueueDelayMs(DelayBound);
    QVERIFY(f.start(2, transport));
    f.peers.at(0)->stopReading();

    QList<int> closed;
    QStringList reasons;
    QObject::connect(&f.server, &ServerSocket::connectionRejected, &f.server,
                     [&](int, const QString &reason) { reasons.append(reason); });
    QObject::connect(&f.server, &ServerSocket::clientDisconnected, &f.server,
                     [&](int index) { closed.append(index); });

    const QByteArray chunk(16 * 1024, 'x');
    QTimer pump;
    pump.setInterval(5);
    QObject::connect(&pump, &QTimer::timeout, &f.server, [&] {
        if (!closed.isEmpty())
            return;
        f.server.send(0, chunk);
        f.server.send(1, chunk);
    });
    const qint64 start = testClockMs();
    pump.start();
    QTRY_VERIFY_WITH_TIMEOUT(!closed.isEmpty(), 30000);
    pump.stop();

    QCOMPARE(closed, QList<int>{0});
    QCOMPARE(reasons.size(), 1);
    QVERIFY2(reasons.first().startsWith(QStringLiteral("delay bound: stalled reader")), qPrintable(reasons.first()));
    QVERIFY(testClockMs() - start >= DelayBound);
    QCOMPARE(f.server.count(), 1);
    QTest::qWait(DelayBound);
    QCOMPARE(closed.size(), 1);
}

// Over the limit, a new connection is closed at once: never listed, no
// clientConnected, and one refusal report for its address. Another address
// is let in.
void TestServerSocket::connectionsOverTheRateAreRefusedBeforeTheyAreListed()
{
    Fixture f;
    f.server.setConnectionRateLimit(2, 60'000);
    QVERIFY(f.start(2));
    QSignalSpy connected(&f.server, &ServerSocket::clientConnected);
    QSignalSpy refused(&f.server, &ServerSocket::connectionRefused);

    std::vector<std::unique_ptr<RawPeer>> turnedAway;
    for (int i = 0; i < 3; ++i) {
        turnedAway.push_back(std::make_unique<RawPeer>());
        turnedAway.back()->connectTo(i == 2 ? f.server.framedPort() : f.server.port());
    }
    for (const auto &peer : turnedAway)
        QTRY_VERIFY_WITH_TIMEOUT(peer->isClosed(), 10000);
    QCOMPARE(connected.size(), 0);
    QCOMPARE(f.server.count(), 2);
    QVERIFY(turnedAway.front()->received.isEmpty());
    QCOMPARE(refused.size(), 1);
    QCOMPARE(refused.first().at(0).toString(), QStringLiteral("127.0.0.1"));
    QVERIFY2(refused.first().at(1).toString().startsWith(QStringLiteral("rate limit: ")),
             qPrintable(refused.first().at(1).toString()));

    // Another address has its own count.
    RawPeer other;
    other.socket()->bind(QHostAddress(QStringLiteral("127.0.0.2")), 0);
    other.connectTo(f.server.port());
    QTRY_COMPARE_WITH_TIMEOUT(f.server.count(), 3, 10000);
    QCOMPARE(f.server.peerAddress(2), QStringLiteral("127.0.0.2"));
    // The ones let in go on.
    QCOMPARE(f.indexOfPeer(1), 1);
}

void TestServerSocket::portInUseIsReported()
{
    ServerSocket first;
    QVERIFY(first.listen(0));
    QVERIFY(first.isListening());
    QVERIFY(first.port() != 0);

    ServerSocket second;
    QString error;
    QVERIFY(!second.listen(first.port(), &error));
    QVERIFY(!second.isListening());
    QCOMPARE(error, QStringLiteral("port %1 is already in use").arg(first.port()));
    QVERIFY(!second.listen(first.port()));   // no place for the text: still fine
}

void TestServerSocket::listenErrorText_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("port");
    QTest::addColumn<QStringList>("mustSay");

    QTest::newRow("in use") << int(QAbstractSocket::AddressInUseError) << 200
                            << QStringList{QStringLiteral("port 200 is already in use")};
    QTest::newRow("privileged port")
        << int(QAbstractSocket::SocketAccessError) << 200
        << QStringList{QStringLiteral("below 1024"), QStringLiteral("administrator"),
                       QStringLiteral("--port")};
    QTest::newRow("no right on a high port")
        << int(QAbstractSocket::SocketAccessError) << 5000
        << QStringList{QStringLiteral("system says no")};
    QTest::newRow("anything else") << int(QAbstractSocket::UnknownSocketError) << 200
                                   << QStringList{QStringLiteral("system says no")};
    QTest::newRow("privileged framed port")
        << int(QAbstractSocket::SocketAccessError) << 201
        << QStringList{QStringLiteral("port 201"), QStringLiteral("--framed-port")};
}

void TestServerSocket::listenErrorText()
{
    QFETCH(int, error);
    QFETCH(int, port);
    QFETCH(QStringList, mustSay);
    const QString systemText = QStringLiteral("system says no");
    const auto socketError = QAbstractSocket::SocketError(error);
    const QString text = port == 201 ? ServerSocket::listenErrorText(socketError, quint16(port),
                                                                     systemText,
                                                                     QStringLiteral("--framed-port"))
                                     : ServerSocket::listenErrorText(socketError, quint16(port),
                                                                     systemText);
    for (const QString &words : mustSay)
        QVERIFY2(text.contains(words), qPrintable(text));
}

void TestServerSocket::stopClosesAllWithoutDisconnectEvents()
{
    Fixture f;
    QVERIFY(f.start(3));
    const quint16 port = f.server.port();
    QSignalSpy disconnects(&f.server, &ServerSocket::clientDisconnected);
    f.server.stop();
    QCOMPARE(f.server.count(), 0);
    QVERIFY(!f.server.isListening());
    for (const auto &peer : f.peers)
        QTRY_COMPARE_WITH_TIMEOUT(peer->socket()->state(), QAbstractSocket::UnconnectedState, 10000);

    // Nobody listens any more.
    RawPeer late;
    QSignalSpy failed(late.socket(), &QTcpSocket::errorOccurred);
    late.connectTo(port);
    QTRY_VERIFY_WITH_TIMEOUT(!failed.isEmpty(), 10000);
    QCOMPARE(disconnects.size(), 0);

    // And it can listen again.
    QVERIFY(f.server.listen(0));
    QVERIFY(f.addPeer());
    QCOMPARE(f.server.count(), 1);
}

void TestServerSocket::stopInsideADisconnectHandler()
{
    Fixture f;
    QVERIFY(f.start(3));
    int calls = 0;
    QObject::connect(&f.server, &ServerSocket::clientDisconnected, &f.server, [&](int index) {
        ++calls;
        QCOMPARE(index, 1);
        f.server.stop();
    });
    f.peers.at(1)->socket()->disconnectFromHost();
    QTRY_COMPARE_WITH_TIMEOUT(calls, 1, 10000);
    QCOMPARE(f.server.count(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(f.peers.at(0)->socket()->state(), QAbstractSocket::UnconnectedState, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(f.peers.at(2)->socket()->state(), QAbstractSocket::UnconnectedState, 10000);
    QCOMPARE(calls, 1);
}

// A site with no legacy clients: only the framed port listens; its port
// errors are reported as for the legacy one, and stop() closes it too.
void TestServerSocket::framedListenerAlone()
{
    Fixture f;
    QVERIFY(f.server.listenFramed(0));
    QVERIFY(f.server.isListening());
    QVERIFY(f.server.isFramedListening());
    QVERIFY(!f.server.isLegacyListening());
    QCOMPARE(f.server.port(), quint16(0));
    QVERIFY(f.server.framedPort() != 0);
    QVERIFY(f.addPeer(Transport::Framed));
    QCOMPARE(f.server.transport(0), Transport::Framed);
    QCOMPARE(f.indexOfPeer(0), 0);
    QCOMPARE(f.server.transport(5), Transport::Legacy);   // no such index

    ServerSocket second;
    QString error;
    QVERIFY(!second.listenFramed(f.server.framedPort(), &error));
    QCOMPARE(error, QStringLiteral("port %1 is already in use").arg(f.server.framedPort()));
    QVERIFY(!second.isListening());

    const quint16 port = f.server.framedPort();
    QSignalSpy disconnects(&f.server, &ServerSocket::clientDisconnected);
    f.server.stop();
    QVERIFY(!f.server.isListening());
    QCOMPARE(f.server.count(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(f.peers.at(0)->isClosed(), 10000);
    RawPeer late;
    QSignalSpy failed(late.socket(), &QTcpSocket::errorOccurred);
    late.connectFramed(port);
    QTRY_VERIFY_WITH_TIMEOUT(!failed.isEmpty(), 10000);
    QCOMPARE(disconnects.size(), 0);
}

// Whatever the reads look like, each frame is one clientRead, in order.
// Chunks are written apart so that most arrive as reads of their own.
void TestServerSocket::framedFramesArriveWholeAndInOrder_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QList<QByteArray>>("messages");

    const QByteArray a("1\xF4" "ann\xF4" "Ann A\xF4" "pc1");
    const QByteArray b("2\xF4" "<ann> hi");
    const QByteArray fa = framing::encodeFrame(a);
    const QByteArray fb = framing::encodeFrame(b);

    QTest::newRow("greeting and frames in one read")
        << QList<QByteArray>{Hello + fa + fb + fa} << QList<QByteArray>{a, b, a};
    QTest::newRow("greeting cut, header cut")
        << QList<QByteArray>{Hello.left(3), Hello.mid(3) + fa + fb.left(2), fb.mid(2)}
        << QList<QByteArray>{a, b};
    QTest::newRow("body cut in three")
        << QList<QByteArray>{Hello + fa.left(7), fa.mid(7, 5), fa.mid(12) + fb}
        << QList<QByteArray>{a, b};
    const QByteArray largest(65536, '\xE9');
    QTest::newRow("the largest frame")
        << QList<QByteArray>{Hello + framing::encodeFrame(largest)} << QList<QByteArray>{largest};

    QList<QByteArray> many;
    QByteArray stream = Hello;
    for (int i = 0; i < 3000; ++i) {
        many.append("2\xF4<bob> line " + QByteArray::number(i));
        stream += framing::encodeFrame(many.last());
    }
    QTest::newRow("three thousand frames in one write") << QList<QByteArray>{stream} << many;
}

void TestServerSocket::framedFramesArriveWholeAndInOrder()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QList<QByteArray>, messages);
    Fixture f;
    QVERIFY(f.start(1));   // a legacy connection in front
    f.peers.push_back(std::make_unique<RawPeer>());
    f.transports.push_back(Transport::Framed);
    RawPeer &peer = *f.peers.back();
    peer.connectTo(f.server.framedPort());
    QTRY_COMPARE_WITH_TIMEOUT(f.server.count(), 2, 10000);

    QList<QByteArray> read;
    QObject::connect(&f.server, &ServerSocket::clientRead, &f.server,
                     [&](int index, const QByteArray &message) {
                         QCOMPARE(index, 1);
                         read.append(message);
                     });
    for (const QByteArray &chunk : std::as_const(chunks)) {
        peer.socket()->write(chunk);
        QTest::qWait(30);
    }
    QTRY_COMPARE_WITH_TIMEOUT(read.size(), messages.size(), 10000);
    // "CHAT/2": the frames are Windows-1252, handed on in the Unicode layout.
    QList<QByteArray> mapped;
    for (const QByteArray &message : std::as_const(messages))
        mapped.append(chat::fromLegacy(message));
    QCOMPARE(read, mapped);
    QCOMPARE(f.server.count(), 2);
    QVERIFY(!peer.isClosed());
}

// A framed connection that breaks the wire is rejected with a reason and
// closed; the frames in front of the fault were delivered, and the
// connections around it go on, the one behind it moving down.
void TestServerSocket::badFramedInputClosesOnlyThatConnection_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<QByteArray>>("delivered");
    QTest::addColumn<QString>("says");

    const QString greeting = QStringLiteral("CHAT/2 or CHAT/3 greeting");
    QTest::newRow("not the greeting") << QByteArray("GET / HTTP/1.1\r\n\r\n")
                                      << QList<QByteArray>{} << greeting;
    QTest::newRow("a legacy message on the framed port")
        << QByteArray("1\xF4" "ann\xF4" "Ann\xF4" "pc") << QList<QByteArray>{} << greeting;
    QTest::newRow("length 0")
        << Hello + framing::encodeFrame("ok") + header(0) << QList<QByteArray>{"ok"}
        << QStringLiteral("length 0");
    QTest::newRow("length 65 537")
        << Hello + header(65537) + QByteArray(1000, 'x') << QList<QByteArray>{}
        << QStringLiteral("65537");
    QTest::newRow("stalled inside a frame")
        << Hello + framing::encodeFrame("ok") + header(10) + "abc" << QList<QByteArray>{"ok"}
        << QStringLiteral("unfinished");
    QTest::newRow("stalled inside the header")
        << Hello + header(10).left(2) << QList<QByteArray>{} << QStringLiteral("unfinished");
    QTest::newRow("stalled inside the greeting")
        << Hello.left(5) << QList<QByteArray>{} << greeting;
    QTest::newRow("silent from the start") << QByteArray() << QList<QByteArray>{} << greeting;
}

void TestServerSocket::badFramedInputClosesOnlyThatConnection()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<QByteArray>, delivered);
    QFETCH(QString, says);

    Fixture f;
    f.server.setFramedStallTimeoutMs(300);
    QVERIFY(f.start(1));   // legacy, index 0
    f.peers.push_back(std::make_unique<RawPeer>());
    f.transports.push_back(Transport::Framed);
    RawPeer &bad = *f.peers.back();
    bad.connectTo(f.server.framedPort());
    QTRY_COMPARE_WITH_TIMEOUT(f.server.count(), 2, 10000);
    QVERIFY(f.addPeer(Transport::Framed));   // a good one behind it, index 2

    QStringList events;
    QList<QByteArray> readFromBad;
    QObject::connect(&f.server, &ServerSocket::clientRead, &f.server,
                     [&](int index, const QByteArray &message) {
                         if (index == 1)
                             readFromBad.append(message);
                     });
    QObject::connect(&f.server, &ServerSocket::connectionRejected, &f.server,
                     [&](int index, const QString &reason) {
                         QCOMPARE(f.server.count(), 3);
                         QCOMPARE(f.server.transport(index), Transport::Framed);
                         events.append(QStringLiteral("rejected %1: %2").arg(index).arg(reason));
                     });
    QObject::connect(&f.server, &ServerSocket::clientDisconnected, &f.server, [&](int index) {
        events.append(QStringLiteral("closed %1").arg(index));
    });

    const qint64 start = testClockMs();
    bad.socket()->write(bytes);
    QTRY_COMPARE_WITH_TIMEOUT(events.size(), 2, 10000);
    QVERIFY2(events.at(0).startsWith(QStringLiteral("rejected 1: ")), qPrintable(events.at(0)));
    QVERIFY2(events.at(0).contains(says), qPrintable(events.at(0)));
    QCOMPARE(events.at(1), QStringLiteral("closed 1"));
    QCOMPARE(readFromBad, delivered);
    QTRY_VERIFY_WITH_TIMEOUT(bad.isClosed(), 10000);
    if (says == QStringLiteral("unfinished"))
        QVERIFY(testClockMs() - start >= 250);

    // The others go on; the framed one behind moved down.
    QCOMPARE(f.server.count(), 2);
    QCOMPARE(f.indexOfPeer(0), 0);
    QCOMPARE(f.indexOfPeer(2), 1);
    QCOMPARE(f.server.transport(1), Transport::Framed);
    f.server.send(0, "to legacy");
    f.server.send(1, "to framed");
    QTRY_COMPARE(f.receivedBy(0), QByteArray("to legacy"));
    QTRY_COMPARE(f.receivedBy(2), QByteArray("to framed"));
    QCOMPARE(events.size(), 2);
}

// The stall clock measures one greeting or frame: a connection idle between
// frames, or streaming frames whose reads always end inside the next one, is
// never taken for a stalled one.
void TestServerSocket::steadyFramesAreNotTakenForAStall()
{
    Fixture f;
    f.server.setFramedStallTimeoutMs(250);
    QVERIFY(f.start(1, Transport::Framed));
    QSignalSpy rejected(&f.server, &ServerSocket::connectionRejected);
    QList<QByteArray> read;
    QObject::connect(&f.server, &ServerSocket::clientRead, &f.server,
                     [&](int, const QByteArray &message) { read.append(message); });
    QTest::qWait(400);   // idle after the greeting
    QCOMPARE(rejected.size(), 0);

    // Every 100 ms a write that ends one frame and begins the next.
    QByteArray stream;
    QList<QByteArray> sent;
    for (int i = 0; i < 8; ++i) {
        sent.append("3\xF4" "frame " + QByteArray::number(i));
        stream += framing::encodeFrame(sent.last());
    }
    const qsizetype piece = stream.size() / 8 + 3;
    for (qsizetype pos = 0; pos < stream.size(); pos += piece) {
        f.peers.at(0)->socket()->write(stream.mid(pos, piece));
        QTest::qWait(100);
    }
    QTRY_COMPARE_WITH_TIMEOUT(read.size(), sent.size(), 10000);
    QCOMPARE(read, sent);
    QCOMPARE(rejected.size(), 0);
    QCOMPARE(f.server.count(), 1);
}

// Legacy and framed connections stand in one list in opening order; a
// leaver of either kind moves everyone behind it down, transport and all.
void TestServerSocket::bothTransportsShareOneNumbering_data()
{
    QTest::addColumn<int>("leaver");
    QTest::addColumn<bool>("byServer");
    QTest::newRow("framed, closed by its peer") << 1 << false;
    QTest::newRow("legacy, closed by its peer") << 0 << false;
    QTest::newRow("framed, closed by the server") << 1 << true;
    QTest::newRow("legacy, closed by the server") << 2 << true;
}

void TestServerSocket::bothTransportsShareOneNumbering()
{
    QFETCH(int, leaver);
    QFETCH(bool, byServer);
    Fixture f;
    QVERIFY(f.start(0));
    const QList<Transport> kinds = {Transport::Legacy, Transport::Framed, Transport::Legacy,
                                    Transport::Framed};
    QSignalSpy connected(&f.server, &ServerSocket::clientConnected);
    for (Transport kind : kinds)
        QVERIFY(f.addPeer(kind));
    for (int i = 0; i < kinds.size(); ++i) {
        QCOMPARE(connected.at(i).at(0).toInt(), i);
        QCOMPARE(f.server.transport(i), kinds.at(i));
        QCOMPARE(f.indexOfPeer(i), i);
    }

    QList<int> closed;
    QObject::connect(&f.server, &ServerSocket::clientDisconnected, &f.server, [&](int index) {
        closed.append(index);
        QCOMPARE(f.server.count(), 4);
        QCOMPARE(f.server.transport(index), kinds.at(leaver));
    });
    if (byServer) {
        // A last word before a kick still reaches the leaver.
        f.server.send(leaver, "bye");
        f.server.closeConnection(leaver);
    } else {
        f.peers.at(leaver)->socket()->disconnectFromHost();
    }
    QTRY_COMPARE_WITH_TIMEOUT(closed.size(), 1, 10000);
    QCOMPARE(closed.first(), leaver);
    QCOMPARE(f.server.count(), 3);
    for (int peer = 0; peer < kinds.size(); ++peer) {
        if (peer == leaver)
            continue;
        const int now = peer < leaver ? peer : peer - 1;
        QCOMPARE(f.indexOfPeer(peer), now);
        QCOMPARE(f.server.transport(now), kinds.at(peer));
    }
    if (byServer) {
        QTRY_VERIFY_WITH_TIMEOUT(f.peers.at(leaver)->isClosed(), 10000);
        QCOMPARE(f.receivedBy(leaver), QByteArray("bye"));
    }
}

// Framed sends need no pauses: a thousand messages that each ask for a long
// gap arrive at once, as frames, in a handful of reads where the legacy
// wire would take a thousand. What the pass queues waits for its end only
// until EarlyWriteBytes wait.
void TestServerSocket::framedSendsIgnoreGapsAndLeaveTogether()
{
    Fixture f;
    QVERIFY(f.start(1, Transport::Framed));
    RawPeer &peer = *f.peers.at(0);
    // Until its greeting has come, a connection's messages wait unqueued.
    QTRY_VERIFY_WITH_TIMEOUT(f.server.isUnicode(0), 10000);
    QList<QByteArray> sent;
    qint64 bytes = 0;
    for (int i = 0; i < 1000; ++i) {
        sent.append("3\xFF<ann> line " + QByteArray::number(i));
        f.server.send(0, sent.last(), 1000);
        bytes += sent.last().size() + 4;
    }
    f.server.send(0, QByteArray());   // nothing to send
    QVERIFY2(f.server.queuedBytes(0) < chat::SendQueue::EarlyWriteBytes, qPrintable(QString::number(f.server.queuedBytes(0))));
    QVERIFY(f.server.queuedBytes(0) > 0);
    QTRY_COMPARE_WITH_TIMEOUT(peer.received.size(), bytes, 10000);
    QCOMPARE(peer.frames(), sent);
    QVERIFY2(peer.readCount() <= 20, qPrintable(QString::number(peer.readCount())));
}

// The spacing holds between any two messages to one legacy connection, set
// while it is open; framed connections of the same server are not held up.
void TestServerSocket::legacyNoticeGapSpacesOnlyLegacyConnections()
{
    Fixture f;
    QVERIFY(f.start(1));
    QVERIFY(f.addPeer(Transport::Framed));
    QCOMPARE(f.server.legacyNoticeGapMs(), 0);
    f.server.setLegacyNoticeGapMs(80);
    RawPeer &legacy = *f.peers.at(0);
    RawPeer &framed = *f.peers.at(1);

    const qint64 start = testClockMs();
    // Sent in the Unicode layout: the legacy connection gets its bytes.
    const QList<QByteArray> notices = {"5\xFF" "0", "2\xFF" "ann", "4\xFF" "ann\xFE"};
    for (const QByteArray &n : notices) {
        f.server.send(0, n);
        f.server.send(1, n);
    }
    const QByteArray all("5\xF4" "0" "2\xF4" "ann" "4\xF4" "ann\xA7");
    QTRY_COMPARE_WITH_TIMEOUT(legacy.received, all, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(framed.frames(), notices, 10000);

    qint64 end = 0;
    for (int i = 0; i < notices.size(); ++i) {
        end += notices.at(i).size();
        const qint64 arrived = legacy.timeWhenReceived(end) - start;
        QVERIFY2(arrived >= 80 * i, qPrintable(QStringLiteral("notice %1 after %2 ms").arg(i).arg(arrived)));
        // Each arrived as a read of its own.
        QVERIFY(legacy.readEnds.contains(end));
    }
    QVERIFY(framed.timeWhenReceived(framed.received.size()) < legacy.timeWhenReceived(notices.at(0).size() + notices.at(1).size()));
}

// A short queue to a legacy connection stays spaced, each notice a read of
// its own; once the oldest has waited longer than the bound, the spacing
// gives way and what is due leaves together. Either way the connection is
// never closed for the wait the spacing made, even under a delay bound
// shorter than the spacing needs for the whole run.
void TestServerSocket::legacySpacingGivesWayToABacklog_data()
{
    QTest::addColumn<int>("bound");
    QTest::addColumn<int>("mostReads");
    QTest::newRow("bound 100 ms: the backlog leaves together") << 100 << 20;
    QTest::newRow("no bound: spaced to the end") << 0 << 60;
}

void TestServerSocket::legacySpacingGivesWayToABacklog()
{
    QFETCH(int, bound);
    QFETCH(int, mostReads);
    Fixture f;
    QVERIFY(f.start(1));
    f.server.setLegacyNoticeGapMs(20);
    f.server.setLegacyNoticeGapBoundMs(bound);
    f.server.setMaxQueueDelayMs(300);
    QSignalSpy closed(&f.server, &ServerSocket::clientDisconnected);
    RawPeer &peer = *f.peers.at(0);

    // Short: three notices, each a read of its own. Sent in the Unicode
    // layout; the legacy connection gets its bytes.
    QByteArray all;
    QList<qsizetype> ends;
    for (int i = 0; i < 3; ++i) {
        const QByteArray notice = "3\xFF<ann> short " + QByteArray::number(i);
        f.server.send(0, notice);
        all += chat::toLegacy(notice);
        ends.append(all.size());
    }
    QTRY_COMPARE_WITH_TIMEOUT(peer.received, all, 10000);
    for (qsizetype end : std::as_const(ends))
        QVERIFY2(peer.readEnds.contains(end), qPrintable(QStringLiteral("a read ended at byte %1").arg(end)));

    // A backlog: 60 notices at once, 1.2 s at the spacing.
    const int readsBefore = peer.readCount();
    for (int i = 0; i < 60; ++i) {
        const QByteArray notice = "3\xFF<ann> busy " + QByteArray::number(i);
        f.server.send(0, notice);
        all += chat::toLegacy(notice);
    }
    QTRY_COMPARE_WITH_TIMEOUT(peer.received, all, 20000);
    const int reads = peer.readCount() - readsBefore;
    QVERIFY2(reads <= mostReads, qPrintable(QString::number(reads)));
    if (bound == 0)   // spaced to the end: nearly every notice a read of its own
        QVERIFY2(reads >= 50, qPrintable(QString::number(reads)));
    QTest::qWait(400);
    QCOMPARE(closed.size(), 0);
    QCOMPARE(f.server.count(), 1);
}

// The framed port with a TLS identity: the first byte of each connection
// decides. A TLS client and a plain one share the port unless encryption is
// required; a hello that turns to garbage or stops halfway closes only its own
// connection, with the reason, while a TLS neighbour goes on.
void TestServerSocket::tlsOnTheFramedPort_data()
{
    QTest::addColumn<QByteArray>("opening"); // "tls", or raw bytes sent first
    QTest::addColumn<bool>("requireEncryption");
    QTest::addColumn<QString>("rejection");  // empty: the connection works
    QTest::newRow("TLS") << QByteArray("tls") << false << QString();
    QTest::newRow("TLS, encryption required") << QByteArray("tls") << true << QString();
    QTest::newRow("plain greeting") << Hello << false << QString();
    QTest::newRow("plain greeting, encryption required")
        << Hello << true << QStringLiteral("plain framed connection refused: encryption is required");
    QTest::newRow("handshake record of garbage")
        << QByteArrayLiteral("\x16\x03\x01" "garbage that is no TLS hello at all") << false
        << QStringLiteral("TLS handshake failed");
    QTest::newRow("handshake stalls after its first bytes")
        << QByteArray("\x16\x03\x01\x00", 4) << false
        << QStringLiteral("the TLS handshake did not finish within 300 ms");
}

void TestServerSocket::tlsOnTheFramedPort()
{
    QFETCH(QByteArray, opening);
    QFETCH(bool, requireEncryption);
    QFETCH(QString, rejection);
    if (!QSslSocket::supportsSsl())
        QSKIP("no TLS backend");

    const testpki::Pair identity = testpki::make("127.0.0.1");
    ServerSocket server;
    server.setTlsIdentity(identity.certificate, identity.key);
    server.setRequireEncryption(requireEncryption);
    server.setFramedStallTimeoutMs(300);
    QVERIFY(server.listenFramed(0));
    QSignalSpy rejected(&server, &ServerSocket::connectionRejected);
    QSignalSpy reads(&server, &ServerSocket::clientRead);
    QSignalSpy connected(&server, &ServerSocket::clientConnected);
    // Whatever connects is greeted at once; it reaches only a connection
    // whose first byte has decided, and inside TLS for a TLS one.
    QObject::connect(&server, &ServerSocket::clientConnected, &server,
                     [&](int index) { server.send(index, "welcome"); });

    // A TLS neighbour that must not notice anything.
    const auto tlsPeer = [&](QSslSocket *socket) {
        socket->setPeerVerifyMode(QSslSocket::VerifyNone);
        socket->setProtocol(QSsl::TlsV1_3);
        socket->connectToHostEncrypted(QStringLiteral("127.0.0.1"), server.framedPort());
        QObject::connect(socket, &QSslSocket::encrypted, socket,
                         [socket] { socket->write(framing::hello().toByteArray()); });
    };
    QSslSocket neighbour;
    tlsPeer(&neighbour);
    QTRY_COMPARE(server.count(), 1);
    QTRY_VERIFY(neighbour.bytesAvailable() >= 11);
    QCOMPARE(neighbour.readAll(), header(7) + "welcome");
    QCOMPARE(neighbour.peerCertificate(), identity.certificate);
    QCOMPARE(neighbour.sessionProtocol(), QSsl::TlsV1_3);
    QVERIFY(server.isEncrypted(0));

    QSslSocket peer;
    if (opening == "tls") {
        tlsPeer(&peer);
    } else {
        peer.connectToHost(QStringLiteral("127.0.0.1"), server.framedPort());
        QVERIFY(peer.waitForConnected(5000));
        peer.write(opening);
    }
    QTRY_COMPARE(connected.size(), 2);
    if (rejection.isEmpty()) {
        QTRY_VERIFY(peer.bytesAvailable() >= 11);
        QCOMPARE(peer.readAll(), header(7) + "welcome");
        peer.write(framing::encodeFrame("from the peer"));
        QTRY_COMPARE(reads.size(), 1);
        QCOMPARE(reads.first().at(0).toInt(), 1);
        QCOMPARE(reads.first().at(1).toByteArray(), QByteArray("from the peer"));
        QCOMPARE(server.isEncrypted(1), opening == "tls");
        QCOMPARE(server.transport(1), Transport::Framed);
    } else {
        QTRY_COMPARE_WITH_TIMEOUT(rejected.size(), 1, 5000);
        QCOMPARE(rejected.first().at(0).toInt(), 1);
        QVERIFY2(rejected.first().at(1).toString().startsWith(rejection),
                 qPrintable(rejected.first().at(1).toString()));
        QTRY_COMPARE(server.count(), 1);
        // Nothing of the greeting reached the refused one in clear.
        QVERIFY(!peer.readAll().contains("welcome"));
    }

    // The neighbour goes on.
    neighbour.write(framing::encodeFrame("still here"));
    QTRY_VERIFY(!reads.isEmpty() && reads.last().at(1).toByteArray() == "still here");
    QCOMPARE(reads.last().at(0).toInt(), 0);
    QCOMPARE(rejected.size(), rejection.isEmpty() ? 0 : 1);
}

// A framed connection that floods the server is taken a chunk at a time:
// another connection's request, written once the flood has begun, is read
// after a bounded part of the flood, and its answer, relayed to both as a
// room's notice, reaches the other peer before the flood has been read
// through.
void TestServerSocket::aFloodingConnectionDoesNotHoldUpAnother()
{
    Fixture f;
    QVERIFY(f.start(2, Transport::Framed));
    RawPeer &flooder = *f.peers.at(0);
    RawPeer &other = *f.peers.at(1);
    constexpr int Flood = 5000;

    int floodRead = 0;
    int floodReadBeforeOther = -1;
    int floodReadWhenOtherHeard = -1;
    QObject::connect(&f.server, &ServerSocket::clientRead, &f.server, [&](int index, const QByteArray &message) {
        if (index == 0)
            ++floodRead;
        else if (floodReadBeforeOther < 0)
            floodReadBeforeOther = floodRead;
        // Relayed to the room, as a chat line is.
        const QByteArray notice = "3\xF4" + message;
        f.server.send(0, notice);
        f.server.send(1, notice);
    });
    QObject::connect(other.socket(), &QTcpSocket::readyRead, &f.server, [&] {
        if (floodReadWhenOtherHeard < 0)
            floodReadWhenOtherHeard = floodRead;
    });

    QByteArray flood;
    for (int i = 0; i < Flood; ++i) {
        const QByteArray line = "2\xF4<flood> line " + QByteArray::number(i);
        flood += framing::encodeFrame(line);
    }
    flooder.socket()->write(flood);
    QVERIFY(QTest::qWaitFor([&] { return floodRead > 0; }, 10000));
    other.writeFrame("2\xF4<other> hello");

    QTRY_VERIFY_WITH_TIMEOUT(floodRead == Flood && floodReadBeforeOther >= 0, 20000);
    QVERIFY2(floodReadBeforeOther < Flood / 2, qPrintable(QString::number(floodReadBeforeOther)));
    QVERIFY2(floodReadWhenOtherHeard >= 0 && floodReadWhenOtherHeard < Flood,
             qPrintable(QString::number(floodReadWhenOtherHeard)));

    // Nothing lost or reordered: the other's line stands among the flood's
    // where the server read it, in both peers' streams alike.
    QTRY_COMPARE_WITH_TIMEOUT(other.frames().size(), qsizetype(Flood + 1), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(flooder.frames(), other.frames(), 20000);
    QCOMPARE(other.frames().at(floodReadBeforeOther), QByteArray("3\xF4" "2\xF4<other> hello"));
}

// The same notice to many framed connections is one frame shared by all their
// queues, and each connection's stream stays exactly its frames, in order.
void TestServerSocket::aNoticeToManyIsFramedOnceAndArrivesWhole()
{
    Fixture f;
    QVERIFY(f.start(3, Transport::Framed));
    QVERIFY(f.addPeer(Transport::Legacy));
    // A framed peer of the Windows-1252 layout among the Unicode ones: its
    // frames are its own, not the Unicode ones shared by the others.
    f.peers.push_back(std::make_unique<RawPeer>());
    f.transports.push_back(Transport::Framed);
    f.peers.back()->connectFramed(f.server.framedPort(), chat::framing::hello());
    QTRY_COMPARE_WITH_TIMEOUT(f.server.count(), 5, 10000);
    QList<QByteArray> sent;
    QList<QByteArray> sentLegacy;
    QByteArray legacyBytes;
    for (int i = 0; i < 3000; ++i) {
        // In the Unicode layout, with a character Windows-1252 has and one
        // it lacks.
        const QByteArray notice = "3\xFF<ann> line \xC3\xA9\xE2\x82\xBF " + QByteArray::number(i);
        sent.append(notice);
        sentLegacy.append(chat::toLegacy(notice));
        legacyBytes += sentLegacy.last();
        for (int peer = 0; peer < 5; ++peer)
            f.server.send(peer, notice);
    }
    QCOMPARE(sentLegacy.first(), QByteArray("3\xF4<ann> line \xE9? 0"));
    for (int peer = 0; peer < 3; ++peer)
        QTRY_COMPARE_WITH_TIMEOUT(f.peers.at(peer)->frames(), sent, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(f.peers.at(3)->received, legacyBytes, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(f.peers.at(4)->frames(), sentLegacy, 20000);
}

// A framed client that writes far faster than its turns are read, on a port
// without TLS, in clear on one with it, and inside TLS: what the server holds of it stays within the socket's read
// bound (the rest waits in the system, whose window slows the writer), and
// every line still arrives, in order.
void TestServerSocket::aFastWriterIsHeldBackByTcpNotByMemory_data()
{
    QTest::addColumn<bool>("identity"); // the port may speak TLS
    QTest::addColumn<bool>("tls");
    QTest::newRow("port without TLS") << false << false;
    QTest::newRow("in clear") << true << false;
    QTest::newRow("inside TLS") << true << true;
}

void TestServerSocket::aFastWriterIsHeldBackByTcpNotByMemory()
{
    QFETCH(bool, identity);
    QFETCH(bool, tls);
    if (identity && !QSslSocket::supportsSsl())
        QSKIP("no TLS backend");
    constexpr int Flood = 20000;
    Fixture f;
    if (identity) {
        const testpki::Pair pair = testpki::make("127.0.0.1");
        f.server.setTlsIdentity(pair.certificate, pair.key);
    }
    QVERIFY(f.start(1, Transport::Framed));
    RawPeer &other = *f.peers.at(0);

    qint64 mostHeld = 0;
    int floodRead = 0;
    QObject::connect(&f.server, &ServerSocket::clientRead, &f.server, [&](int index, const QByteArray &message) {
        if (index == 1)
            ++floodRead;
        for (const QTcpSocket *socket : f.server.findChildren<QTcpSocket *>())
            mostHeld = std::max(mostHeld, socket->bytesAvailable());
        f.server.send(0, "3\xF4" + message);
    });

    QByteArray flood = framing::unicodeHello().toByteArray();
    const QByteArray pad(200, 'x');
    for (int i = 0; i < Flood; ++i)
        flood += framing::encodeFrame(QByteArray("2\xF4<flood> " + QByteArray::number(i) + ' ' + pad));
    QSslSocket flooder;
    if (tls) {
        flooder.setPeerVerifyMode(QSslSocket::VerifyNone);
        QObject::connect(&flooder, &QSslSocket::encrypted, &flooder, [&] { flooder.write(flood); });
        flooder.connectToHostEncrypted(QStringLiteral("127.0.0.1"), f.server.framedPort());
    } else {
        flooder.connectToHost(QStringLiteral("127.0.0.1"), f.server.framedPort());
        flooder.write(flood);
    }
    // Whatever the server sends it is read and dropped.
    QObject::connect(&flooder, &QSslSocket::readyRead, &flooder, [&] { flooder.readAll(); });

    QTRY_COMPARE_WITH_TIMEOUT(floodRead, Flood, 60000);
    // Each of the socket's buffers is bounded (a TLS socket, or one that may
    // yet speak TLS, has one above the plain socket's): some hundred KiB at
    // most, where an unbounded socket takes in megabytes.
    QVERIFY2(mostHeld <= 4 * chat::FramedConnection::ReadBufferBytes, qPrintable(QString::number(mostHeld)));
    QCOMPARE(f.server.isEncrypted(1), tls);
    QTRY_COMPARE_WITH_TIMEOUT(other.frames().size(), qsizetype(Flood), 30000);
    const QList<QByteArray> frames = other.frames();
    for (int i : {0, Flood / 2, Flood - 1})
        QCOMPARE(frames.at(i), QByteArray("3\xF4" "2\xF4<flood> " + QByteArray::number(i) + ' ' + pad));
}

QTEST_GUILESS_MAIN(TestServerSocket)
#include "tst_serversocket.moc"

