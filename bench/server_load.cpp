// server_load: a load driver for the chat server.
//
// It starts the server itself (`chatserver --headless --port 0`, reading the
// port from its "listening on port N" line) or targets one already running on
// this machine, connects N raw clients at once, registers them all and then
// has every client send M public lines, either as fast as it can or at a given
// rate with a random phase per client. Every client checks that it receives
// every line of every client, byte for byte, and the driver prints what it saw:
// registration time, whether every client ended up with the same online list,
// deliveries, merged reads, throughput, latency and the server's CPU time and
// peak memory. The last line of the output is one line of key=value pairs for
// scripts. With --churn it runs the churn load instead (churnload.h).
//
// Transports. The server speaks the legacy transport on its port and, when
// started with --framed-port, the framed one on a second port, in clear or
// inside TLS (told apart by the first byte). The driver runs the same load
// once per transport it is asked for (legacy, framed, tls), each time
// against a fresh server (`--port 0 --framed-port 0`; the legacy run leaves
// the second out for a server whose --help does not offer it), so that the
// room starts empty and the server's CPU time and peak RSS belong to that
// transport alone. Against a running server both runs share it, one after
// the other. Each run prints its own block of figures; the closing key=value
// line carries them all, every key prefixed with "legacy_", "framed_" or
// "tls_". The TLS run's clients speak the framed run's frames inside TLS
// (1.2 at the least, as our client), without checking the certificate of the
// server they were pointed at: registered_s then includes the handshakes.
//
// The parts, by role:
//   benchserver.h     the server process the benchmark starts, and its CPU
//                     time and memory (shared with the churn load)
//   loaddriver.h      one run: connecting, registering, pacing the lines
//   loadroom.h        the clients, the lines they sent, who received which
//   legacystream.h    the reader of the legacy byte stream
//   framedstream.h    the reader of the framed stream
//   loadreport.h      the block of figures and the key=value pairs of a run
//   transportloop.h   the runs one transport after another, and the closing
//                     line
//   this file         the options
//
// Online lists. Each client keeps its online list as the chat client does:
// every Joined appends a nick, every NickList appends its entries, in the
// order they arrive. After the run a client's list is consistent when it
// holds each of the N nicks once, its own nick stands at its own position,
// and it is the same list that the most clients hold.
//
// Latency is receive time minus send time on the driver's own monotonic clock.
// The driver runs on one thread and competes with the server for the CPU, so
// what it measures includes its own delays.

#include "churnload.h"
#include "loaddriver.h"
#include "transportloop.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>
#include <QProcess>

#include <algorithm>
#include <cstdio>


int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("server_load"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Load driver for the chat server: connects N raw clients on 127.0.0.1, registers them, has each send M "
        "public lines and prints registration time, deliveries, merged reads, throughput, latency and the "
        "server's CPU time and peak RSS. The last output line is key=value pairs."));
    parser.addHelpOption();
    const QCommandLineOption serverOpt(QStringLiteral("server"),
                                       QStringLiteral("Start this chatserver binary (--headless --port 0)."), QStringLiteral("path"));
    const QCommandLineOption hostOpt(QStringLiteral("host"),
                                     QStringLiteral("Address of a running server; loopback only (default 127.0.0.1)."),
                                     QStringLiteral("address"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption transportOpt(QStringLiteral("transport"),
                                          QStringLiteral("legacy, framed, tls, both (legacy and framed), all, or a "
                                                         "list such as framed,tls: run the load on each in that "
                                                         "order, each against a fresh server (default both)."),
                                          QStringLiteral("which"), QStringLiteral("both"));
    const QCommandLineOption portOpt(QStringLiteral("port"), QStringLiteral("Legacy port of a running server."), QStringLiteral("port"));
    const QCommandLineOption framedPortOpt(QStringLiteral("framed-port"), QStringLiteral("Framed port of a running server."),
                                           QStringLiteral("port"));
    const QCommandLineOption pidOpt(QStringLiteral("pid"),
                                    QStringLiteral("Process id of a running server, for its CPU time and RSS."), QStringLiteral("pid"));
    const QCommandLineOption passwordOpt(QStringLiteral("password"),
                                         QStringLiteral("Moderator password the server sends in Position (default mirvok)."),
                                         QStringLiteral("text"), QStringLiteral("mirvok"));
    const QCommandLineOption clientsOpt({QStringLiteral("n"), QStringLiteral("clients")},
                                        QStringLiteral("Number of clients (default 100)."), QStringLiteral("N"), QStringLiteral("100"));
    const QCommandLineOption linesOpt({QStringLiteral("m"), QStringLiteral("lines")},
                                      QStringLiteral("Public lines per client; 0 = registration only (default 0)."),
                                      QStringLiteral("M"), QStringLiteral("0"));
    const QCommandLineOption rateOpt(QStringLiteral("rate"),
                                     QStringLiteral("Lines per second per client, random phase; 0 = as fast as possible."),
                                     QStringLiteral("per-second"), QStringLiteral("0"));
    const QCommandLineOption windowOpt(QStringLiteral("window"),
                                       QStringLiteral("Unthrottled: lines a client has in flight before its own echo; 0 = all at once."),
                                       QStringLiteral("W"), QStringLiteral("0"));
    const QCommandLineOption regTimeoutOpt(QStringLiteral("register-timeout"),
                                           QStringLiteral("Seconds to wait for every NickList (default 10)."),
                                           QStringLiteral("s"), QStringLiteral("10"));
    const QCommandLineOption settleOpt(QStringLiteral("settle"),
                                       QStringLiteral("Seconds without a delivery, after the last send, before giving up (default 5)."),
                                       QStringLiteral("s"), QStringLiteral("5"));
    const QCommandLineOption timeoutOpt(QStringLiteral("timeout"),
                                        QStringLiteral("Scenario time-out in seconds (default: from the scenario)."), QStringLiteral("s"));
    const QCommandLineOption seedOpt(QStringLiteral("seed"), QStringLiteral("Seed of the random phases (default 1)."),
                                     QStringLiteral("n"), QStringLiteral("1"));
    const QCommandLineOption labelOpt(QStringLiteral("label"), QStringLiteral("Scenario name to print."), QStringLiteral("text"));
    const QCommandLineOption textOpt(QStringLiteral("text"),
                                     QStringLiteral("ascii, or mix: the lines also carry plain ASCII, accented Latin "
                                                    "and 4-byte emoji words in turn (default ascii)."),
                                     QStringLiteral("kind"), QStringLiteral("ascii"));
    const QCommandLineOption mixedOpt(QStringLiteral("mixed"),
                                      QStringLiteral("Framed run: this many of the clients speak the legacy transport in the "
                                                     "same room (a running server needs --port too; default 0)."),
                                      QStringLiteral("N"), QStringLiteral("0"));
    const QCommandLineOption churnOpt(QStringLiteral("churn"),
                                      QStringLiteral("Churn load instead: this many connect-register-chat-leave cycles per "
                                                     "second while an observer chats (needs --server)."),
                                      QStringLiteral("per-second"));
    const QCommandLineOption churnersOpt(QStringLiteral("churners"),
                                         QStringLiteral("Churn: cycles under way at once (default 20)."), QStringLiteral("N"),
                                         QStringLiteral("20"));
    const QCommandLineOption addressesOpt(QStringLiteral("addresses"),
                                          QStringLiteral("Churn: churners connect from 127.0.0.2 .. 127.0.0.(1+K) in turn "
                                                         "(default 1)."),
                                          QStringLiteral("K"), QStringLiteral("1"));
    const QCommandLineOption durationOpt(QStringLiteral("duration"),
                                         QStringLiteral("Churn: seconds of churn (default 30)."), QStringLiteral("s"),
                                         QStringLiteral("30"));
    const QCommandLineOption serverConfigOpt(QStringLiteral("server-config"),
                                             QStringLiteral("Settings file passed to the server it starts, with --config."),
                                             QStringLiteral("file"));
    parser.addOptions({transportOpt, serverOpt, hostOpt, portOpt, framedPortOpt, pidOpt, passwordOpt, clientsOpt, linesOpt, rateOpt, windowOpt,
                       regTimeoutOpt, settleOpt, timeoutOpt, seedOpt, labelOpt, textOpt, mixedOpt, churnOpt, churnersOpt, addressesOpt,
                       durationOpt, serverConfigOpt});
    parser.process(app);

    auto fail = [](const char *text) {
        std::fprintf(stderr, "server_load: %s\n", text);
        return 2;
    };
    LoadOptions o;
    bool ok = true;
    std::vector<LoadTransport> transports;
    for (const QString &which : parser.value(transportOpt).split(QLatin1Char(','))) {
        if (which == QLatin1String("legacy"))
            transports.push_back(LoadTransport::Legacy);
        else if (which == QLatin1String("framed"))
            transports.push_back(LoadTransport::Framed);
        else if (which == QLatin1String("tls"))
            transports.push_back(LoadTransport::Tls);
        else if (which == QLatin1String("both"))
            transports.insert(transports.end(), {LoadTransport::Legacy, LoadTransport::Framed});
        else if (which == QLatin1String("all"))
            transports.insert(transports.end(), {LoadTransport::Legacy, LoadTransport::Framed, LoadTransport::Tls});
        else
            return fail("--transport must be legacy, framed, tls, both, all or a list such as framed,tls");
    }
    o.serverPath = parser.value(serverOpt);
    o.serverConfig = parser.value(serverConfigOpt);
    if (parser.isSet(churnOpt)) {
        ChurnOptions c;
        c.serverPath = o.serverPath;
        c.serverConfig = parser.value(serverConfigOpt);
        c.label = parser.value(labelOpt);
        c.cyclesPerS = parser.value(churnOpt).toDouble(&ok);
        if (!ok || c.cyclesPerS <= 0 || c.cyclesPerS > 1000)
            return fail("--churn must be 0..1000 cycles per second");
        c.maxChurners = parser.value(churnersOpt).toInt(&ok);
        if (!ok || c.maxChurners < 1 || c.maxChurners > 99)
            return fail("--churners must be 1..99");
        c.addresses = parser.value(addressesOpt).toInt(&ok);
        if (!ok || c.addresses < 1 || c.addresses > 250)
            return fail("--addresses must be 1..250");
        c.durationS = parser.value(durationOpt).toDouble(&ok);
        if (!ok || c.durationS <= 0 || c.durationS > 3600)
            return fail("--duration must be 0..3600 s");
        if (c.serverPath.isEmpty())
            return fail("the churn load starts its own server: give --server PATH");
        if (std::find(transports.begin(), transports.end(), LoadTransport::Tls) != transports.end())
            return fail("the churn load has no tls run");
        runEachTransport(transports, TransportLoop{}, [c](LoadTransport t, RunDone done) {
            ChurnOptions run = c;
            run.framed = t == LoadTransport::Framed;
            runChurnLoad(run, std::move(done));
        });
        return app.exec();
    }
    o.host = parser.value(hostOpt);
    if (!QHostAddress(o.host).isLoopback())
        return fail("--host must be a loopback address such as 127.0.0.1");
    quint16 legacyPort = 0;
    quint16 framedPort = 0;
    for (const auto &[opt, port] : {std::pair {&portOpt, &legacyPort}, std::pair {&framedPortOpt, &framedPort}}) {
        if (!parser.isSet(*opt))
            continue;
        const uint value = parser.value(*opt).toUInt(&ok);
        if (!ok || value == 0 || value > 65535)
            return fail("--port and --framed-port must be 1..65535");
        *port = quint16(value);
    }
    const bool running = legacyPort != 0 || framedPort != 0;
    if (o.serverPath.isEmpty() == !running)
        return fail("give either --server PATH or the ports of a running server (see --help)");
    if (!running) {
        QProcess help;
        help.start(o.serverPath, {QStringLiteral("--help")});
        if (help.waitForFinished(10000)) {
            o.serverHasFramedPort = help.readAllStandardOutput().contains("--framed-port");
        } else {
            help.kill();
            help.waitForFinished(2000);
        }
        const bool wantsFramed = std::any_of(transports.begin(), transports.end(),
                                             [](LoadTransport t) { return t != LoadTransport::Legacy; });
        if (wantsFramed && !o.serverHasFramedPort)
            std::fprintf(stderr, "server_load: %s --help shows no --framed-port: the framed run will fail\n",
                         qPrintable(o.serverPath));
    }
    if (running) {
        for (LoadTransport t : transports) {
            if ((t == LoadTransport::Legacy ? legacyPort : framedPort) == 0)
                return fail(t == LoadTransport::Legacy ? "the legacy run needs --port N of the running server"
                                                       : "the framed and tls runs need --framed-port N of the running server");
        }
    }
    if (parser.isSet(pidOpt)) {
        o.pid = parser.value(pidOpt).toLongLong(&ok);
        if (!ok || o.pid <= 0)
            return fail("--pid must be a process id");
    }
    o.password = parser.value(passwordOpt).toLatin1();
    o.clients = parser.value(clientsOpt).toInt(&ok);
    if (!ok || o.clients < 1 || o.clients > 999)
        return fail("--clients must be 1..999");
    o.lines = parser.value(linesOpt).toInt(&ok);
    if (!ok || o.lines < 0 || o.lines > 100000)
        return fail("--lines must be 0..100000");
    o.rate = parser.value(rateOpt).toDouble(&ok);
    if (!ok || o.rate < 0 || o.rate > 100000)
        return fail("--rate must be 0..100000");
    o.window = parser.value(windowOpt).toInt(&ok);
    if (!ok || o.window < 0)
        return fail("--window must be 0 or more");
    o.registerTimeoutS = parser.value(regTimeoutOpt).toDouble(&ok);
    if (!ok || o.registerTimeoutS <= 0 || o.registerTimeoutS > 3600)
        return fail("--register-timeout must be 0..3600 s");
    o.settleS = parser.value(settleOpt).toDouble(&ok);
    if (!ok || o.settleS <= 0 || o.settleS > 3600)
        return fail("--settle must be 0..3600 s");
    if (parser.isSet(timeoutOpt)) {
        o.timeoutS = parser.value(timeoutOpt).toDouble(&ok);
        if (!ok || o.timeoutS <= 0 || o.timeoutS > 86400)
            return fail("--timeout must be 0..86400 s");
    }
    o.seed = parser.value(seedOpt).toUInt(&ok);
    if (!ok)
        return fail("--seed must be a whole number");
    o.label = parser.value(labelOpt);
    if (parser.value(textOpt) != QLatin1String("ascii") && parser.value(textOpt) != QLatin1String("mix"))
        return fail("--text must be ascii or mix");
    o.textMix = parser.value(textOpt) == QLatin1String("mix");
    o.legacyClients = parser.value(mixedOpt).toInt(&ok);
    if (!ok || o.legacyClients < 0 || o.legacyClients > o.clients)
        return fail("--mixed must be 0..clients");
    if (o.legacyClients > 0 && running && legacyPort == 0)
        return fail("a mixed room on a running server needs its --port too");
    if (qint64(o.clients) * o.clients * std::max(o.lines, 1) > 200000000)
        return fail("clients x clients x lines is too large to track");

    // The runs one after another; the closing line carries every run's
    // figures, each key prefixed with its transport.
    TransportLoop loop;
    loop.headings = true;
    // A running server needs a moment to see the last run's clients go
    // before the next run fills the room again.
    loop.pauseMs = running ? 2000 : 0;
    runEachTransport(transports, loop, [o, legacyPort, framedPort](LoadTransport t, RunDone done) {
        LoadOptions run = o;
        run.transport = t;
        run.port = t == LoadTransport::Legacy ? legacyPort : framedPort;
        run.legacyPort = legacyPort;
        if (t == LoadTransport::Legacy)
            run.legacyClients = 0; // the legacy room is all legacy anyway
        runLoad(run, std::move(done));
    });
    return app.exec();
}
