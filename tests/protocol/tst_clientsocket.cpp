/*
 * Runs ClientSocket against FakeServer, a listening socket on the loopback address whose accepted
 * connections each become a RawPeer that records what arrives. Each test counts the client's
 * connected, disconnected and error signals with QSignalSpy and reads isConnected, isConnecting
 * and lastError. The QTRY macros spin the event loop until their condition holds or the timeout
 * runs out, so socket traffic only moves while a test waits in one of them. The cases cover a
 * server-side close, a client-side close (including one from inside the client's own read
 * handler), a refused port, sends outside a connection, a second connect while one is pending, and
 * delayed sends.
 */
#include "clientsocket.h"

#include "rawpeer.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <memory>
#include <vector>

using chat::ClientSocket;

// A plain listening socket standing in for the chat server; every accepted
// connection becomes a raw peer.
struct FakeServer
{
    QTcpServer server;
    // Each RawPeer is held by unique_ptr, so a `RawPeer &` taken from front() stays valid even
    // when a later accept makes the vector reallocate.
    std::vector<std::unique_ptr<RawPeer>> peers;

    FakeServer()
    {
        // The server is the context object, so the lambda is disconnected when the server is
        // destroyed. The loop takes every pending connection, so none is left waiting in the
        // server's queue.
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
            while (QTcpSocket *s = server.nextPendingConnection())
                peers.push_back(std::make_unique<RawPeer>(s));
        });
    }
    // Port 0 lets the system pick a free port, and port() reads it back after listen() succeeds.
    bool listen() { return server.listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return server.serverPort(); }
};

// A port on which nothing listens.
static quint16 closedPort()
{
    QTcpServer probe;
    // A return of 0 marks failure, and refusedConnectionReportsItsReason checks for it before
    // using the port.
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    const quint16 port = probe.serverPort();
    // Closing the probe frees the port, so a connection to it is refused.
    probe.close();
    return port;
}

// Each private slot is one test case, and QTest runs them in declaration order.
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
};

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

    // The connect is asynchronous: right after the call the client is connecting but not yet
    // connected.
    client.connectToHost(QStringLiteral("127.0.0.1"), fake.port());
    QVERIFY(client.isConnecting());
    QVERIFY(!client.isConnected());
    QTRY_COMPARE_WITH_TIMEOUT(connected.size(), 1, 10000);
    QVERIFY(client.isConnected());
    QVERIFY(!client.isConnecting());
    // The accept on the server side can come after the client has already reported connected, so
    // the test waits for the peer as well.
    QTRY_COMPARE(fake.peers.size(), size_t(1));
    RawPeer &server = *fake.peers.front();

    client.send("register;");
    client.send("say;");
    // The two sends arrive back to back with nothing added between them, as "register;say;".
    QTRY_COMPARE(server.received, QByteArray("register;say;"));
    server.socket()->write("position");
    // The handler appends, so the comparison holds however the bytes are split across read
    // signals.
    QTRY_COMPARE(read, QByteArray("position"));

    // The server ending the connection is an ordinary close, not an error.
    server.socket()->disconnectFromHost();
    QTRY_COMPARE_WITH_TIMEOUT(disconnected.size(), 1, 10000);
    QVERIFY(!client.isConnected());
    QVERIFY(!client.isConnecting());
    QCOMPARE(errors.size(), 0);
    QVERIFY(client.lastError().isEmpty());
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
    // The second argument delays this message by 3000 ms, as gapsWorkAsOnTheServer shows with 50
    // ms. Because close() comes right after, the delay must not hold back the bytes.
    client.send("quit;", 3000);
    client.close();
    // A plain QCOMPARE, not a QTRY: close() must emit disconnected before it returns.
    QCOMPARE(disconnected.size(), 1);
    QVERIFY(!client.isConnected());
    QVERIFY(!client.isConnecting());
    client.send("after;");   // not connected: dropped

    // The test waits until the server side sees the connection end. Only then is received
    // complete: "say;quit;" with no "after;".
    QTRY_COMPARE_WITH_TIMEOUT(server.socket()->state(), QAbstractSocket::UnconnectedState, 10000);
    QCOMPARE(server.received, QByteArray("say;quit;"));
    // The system's own disconnect arrives after close() and must not add a second signal.
    QCOMPARE(disconnected.size(), 1);
}

void TestClientSocket::closeInsideReadHandler()
{
    FakeServer fake;
    QVERIFY(fake.listen());
    ClientSocket client;
    QSignalSpy disconnected(&client, &ClientSocket::disconnected);
    QObject::connect(&client, &ClientSocket::read, &client, [&](const QByteArray &) {
        // The client is closed from inside the slot handling its own read signal.
        client.close();
    });
    client.connectToHost(QStringLiteral("127.0.0.1"), fake.port());
    QTRY_VERIFY_WITH_TIMEOUT(client.isConnected(), 10000);
    QTRY_COMPARE(fake.peers.size(), size_t(1));
    fake.peers.front()->socket()->write("kicked");
    QTRY_COMPARE_WITH_TIMEOUT(disconnected.size(), 1, 10000);
    // The server side must also see the connection end, and the count stays at 1 after that.
    QTRY_COMPARE_WITH_TIMEOUT(fake.peers.front()->socket()->state(),
                              QAbstractSocket::UnconnectedState, 10000);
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
    // watcher is the context of the destroyed connections. It is declared after client, so it is
    // destroyed first, and the client's own teardown of its sockets at the end no longer calls the
    // lambda.
    QObject watcher;
    QObject::connect(&client, &ClientSocket::read, &client, [&](const QByteArray &) {
        if (handled)
            return;
        handled = true;
        insideHandler = true;
        // Only sockets that are children of client are watched. A destruction counts as premature
        // only while insideHandler is true.
        for (QTcpSocket *socket : client.findChildren<QTcpSocket *>()) {
            QObject::connect(socket, &QObject::destroyed, &watcher,
                             [&] { deletedInside = deletedInside || insideHandler; });
        }
        fake.peers.front()->socket()->disconnectFromHost();
        // This QTRY runs a nested event loop inside the read handler, the way a modal dialog
        // would, so the disconnect is delivered while the handler is still on the stack.
        QTRY_COMPARE_WITH_TIMEOUT(disconnected.size(), 1, 10000);
        QVERIFY(!client.isConnected());
        client.send("late;");   // no longer connected: dropped
        QTest::qWait(20);       // give a premature deletion its chance
        insideHandler = false;
    });
    client.connectToHost(QStringLiteral("127.0.0.1"), fake.port());
    QTRY_VERIFY_WITH_TIMEOUT(client.isConnected(), 10000);
    QTRY_COMPARE(fake.peers.size(), size_t(1));
    fake.peers.front()->socket()->write("frozen");
    QTRY_VERIFY_WITH_TIMEOUT(handled, 10000);
    QCOMPARE(disconnected.size(), 1);
    // No client socket was destroyed while the handler was running.
    QVERIFY(!deletedInside);

    // The same object connects again afterwards.
    client.connectToHost(QStringLiteral("127.0.0.1"), fake.port());
    QTRY_VERIFY_WITH_TIMEOUT(client.isConnected(), 10000);
    // The reconnect emits no further disconnected signal.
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
    // close() is called right after connectToHost, before the event loop has run.
    client.close();
    QVERIFY(!client.isConnecting());
    QCOMPARE(disconnected.size(), 0);
    // Let the accept, if the kernel made one, and its close come through.
    QTRY_COMPARE_WITH_TIMEOUT(fake.peers.size() == 0
                                  || fake.peers.front()->socket()->state()
                                         == QAbstractSocket::UnconnectedState,
                              true, 10000);
    // Even after the event loop has run, the dropped attempt emits neither connected nor
    // disconnected.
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
    // The refusal comes through the error signal exactly once, and never as a disconnect.
    QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 1, 10000);
    QVERIFY(!client.lastError().isEmpty());
    // The text in the signal's first argument equals lastError().
    QCOMPARE(errors.first().first().toString(), client.lastError());
    QVERIFY(!client.isConnected());
    QVERIFY(!client.isConnecting());
    QCOMPARE(connected.size(), 0);
    QCOMPARE(disconnected.size(), 0);

    // A new attempt starts with a clean slate.
    FakeServer fake;
    QVERIFY(fake.listen());
    client.connectToHost(QStringLiteral("127.0.0.1"), fake.port());
    // connectToHost clears lastError at once, before any event is processed.
    QVERIFY(client.lastError().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(connected.size(), 1, 10000);
}

void TestClientSocket::sendingWhileNotConnectedSendsNothing()
{
    FakeServer fake;
    QVERIFY(fake.listen());
    ClientSocket client;
    // Both "before;" and "connecting;" are sent while not connected, so neither reaches the
    // server.
    client.send("before;");
    client.connectToHost(QStringLiteral("127.0.0.1"), fake.port());
    client.send("connecting;");
    QTRY_VERIFY_WITH_TIMEOUT(client.isConnected(), 10000);
    QTRY_COMPARE(fake.peers.size(), size_t(1));
    client.send("connected;");
    // The wait is for 10 bytes, the length of "connected;". The exact comparison then shows that
    // neither earlier message slipped in ahead of it.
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
    client.connectToHost(QStringLiteral("127.0.0.1"), fake.port());
    // The first attempt may already have been accepted by the server, so fake.peers can end up
    // holding one peer or two.
    client.connectToHost(QStringLiteral("127.0.0.1"), fake.port());
    QTRY_COMPARE_WITH_TIMEOUT(connected.size(), 1, 10000);
    client.send("hello;");
    // It is not known which peer carries the traffic, so all received bytes are joined. "hello;"
    // must appear exactly once in total.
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
    // The start time is read before anything is queued, so the gap is measured from before
    // "quit;".
    const qint64 start = testClockMs();
    client.send("quit;");
    // "quit;" goes out at once, and "bye;" only after a 50 ms pause.
    client.send("bye;", 50);
    QTRY_COMPARE_WITH_TIMEOUT(server.received, QByteArray("quit;bye;"), 10000);
    // The arrival time recorded by the peer at 9 bytes, the full "quit;bye;", must be at least 50
    // ms after start.
    QVERIFY(server.timeWhenReceived(9) - start >= 50);
}

// Sockets need an event loop, so a core application is created, but no GUI.
QTEST_GUILESS_MAIN(TestClientSocket)
#include "tst_clientsocket.moc"
