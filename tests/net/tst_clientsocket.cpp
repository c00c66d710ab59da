/*
 * Runs ClientSocket against loopback listening sockets that stand in for the chat server, and
 * checks both the bytes that reach the wire and which signals the client emits, in what order.
 * FakeServer turns each accepted connection into a RawPeer, which records what it received and
 * lets the test write back. TwoPorts pairs a legacy and a framed FakeServer with a client that
 * prefers the framed port. The first group of tests covers the plain legacy connection: sends and
 * their gaps, reads, closing from either side, refusal and reconnecting. The second group covers
 * the framed transport: the greeting, settling on the first frame, rebuilding frames split across
 * reads, falling back to legacy, required TLS and malformed frames.
 */
#include "clientsocket.h"

#include "rawpeer.h"
#include "wireform.h"

#include <QSignalSpy>
#include <QSslSocket>
#include <QTcpServer>
#include <QTest>

#include <memory>
#include <vector>

using chat::ClientSocket;
using chat::Transport;
namespace framing = chat::framing;

// Needed so Transport can be a QTest data column (addColumn) and be read back with QFETCH in
// legacyWithoutTryingFramed.
Q_DECLARE_METATYPE(Transport)

// A plain listening socket standing in for the chat server; every accepted
// connection becomes a raw peer.
struct FakeServer
{
    QTcpServer server;
    // One RawPeer per accepted socket, in accept order; tests use size() as the number of
    // connections accepted and front() as the first of them.
    std::vector<std::unique_ptr<RawPeer>> peers;

    FakeServer()
    {
        // The loop drains every pending connection, because one newConnection signal can stand for
        // several. Using the server as the context object ties the connection to the server's
        // lifetime.
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
            while (QTcpSocket *s = server.nextPendingConnection())
                peers.push_back(std::make_unique<RawPeer>(s));
        });
    }
    // Port 0 lets the system pick a free port. port() means something only after listen() has
    // returned true.
    bool listen() { return server.listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return server.serverPort(); }
};

// A port on which nothing listens.
static quint16 closedPort()
{
    // Binds a free loopback port and releases it at once, so a connect to that port is expected to
    // be refused.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// QTest runs each private slot as one test function. A slot ending in _data supplies the rows for
// the slot of the same name, which reads them with QFETCH.
class TestClientSocket : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void connectReadAndServerClose();
    void closeWhileConnected();
    void closeInsideReadHandler();
    void closeWhenNotConnected();
    void serverClosesWhileReadHandlerWaits();
    void refusedConnectionReportsItsReason();
    void sendingWhileNotConnectedSendsNothing();
    void connectAgainWhilePending();
    void gapsWorkAsOnTheServer();
    void legacyRequestsAreSpacedAsTheServersNotices();

    void framedSettlesOnTheFirstFrame();
    void framedReadsAreJoinedAcrossReads_data();
    void framedReadsAreJoinedAcrossReads();
    void fallsBackToLegacy_data();
    void fallsBackToLegacy();
    void fallbackThatFailsTooIsAnError();
    void requiredTlsTellsAnOutageFromADowngrade_data();
    void requiredTlsTellsAnOutageFromADowngrade();
    void closeWhileTryingFramedStopsTheAttempt();
    void framedCloseWritesWhatWasQueued();
    void legacyWithoutTryingFramed_data();
    void legacyWithoutTryingFramed();
    void brokenFrameAfterSettlingClosesWithAnError_data();
    void brokenFrameAfterSettlingClosesWithAnError();
};

namespace {

// Builds a four-byte big-endian length prefix by hand, apart from framing::encodeFrame, so a test
// can write any length, including ones the client must reject; header(65537) yields the bytes 00
// 01 00 01.
QByteArray header(quint32 n)
{
    QByteArray bytes;
    bytes.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
    return bytes;
}

// The greeting the tests expect as the first bytes on every framed connection; expected streams
// are built as Hello followed by frames.
const QByteArray Hello("CHAT/3\r\n");
// Used as the server's first message. Framed, it settles a framed attempt; written raw to the
// framed port, it is the reply the fallback test expects to be reported as not a frame.
const QByteArray Position("5\xF4" "0\xF4" "mirvok");

// A fake server with both ports, and a client that prefers the framed one.
struct TwoPorts
{
    FakeServer legacy;
    FakeServer framed;
    // Declared last, so it is destroyed first, before the servers whose peers it is connected to.
    ClientSocket client;

    // Short-circuits, so the framed server is not started if the legacy one failed to listen.
    bool listen() { return legacy.listen() && framed.listen(); }
    void connectFramed()
    {
        client.connectToHost(QStringLiteral("127.0.0.1"), legacy.port(), framed.port(),
                             Transport::Framed);
    }
    // Connects over the framed port, the server answering with a Position.
    bool settleFramed()
    {
        connectFramed();
        if (!QTest::qWaitFor([&] { return framed.peers.size() == 1; }, 10000))
            return false;
        framed.peers.front()->writeFrame(Position);
        return QTest::qWaitFor([&] { return client.isConnected(); }, 10000);
    }
};

} // namespace

void TestClientSocket::connectReadAndServerClose()
{
    FakeServer fake;
    QVERIFY(fake.listen());
    ClientSocket client;
    QSignalSpy connected(&client, &ClientSocket::connected);
    QSignalSpy disconnected(&client, &ClientSocket::disconnected);
    QSignalSpy errors(&client, &ClientSocket::error);
    QByteArray read;
    QObject::connect(&client, &ClientSocket::read, &client,
                     [&](const QByteArray &message) { read += message; });

    // With no framed port or transport given, this is a legacy connection. The call returns while
    // the attempt is still pending, which the next two checks rely on.
    client.connectToHost(QStringLiteral("127.0.0.1"), fake.port());
    QVERIFY(client.isConnecting());
    QVERIFY(!client.isConnected());
    QTRY_COMPARE_WITH_TIMEOUT(connected.size(), 1, 10000);
    QVERIFY(client.isConnected());
    QVERIFY(!client.isConnecting());
    QTRY_COMPARE(fake.peers.size(), size_t(1));
    RawPeer &server = *fake.peers.front();

    // Neither send has a gap, so the two arrive back to back and the server sees them joined.
    client.send("register;");
    client.send("say;");
    QTRY_COMPARE(server.received, QByteArray("register;say;"));
    // On the legacy wire, raw bytes from the server reach read() unchanged and unframed.
    server.socket()->write("position");
    QTRY_COMPARE(read, QByteArray("position"));

    // The server ending the connection is an ordinary close, not an error.
    server.socket()->disconnectFromHost();
    QTRY_COMPARE_WITH_TIMEOUT(disconnected.size(), 1, 10000);
    QVERIFY(!client.isConnected());
    QVERIFY(!client.isConnecting());
    QCOMPARE(errors.size(), 0);
    QVERIFY(client.lastError().isEmpty());
    // connected still counts 1, so the close did not trigger a reconnect or a second report.
    QCOMPARE(connected.size(), 1);
}

// close() writes out what was queued (pauses no longer matter), reports the
// disconnect before it returns, and the later system disconnect is ignored.
void TestClientSocket::closeWhileConnected()
{
    FakeServer fake;
    QVERIFY(fake.listen());
    ClientSocket client;
    QSignalSpy connected(&client, &ClientSocket::connected);
    QSignalSpy disconnected(&client, &ClientSocket::disconnected);
    client.connectToHost(QStringLiteral("127.0.0.1"), fake.port());
    QTRY_COMPARE_WITH_TIMEOUT(connected.size(), 1, 10000);
    QTRY_COMPARE(fake.peers.size(), size_t(1));
    RawPeer &server = *fake.peers.front();

    client.send("say;");
    client.send("quit;", 3000);
    client.close();
    // disconnected is emitted synchronously inside close(), so the spy already holds it without a
    // wait.
    QCOMPARE(disconnected.size(), 1);
    QVERIFY(!client.isConnected());
    QVERIFY(!client.isConnecting());
    // Tests that send() after close() is dropped: the server must not receive "after;".
    client.send("after;");   // not connected: dropped

    // Waiting for the server side to close first gives any late write, or a second disconnected
    // from the system's own close, time to show up before the final checks.
    QTRY_COMPARE_WITH_TIMEOUT(server.socket()->state(), QAbstractSocket::UnconnectedState, 10000);
    QCOMPARE(server.received, QByteArray("say;quit;"));
    QCOMPARE(disconnected.size(), 1);
}

void TestClientSocket::closeInsideReadHandler()
{
    FakeServer fake;
    QVERIFY(fake.listen());
    ClientSocket client;
    QSignalSpy disconnected(&client, &ClientSocket::disconnected);
    // Closing from inside the read signal checks that the client tolerates being closed while it
    // is still delivering a message.
    QObject::connect(&client, &ClientSocket::read, &client, [&](const QByteArray &) {
        client.close();
    });
    client.connectToHost(QStringLiteral("127.0.0.1"), fake.port());
    QTRY_VERIFY_WITH_TIMEOUT(client.isConnected(), 10000);
    QTRY_COMPARE(fake.peers.size(), size_t(1));
    fake.peers.front()->socket()->write("kicked");
    QTRY_COMPARE_WITH_TIMEOUT(disconnected.size(), 1, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(fake.peers.front()->socket()->state(),
                              QAbstractSocket::UnconnectedState, 10000);
    // Checked again after the server saw the close, so a second report caused by the socket's own
    // disconnect would be caught.
    QCOMPARE(disconnected.size(), 1);
}

// A read handler that waits in an event loop of its own (a message box does)
// while the server closes: the disconnect is reported inside it, once, and
// nothing breaks when the handler returns.
void TestClientSocket::serverClosesWhileReadHandlerWaits()
{
    FakeServer fake;
    QVERIFY(fake.listen());
    ClientSocket client;
    QSignalSpy disconnected(&client, &ClientSocket::disconnected);
    bool handled = false;
    // The socket whose signal is being handled must not be deleted under it.
    bool insideHandler = false;
    bool deletedInside = false;
    QObject watcher;
    QObject::connect(&client, &ClientSocket::read, &client, [&](const QByteArray &) {
        // Only the first read is handled; later reads delivered while the nested loop spins return
        // at once.
        if (handled)
            return;
        handled = true;
        insideHandler = true;
        // Every QTcpSocket child of the client is watched, so deleting any of them while this
        // handler is still on the stack sets deletedInside.
        for (QTcpSocket *socket : client.findChildren<QTcpSocket *>()) {
            QObject::connect(socket, &QObject::destroyed, &watcher,
                             [&] { deletedInside = deletedInside || insideHandler; });
        }
        fake.peers.front()->socket()->disconnectFromHost();
        // QTRY_COMPARE spins an event loop of its own here, inside the read handler, and that loop
        // is what lets the disconnect be processed before the handler returns.
        QTRY_COMPARE_WITH_TIMEOUT(disconnected.size(), 1, 10000);
        QVERIFY(!client.isConnected());
        client.send("late;");   // no longer connected: dropped
        QTest::qWait(20);       // give a premature deletion its chance
        // Cleared before returning, so the socket may be deleted once the handler has unwound
        // without failing the check.
        insideHandler = false;
    });
    client.connectToHost(QStringLiteral("127.0.0.1"), fake.port());
    QTRY_VERIFY_WITH_TIMEOUT(client.isConnected(), 10000);
    QTRY_COMPARE(fake.peers.size(), size_t(1));
    fake.peers.front()->socket()->write("frozen");
    QTRY_VERIFY_WITH_TIMEOUT(handled, 10000);
    QCOMPARE(disconnected.size(), 1);
    QVERIFY(!deletedInside);

    // The same object connects again afterwards.
    client.connectToHost(QStringLiteral("127.0.0.1"), fake.port());
    QTRY_VERIFY_WITH_TIMEOUT(client.isConnected(), 10000);
    // Still one, so the new connection did not bring a stray disconnected from the old socket.
    QCOMPARE(disconnected.size(), 1);
}

void TestClientSocket::closeWhenNotConnected()
{
    ClientSocket client;
    QSignalSpy disconnected(&client, &ClientSocket::disconnected);
    // Closing a client that never connected emits nothing.
    client.close();
    QCOMPARE(disconnected.size(), 0);

    // A pending attempt is dropped without a word.
    FakeServer fake;
    QVERIFY(fake.listen());
    QSignalSpy connected(&client, &ClientSocket::connected);
    client.connectToHost(QStringLiteral("127.0.0.1"), fake.port());
    // Closed straight after connectToHost, while the attempt is still pending.
    client.close();
    QVERIFY(!client.isConnecting());
    QCOMPARE(disconnected.size(), 0);
    // Let the accept, if the kernel made one, and its close come through.
    QTRY_COMPARE_WITH_TIMEOUT(fake.peers.size() == 0
                                  || fake.peers.front()->socket()->state()
                                         == QAbstractSocket::UnconnectedState,
                              true, 10000);
    // Neither signal fires later either, so the dropped attempt stays silent after the event loop
    // has run.
    QCOMPARE(connected.size(), 0);
    QCOMPARE(disconnected.size(), 0);
}

void TestClientSocket::refusedConnectionReportsItsReason()
{
    const quint16 port = closedPort();
    QVERIFY(port != 0);
    ClientSocket client;
    QSignalSpy connected(&client, &ClientSocket::connected);
    QSignalSpy disconnected(&client, &ClientSocket::disconnected);
    QSignalSpy errors(&client, &ClientSocket::error);
    client.connectToHost(QStringLiteral("127.0.0.1"), port);
    // A refused attempt is reported through error() alone: exactly one error, and neither
    // connected nor disconnected.
    QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 1, 10000);
    QVERIFY(!client.lastError().isEmpty());
    // The error signal's string argument is the same text that lastError() returns.
    QCOMPARE(errors.first().first().toString(), client.lastError());
    QVERIFY(!client.isConnected());
    QVERIFY(!client.isConnecting());
    QCOMPARE(connected.size(), 0);
    QCOMPARE(disconnected.size(), 0);

    // A new attempt starts with a clean slate.
    FakeServer fake;
    QVERIFY(fake.listen());
    client.connectToHost(QStringLiteral("127.0.0.1"), fake.port());
    // Checked right after connectToHost, so lastError is cleared when the new attempt starts, not
    // when it succeeds.
    QVERIFY(client.lastError().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(connected.size(), 1, 10000);
}

void TestClientSocket::sendingWhileNotConnectedSendsNothing()
{
    FakeServer fake;
    QVERIFY(fake.listen());
    ClientSocket client;
    // Sent before any connection exists, and again while connecting; both must be dropped.
    client.send("before;");
    client.connectToHost(QStringLiteral("127.0.0.1"), fake.port());
    client.send("connecting;");
    QTRY_VERIFY_WITH_TIMEOUT(client.isConnected(), 10000);
    QTRY_COMPARE(fake.peers.size(), size_t(1));
    client.send("connected;");
    // Waits for ten bytes, the length of "connected;". If either earlier send had leaked through,
    // those ten bytes would start with it and the next comparison would fail.
    QTRY_COMPARE_WITH_TIMEOUT(fake.peers.front()->received.size(), qsizetype(10), 10000);
    QCOMPARE(fake.peers.front()->received, QByteArray("connected;"));
}

// A second connectToHost while the first attempt is pending drops the first
// quietly; only the new connection counts.
void TestClientSocket::connectAgainWhilePending()
{
    FakeServer fake;
    QVERIFY(fake.listen());
    ClientSocket client;
    QSignalSpy connected(&client, &ClientSocket::connected);
    QSignalSpy disconnected(&client, &ClientSocket::disconnected);
    QSignalSpy errors(&client, &ClientSocket::error);
    // Two calls with no event loop in between, so the first attempt is still pending when the
    // second starts.
    client.connectToHost(QStringLiteral("127.0.0.1"), fake.port());
    client.connectToHost(QStringLiteral("127.0.0.1"), fake.port());
    QTRY_COMPARE_WITH_TIMEOUT(connected.size(), 1, 10000);
    client.send("hello;");
    // Joins the bytes from every accepted peer, because the dropped first attempt may or may not
    // have been accepted.
    auto total = [&] {
        QByteArray all;
        for (const auto &peer : fake.peers)
            all += peer->received;
        return all;
    };
    QTRY_COMPARE_WITH_TIMEOUT(total(), QByteArray("hello;"), 10000);
    // Only the last accepted connection is alive.
    QTRY_COMPARE_WITH_TIMEOUT(fake.peers.front()->socket()->state() == QAbstractSocket::ConnectedState,
                              fake.peers.size() == 1, 10000);
    QCOMPARE(connected.size(), 1);
    QCOMPARE(disconnected.size(), 0);
    QCOMPARE(errors.size(), 0);
}

// The client's queue is the server's: a pause holds the messages behind it.
void TestClientSocket::gapsWorkAsOnTheServer()
{
    FakeServer fake;
    QVERIFY(fake.listen());
    ClientSocket client;
    client.connectToHost(QStringLiteral("127.0.0.1"), fake.port());
    QTRY_VERIFY_WITH_TIMEOUT(client.isConnected(), 10000);
    QTRY_COMPARE(fake.peers.size(), size_t(1));
    RawPeer &server = *fake.peers.front();
    const qint64 start = testClockMs();
    client.send("quit;");
    // bye; has a 50 ms gap, so it is held back after quit;.
    client.send("bye;", 50);
    QTRY_COMPARE_WITH_TIMEOUT(server.received, QByteArray("quit;bye;"), 10000);
    // Byte 9 is the end of "quit;bye;"; it must arrive at least the 50 ms gap after sending began.
    QVERIFY(server.timeWhenReceived(9) - start >= 50);
}

// A paste of several lines on the legacy wire: each request leaves in a
// write of its own, at least the spacing after the one before, so that a
// server taking one read as one request gets them apart.
void TestClientSocket::legacyRequestsAreSpacedAsTheServersNotices()
{
    FakeServer fake;
    QVERIFY(fake.listen());
    ClientSocket client;
    client.connectToHost(QStringLiteral("127.0.0.1"), fake.port());
    QTRY_VERIFY_WITH_TIMEOUT(client.isConnected(), 10000);
    QTRY_COMPARE(fake.peers.size(), size_t(1));
    RawPeer &server = *fake.peers.front();
    constexpr int Lines = 20;
    QByteArray all;
    QList<qsizetype> ends;
    for (int i = 0; i < Lines; ++i) {
        // Sent in the Unicode layout; the legacy server gets its bytes.
        const QByteArray line = "2\xFF<ann> pasted " + QByteArray::number(i);
        client.send(line);
        // The expected wire bytes come from chat::toLegacy applied to each line, since the client
        // converts before writing.
        all += chat::toLegacy(line);
        // Records the running byte offset after each request; with Lines = 20 it holds 20 offsets,
        // the first being the length of request 0.
        ends.append(all.size());
    }
    QTRY_COMPARE_WITH_TIMEOUT(server.received, all, 10000);
    // Each read the server saw must end on a request boundary, so no read stops partway through a
    // request.
    for (qsizetype end : std::as_const(server.readEnds))
        QVERIFY2(ends.contains(end), qPrintable(QStringLiteral("a read ended at byte %1").arg(end)));
    // Measured from the end of the first request to the end of the last: 20 requests give 19
    // spacings, each at least LegacyRequestSpacingMs.
    const qint64 spread = server.timeWhenReceived(all.size()) - server.timeWhenReceived(ends.first());
    QVERIFY2(spread >= (Lines - 1) * ClientSocket::LegacyRequestSpacingMs, qPrintable(QString::number(spread)));
}

// The framed attempt opens with the greeting and is settled only by the
// server's first frame: connected() comes then, and that frame is the first
// read. Sends are frames, their gaps ignored, one pass leaving together.
void TestClientSocket::framedSettlesOnTheFirstFrame()
{
    TwoPorts ports;
    QVERIFY(ports.listen());
    ClientSocket &client = ports.client;
    QStringList events;
    QObject::connect(&client, &ClientSocket::connected, &client, [&] {
        events.append(QStringLiteral("connected"));
    });
    QObject::connect(&client, &ClientSocket::read, &client, [&](const QByteArray &message) {
        events.append(QStringLiteral("read ") + QString::fromLatin1(message.toHex()));
    });
    QSignalSpy fellBack(&client, &ClientSocket::fellBack);
    QSignalSpy disconnected(&client, &ClientSocket::disconnected);
    QSignalSpy errors(&client, &ClientSocket::error);

    ports.connectFramed();
    // While the framed attempt is pending, the client already reports Framed and isConnecting.
    QVERIFY(client.isConnecting());
    QCOMPARE(client.transport(), Transport::Framed);
    QTRY_COMPARE_WITH_TIMEOUT(ports.framed.peers.size(), size_t(1), 10000);
    RawPeer &server = *ports.framed.peers.front();
    // The greeting goes out as soon as TCP connects, before the server has sent anything.
    QTRY_COMPARE(server.received, Hello);
    client.send("too early;");   // not settled: dropped
    // The 50 ms pause gives a premature connected, read or write a chance to show up.
    QTest::qWait(50);
    QVERIFY(events.isEmpty());
    QVERIFY(client.isConnecting());

    // Two frames in one write: the first must settle the attempt, and the second must still arrive
    // as its own read after connected.
    server.socket()->write(framing::encodeFrame(Position) + framing::encodeFrame("2\xF4" "ann"));
    QTRY_COMPARE_WITH_TIMEOUT(events.size(), 3, 10000);
    QCOMPARE(events, (QStringList{QStringLiteral("connected"),
                                  QStringLiteral("read ") + QString::fromLatin1(Position.toHex()),
                                  QStringLiteral("read 32f4616e6e")}));
    QVERIFY(client.isConnected());
    QCOMPARE(client.transport(), Transport::Framed);

    const qint64 start = testClockMs();
    QList<QByteArray> sent;
    for (int i = 0; i < 300; ++i) {
        sent.append("2\xF4<ann> line " + QByteArray::number(i));
        // Every send carries a 3000 ms gap, which the framed transport is expected to ignore.
        client.send(sent.last(), 3000);
    }
    // Expected stream: the greeting, then each message framed in send order, with nothing in
    // between.
    QByteArray expected = Hello;
    for (const QByteArray &m : std::as_const(sent))
        expected += framing::encodeFrame(m);
    QTRY_COMPARE_WITH_TIMEOUT(server.received.size(), expected.size(), 10000);
    QCOMPARE(server.received, expected);
    // If the gaps were honoured, the 299 pauses after the first send would take about 897 s;
    // finishing under 2.5 s shows framed sends skip them.
    QVERIFY(testClockMs() - start < 2500);
    // At most ten server reads for 300 frames shows the pass was written together, not one write
    // per send.
    QVERIFY2(server.readCount() <= 10, qPrintable(QString::number(server.readCount())));

    server.socket()->disconnectFromHost();
    QTRY_COMPARE_WITH_TIMEOUT(disconnected.size(), 1, 10000);
    QCOMPARE(errors.size(), 0);
    QCOMPARE(fellBack.size(), 0);
    // Once the framed attempt settled, the legacy port was never contacted.
    QVERIFY(ports.legacy.peers.empty());
}

// However the server's frames are cut into reads, each is one read().
void TestClientSocket::framedReadsAreJoinedAcrossReads_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QList<QByteArray>>("messages");

    const QByteArray a("3\xF4<ann> hello");
    // A 3000-byte body, so cut points at 100 and 1100 both fall inside it.
    const QByteArray b(3000, 'b');
    const QByteArray fa = framing::encodeFrame(a);
    const QByteArray fb = framing::encodeFrame(b);
    // The first write ends three bytes into b's header, so the client must keep a partial header
    // across reads.
    QTest::newRow("header cut") << QList<QByteArray>{fa + fb.left(3), fb.mid(3)}
                                << QList<QByteArray>{a, b};
    // b is cut at 100 and 1100, and the last chunk also carries all of a, so one read both
    // finishes one frame and holds another.
    QTest::newRow("body cut in three") << QList<QByteArray>{fb.left(100), fb.mid(100, 1000), fb.mid(1100) + fa}
                                       << QList<QByteArray>{b, a};
    QList<QByteArray> many;
    QByteArray stream;
    for (int i = 0; i < 2000; ++i) {
        many.append("3\xF4<bob> " + QByteArray::number(i));
        stream += framing::encodeFrame(many.last());
    }
    // A single write of 2000 frames must still give 2000 read() calls, in order.
    QTest::newRow("two thousand frames in one write") << QList<QByteArray>{stream} << many;
}

void TestClientSocket::framedReadsAreJoinedAcrossReads()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QList<QByteArray>, messages);
    TwoPorts ports;
    QVERIFY(ports.listen());
    QList<QByteArray> read;
    QObject::connect(&ports.client, &ClientSocket::read, &ports.client,
                     [&](const QByteArray &message) { read.append(message); });
    QVERIFY(ports.settleFramed());
    // The settling frame comes as the first read. It is cleared so only the messages from the
    // chunks are compared.
    QTRY_COMPARE(read, QList<QByteArray>{Position});
    read.clear();
    for (const QByteArray &chunk : std::as_const(chunks)) {
        ports.framed.peers.front()->socket()->write(chunk);
        // The 30 ms pause makes it likely that each chunk arrives in a read of its own.
        QTest::qWait(30);
    }
    QTRY_COMPARE_WITH_TIMEOUT(read.size(), messages.size(), 10000);
    QCOMPARE(read, messages);
    QVERIFY(ports.client.isConnected());
}

// When the framed port does not settle, the client says so once and goes to
// the legacy port, which then works exactly as a legacy connection.
void TestClientSocket::fallsBackToLegacy_data()
{
    QTest::addColumn<QString>("framedPort");   // how the framed port behaves
    // A phrase the fellBack reason must contain, compared without regard to case.
    QTest::addColumn<QString>("says");
    QTest::newRow("nothing listens") << QStringLiteral("closed") << QStringLiteral("refused");
    QTest::newRow("it answers like a legacy server")
        << QStringLiteral("legacy answer") << QStringLiteral("not a frame");
    QTest::newRow("it closes at once") << QStringLiteral("closes") << QStringLiteral("closed");
    QTest::newRow("it says nothing") << QStringLiteral("silent")
                                     << QStringLiteral("no frame within 2 s");
}

void TestClientSocket::fallsBackToLegacy()
{
    QFETCH(QString, framedPort);
    QFETCH(QString, says);
    FakeServer legacy;
    FakeServer framed;
    QVERIFY(legacy.listen());
    // The "closed" row never listens and points the client at a refused port instead.
    const bool listening = framedPort != QStringLiteral("closed");
    if (listening)
        QVERIFY(framed.listen());
    const quint16 port = listening ? framed.port() : closedPort();

    ClientSocket client;
    QStringList events;
    QString reason;
    QObject::connect(&client, &ClientSocket::fellBack, &client, [&](const QString &why) {
        events.append(QStringLiteral("fell back"));
        reason = why;
        // Inside fellBack the client already reports Legacy and still connecting, so fellBack
        // comes before the legacy connection completes.
        QVERIFY(client.isConnecting());
        QCOMPARE(client.transport(), Transport::Legacy);
    });
    QObject::connect(&client, &ClientSocket::connected, &client,
                     [&] { events.append(QStringLiteral("connected")); });
    QObject::connect(&client, &ClientSocket::error, &client,
                     [&](const QString &e) { events.append(QStringLiteral("error ") + e); });
    QByteArray read;
    QObject::connect(&client, &ClientSocket::read, &client,
                     [&](const QByteArray &message) { read += message; });

    const qint64 start = testClockMs();
    client.connectToHost(QStringLiteral("127.0.0.1"), legacy.port(), port, Transport::Framed);
    if (listening) {
        QTRY_COMPARE_WITH_TIMEOUT(framed.peers.size(), size_t(1), 10000);
        RawPeer &peer = *framed.peers.front();
        // Each row makes the framed peer misbehave in its own way. The silent row writes nothing
        // and leaves the connection open.
        if (framedPort == QStringLiteral("legacy answer"))
            peer.socket()->write(Position);
        else if (framedPort == QStringLiteral("closes"))
            peer.socket()->disconnectFromHost();
    }
    QTRY_COMPARE_WITH_TIMEOUT(events.size(), 2, 10000);
    QCOMPARE(events, (QStringList{QStringLiteral("fell back"), QStringLiteral("connected")}));
    QVERIFY2(reason.contains(says, Qt::CaseInsensitive), qPrintable(reason));
    // The reason names both the framed port that failed and the legacy port being tried.
    QVERIFY2(reason.contains(QString::number(port)) && reason.contains(QString::number(legacy.port())),
             qPrintable(reason));
    if (framedPort == QStringLiteral("silent"))
        QVERIFY(testClockMs() - start >= ClientSocket::FramedAnswerTimeoutMs - 50);
    QCOMPARE(client.transport(), Transport::Legacy);
    QVERIFY(client.isConnected());
    QVERIFY(client.lastError().isEmpty());

    // The legacy connection: raw bytes both ways, no greeting, no headers.
    QTRY_COMPARE(legacy.peers.size(), size_t(1));
    RawPeer &server = *legacy.peers.front();
    client.send("register;");
    QTRY_COMPARE(server.received, QByteArray("register;"));
    server.socket()->write("position");
    QTRY_COMPARE(read, QByteArray("position"));
    // The abandoned framed connection was dropped.
    if (listening)
        QTRY_VERIFY_WITH_TIMEOUT(framed.peers.front()->isClosed(), 10000);
    // No event arrived after the two expected ones, for example a late error from the abandoned
    // framed socket.
    QCOMPARE(events.size(), 2);
}

void TestClientSocket::fallbackThatFailsTooIsAnError()
{
    ClientSocket client;
    QStringList events;
    QObject::connect(&client, &ClientSocket::fellBack, &client,
                     [&] { events.append(QStringLiteral("fell back")); });
    QObject::connect(&client, &ClientSocket::connected, &client,
                     [&] { events.append(QStringLiteral("connected")); });
    QObject::connect(&client, &ClientSocket::error, &client,
                     [&] { events.append(QStringLiteral("error")); });
    QSignalSpy disconnected(&client, &ClientSocket::disconnected);
    // Both ports refuse, so the framed attempt fails and so does the legacy fallback.
    client.connectToHost(QStringLiteral("127.0.0.1"), closedPort(), closedPort(), Transport::Framed);
    QTRY_COMPARE_WITH_TIMEOUT(events.size(), 2, 10000);
    // fellBack comes first, then error, and connected never does.
    QCOMPARE(events, (QStringList{QStringLiteral("fell back"), QStringLiteral("error")}));
    QVERIFY(!client.lastError().isEmpty());
    QVERIFY(!client.isConnecting());
    // No disconnected, because no connection was ever made.
    QCOMPARE(disconnected.size(), 0);
}

// A server held to TLS whose TLS attempt fails: only when it would have
// been reached in clear is that a downgrade to ask about. A server that is
// down (nothing answers in clear either) is an ordinary failure, for the
// reconnect to try again. Either way nothing is sent in clear beyond the
// framed greeting, and the connection in clear is not kept.
void TestClientSocket::requiredTlsTellsAnOutageFromADowngrade_data()
{
    QTest::addColumn<QString>("framedPort");
    QTest::addColumn<bool>("legacyListens");
    QTest::addColumn<bool>("downgrade");
    QTest::newRow("both ports refuse") << QStringLiteral("closed") << false << false;
    // The framed server accepts and then aborts as soon as any bytes arrive, and the legacy port
    // refuses, so nothing answers either way.
    QTest::newRow("framed cuts every connection, legacy refuses") << QStringLiteral("cuts") << false << false;
    // Only the clear legacy port answers, which counts as a downgrade.
    QTest::newRow("framed refuses, legacy answers") << QStringLiteral("closed") << true << true;
    // The framed server aborts the TLS attempt but answers a clear greeting with a valid frame, so
    // it is reachable in clear.
    QTest::newRow("framed cuts TLS, answers in clear") << QStringLiteral("cuts TLS") << false << true;
}

void TestClientSocket::requiredTlsTellsAnOutageFromADowngrade()
{
    // Every row needs a TLS backend, so the whole test is skipped without one.
    if (!QSslSocket::supportsSsl())
        QSKIP("no TLS backend");
    QFETCH(QString, framedPort);
    QFETCH(bool, legacyListens);
    QFETCH(bool, downgrade);
    FakeServer legacy;
    if (legacyListens)
        QVERIFY(legacy.listen());
    QTcpServer framed;
    QList<QByteArray> framedGot; // the first bytes of each framed connection
    QObject::connect(&framed, &QTcpServer::newConnection, &framed, [&] {
        while (QTcpSocket *s = framed.nextPendingConnection()) {
            // Each read on a framed connection is recorded. The connection is aborted unless the
            // row is "cuts TLS" and the bytes start with the clear greeting, which is answered
            // with a hand-built frame.
            QObject::connect(s, &QTcpSocket::readyRead, s, [&, s] {
                const QByteArray got = s->readAll();
                framedGot.append(got);
                if (framedPort == QStringLiteral("cuts TLS") && got.startsWith(Hello))
                    s->write(header(quint32(Position.size())) + Position);
                else
                    s->abort();
            });
        }
    });
    if (framedPort != QStringLiteral("closed"))
        QVERIFY(framed.listen(QHostAddress::LocalHost, 0));
    // When the framed server does not listen, the client is pointed at a refused port.
    const quint16 port = framed.isListening() ? framed.serverPort() : closedPort();
    const quint16 legacyPort = legacyListens ? legacy.port() : closedPort();

    ClientSocket client;
    client.setTlsEnabled(true);
    // TLS is both enabled and required, so falling back to clear is not allowed.
    client.setRequireTls(true);
    QStringList events;
    QObject::connect(&client, &ClientSocket::fellBack, &client, [&] { events.append(QStringLiteral("fell back")); });
    QObject::connect(&client, &ClientSocket::connected, &client, [&] { events.append(QStringLiteral("connected")); });
    QObject::connect(&client, &ClientSocket::downgradeRefused, &client,
                     [&] { events.append(QStringLiteral("downgrade")); });
    QObject::connect(&client, &ClientSocket::error, &client, [&] { events.append(QStringLiteral("error")); });
    client.connectToHost(QStringLiteral("127.0.0.1"), legacyPort, port, Transport::Framed);
    // Waits for error, since every row ends in one.
    QTRY_VERIFY_WITH_TIMEOUT(events.contains(QStringLiteral("error")), 10000);
    // Downgrade rows expect downgradeRefused just before error. No row may produce fellBack or
    // connected.
    const QStringList expected = downgrade ? QStringList{QStringLiteral("downgrade"), QStringLiteral("error")}
                                           : QStringList{QStringLiteral("error")};
    QCOMPARE(events, expected);
    QVERIFY(!client.isConnecting() && !client.isConnected());
    // The reason names what failed in TLS, whichever step ended it.
    QVERIFY2(client.lastError().contains(QStringLiteral("Framed port %1: no TLS").arg(port)),
             qPrintable(client.lastError()));
    // When legacy answers, the client connects to it, sends nothing, and closes it.
    if (legacyListens) {
        QTRY_COMPARE_WITH_TIMEOUT(legacy.peers.size(), size_t(1), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(legacy.peers.front()->isClosed(), 10000);
        QCOMPARE(legacy.peers.front()->received, QByteArray());
    }
    // Each chunk on the framed port must be either a TLS handshake record, which starts with byte
    // 0x16, or exactly the clear greeting.
    for (const QByteArray &got : std::as_const(framedGot))
        QVERIFY(got.startsWith('\x16') || got == Hello);
}

// close() during the framed attempt ends it for good: no fallback later.
void TestClientSocket::closeWhileTryingFramedStopsTheAttempt()
{
    TwoPorts ports;
    QVERIFY(ports.listen());
    QSignalSpy fellBack(&ports.client, &ClientSocket::fellBack);
    QSignalSpy connected(&ports.client, &ClientSocket::connected);
    ports.connectFramed();
    QTRY_COMPARE_WITH_TIMEOUT(ports.framed.peers.size(), size_t(1), 10000);
    ports.client.close();
    QVERIFY(!ports.client.isConnecting());
    // Waits past the framed answer timeout plus 300 ms, so a fallback timer left running would
    // have fired by now.
    QTest::qWait(ClientSocket::FramedAnswerTimeoutMs + 300);
    QCOMPARE(fellBack.size(), 0);
    QCOMPARE(connected.size(), 0);
    QVERIFY(ports.legacy.peers.empty());
    // The framed connection was closed by close() itself, with no wait needed.
    QVERIFY(ports.framed.peers.front()->isClosed());
}

// Frames queued in the pass that closes still leave, as on the legacy wire.
void TestClientSocket::framedCloseWritesWhatWasQueued()
{
    TwoPorts ports;
    QVERIFY(ports.listen());
    QVERIFY(ports.settleFramed());
    QSignalSpy disconnected(&ports.client, &ClientSocket::disconnected);
    ports.client.send("say;");
    ports.client.send("quit;", 3000);
    ports.client.close();
    // Reported synchronously, as on the legacy wire.
    QCOMPARE(disconnected.size(), 1);
    RawPeer &server = *ports.framed.peers.front();
    QTRY_VERIFY_WITH_TIMEOUT(server.isClosed(), 10000);
    // The greeting, then both frames; quit; was written despite its 3000 ms gap.
    QCOMPARE(server.received, Hello + framing::encodeFrame("say;") + framing::encodeFrame("quit;"));
}

// Legacy asked for, or no framed port given: the framed port is never
// touched and nothing is said about it.
void TestClientSocket::legacyWithoutTryingFramed_data()
{
    QTest::addColumn<Transport>("preferred");
    QTest::addColumn<bool>("framedPortGiven");
    QTest::newRow("legacy preferred") << Transport::Legacy << true;
    // A framed port of 0 counts as no framed port given.
    QTest::newRow("framed preferred, no framed port") << Transport::Framed << false;
}

void TestClientSocket::legacyWithoutTryingFramed()
{
    QFETCH(Transport, preferred);
    QFETCH(bool, framedPortGiven);
    TwoPorts ports;
    QVERIFY(ports.listen());
    ClientSocket &client = ports.client;
    QSignalSpy fellBack(&client, &ClientSocket::fellBack);
    QSignalSpy connected(&client, &ClientSocket::connected);
    QByteArray read;
    QObject::connect(&client, &ClientSocket::read, &client,
                     [&](const QByteArray &message) { read += message; });
    client.connectToHost(QStringLiteral("127.0.0.1"), ports.legacy.port(),
                         framedPortGiven ? ports.framed.port() : quint16(0), preferred);
    // The transport is Legacy straight after connectToHost; no framed attempt is started.
    QCOMPARE(client.transport(), Transport::Legacy);
    QTRY_COMPARE_WITH_TIMEOUT(connected.size(), 1, 10000);
    QTRY_COMPARE(ports.legacy.peers.size(), size_t(1));
    RawPeer &server = *ports.legacy.peers.front();
    client.send("a;");
    client.send("b;", 60);
    QTRY_COMPARE(server.received, QByteArray("a;b;"));
    // A read ending at byte 2 means "a;" arrived on its own, so b; was held back by its 60 ms gap.
    QVERIFY(server.readEnds.contains(2));   // the gap still holds
    // The legacy wire's Windows-1252 reaches the owner in the Unicode layout.
    server.socket()->write(Position);
    // Bytes read from the legacy wire are converted before read() is emitted, so this differs from
    // what the server wrote.
    QTRY_COMPARE(read, QByteArray("5\xFF" "0\xFF" "mirvok"));
    server.received.clear();
    client.send(QByteArray("2\xFF<ann> \xC5\x81\xC3\xA9"));
    // Outgoing text is converted to the legacy encoding. The test expects one multibyte character
    // to become '?' and the other a single byte.
    QTRY_COMPARE(server.received, QByteArray("2\xF4<ann> ?\xE9"));
    QCOMPARE(fellBack.size(), 0);
    // The framed server never accepted a connection.
    QVERIFY(ports.framed.peers.empty());
}

void TestClientSocket::brokenFrameAfterSettlingClosesWithAnError_data()
{
    QTest::addColumn<QByteArray>("bad");
    QTest::addColumn<QString>("says");
    // A zero-length frame is malformed.
    QTest::newRow("length 0") << header(0) << QStringLiteral("length 0");
    // header(65537) declares a body larger than the client accepts. Only 100 body bytes follow, so
    // the error must come from the header alone.
    QTest::newRow("length 65 537") << header(65537) + QByteArray(100, 'x')
                                   << QStringLiteral("length 65537");
}

void TestClientSocket::brokenFrameAfterSettlingClosesWithAnError()
{
    QFETCH(QByteArray, bad);
    QFETCH(QString, says);
    TwoPorts ports;
    QVERIFY(ports.listen());
    ClientSocket &client = ports.client;
    QStringList events;
    QObject::connect(&client, &ClientSocket::read, &client, [&](const QByteArray &message) {
        events.append(QStringLiteral("read ") + QString::fromLatin1(message.toHex()));
    });
    QObject::connect(&client, &ClientSocket::error, &client,
                     [&](const QString &reason) { events.append(QStringLiteral("error ") + reason); });
    QObject::connect(&client, &ClientSocket::disconnected, &client,
                     [&] { events.append(QStringLiteral("disconnected")); });
    QVERIFY(ports.settleFramed());
    // The settling Position frame is the first event.
    QTRY_COMPARE(events.size(), 1);
    RawPeer &server = *ports.framed.peers.front();
    // A good frame, then the bad one, then a good frame that must never be delivered.
    server.socket()->write(framing::encodeFrame("ok") + bad + framing::encodeFrame("never"));
    QTRY_COMPARE_WITH_TIMEOUT(events.size(), 4, 10000);
    // Hex of "ok", the frame before the bad one, which is still delivered.
    QCOMPARE(events.at(1), QStringLiteral("read 6f6b"));
    QVERIFY2(events.at(2).startsWith(QStringLiteral("error ")) && events.at(2).contains(says),
             qPrintable(events.at(2)));
    QCOMPARE(events.at(3), QStringLiteral("disconnected"));
    // mid(6) strips the "error " prefix added by the handler, leaving the reason as emitted.
    QCOMPARE(client.lastError(), events.at(2).mid(6));
    QVERIFY(!client.isConnected());
    QTRY_VERIFY_WITH_TIMEOUT(server.isClosed(), 10000);
    // Gives a late read of "never" or a second error time to appear.
    QTest::qWait(50);
    QCOMPARE(events.size(), 4);
}

// Runs the tests with a non-GUI application object. The moc include is needed because the Q_OBJECT
// class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestClientSocket)
#include "tst_clientsocket.moc"
