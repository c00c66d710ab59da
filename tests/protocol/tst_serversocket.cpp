#include "serversocket.h"

#include "rawpeer.h"

#include <QEventLoop>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

using chat::ServerSocket;

// A listening ServerSocket and raw peers connected to it one after the other,
// so that peer i is connection i.
struct Fixture
{
    ServerSocket server;
    std::vector<std::unique_ptr<RawPeer>> peers;

    bool start(int connections)
    {
        if (!server.listen(0))
            return false;
        for (int i = 0; i < connections; ++i) {
            if (!addPeer())
                return false;
        }
        return true;
    }

    bool addPeer()
    {
        const int before = server.count();
        peers.push_back(std::make_unique<RawPeer>());
        peers.back()->connectTo(server.port());
        return QTest::qWaitFor([&] { return server.count() == before + 1; }, 10000);
    }

    // Peer `peer` writes a marker; returns the index the server read it at.
    int indexOfPeer(int peer)
    {
        QSignalSpy reads(&server, &ServerSocket::clientRead);
        const QByteArray marker = "peer " + QByteArray::number(peer);
        peers.at(peer)->socket()->write(marker);
        if (!QTest::qWaitFor([&] { return !reads.isEmpty(); }, 10000))
            return -1;
        if (reads.first().at(1).toByteArray() != marker)
            return -2;
        return reads.first().at(0).toInt();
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
    void peerThatStopsReadingIsClosed();
    void portInUseIsReported();
    void listenErrorText_data();
    void listenErrorText();
    void stopClosesAllWithoutDisconnectEvents();
    void stopInsideADisconnectHandler();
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
void TestServerSocket::peerThatStopsReadingIsClosed()
{
    Fixture f;
    constexpr qint64 Bound = 64 * 1024;
    f.server.setMaxQueuedBytes(Bound);
    QVERIFY(f.start(2));
    f.peers.at(0)->stopReading();

    bool inSend = false;
    bool closedInsideSend = false;
    qint64 mostQueued = 0;
    QList<QPair<int, int>> seen;   // index, count
    QObject::connect(&f.server, &ServerSocket::clientDisconnected, &f.server, [&](int index) {
        closedInsideSend = closedInsideSend || inSend;
        seen.append({index, f.server.count()});
    });

    const QByteArray chunk(8 * 1024, 'x');
    qint64 sentToReader = 0;
    // Once per pass of the event loop: as fast as a reading peer takes it.
    QTimer pump;
    pump.setInterval(0);
    QObject::connect(&pump, &QTimer::timeout, &f.server, [&] {
        if (!seen.isEmpty())
            return;
        mostQueued = qMax(mostQueued, f.server.queuedBytes(0));
        inSend = true;
        f.server.send(0, chunk);
        f.server.send(1, chunk);
        inSend = false;
        sentToReader += chunk.size();
    });
    pump.start();
    QTRY_VERIFY_WITH_TIMEOUT(!seen.isEmpty(), 15000);
    pump.stop();

    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen.first(), qMakePair(0, 2));
    QVERIFY(!closedInsideSend);
    QVERIFY(mostQueued <= Bound);
    QCOMPARE(f.server.count(), 1);
    // The reader moved down to index 0, still connected, and gets everything.
    QTRY_COMPARE_WITH_TIMEOUT(f.peers.at(1)->received.size(), sentToReader, 10000);
    QCOMPARE(f.indexOfPeer(1), 0);
    QCOMPARE(seen.size(), 1);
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
}

void TestServerSocket::listenErrorText()
{
    QFETCH(int, error);
    QFETCH(int, port);
    QFETCH(QStringList, mustSay);
    const QString text = ServerSocket::listenErrorText(QAbstractSocket::SocketError(error),
                                                       quint16(port),
                                                       QStringLiteral("system says no"));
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

QTEST_GUILESS_MAIN(TestServerSocket)
#include "tst_serversocket.moc"
