// The real `chatserver --headless` on a free port, driven by raw sockets and
// its standard input.

#include "headlessserver.h"
#include "rawclient.h"
#include "wirebytes.h"
#include "wireform.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>

namespace {

const QByteArray Password = "Zq9pass";

} // namespace

class TestServerHeadless : public QObject
{
    Q_OBJECT

private:
    HeadlessServer server{{{QStringLiteral("CHATSERVER_INITIAL_MODERATOR_PASSWORD"), QString::fromLatin1(Password)},
                           // No display: --headless must not need one.
                           {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform")}}};

    // The transport of the test row that runs; join() takes it unless told.
    RawClient::Wire m_wire = RawClient::Wire::Legacy;

    // The moderator password travels to legacy connections only.
    static QByteArray passwordOn(RawClient::Wire transport)
    {
        return transport == RawClient::Wire::Legacy ? Password : QByteArray();
    }

    quint16 portFor(RawClient::Wire transport) const
    {
        return transport == RawClient::Wire::Legacy ? server.port() : server.framedPort();
    }

    // The tests whose behaviour must not depend on the wire run once per
    // transport, as rows of one table.
    static void transportRows()
    {
        QTest::addColumn<bool>("framed");
        QTest::newRow("legacy") << false;
        QTest::newRow("framed") << true;
    }

    void fetchWire()
    {
        QFETCH(bool, framed);
        m_wire = framed ? RawClient::Wire::Framed : RawClient::Wire::Legacy;
    }

    std::unique_ptr<RawClient> join(const QByteArray &nick, int position, const QByteArray &nickList)
    {
        return join(nick, position, nickList, m_wire);
    }

    std::unique_ptr<RawClient> join(const QByteArray &nick, int position, const QByteArray &nickList,
                                    RawClient::Wire transport)
    {
        auto client = std::make_unique<RawClient>(transport);
        if (!client->connectTo(portFor(transport)))
            return nullptr;
        if (!client->expect(wire("5" F4) + QByteArray::number(position) + wire(A7) + passwordOn(transport)))
            return nullptr;
        client->send(wire("1" F4) + nick + GR "Name " + nick + BG "host-" + nick);
        if (!client->expect(wire("4" F4) + nickList))
            return nullptr;
        return client;
    }

private Q_SLOTS:
    void init()
    {
        m_wire = RawClient::Wire::Legacy;
        QVERIFY(server.start({}, 10000));
    }

    void cleanup() { server.kill(); }

    // One room, three clients: ann on the legacy port, "Łukasz" and "你好" on
    // the Unicode framed transport. The two Unicode clients exchange any
    // text exactly; ann gets Windows-1252 with one "?" per character it
    // lacks, and what ann sends reaches the others decoded.
    void mixedRoomOfLegacyAndUnicodeClients()
    {
        const QByteArray lukasz("\xC5\x81ukasz");
        const QByteArray nihao("\xE4\xBD\xA0\xE5\xA5\xBD");
        auto ann = join("ann", 0, wire("ann" A7), RawClient::Wire::Legacy);
        QVERIFY(ann);
        auto luk = join(lukasz, 1, "ann" A7 + lukasz + A7, RawClient::Wire::Unicode);
        QVERIFY(luk);
        QVERIFY(ann->expectRaw("2\xF4?ukasz"));
        auto ni = join(nihao, 2, "ann" A7 + lukasz + A7 + nihao + A7, RawClient::Wire::Unicode);
        QVERIFY(ni);
        QVERIFY(ann->expectRaw("2\xF4??"));
        QVERIFY(luk->expect("2" F4 + nihao));

        // Any text between the Unicode clients, exactly; "?" forms for ann.
        const QByteArray text("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD \xC5\x98" "eho\xC5\x99 \xC4\x9F\xC3\xBC\xC5\x9F\xC4\xB1 "
                              "\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7 \xC3\xA7 \xC2\xA7\xC2\xB1 a!b`c \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D");
        luk->send("2" F4 "<" + lukasz + "> " + text);
        QVERIFY(ni->expect("3" F4 "<" + lukasz + "> " + text));
        QVERIFY(luk->expect("3" F4 "<" + lukasz + "> " + text));
        QVERIFY(ann->expectRaw("3\xF4<?ukasz> ? ?eho? ?\xFC?? ???? \xE7 \xA7\xB1 a!b`c ????"));

        // ann's Windows-1252, separator characters and the undefined bytes
        // among it: back to ann byte for byte, to the others decoded.
        ann->sendRaw("2\xF4<ann> caf\xE9 \x80 \xA7\xB1\xE6 ok! \x81\x9D");
        QVERIFY(ann->expectRaw("3\xF4<ann> caf\xE9 \x80 \xA7\xB1\xE6 ok! \x81\x9D"));
        const QByteArray decoded = "3" F4 "<ann> caf\xC3\xA9 \xE2\x82\xAC " A7 B1 E6 " ok" BG " \xC2\x81\xC2\x9D";
        QVERIFY(luk->expect(decoded));
        QVERIFY(ni->expect(decoded));

        // ann names the others by what the legacy wire shows of them.
        QTest::qWait(20);
        ann->sendRaw("3\xF4" "0`?UKASZ");
        QVERIFY(ann->expectRaw("6\xF4Name ?ukasz"));
        QVERIFY(ann->expectRaw("7\xF4host-?ukasz"));
        ann->sendRaw("4\xF4" "0`??" "!hi"); // "??!" split: no trigraph warning
        QVERIFY(ni->expect("8" F4 "ann" GR "hi"));

        // Nicks stay unique on the framed transport, in any letter case.
        ni->send("6" F4 "2" A7 "\xC5\x82UKASZ");
        QVERIFY(ni->expect("29" F4 "\xC5\x82UKASZ"));
        ni->send("6" F4 "2" A7 "Zo\xC3\xAB");
        QVERIFY(ni->expect("11" F4 F4 "2" A7 "Zo\xC3\xAB"));
        QVERIFY(ann->expectRaw("11\xF4\xF4" "2\xA7Zo\xEB"));
    }

    void groupJoinsChatsQuitsAndOneDies_data() { transportRows(); }

    void groupJoinsChatsQuitsAndOneDies()
    {
        fetchWire();
        auto ann = join("ann", 0, wire("ann" A7));
        QVERIFY(ann);
        auto bob = join("bob", 1, wire("ann" A7 "bob" A7));
        QVERIFY(bob);
        QVERIFY(ann->expect(wire("2" F4 "bob")));
        auto cid = join("cid", 2, wire("ann" A7 "bob" A7 "cid" A7));
        QVERIFY(cid);
        QVERIFY(ann->expect(wire("2" F4 "cid")));
        QVERIFY(bob->expect(wire("2" F4 "cid")));
        QVERIFY(server.waitForOutput("registered at position 2: nick cid"));

        ann->send(wire("2" F4 "<ann> hello " A7 " everyone"));
        for (RawClient *c : {ann.get(), bob.get(), cid.get()})
            QVERIFY(c->expect(wire("3" F4 "<ann> hello " A7 " everyone")));

        bob->send(wire("4" F4 "1" GR "CID" BG "psst!"));
        QVERIFY(cid->expect(wire("8" F4 "bob" GR "psst!")));

        cid->send(wire("3" F4 "2" GR "ann"));
        QVERIFY(cid->expect(wire("6" F4 "Name ann")));
        QVERIFY(cid->expect(wire("7" F4 "host-ann")));

        // bob quits: cid moves down to 1, then both hear who left.
        bob->send(wire("5" F4 "1"));
        QVERIFY(bob->waitClosed());
        QVERIFY(cid->expect(wire("5" F4 "1" A7) + passwordOn(m_wire)));
        QVERIFY(ann->expect(wire("10" F4 "1" A7 "2")));
        QVERIFY(cid->expect(wire("10" F4 "1" A7 "2")));

        // cid, now at position 1, dies without a word.
        cid->socket.abort();
        QVERIFY(ann->expect(wire("10" F4 "1" A7 "1")));

        // A newcomer takes position 1 and finds only ann before it.
        auto dan = join("dan", 1, wire("ann" A7 "dan" A7));
        QVERIFY(dan);
        QVERIFY(ann->expect(wire("2" F4 "dan")));
        QVERIFY(server.stop());
    }

    void badInputAndASilentConnectionHarmNobody_data() { transportRows(); }

    void badInputAndASilentConnectionHarmNobody()
    {
        fetchWire();
        auto ann = join("ann", 0, wire("ann" A7));
        QVERIFY(ann);
        RawClient junk(m_wire);
        QVERIFY(junk.connectTo(portFor(m_wire)));
        QVERIFY(junk.expect(wire("5" F4 "1" A7) + passwordOn(m_wire)));
        junk.send(QByteArray(A7).repeated(10 * 1024));
        junk.send(wire("4" F4));
        junk.send(wire("\x00\x01" F4 F4 F4));

        // bob registers behind the silent connection: after the grace the
        // silent one is closed and bob moves up to position 1.
        RawClient bob(m_wire);
        QVERIFY(bob.connectTo(portFor(m_wire)));
        QVERIFY(bob.expect(wire("5" F4 "2" A7) + passwordOn(m_wire)));
        bob.send(wire("1" F4 "bob" GR "Bob" BG "hb"));
        QVERIFY(junk.waitClosed());
        QVERIFY(bob.expect(wire("5" F4 "1" A7) + passwordOn(m_wire)));
        QVERIFY(bob.expect(wire("4" F4 "ann" A7 "bob" A7)));
        QVERIFY(ann->expect(wire("2" F4 "bob")));

        // A registered user's malformed requests only reach the operator.
        bob.send(wire("3" F4 "x" GR "ann"));
        QVERIFY(server.waitForOutput("error: Request from position 1 dropped"));
        bob.send(wire("2" F4 "<bob> still here"));
        QVERIFY(ann->expect(wire("3" F4 "<bob> still here")));
        QVERIFY(bob.expect(wire("3" F4 "<bob> still here")));
        QVERIFY(server.stop());
    }

    void operatorCommands_data() { transportRows(); }

    void operatorCommands()
    {
        fetchWire();
        auto ann = join("ann", 0, wire("ann" A7));
        QVERIFY(ann);

        qsizetype from = server.output().size();
        server.command("users");
        QVERIFY(server.waitForOutput("users: 1 registered, 1 connections", from));
        QVERIFY(server.waitForOutput("0\tann\tName ann\thost-ann\tmoderator: "
                                     + QByteArray(m_wire == RawClient::Wire::Framed ? "no\tframed" : "unknown\tlegacy"),
                                     from));

        server.command("mode on");
        QVERIFY(ann->expect(wire("13" F4) + passwordOn(m_wire)));
        server.command("mode off");
        QVERIFY(ann->expect(wire("17" F4)));

        from = server.output().size();
        server.command("password wrong a a");
        QVERIFY(server.waitForOutput("Password Salah", from));
        server.command("password " + Password + " a b");
        QVERIFY(server.waitForOutput(" Password missmatch", from));
        server.command("password " + Password + " Nw7secret Nw7secret");
        QVERIFY(ann->expect(wire("13" F4) + (m_wire == RawClient::Wire::Framed ? QByteArray() : "Nw7secret")));
        QVERIFY(server.waitForOutput("moderator password changed", from));

        server.command("frobnicate");
        QVERIFY(server.waitForOutput("usage: users | mode on", from));

        server.command("deactivate");
        QVERIFY(ann->waitClosed());
        from = server.output().size();
        server.command("activate");
        QVERIFY(server.readPort(from) != 0);
        QVERIFY(server.readFramedPort(from) != 0);
        // A fresh start: position 0 and the initial password again.
        QVERIFY(join("bob", 0, wire("bob" A7)));

        QVERIFY2(!server.output().contains("Nw7secret") && !server.output().contains(Password),
                 server.output().constData());
        server.command("quit");
        QVERIFY(server.process().waitForFinished(10000));
        QCOMPARE(server.process().exitCode(), 0);
    }

    // A legacy read that holds several whole requests of its sender is
    // relayed one line per request, to framed and legacy users alike; a read
    // that cannot be cut for sure is one request, as ever.
    void gluedLegacyReadsAreRelayedPerRequest_data()
    {
        QTest::addColumn<QByteArray>("read");   // written in one write
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::newRow("three lines of ann")
            << wire("2" F4 "<ann> burst 001" "2" F4 "<ann> burst 002" "2" F4 "<ann> burst 003")
            << QList<QByteArray>{"<ann> burst 001", "<ann> burst 002", "<ann> burst 003"};
        QTest::newRow("a line that merely contains the code")
            << wire("2" F4 "<ann> press 2" F4 " twice") << QList<QByteArray>{wire("<ann> press 2" F4 " twice")};
        QTest::newRow("another nick's prefix")
            << wire("2" F4 "<ann> one" "2" F4 "<bob> two") << QList<QByteArray>{wire("<ann> one" "2" F4 "<bob> two")};
        QTest::newRow("a request cut short")
            << wire("2" F4 "<ann> one" "2" F4 "<an") << QList<QByteArray>{wire("<ann> one" "2" F4 "<an")};
    }

    void gluedLegacyReadsAreRelayedPerRequest()
    {
        QFETCH(QByteArray, read);
        QFETCH(QList<QByteArray>, lines);
        auto ann = join("ann", 0, wire("ann" A7), RawClient::Wire::Legacy);
        QVERIFY(ann);
        auto bob = join("bob", 1, wire("ann" A7 "bob" A7), RawClient::Wire::Framed);
        QVERIFY(bob);
        QVERIFY(ann->expect(wire("2" F4 "bob")));

        // The rows are spelled in the Unicode layout; ann's wire is Windows-1252.
        ann->sendRaw(chat::toLegacy(read));
        for (const QByteArray &line : std::as_const(lines)) {
            QVERIFY2(bob->expect(wire("3" F4) + line), line.constData());
            QVERIFY2(ann->expect(wire("3" F4) + line), line.constData());
        }
        // Nothing more: a marker line is the next each of them hears.
        ann->send(wire("2" F4 "<ann> end"));
        QVERIFY(bob->expect(wire("3" F4 "<ann> end")));
        QVERIFY(ann->expect(wire("3" F4 "<ann> end")));
        QVERIFY(server.stop());
    }

    // The framed transport's moderator password is the server's own: made
    // on first start and kept for its user alone, named but not shown in a
    // log that is no terminal, and in no notice of either port. The legacy
    // password, which every legacy connection reads in its first notice,
    // opens nothing on the framed transport.
    void framedModeratorPasswordIsItsOwn()
    {
        const QString file = server.dataFolder() + QStringLiteral("/framed-moderator-password");
        server.kill();
        QFile::remove(file);
        QVERIFY(server.start({}, 10000));
        QVERIFY(server.waitForOutput("a moderator password of the framed transport was made and kept in "
                                    + file.toUtf8()));
        const QByteArray framed = server.framedModeratorPassword();
        QVERIFY(QRegularExpression(QStringLiteral("^([a-z2-9]{4}-){3}[a-z2-9]{4}$"))
                    .match(QString::fromLatin1(framed))
                    .hasMatch());
        QCOMPARE(QFile(file).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner);

        // Anybody on the network: a raw legacy connection reads the legacy
        // password, and only that.
        auto lex = join("lex", 0, wire("lex" A7), RawClient::Wire::Legacy); // expects "5" F4 "0" A7 + Password
        QVERIFY(lex);
        auto fay = join("fay", 1, wire("lex" A7 "fay" A7), RawClient::Wire::Unicode);
        QVERIFY(fay);
        QVERIFY(lex->expect(wire("2" F4 "fay")));
        fay->send(wire("25" F4) + Password);
        QVERIFY(fay->expect(wire("26" F4)));
        fay->send(wire("25" F4) + framed);
        QVERIFY(fay->expect(wire("25" F4)));
        qsizetype from = server.output().size();
        server.command("users");
        QVERIFY(server.waitForOutput("1\tfay\tName fay\thost-fay\tmoderator: yes\tframed", from));

        // The operator changes it: refused the same checks as the legacy one,
        // and never equal to that; the new one is kept for the next start.
        const auto answer = [this](const QByteArray &command, const QByteArray &line) {
            const qsizetype before = server.output().size();
            server.command(command);
            return server.waitForOutput(line, before);
        };
        QVERIFY(answer("password framed wrong Nw7framed Nw7framed", "Password Salah"));
        QVERIFY(answer("password framed " + framed + " Nw7framed Nw7frame", " Password missmatch"));
        QVERIFY(answer("password framed " + framed + " " + Password + " " + Password,
                       "The legacy and the framed moderator passwords must differ"));
        QVERIFY(answer("password legacy " + Password + " " + framed + " " + framed,
                       "The legacy and the framed moderator passwords must differ"));
        from = server.output().size();
        server.command("password framed " + framed + " Nw7framed Nw7framed");
        QVERIFY(server.waitForOutput("framed moderator password changed", from));
        QCOMPARE(server.framedModeratorPassword(), QByteArray("Nw7framed"));
        QCOMPARE(QFile(file).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner);
        server.command("mode on");
        QVERIFY(lex->expect(wire("13" F4) + Password));
        QVERIFY(fay->expect(wire("13" F4)));
        auto gus = join("gus", 2, wire("lex" A7 "fay" A7 "gus" A7), RawClient::Wire::Unicode);
        QVERIFY(gus);
        QVERIFY(lex->expect(wire("2" F4 "gus")));
        gus->send(wire("25" F4) + framed);
        QVERIFY(gus->expect(wire("26" F4)));
        gus->send(wire("25" F4 "Nw7framed"));
        QVERIFY(gus->expect(wire("25" F4)));

        // Kept across a restart, and not announced again.
        server.kill();
        QVERIFY(server.start({}, 10000));
        QCOMPARE(server.framedModeratorPassword(), QByteArray("Nw7framed"));
        auto hal = join("hal", 0, wire("hal" A7), RawClient::Wire::Unicode);
        QVERIFY(hal);
        hal->send(wire("25" F4 "Nw7framed"));
        QVERIFY(hal->expect(wire("25" F4)));
        QVERIFY2(!server.output().contains("Nw7framed") && !server.output().contains(framed)
                     && !server.output().contains("a moderator password of the framed transport was made"),
                 server.output().constData());

        // A file that holds no password is the operator's to mend: the
        // server says so and does not start, nor replace it.
        server.kill();
        const auto startWithFile = [&](const QByteArray &content, int exitCode = 1) {
            QFile f(file);
            if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(content) != content.size())
                return QByteArray("cannot write");
            f.close();
            QProcess second;
            second.setProcessEnvironment(server.environment());
            second.start(QStringLiteral(CHATSERVER_PATH), {QStringLiteral("--headless"), QStringLiteral("--port"),
                                                          QStringLiteral("0")});
            if (!second.waitForFinished(10000) || second.exitCode() != exitCode)
                return QByteArray("did not end with the exit code expected");
            return second.readAllStandardError();
        };
        for (const QByteArray &bad : {QByteArray(), QByteArray("\n"), QByteArray("two\nlines\n"), QByteArray(300, 'p')}) {
            const QByteArray said = startWithFile(bad);
            QVERIFY2(said.contains("holds no usable moderator password"), said.constData());
            QVERIFY2(said.contains(file.toUtf8()), said.constData());
            QFile kept(file);
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), bad);
        }
        // And one the same as the legacy password would be sent to everybody.
        const QByteArray said = startWithFile(Password + "\n", 2);
        QVERIFY2(said.contains("must differ from InitialModeratorPassword"), said.constData());
        QFile::remove(file);
    }

    // A legacy connection moderates legacy members only: its kick, freeze and
    // request 8 do nothing to a framed member, its topic reaches the legacy
    // members alone and is not the room's.
    void legacyModerationReachesLegacyMembersOnly()
    {
        auto lex = join("lex", 0, wire("lex" A7), RawClient::Wire::Legacy);
        QVERIFY(lex);
        auto fay = join("fay", 1, wire("lex" A7 "fay" A7), RawClient::Wire::Unicode);
        QVERIFY(fay);
        QVERIFY(lex->expect(wire("2" F4 "fay")));
        auto max = join("max", 2, wire("lex" A7 "fay" A7 "max" A7), RawClient::Wire::Legacy);
        QVERIFY(max);
        QVERIFY(lex->expect(wire("2" F4 "max")));
        QVERIFY(fay->expect(wire("2" F4 "max")));

        const qsizetype from = server.output().size();
        lex->send(wire("7" F4 "0" A7 "fay" E6 "out"));
        lex->send(wire("10" F4 "?" A7 "FAY"));
        lex->send(wire("8" F4 "0" A7 "fay"));
        lex->send(wire("9" F4 "0" A7 "legacy topic"));
        QVERIFY(lex->expect(wire("15" F4 "lex" A7 "legacy topic")));
        QVERIFY(max->expect(wire("15" F4 "lex" A7 "legacy topic")));
        // A legacy member is still kicked by it, as the legacy protocol has it.
        lex->send(wire("7" F4 "0" A7 "max" E6 "out"));
        QVERIFY(max->expect(wire("12" F4 "lex" A7 "out")));
        lex->send(wire("2" F4 "<lex> done"));
        // The very next frame: no Kicked, Frozen, MadeModerator or TopicSet
        // came before it.
        QVERIFY(fay->expect(wire("3" F4 "<lex> done")));
        QVERIFY(server.waitForOutput("(lex): Kick from a legacy connection to a framed member dropped", from));
        qsizetype listed = server.output().size();
        server.command("users");
        QVERIFY(server.waitForOutput("1\tfay\tName fay\thost-fay\tmoderator: no\tframed", listed));

        // A framed newcomer is told no topic: the legacy one is not the room's.
        auto gus = join("gus", 3, wire("lex" A7 "fay" A7 "max" A7 "gus" A7), RawClient::Wire::Unicode);
        QVERIFY(gus);
        lex->send(wire("2" F4 "<lex> again"));
        QVERIFY(gus->expect(wire("3" F4 "<lex> again")));
        // fay still obeys a framed moderator.
        gus->send(wire("25" F4) + server.framedModeratorPassword());
        QVERIFY(gus->expect(wire("25" F4)));
        gus->send(wire("10" F4 "3" A7 "fay"));
        QVERIFY(fay->expect(wire("2" F4 "gus")));
        QVERIFY(fay->expect(wire("3" F4 "<lex> again")));
        QVERIFY(fay->expect(wire("16" F4 "gus")));
    }

    void legacyAndFramedShareOneRoom_data() { transportRows(); }

    void legacyAndFramedShareOneRoom()
    {
        fetchWire();
        // The row's transport for ann and cid, the other one for bob.
        const RawClient::Wire other =
            m_wire == RawClient::Wire::Framed ? RawClient::Wire::Legacy : RawClient::Wire::Framed;
        auto ann = join("ann", 0, wire("ann" A7));
        QVERIFY(ann);
        auto bob = join("bob", 1, wire("ann" A7 "bob" A7), other);
        QVERIFY(bob);
        QVERIFY(ann->expect(wire("2" F4 "bob")));
        auto cid = join("cid", 2, wire("ann" A7 "bob" A7 "cid" A7));
        QVERIFY(cid);
        QVERIFY(ann->expect(wire("2" F4 "cid")));
        QVERIFY(bob->expect(wire("2" F4 "cid")));

        // Lines cross between the transports, each whole.
        for (int i = 0; i < 20; ++i) {
            const QByteArray line = "<bob> line " + QByteArray::number(i);
            bob->send(wire("2" F4) + line);
            for (RawClient *c : {ann.get(), bob.get(), cid.get()})
                QVERIFY2(c->expect(wire("3" F4) + line), line.constData());
        }
        ann->send(wire("2" F4 "<ann> hi bob"));
        for (RawClient *c : {ann.get(), bob.get(), cid.get()})
            QVERIFY(c->expect(wire("3" F4 "<ann> hi bob")));

        // ann leaves: both others move down and hear who left, exactly.
        ann->send(wire("5" F4 "0"));
        QVERIFY(ann->waitClosed());
        QVERIFY(bob->expect(wire("5" F4 "0" A7) + passwordOn(other)));
        QVERIFY(cid->expect(wire("5" F4 "1" A7) + passwordOn(m_wire)));
        QVERIFY(bob->expect(wire("10" F4 "0" A7 "2")));
        QVERIFY(cid->expect(wire("10" F4 "0" A7 "2")));
        QVERIFY(bob->buffer.isEmpty());
        QVERIFY(cid->buffer.isEmpty());
        QVERIFY(server.stop());
    }

    void brokenFramedStreamsAreClosedAndLogged_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("logged");
        QTest::newRow("not the greeting") << QByteArray("HELLO/1\r\n") << QByteArray("greeting");
        QTest::newRow("length 0") << QByteArray("CHAT/2\r\n") + QByteArray(4, '\0') << QByteArray("length");
        QTest::newRow("length 65537") << QByteArray("CHAT/2\r\n") + QByteArray::fromHex("00010001") + "x"
                                      << QByteArray("length");
    }

    void brokenFramedStreamsAreClosedAndLogged()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, logged);
        auto ann = join("ann", 0, wire("ann" A7));
        QVERIFY(ann);
        const qsizetype from = server.output().size();
        RawClient junk(RawClient::Wire::Legacy); // writes the bytes as they are
        QVERIFY(junk.connectTo(server.framedPort()));
        junk.sendRaw(bytes);
        QVERIFY(junk.waitClosed());
        QVERIFY(server.waitForOutput("closed: ", from));
        const QByteArray log = server.output().mid(from);
        QVERIFY2(log.contains(logged) && log.contains("127.0.0.1"), log.constData());

        ann->send(wire("2" F4 "<ann> still fine"));
        QVERIFY(ann->expect(wire("3" F4 "<ann> still fine")));
        QVERIFY(server.stop());
    }

    // Closes the server decides leave their reason in the log: a connection
    // that never registers, and one over the connection rate limit, which is
    // closed before it gets a Position. The room goes on.
    void closesTheServerDecidesAreLoggedWithTheirReason()
    {
        server.kill();
        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("server.ini"));
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\nConnectionRateLimit=3\nConnectionRateWindowMs=60000\nRegistrationTimeoutMs=500\n");
        file.close();
        QVERIFY(server.start({QStringLiteral("--config"), ini}, 10000));

        auto ann = join("ann", 0, wire("ann" A7));
        QVERIFY(ann);
        qsizetype from = server.output().size();
        RawClient silent(RawClient::Wire::Legacy);
        QVERIFY(silent.connectTo(server.port()));
        QVERIFY(silent.expect(wire("5" F4 "1" A7) + Password));
        QVERIFY(silent.waitClosed());
        QVERIFY(server.waitForOutput("registration time-out", from));

        auto bob = join("bob", 1, wire("ann" A7 "bob" A7), RawClient::Wire::Framed);
        QVERIFY(bob);
        QVERIFY(ann->expect(wire("2" F4 "bob")));
        // The fourth connection within the minute from 127.0.0.1.
        from = server.output().size();
        RawClient over(RawClient::Wire::Legacy);
        QVERIFY(over.connectTo(server.port()));
        QVERIFY(over.waitClosed());
        QVERIFY(over.buffer.isEmpty());
        QVERIFY(server.waitForOutput("connection from 127.0.0.1 refused: rate limit", from));

        ann->send(wire("2" F4 "<ann> still here"));
        QVERIFY(ann->expect(wire("3" F4 "<ann> still here")));
        QVERIFY(bob->expect(wire("3" F4 "<ann> still here")));
        QVERIFY(server.stop());
    }

    void withoutTheLegacyPortOnlyFramedClientsJoin()
    {
        QVERIFY(server.startFramedOnly());
        QVERIFY(!server.output().contains("listening on port"));
        auto ann = join("ann", 0, wire("ann" A7), RawClient::Wire::Framed);
        QVERIFY(ann);
        ann->send(wire("2" F4 "<ann> alone"));
        QVERIFY(ann->expect(wire("3" F4 "<ann> alone")));
        QVERIFY(server.stop());
    }

    void endOfInputDoesNotStopIt()
    {
        server.process().closeWriteChannel();
        QVERIFY(join("ann", 0, wire("ann" A7)));
        QVERIFY(server.process().state() == QProcess::Running);
        QVERIFY(server.stop(SIGINT));
    }

    void portInUseFails_data() { transportRows(); }

    void portInUseFails()
    {
        fetchWire();
        QTcpServer taken;
        QVERIFY(taken.listen(QHostAddress::Any));
        // The row's transport is the one whose port is taken.
        const QString port = QString::number(taken.serverPort());
        const QStringList ports = m_wire == RawClient::Wire::Framed
                                      ? QStringList{QStringLiteral("--port"), QStringLiteral("0"),
                                                    QStringLiteral("--framed-port"), port}
                                      : QStringList{QStringLiteral("--port"), port};
        QProcess second;
        second.setProcessEnvironment(server.environment());
        second.start(QStringLiteral(CHATSERVER_PATH), QStringList{QStringLiteral("--headless")} + ports);
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitCode(), 1);
        QVERIFY(!second.readAllStandardOutput().contains("listening on port"));
        QVERIFY(second.readAllStandardError().contains("cannot listen"));
    }

    void helpAndVersionNeedNoDisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("output");
        QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0 << QByteArray("--headless");
        QTest::newRow("version") << QStringList{QStringLiteral("--version")} << 0 << QByteArray("chatserver");
        QTest::newRow("bad port") << QStringList{QStringLiteral("--headless"), QStringLiteral("--port"),
                                                 QStringLiteral("70000")}
                                  << 2 << QByteArray("--port");
        QTest::newRow("bad framed port") << QStringList{QStringLiteral("--headless"), QStringLiteral("--framed-port"),
                                                        QStringLiteral("x")}
                                         << 2 << QByteArray("--framed-port");
        QTest::newRow("same ports") << QStringList{QStringLiteral("--headless"), QStringLiteral("--port"),
                                                   QStringLiteral("2400"), QStringLiteral("--framed-port"),
                                                   QStringLiteral("2400")}
                                    << 2 << QByteArray("must differ");
        QTest::newRow("missing config") << QStringList{QStringLiteral("--headless"), QStringLiteral("--config"),
                                                       QStringLiteral("/nonexistent/chat.ini")}
                                        << 2 << QByteArray("/nonexistent/chat.ini");
        QTest::newRow("unknown option") << QStringList{QStringLiteral("--bogus")} << 1 << QByteArray("bogus");
        QTest::newRow("window without a display") << QStringList{} << 1 << QByteArray("--headless");
    }

    void helpAndVersionNeedNoDisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, output);
        QProcess p;
        QProcessEnvironment env = server.environment();
        for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QString::fromLatin1(name));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(CHATSERVER_PATH), arguments);
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(p.exitCode(), exitCode);
        const QByteArray all = p.readAllStandardOutput() + p.readAllStandardError();
        QVERIFY2(all.contains(output), all.constData());
    }
};

QTEST_GUILESS_MAIN(TestServerHeadless)
#include "tst_serverheadless.moc"
