// The room found without its address: the real headless server answers the
// client's finder over UDP on loopback (never a broadcast: the finder is
// told to ask 127.0.0.1 only), keeps its answers bounded under a flood and
// drops what is not a question.

#include "headlessserver.h"
#include "rawclient.h"
#include "wirebytes.h"
#include "roomfinder.h"

#include "discovery.h"
#include "discoveryresponder.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkDatagram>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUdpSocket>

using client::FoundRooms;
using client::RoomFinder;

namespace {

QString printedFingerprint(const QByteArray &output)
{
    static const QRegularExpression line(QStringLiteral("^certificate fingerprint (SHA256:[0-9a-f]{64})$"),
                                         QRegularExpression::MultilineOption);
    return line.match(QString::fromUtf8(output)).captured(1);
}

// A UDP socket on an ephemeral loopback port that counts what comes back.
struct Asker
{
    QUdpSocket socket;
    QList<QByteArray> received;

    Asker()
    {
        socket.bind(QHostAddress::LocalHost, 0);
        QObject::connect(&socket, &QUdpSocket::readyRead, [this] {
            while (socket.hasPendingDatagrams())
                received.append(socket.receiveDatagram().data());
        });
    }
    void send(const QByteArray &bytes, quint16 port) { socket.writeDatagram(bytes, QHostAddress::LocalHost, port); }
};

} // namespace

class TestDiscoveryEndToEnd : public QObject
{
    Q_OBJECT

    HeadlessServer server;

private Q_SLOTS:
    void cleanup() { server.kill(); }

    // The finder lists the room with what the server says of itself, and
    // follows the number of users as it changes.
    void finderListsTheRoom()
    {
        QVERIFY(server.start({QStringLiteral("--room-name"), QStringLiteral("Ruang 3 ☕")}));
        RoomFinder finder;
        finder.setTargets({{QHostAddress(QHostAddress::LocalHost), server.framedPort()}});
        finder.start();
        const FoundRooms &rooms = finder.rooms();
        QTRY_COMPARE(rooms.rowCount(), 1);
        const FoundRooms::Entry &found = rooms.entries().first();
        QCOMPARE(found.host, QStringLiteral("127.0.0.1"));
        QCOMPARE(found.room.name, QStringLiteral("Ruang 3 ☕"));
        QCOMPARE(found.room.framedPort, server.framedPort());
        QCOMPARE(found.room.legacyPort, server.port());
        QVERIFY(found.room.tls);
        QVERIFY(server.waitForOutput("certificate fingerprint"));
        QCOMPARE(found.room.fingerprint, printedFingerprint(server.output()));
        QCOMPARE(found.room.users, 0);
        QCOMPARE(rooms.index(0, 0).data(FoundRooms::AddressRole).toString(),
                 QStringLiteral("127.0.0.1:%1").arg(server.port()));

        // One registers; the next round of questions shows it.
        RawClient ann;
        QVERIFY(ann.connectTo(server.port()));
        ann.send(wire("1" F4 "ann" GR "Name ann" BG "host-ann"));
        QVERIFY(server.waitForOutput("registered at position 0: nick ann"));
        QTRY_COMPARE_WITH_TIMEOUT(rooms.entries().first().room.users, 1, 3 * RoomFinder::AskEveryMs);
        QCOMPARE(rooms.rowCount(), 1);
    }

    // Without a name of its own the room is "Chat on" the host's name.
    void defaultRoomName()
    {
        QVERIFY(server.start());
        Asker asker;
        asker.send(chat::discovery::question(), server.framedPort());
        QTRY_COMPARE(asker.received.size(), 1);
        const auto room = chat::discovery::readAnswer(asker.received.first());
        QVERIFY(room);
        QCOMPARE(room->name, QStringLiteral("Chat on %1").arg(QHostInfo::localHostName()));
    }

    // What is not a question gets no answer and does not stop the server
    // answering the next question.
    void garbageIsDropped()
    {
        QVERIFY(server.start());
        Asker asker;
        const QByteArray head("LANCHAT?txtvers=1\n");
        for (const QByteArray &garbage : QList<QByteArray>{QByteArray(), QByteArray("LANCHAT?"), head, QByteArray(128, '\xff'),
                                          QByteArray(head + QByteArray(600, '\0')), QByteArray(60000, 'x'),
                                          chat::discovery::answer({QStringLiteral("x"), 1, 0, false, {}, 0}, 256)})
            asker.send(garbage, server.framedPort());
        asker.send(chat::discovery::question(), server.framedPort());
        // Answers leave in the order of the questions: any answer to the
        // garbage would have come first.
        QTRY_COMPARE(asker.received.size(), 1);
        QVERIFY(chat::discovery::readAnswer(asker.received.first()));
        QVERIFY(server.process().state() == QProcess::Running);
    }

    // A flood of questions from one address gets a few answers, each no
    // longer than AnswerFactor times its question; the address is answered
    // again once the window has passed.
    void floodGetsBoundedAnswers()
    {
        QVERIFY(server.start());
        Asker flood;
        for (int i = 0; i < 200; ++i)
            flood.send(chat::discovery::question(), server.framedPort());
        QTRY_VERIFY(!flood.received.isEmpty());
        // Another port of the same address: its answer comes once the
        // window has passed, after every answer to the flood.
        Asker later;
        QTimer again;
        QObject::connect(&again, &QTimer::timeout,
                         [&] { later.send(chat::discovery::question(), server.framedPort()); });
        again.start(200);
        QTRY_VERIFY_WITH_TIMEOUT(!later.received.isEmpty(), 10000);
        QVERIFY2(flood.received.size() <= chat::DiscoveryResponder::AnswersPerWindow,
                 qPrintable(QString::number(flood.received.size())));
        for (const QByteArray &answer : std::as_const(flood.received))
            QVERIFY(answer.size() <= chat::discovery::AnswerFactor * chat::discovery::QuestionBytes);
    }

    // --discover's list: addresses with or without a port; anything else
    // refused whole.
    void targetsFromTheCommandLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("targets"); // "address:port"; empty: refused
        QTest::newRow("one") << QStringLiteral("192.168.1.255") << QStringList{QStringLiteral("192.168.1.255:201")};
        QTest::newRow("several, ports") << QStringLiteral("127.0.0.1:5001, 10.0.0.255")
                                        << QStringList{QStringLiteral("127.0.0.1:5001"), QStringLiteral("10.0.0.255:201")};
        QTest::newRow("empty") << QString() << QStringList();
        QTest::newRow("name") << QStringLiteral("chat.lan") << QStringList();
        QTest::newRow("IPv6") << QStringLiteral("::1") << QStringList();
        QTest::newRow("port 0") << QStringLiteral("127.0.0.1:0") << QStringList();
        QTest::newRow("port too big") << QStringLiteral("127.0.0.1:65536") << QStringList();
        QTest::newRow("one bad of two") << QStringLiteral("127.0.0.1,x") << QStringList();
    }
    void targetsFromTheCommandLine()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, targets);
        const auto parsed = RoomFinder::parseTargets(text, 201);
        QStringList got;
        for (const RoomFinder::Target &t : parsed.value_or(QList<RoomFinder::Target>()))
            got.append(QStringLiteral("%1:%2").arg(t.address.toString()).arg(t.port));
        QCOMPARE(parsed.has_value(), !targets.isEmpty());
        QCOMPARE(got, targets);
    }

    // Discovery=false leaves the UDP port unbound: nothing answers there.
    void settingTurnsItOff()
    {
        QTemporaryDir dir;
        const QString config = dir.filePath(QStringLiteral("chatserver.ini"));
        QFile file(config);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\nDiscovery=false\n");
        file.close();
        QVERIFY(server.start({QStringLiteral("--config"), config}));
        QUdpSocket probe;
        QVERIFY2(probe.bind(QHostAddress::AnyIPv4, server.framedPort()), qPrintable(probe.errorString()));
    }
};

QTEST_GUILESS_MAIN(TestDiscoveryEndToEnd)
#include "tst_discoveryendtoend.moc"
