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
// scripts.
//
// Transports. The server speaks the legacy transport on its port and, when
// started with --framed-port, the framed one on a second port. The driver runs
// the same load once per transport it is asked for (legacy first), each time
// against a fresh server (`--port 0 --framed-port 0`; the legacy run leaves
// the second out for a server whose --help does not offer it), so that the
// room starts empty and the server's CPU time and peak RSS belong to that
// transport alone. Against a running server both runs share it, one after
// the other. Each run prints its own
// block of figures; the closing key=value line carries them all, every key
// prefixed with "legacy_" or "framed_".
//
// Reading the legacy stream. The legacy transport has no delimiter: a
// receiver takes each read as one message. The driver does not: it accumulates
// what arrives and splits the byte stream with what it knows. Every line a
// client sends is
//   "2" F4 "<" nick "> m" seq " t" send-time-ns
// and is recorded before it leaves, so a receiver that sees "3" F4 "<" nick
// "> m" seq can look up the exact ChatLine that must follow and compare it
// whole; the text ends in digits, and only the recorded length tells where the
// next message begins. Nicks are a letter + three digits + "x" ("b001x" on the
// legacy transport, "f001x" on the framed one), so a nick in a NickList never
// starts with a digit while a message code always does. The moderator password
// in Position is known too (the driver sets it for a server it starts).
// Whatever does not fit is counted as unexpected bytes and the reader moves on
// to the next plausible message start.
//
// A legacy read that held bytes of more than one message is a "merged read": a
// receiver that takes each read as one message would have misread it. When
// the server itself read two lines of one client as one request, it relays a
// ChatLine with the second Say glued to its end ("... t123" "2" F4 "<"...);
// both deliveries then count as received but not intact.
//
// Reading the framed stream. A framed client opens with the 8 bytes
// "CHAT/2\r\n"; after that every message in either direction is one frame:
// a 4-byte big-endian length n (1 to 65536), then the n bytes of the message,
// exactly as on the legacy transport. The driver keeps the unfinished tail of
// a frame between reads and takes each whole frame as one message. A relayed
// line is intact only when it arrives as one frame that holds exactly that
// ChatLine; a frame holding anything else (a cut or lengthened line, two
// messages, bytes the driver cannot place) is a broken frame, and the known
// lines found inside it count as received but not intact. A length outside 1
// to 65536 ends the reading of that connection: every later byte is
// unexpected. Reads that carry several frames are normal here and counted
// only for comparison.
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

#include "catalogue.h"
#include "churnload.h"
#include "codes.h"
#include "message.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <queue>
#include <vector>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

QElapsedTimer g_clock;

qint64 nowNs()
{
    return g_clock.nsecsElapsed();
}

double seconds(qint64 ns)
{
    return double(ns) / 1e9;
}

enum class Transport { Legacy, Framed };

const char *transportName(Transport t)
{
    return t == Transport::Legacy ? "legacy" : "framed";
}

struct Options
{
    Transport transport = Transport::Legacy;
    QString serverPath;
    bool serverHasFramedPort = false; // whether --framed-port can be passed to it
    QString host = QStringLiteral("127.0.0.1");
    quint16 port = 0;       // a running server: the port of this run's transport
    qint64 pid = 0;
    QByteArray password = QByteArrayLiteral("mirvok");
    int clients = 100;
    int lines = 0;
    double rate = 0;        // lines per second per client; 0 = as fast as possible
    int window = 0;         // unthrottled: lines in flight per client; 0 = no limit
    double registerTimeoutS = 10;
    double settleS = 5;
    double timeoutS = 0;    // 0 = worked out from the scenario
    quint32 seed = 1;
    QString label;
};

// CPU time and peak memory of a process, from /proc.
struct ProcFigures
{
    bool ok = false;
    double cpuS = 0;
    double peakRssMiB = 0;
};

ProcFigures readProc(qint64 pid)
{
    ProcFigures f;
    if (pid <= 0)
        return f;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return f;
    const QByteArray line = stat.readAll();
    // The command name may hold blanks and parentheses; the fields that
    // follow start after the last ')'. utime and stime are fields 14 and 15.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return f;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    if (fields.size() < 13)
        return f;
    const double tick = double(sysconf(_SC_CLK_TCK));
    f.cpuS = (fields.at(11).toDouble() + fields.at(12).toDouble()) / tick;
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> rows = status.readAll().split('\n');
        for (const QByteArray &row : rows) {
            if (row.startsWith("VmHWM:"))
                f.peakRssMiB = row.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
        }
    }
    f.ok = true;
    return f;
}

// CPU seconds all processes of the machine have used since boot (idle and
// I/O wait left out), to tell how much else ran beside the measurement.
double machineBusyS()
{
    QFile stat(QStringLiteral("/proc/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nan("");
    const QList<QByteArray> fields = stat.readLine().simplified().split(' ');
    if (fields.size() < 9 || fields.at(0) != "cpu")
        return std::nan("");
    double busy = 0;
    for (int i : {1, 2, 3, 6, 7, 8}) // user nice system irq softirq steal
        busy += fields.at(i).toDouble();
    return busy / double(sysconf(_SC_CLK_TCK));
}

double ownCpuS()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The first letter of every nick: one per transport, so that a running server
// whose table still holds the nicks of the first run takes the second run's
// nicks as new ones.
char nickLetter(Transport t)
{
    return t == Transport::Legacy ? 'b' : 'f';
}

QByteArray nickOf(char letter, int index)
{
    char text[16];
    std::snprintf(text, sizeof text, "%c%03dx", letter, index);
    return QByteArray(text);
}

constexpr int NickLength = 5;

// The client index behind one of the driver's nicks, or -1.
int indexOfNick(char letter, const char *p, qsizetype length)
{
    if (length != NickLength || p[0] != letter || p[4] != 'x' || !isDigit(p[1]) || !isDigit(p[2]) || !isDigit(p[3]))
        return -1;
    return (p[1] - '0') * 100 + (p[2] - '0') * 10 + (p[3] - '0');
}

// The framed transport: the opening a client sends, and the frame length
// limits.
const QByteArray FramedHello = QByteArrayLiteral("CHAT/2\r\n");
constexpr quint32 MaxFrameLength = 65536;

QByteArray frameOf(QByteArrayView message)
{
    const quint32 n = quint32(message.size());
    QByteArray frame;
    frame.reserve(4 + message.size());
    frame.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
    frame.append(message);
    return frame;
}

quint32 frameLengthAt(const char *p)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return (quint32(u[0]) << 24) | (quint32(u[1]) << 16) | (quint32(u[2]) << 8) | quint32(u[3]);
}

// One line a client sent: the ChatLine every client must receive, and when
// the line left.
struct SentLine
{
    QByteArray chatLine;
    qint64 sentNs;
};

// One raw client: its socket, what it has received and not yet split, and
// what it has sent.
struct Client
{
    int index = 0;
    QByteArray nick;
    QTcpSocket *socket = nullptr;
    bool connected = false;
    bool dropped = false;
    qint64 connectedAtNs = -1;

    QByteArray buffer;          // received, from `base` on in the stream
    qsizetype offset = 0;       // first byte not yet split
    qint64 base = 0;            // stream offset of buffer[0]
    qint64 lastCountedStart = -1;
    bool inNickList = false;
    int nickListEntry = 0;

    int position = -1;
    qint64 nickListAtNs = -1;
    bool nickListHasSelf = false;
    // The online list as a chat client builds it: the client index of every
    // entry, -1 for an entry that is none of the driver's nicks.
    std::vector<int> online;

    bool framingLost = false;   // framed: a bad length ended the reading

    // A ChatLine that matched, waiting to see whether the server glued
    // another request to its end.
    bool pending = false;
    int pendingSender = 0;

    std::vector<SentLine> sent;
    qint64 phaseNs = 0;         // rate mode: offset of the first line
};

// What one run hands back: its exit code and its key=value pairs, in order.
struct RunResult
{
    int exitCode = 0;
    std::vector<std::pair<QByteArray, QByteArray>> keys;
};

// One run: one transport, one server, one load.
class LoadDriver : public QObject
{
public:
    using Done = std::function<void(const RunResult &)>;

    LoadDriver(const Options &options, Done done)
        : m_opt(options), m_done(std::move(done)), m_letter(nickLetter(options.transport))
    {
    }

    void start();

private:
    enum class Phase { Starting, Registering, Chatting, Done };

    void startServer();
    void onServerOutput();
    void connectClients();
    void onConnected(Client &c);
    void onRead(Client &c);
    void onFramedRead(Client &c);
    void afterRead();
    void handleFrame(Client &c, QByteArrayView frame, qint64 readNs);
    void handleFramedLine(Client &c, QByteArrayView frame, qint64 readNs);
    void findLinesIn(Client &c, QByteArrayView frame, qsizetype from, qint64 readNs);
    bool deliver(Client &c, int sender, int seq, qint64 readNs);
    bool framed() const { return m_opt.transport == Transport::Framed; }
    void onClientGone(Client &c);
    void parse(Client &c, qint64 readNs, qint64 chunkAbs, int &starts);
    bool parseChatLine(Client &c, qsizetype at, bool glued, qint64 readNs);
    void commitPending(Client &c);
    void resync(Client &c);
    void countStart(Client &c, qsizetype at, qint64 chunkAbs, int &starts);
    void checkRegistered();
    // Every client hears of each client that registers after it.
    qint64 joinedExpected() const { return qint64(m_opt.clients) * (m_opt.clients - 1) / 2; }
    void startChat();
    void sendLine(Client &c);
    void pump();
    void checkSettled();
    void finish(const char *why);
    void report();
    void countLists(int &consistent, int &withStrangers, int &withRepeats, int &incomplete, int &kinds) const;
    void key(const char *name, const QByteArray &value) { m_result.keys.emplace_back(name, value); }

    Options m_opt;
    Done m_done;
    const char m_letter;
    RunResult m_result;
    Phase m_phase = Phase::Starting;
    int m_exitCode = 0;

    QProcess *m_server = nullptr;
    QByteArray m_serverOut;
    QByteArray m_serverErr;
    qint64 m_serverPid = 0;

    std::vector<Client> m_clients;
    int m_lines = 0;

    qint64 m_connectNs = 0;
    qint64 m_registeredNs = -1;
    int m_registered = 0;
    bool m_lingering = false;
    int m_connectErrors = 0;
    int m_dropped = 0;

    ProcFigures m_procAtConnect;
    ProcFigures m_procAtChat;
    ProcFigures m_procAtEnd;
    double m_driverCpuAtChat = 0;
    double m_driverCpuAtConnect = 0;
    double m_machineAtConnect = 0;
    double m_machineAtEnd = 0;
    qint64 m_endNs = 0;
    double m_driverCpuAtStart = 0;
    double m_driverCpuAtEnd = 0;

    // Received flags per receiver, sender and line.
    std::vector<uint8_t> m_got;
    qint64 m_expected = 0;
    qint64 m_received = 0;
    qint64 m_intact = 0;
    qint64 m_duplicates = 0;
    qint64 m_serverGlued = 0;
    qint64 m_unexpectedBytes = 0;
    qint64 m_joined = 0;
    qint64 m_leftNotices = 0;
    qint64 m_otherNotices = 0;
    qint64 m_reads = 0;
    qint64 m_mergedReads = 0;
    qint64 m_partialReads = 0;
    // Framed only.
    qint64 m_frames = 0;
    qint64 m_brokenFrames = 0;
    qint64 m_badLengths = 0;
    std::vector<qint64> m_latencies;

    qint64 m_chatStartNs = 0;
    qint64 m_firstSendNs = -1;
    qint64 m_lastDeliveryNs = -1;
    qint64 m_lastProgressNs = 0;
    qint64 m_linesSent = 0;
    qint64 m_linesToSend = 0;

    // Rate mode: when each client sends next.
    using Due = std::pair<qint64, int>;
    std::priority_queue<Due, std::vector<Due>, std::greater<Due>> m_due;
    QTimer m_pumpTimer;
    QTimer m_settleTimer;
    QTimer m_deadline;
    QTimer m_registerDeadline;
    bool m_timedOut = false;
    const char *m_endReason = "";
};

void LoadDriver::start()
{
    m_driverCpuAtStart = ownCpuS();
    m_lines = m_opt.lines;
    m_clients.resize(size_t(m_opt.clients));
    m_got.assign(size_t(m_opt.clients) * size_t(m_opt.clients) * size_t(std::max(m_lines, 1)), 0);
    m_expected = qint64(m_opt.clients) * m_lines * m_opt.clients;
    m_linesToSend = qint64(m_opt.clients) * m_lines;

    // Bounded time whatever happens: registration, then the lines at their
    // rate, then the settle time, plus a margin.
    double limit = m_opt.timeoutS;
    if (limit <= 0) {
        // Room for a server that falls far behind: its queues drain later.
        limit = m_opt.registerTimeoutS + m_opt.settleS + 180;
        if (m_opt.rate > 0)
            limit += double(m_lines) / m_opt.rate;
    }
    m_deadline.setSingleShot(true);
    QObject::connect(&m_deadline, &QTimer::timeout, this, [this] {
        m_timedOut = true;
        finish("scenario time-out");
    });
    m_deadline.start(int(limit * 1000));

    m_pumpTimer.setSingleShot(true);
    m_pumpTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_pumpTimer, &QTimer::timeout, this, [this] { pump(); });
    m_settleTimer.setInterval(100);
    QObject::connect(&m_settleTimer, &QTimer::timeout, this, [this] { checkSettled(); });

    if (!m_opt.serverPath.isEmpty())
        startServer();
    else {
        m_serverPid = m_opt.pid;
        connectClients();
    }
}

void LoadDriver::startServer()
{
    m_server = new QProcess(this);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The driver must know the password that every Position carries.
    env.insert(QStringLiteral("CHATSERVER_INITIAL_MODERATOR_PASSWORD"), QString::fromLatin1(m_opt.password));
    m_server->setProcessEnvironment(env);
    // The server must not outlive the driver, even when the driver is killed.
    m_server->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    QObject::connect(m_server, &QProcess::readyReadStandardOutput, this, [this] { onServerOutput(); });
    QObject::connect(m_server, &QProcess::readyReadStandardError, this, [this] {
        m_serverErr += m_server->readAllStandardError();
        if (m_serverErr.size() > 8192)
            m_serverErr = m_serverErr.right(8192);
    });
    QObject::connect(m_server, &QProcess::finished, this, [this](int code, QProcess::ExitStatus) {
        if (m_phase != Phase::Done) {
            std::fprintf(stderr, "server_load: the server ended early (exit code %d)\n", code);
            m_exitCode = 1;
            finish("server ended");
        }
    });
    QObject::connect(m_server, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) {
            std::fprintf(stderr, "server_load: cannot start %s\n", qPrintable(m_opt.serverPath));
            m_exitCode = 1;
            finish("server did not start");
        }
    });
    QTimer::singleShot(10000, this, [this] {
        if (m_phase == Phase::Starting) {
            std::fprintf(stderr, "server_load: no \"%s\" line from the server within 10 s\n",
                         framed() ? "framed transport on port" : "listening on port");
            m_exitCode = 1;
            finish("server not listening");
        }
    });
    // Both ports on free ones: a server that opens its framed port by default
    // would otherwise try the legacy port + 1 even on the legacy run.
    QStringList args {QStringLiteral("--headless"), QStringLiteral("--port"), QStringLiteral("0")};
    if (m_opt.serverHasFramedPort || framed())
        args << QStringLiteral("--framed-port") << QStringLiteral("0");
    m_server->start(m_opt.serverPath, args);
}

void LoadDriver::onServerOutput()
{
    const QByteArray out = m_server->readAllStandardOutput();
    if (m_phase != Phase::Starting)
        return; // event lines of the server: not needed here
    m_serverOut += out;
    // The legacy port comes first, then the framed one; a run takes the port
    // of its own transport.
    static const QByteArray legacyMarker("listening on port ");
    static const QByteArray framedMarker("framed transport on port ");
    const QByteArray &marker = framed() ? framedMarker : legacyMarker;
    const qsizetype at = m_serverOut.indexOf(marker);
    if (at < 0)
        return;
    const qsizetype end = m_serverOut.indexOf('\n', at);
    if (end < 0)
        return;
    const std::optional<int> port = chat::parseDecimal(m_serverOut.mid(at + marker.size(), end - at - marker.size()).trimmed(), 65535);
    if (!port || *port == 0) {
        std::fprintf(stderr, "server_load: cannot read the port from: %s\n", m_serverOut.mid(at, end - at).constData());
        m_exitCode = 1;
        finish("no port");
        return;
    }
    m_opt.port = quint16(*port);
    m_serverPid = m_server->processId();
    m_serverOut.clear();
    connectClients();
}

void LoadDriver::connectClients()
{
    m_phase = Phase::Registering;
    std::printf("server: %s, %s port %u, pid %lld\n", m_server ? "started" : "running", transportName(m_opt.transport),
                unsigned(m_opt.port), m_serverPid);
    std::fflush(stdout);
    m_procAtConnect = readProc(m_serverPid);
    m_machineAtConnect = machineBusyS();
    m_driverCpuAtConnect = ownCpuS();
    m_registerDeadline.setSingleShot(true);
    QObject::connect(&m_registerDeadline, &QTimer::timeout, this, [this] {
        if (m_phase != Phase::Registering)
            return;
        std::printf("registration: only %d of %d clients had their NickList after %.1f s\n", m_registered,
                    m_opt.clients, m_opt.registerTimeoutS);
        if (m_lines > 0)
            startChat();
        else
            finish("registration time-out");
    });
    m_registerDeadline.start(int(m_opt.registerTimeoutS * 1000));

    m_connectNs = nowNs();
    m_lastProgressNs = m_connectNs;
    for (int i = 0; i < m_opt.clients; ++i) {
        Client &c = m_clients[size_t(i)];
        c.index = i;
        c.nick = nickOf(m_letter, i);
        c.sent.reserve(size_t(m_lines));
        c.socket = new QTcpSocket(this);
        QObject::connect(c.socket, &QTcpSocket::connected, this, [this, &c] { onConnected(c); });
        if (framed())
            QObject::connect(c.socket, &QTcpSocket::readyRead, this, [this, &c] { onFramedRead(c); });
        else
            QObject::connect(c.socket, &QTcpSocket::readyRead, this, [this, &c] { onRead(c); });
        QObject::connect(c.socket, &QTcpSocket::disconnected, this, [this, &c] { onClientGone(c); });
        QObject::connect(c.socket, &QTcpSocket::errorOccurred, this, [this, &c](QAbstractSocket::SocketError) {
            if (!c.connected && !c.dropped) {
                c.dropped = true;
                ++m_connectErrors;
            }
        });
        c.socket->connectToHost(QHostAddress(m_opt.host), m_opt.port);
    }
}

void LoadDriver::onConnected(Client &c)
{
    c.connected = true;
    c.connectedAtNs = nowNs();
    // As the chat client: every message leaves in a send of its own.
    c.socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    const QByteArray name = QByteArrayLiteral("Load ") + c.nick;
    const QByteArray reg = chat::buildRegister(c.nick, name, QByteArrayLiteral("loadhost"));
    c.socket->write(framed() ? FramedHello + frameOf(reg) : reg);
    c.socket->flush();
}

void LoadDriver::onClientGone(Client &c)
{
    if (c.connected && !c.dropped && m_phase != Phase::Done) {
        c.dropped = true;
        ++m_dropped;
    }
}

void LoadDriver::onRead(Client &c)
{
    const qint64 readNs = nowNs();
    const QByteArray chunk = c.socket->readAll();
    if (chunk.isEmpty())
        return;
    ++m_reads;
    // Drop what has been split already before appending.
    if (c.offset > 0 && c.offset * 2 >= c.buffer.size()) {
        c.buffer.remove(0, c.offset);
        c.base += c.offset;
        c.offset = 0;
    }
    const qint64 chunkAbs = c.base + c.buffer.size();
    // The read continues a message when unsplit bytes were waiting, or when
    // a NickList goes on with another entry.
    const bool continued = c.offset < c.buffer.size() || (c.inNickList && !isDigit(chunk.at(0)));
    c.buffer += chunk;
    int starts = 0;
    parse(c, readNs, chunkAbs, starts);
    if (starts + (continued ? 1 : 0) > 1)
        ++m_mergedReads;
    if (c.offset < c.buffer.size())
        ++m_partialReads;
    afterRead();
}

void LoadDriver::afterRead()
{
    if (m_phase == Phase::Registering && m_lingering && m_joined >= joinedExpected())
        finish("all registered");
    else if (m_phase == Phase::Registering && !m_lingering)
        checkRegistered();
    if (m_phase == Phase::Chatting && m_received >= m_expected)
        finish("all deliveries in");
}

void LoadDriver::onFramedRead(Client &c)
{
    const qint64 readNs = nowNs();
    const QByteArray chunk = c.socket->readAll();
    if (chunk.isEmpty())
        return;
    ++m_reads;
    if (c.framingLost) {
        m_unexpectedBytes += chunk.size();
        return;
    }
    if (c.offset > 0) {
        c.buffer.remove(0, c.offset);
        c.base += c.offset;
        c.offset = 0;
    }
    c.buffer += chunk;
    int frames = 0;
    for (;;) {
        const qsizetype available = c.buffer.size() - c.offset;
        if (available < 4)
            break;
        const quint32 n = frameLengthAt(c.buffer.constData() + c.offset);
        if (n == 0 || n > MaxFrameLength) {
            ++m_badLengths;
            m_unexpectedBytes += available;
            c.framingLost = true;
            c.offset = c.buffer.size();
            break;
        }
        if (available < 4 + qsizetype(n))
            break;
        const QByteArrayView frame(c.buffer.constData() + c.offset + 4, qsizetype(n));
        c.offset += 4 + qsizetype(n);
        ++frames;
        ++m_frames;
        handleFrame(c, frame, readNs);
    }
    if (frames > 1)
        ++m_mergedReads;
    if (c.offset < c.buffer.size())
        ++m_partialReads;
    afterRead();
}

// One whole frame: exactly one message of the legacy layout.
void LoadDriver::handleFrame(Client &c, QByteArrayView frame, qint64 readNs)
{
    const char *p = frame.data();
    const qsizetype size = frame.size();
    int code = -1;
    qsizetype payload = 0;
    if (size >= 2 && isDigit(p[0]) && p[1] == chat::CodeMark) {
        code = p[0] - '0';
        payload = 2;
    } else if (size >= 3 && isDigit(p[0]) && isDigit(p[1]) && p[2] == chat::CodeMark) {
        code = (p[0] - '0') * 10 + (p[1] - '0');
        payload = 3;
    }
    switch (code) {
    case int(chat::NoticeCode::ChatLine):
        handleFramedLine(c, frame, readNs);
        return;
    case int(chat::NoticeCode::Joined): {
        if (size > payload && p[payload] == '<') {
            // A Say passed on as it came.
            ++m_brokenFrames;
            findLinesIn(c, frame, 0, readNs);
            return;
        }
        const int index = indexOfNick(m_letter, p + payload, size - payload);
        c.online.push_back(index);
        if (index < 0)
            ++m_brokenFrames;
        else
            ++m_joined;
        return;
    }
    case int(chat::NoticeCode::NickList): {
        if (c.nickListAtNs < 0) {
            c.nickListAtNs = readNs;
            ++m_registered;
        }
        // Every entry ends in A7, the last one too.
        bool whole = size > payload && p[size - 1] == chat::SepSection;
        int entry = 0;
        qsizetype start = payload;
        while (start < size) {
            qsizetype sep = start;
            while (sep < size && p[sep] != chat::SepSection)
                ++sep;
            const int index = indexOfNick(m_letter, p + start, sep - start);
            c.online.push_back(index);
            if (entry == c.position && index == c.index)
                c.nickListHasSelf = true;
            ++entry;
            start = sep + 1;
        }
        if (!whole)
            ++m_brokenFrames;
        return;
    }
    case int(chat::NoticeCode::Position): {
        qsizetype sep = payload;
        while (sep < size && isDigit(p[sep]))
            ++sep;
        const std::optional<int> position = chat::parseDecimal(frame.sliced(payload, sep - payload), chat::MaxUsers - 1);
        if (!position || frame != QByteArrayView(chat::buildPosition(*position, m_opt.password))) {
            ++m_brokenFrames;
            return;
        }
        c.position = *position;
        return;
    }
    case int(chat::NoticeCode::Left): {
        // position A7 count
        qsizetype i = payload;
        while (i < size && isDigit(p[i]))
            ++i;
        qsizetype j = i + 1;
        while (j < size && isDigit(p[j]))
            ++j;
        if (i == payload || i >= size || p[i] != chat::SepSection || j == i + 1 || j != size) {
            ++m_brokenFrames;
            return;
        }
        ++m_leftNotices;
        return;
    }
    case -1:
        ++m_brokenFrames;
        findLinesIn(c, frame, 0, readNs);
        return;
    default:
        ++m_otherNotices;
        return;
    }
}

// A ChatLine frame: intact when it is exactly the line that was sent.
void LoadDriver::handleFramedLine(Client &c, QByteArrayView frame, qint64 readNs)
{
    const char *p = frame.data();
    const qsizetype size = frame.size();
    // "3" F4 "<" nick "> m" seq " t"
    const qsizetype nickAt = 3;
    const qsizetype seqAt = nickAt + NickLength + 3;
    qsizetype seqEnd = seqAt;
    while (seqEnd < size && seqEnd - seqAt < 7 && isDigit(p[seqEnd]))
        ++seqEnd;
    const int sender = size > seqAt ? indexOfNick(m_letter, p + nickAt, NickLength) : -1;
    const std::optional<int> seq = sender >= 0 ? chat::parseDecimal(frame.sliced(seqAt, seqEnd - seqAt)) : std::nullopt;
    if (sender < 0 || sender >= m_opt.clients || p[2] != '<' || p[nickAt + NickLength] != '>' || !seq
        || size_t(*seq) >= m_clients[size_t(sender)].sent.size()) {
        ++m_brokenFrames;
        findLinesIn(c, frame, 0, readNs);
        return;
    }
    const QByteArrayView expected(m_clients[size_t(sender)].sent[size_t(*seq)].chatLine);
    const bool first = deliver(c, sender, *seq, readNs);
    if (frame == expected) {
        if (first)
            ++m_intact;
    } else {
        ++m_brokenFrames;
        // Lines the server may have glued behind this one.
        if (frame.startsWith(expected))
            findLinesIn(c, frame, expected.size(), readNs);
        else
            findLinesIn(c, frame, 1, readNs);
    }
    if (first && sender == c.index && m_opt.rate <= 0 && m_opt.window > 0)
        sendLine(c);
}

// Looks inside a broken frame for whole lines that were sent, as a ChatLine
// or as a Say the server passed on unread; each counts as received but not
// intact.
void LoadDriver::findLinesIn(Client &c, QByteArrayView frame, qsizetype from, qint64 readNs)
{
    const char *p = frame.data();
    const qsizetype size = frame.size();
    qsizetype i = std::max<qsizetype>(from, 0);
    while (i + 3 + NickLength + 3 < size) {
        if (!((p[i] == '3' || p[i] == '2') && p[i + 1] == chat::CodeMark && p[i + 2] == '<')) {
            ++i;
            continue;
        }
        const qsizetype seqAt = i + 3 + NickLength + 3;
        qsizetype seqEnd = seqAt;
        while (seqEnd < size && seqEnd - seqAt < 7 && isDigit(p[seqEnd]))
            ++seqEnd;
        const int sender = indexOfNick(m_letter, p + i + 3, NickLength);
        const std::optional<int> seq = chat::parseDecimal(frame.sliced(seqAt, seqEnd - seqAt));
        if (sender < 0 || sender >= m_opt.clients || !seq || size_t(*seq) >= m_clients[size_t(sender)].sent.size()) {
            ++i;
            continue;
        }
        const QByteArrayView expected(m_clients[size_t(sender)].sent[size_t(*seq)].chatLine);
        if (frame.sliced(i + 1).startsWith(expected.sliced(1))) {
            if (deliver(c, sender, *seq, readNs)) {
                if (p[i] == '2')
                    ++m_serverGlued;
                if (sender == c.index && m_opt.rate <= 0 && m_opt.window > 0)
                    sendLine(c);
            }
            i += expected.size();
        } else {
            ++i;
        }
    }
}

// Records that receiver c got line seq of sender; false when it had it
// already.
bool LoadDriver::deliver(Client &c, int sender, int seq, qint64 readNs)
{
    const size_t key = (size_t(c.index) * size_t(m_opt.clients) + size_t(sender)) * size_t(m_lines) + size_t(seq);
    if (m_got[key]) {
        ++m_duplicates;
        return false;
    }
    m_got[key] = 1;
    ++m_received;
    m_latencies.push_back(readNs - m_clients[size_t(sender)].sent[size_t(seq)].sentNs);
    m_lastDeliveryNs = readNs;
    m_lastProgressNs = readNs;
    return true;
}

void LoadDriver::countStart(Client &c, qsizetype at, qint64 chunkAbs, int &starts)
{
    const qint64 abs = c.base + at;
    if (abs > c.lastCountedStart) {
        c.lastCountedStart = abs;
        if (abs >= chunkAbs)
            ++starts;
    }
}

void LoadDriver::commitPending(Client &c)
{
    if (!c.pending)
        return;
    c.pending = false;
    ++m_intact;
    if (c.pendingSender == c.index && m_opt.rate <= 0 && m_opt.window > 0)
        sendLine(c);
}

void LoadDriver::parse(Client &c, qint64 readNs, qint64 chunkAbs, int &starts)
{
    const QByteArray &b = c.buffer;
    const qsizetype size = b.size();
    while (c.offset < size) {
        const qsizetype o = c.offset;
        if (c.inNickList) {
            if (isDigit(b.at(o))) {
                c.inNickList = false;
                continue;
            }
            // One entry: a nick (possibly empty) and byte A7.
            const qsizetype limit = std::min<qsizetype>(size, o + 40);
            qsizetype sep = -1;
            for (qsizetype i = o; i < limit; ++i) {
                if (b.at(i) == chat::SepSection) {
                    sep = i;
                    break;
                }
            }
            if (sep < 0) {
                if (limit == size && size - o < 40)
                    return; // the rest of the entry has not arrived
                c.inNickList = false;
                resync(c);
                continue;
            }
            const int index = indexOfNick(m_letter, b.constData() + o, sep - o);
            c.online.push_back(index);
            if (c.nickListEntry == c.position && index == c.index)
                c.nickListHasSelf = true;
            ++c.nickListEntry;
            c.offset = sep + 1;
            continue;
        }

        // A message start: one or two code digits and the CodeMark.
        if (size - o < 3)
            return;
        int code = -1;
        qsizetype payload = 0;
        if (isDigit(b.at(o)) && b.at(o + 1) == chat::CodeMark) {
            code = b.at(o) - '0';
            payload = o + 2;
        } else if (isDigit(b.at(o)) && isDigit(b.at(o + 1)) && b.at(o + 2) == chat::CodeMark) {
            code = (b.at(o) - '0') * 10 + (b.at(o + 1) - '0');
            payload = o + 3;
        }
        if (code < 0 || payload >= size) {
            if (code < 0) {
                commitPending(c);
                resync(c);
                continue;
            }
            return;
        }
        countStart(c, o, chunkAbs, starts);

        if (code == int(chat::NoticeCode::ChatLine) || (code == int(chat::RequestCode::Say) && b.at(payload) == '<')) {
            const bool glued = code == int(chat::RequestCode::Say);
            if (glued && c.pending) {
                // The server read this Say together with the line before it
                // and relayed both as one ChatLine: neither arrived intact.
                c.pending = false;
                if (c.pendingSender == c.index && m_opt.rate <= 0 && m_opt.window > 0)
                    sendLine(c);
            } else {
                commitPending(c);
            }
            if (!parseChatLine(c, o, glued, readNs))
                return; // incomplete
            continue;
        }
        commitPending(c);

        switch (code) {
        case int(chat::NoticeCode::Joined): {
            if (size - payload < NickLength)
                return;
            const int index = indexOfNick(m_letter, b.constData() + payload, NickLength);
            if (index < 0) {
                resync(c);
                continue;
            }
            c.online.push_back(index);
            ++m_joined;
            c.offset = payload + NickLength;
            continue;
        }
        case int(chat::NoticeCode::NickList):
            if (c.nickListAtNs < 0) {
                c.nickListAtNs = readNs;
                ++m_registered;
            }
            c.inNickList = true;
            c.nickListEntry = 0;
            c.offset = payload;
            continue;
        case int(chat::NoticeCode::Position): {
            qsizetype sep = payload;
            while (sep < size && sep - payload < 4 && isDigit(b.at(sep)))
                ++sep;
            if (sep == size)
                return;
            const std::optional<int> position = chat::parseDecimal(b.mid(payload, sep - payload), chat::MaxUsers - 1);
            if (!position || b.at(sep) != chat::SepSection) {
                resync(c);
                continue;
            }
            const QByteArray expected = chat::buildPosition(*position, m_opt.password);
            const qsizetype have = std::min<qsizetype>(size - o, expected.size());
            if (QByteArrayView(b.constData() + o, have) != QByteArrayView(expected).first(have)) {
                resync(c);
                continue;
            }
            if (have < expected.size())
                return;
            c.position = *position;
            c.offset = o + expected.size();
            continue;
        }
        case int(chat::NoticeCode::Left): {
            // "10" F4 position A7 count, and the count's digits run straight
            // into the next message's code: the code takes the last digit
            // before the next CodeMark (the driver expects one-digit codes).
            qsizetype i = payload;
            while (i < size && isDigit(b.at(i)))
                ++i;
            if (i == size)
                return;
            if (b.at(i) != chat::SepSection) {
                resync(c);
                continue;
            }
            qsizetype j = i + 1;
            while (j < size && isDigit(b.at(j)))
                ++j;
            if (j == size)
                return;
            ++m_leftNotices;
            c.offset = (b.at(j) == chat::CodeMark && j - 1 > i + 1) ? j - 1 : j;
            continue;
        }
        default:
            ++m_otherNotices;
            resync(c);
            continue;
        }
    }
    // A Say glued to the line just split would have come in the same send
    // of the server, so in the same read: the line arrived intact.
    commitPending(c);
}

// Splits one ChatLine (or a Say the server glued to one) at `at`. Returns
// false when it has not fully arrived yet.
bool LoadDriver::parseChatLine(Client &c, qsizetype at, bool glued, qint64 readNs)
{
    const QByteArray &b = c.buffer;
    const qsizetype size = b.size();
    const qsizetype nickAt = at + 3;
    // "<" nick "> m" seq " t"
    const qsizetype seqAt = nickAt + NickLength + 3;
    qsizetype seqEnd = seqAt;
    while (seqEnd < size && seqEnd - seqAt < 7 && isDigit(b.at(seqEnd)))
        ++seqEnd;
    if (seqEnd >= size)
        return false;
    const int sender = indexOfNick(m_letter, b.constData() + nickAt, NickLength);
    const std::optional<int> seq = chat::parseDecimal(b.mid(seqAt, seqEnd - seqAt));
    if (sender < 0 || sender >= m_opt.clients || b.at(nickAt + NickLength) != '>' || !seq
        || size_t(*seq) >= m_clients[size_t(sender)].sent.size()) {
        resync(c);
        return true;
    }
    const SentLine &line = m_clients[size_t(sender)].sent[size_t(*seq)];
    QByteArrayView expected(line.chatLine);
    const qsizetype have = std::min<qsizetype>(size - at, expected.size());
    // The first byte is the code: "3" for a ChatLine, "2" for a glued Say.
    const bool match = QByteArrayView(b.constData() + at + 1, have - 1) == expected.sliced(1, have - 1);
    if (match && have < expected.size())
        return false;

    const size_t key = (size_t(c.index) * size_t(m_opt.clients) + size_t(sender)) * size_t(m_lines) + size_t(*seq);
    if (m_got[key]) {
        ++m_duplicates;
    } else {
        m_got[key] = 1;
        ++m_received;
        m_latencies.push_back(readNs - line.sentNs);
        m_lastDeliveryNs = readNs;
        m_lastProgressNs = readNs;
        if (glued)
            ++m_serverGlued;
        if (match && !glued) {
            c.pending = true;
            c.pendingSender = sender;
        } else if (sender == c.index && m_opt.rate <= 0 && m_opt.window > 0) {
            sendLine(c);
        }
    }
    if (match) {
        c.offset = at + expected.size();
    } else {
        c.offset = at;
        resync(c);
    }
    return true;
}

// Skips to the next byte sequence that looks like the start of a message
// the driver expects, counting what it skipped.
void LoadDriver::resync(Client &c)
{
    const QByteArray &b = c.buffer;
    const qsizetype size = b.size();
    qsizetype i = c.offset + 1;
    for (;;) {
        const qsizetype mark = b.indexOf(chat::CodeMark, i);
        if (mark < 0 || mark + 1 >= size) {
            // Nothing plausible yet: keep the tail for the next read, at a
            // digit if it ends in one.
            qsizetype keep = size;
            while (keep > c.offset + 1 && isDigit(b.at(keep - 1)))
                --keep;
            if (mark >= 0)
                keep = std::min(keep, mark - 1);
            keep = std::max(keep, c.offset + 1);
            m_unexpectedBytes += keep - c.offset;
            c.offset = keep;
            c.inNickList = false;
            return;
        }
        if (mark >= 1 && isDigit(b.at(mark - 1))) {
            const char d = b.at(mark - 1);
            const char after = b.at(mark + 1);
            qsizetype start = -1;
            if (mark >= 2 && b.at(mark - 2) == '1' && d == '0' && isDigit(after))
                start = mark - 2; // Left
            else if ((d == '3' || d == '2') && after == '<')
                start = mark - 1;
            else if ((d == '2' || d == '4') && after == m_letter)
                start = mark - 1;
            else if (d == '5' && isDigit(after))
                start = mark - 1;
            if (start >= c.offset + 1) {
                m_unexpectedBytes += start - c.offset;
                c.offset = start;
                c.inNickList = false;
                return;
            }
        }
        i = mark + 1;
    }
}

void LoadDriver::checkRegistered()
{
    if (m_registered < m_opt.clients)
        return;
    qint64 last = 0;
    for (const Client &c : m_clients)
        last = std::max(last, c.nickListAtNs);
    m_registeredNs = last - m_connectNs;
    m_registerDeadline.stop();
    if (m_lines > 0) {
        startChat();
        return;
    }
    // The Joined notices for the last newcomers may still be on their way
    // to the others: wait for them a little before counting.
    m_lingering = true;
    if (m_joined >= joinedExpected())
        finish("all registered");
    else
        QTimer::singleShot(3000, this, [this] { finish("all registered, Joined notices still missing"); });
}

void LoadDriver::startChat()
{
    m_phase = Phase::Chatting;
    m_procAtChat = readProc(m_serverPid);
    m_driverCpuAtChat = ownCpuS();
    const qint64 now = nowNs();
    m_chatStartNs = now;
    m_lastProgressNs = now;
    QRandomGenerator random(m_opt.seed);
    if (m_opt.rate > 0) {
        const qint64 period = qint64(1e9 / m_opt.rate);
        for (Client &c : m_clients) {
            if (!c.connected || c.dropped)
                continue;
            c.phaseNs = qint64(random.bounded(double(period)));
            m_due.push({now + c.phaseNs, c.index});
        }
        pump();
    } else {
        const int burst = m_opt.window > 0 ? std::min(m_opt.window, m_lines) : m_lines;
        for (int k = 0; k < burst; ++k) {
            for (Client &c : m_clients) {
                if (c.connected && !c.dropped)
                    sendLine(c);
            }
        }
    }
    m_settleTimer.start();
}

void LoadDriver::sendLine(Client &c)
{
    const int seq = int(c.sent.size());
    if (seq >= m_lines || c.dropped || m_phase != Phase::Chatting)
        return;
    const qint64 sentNs = nowNs();
    QByteArray text = QByteArrayLiteral("m") + chat::decimal(seq) + QByteArrayLiteral(" t") + chat::decimal(sentNs);
    const QByteArray say = chat::buildSay(c.nick, text);
    c.sent.push_back({chat::buildChatLine(QByteArrayView(say).sliced(2)), sentNs});
    if (m_firstSendNs < 0)
        m_firstSendNs = sentNs;
    ++m_linesSent;
    c.socket->write(framed() ? frameOf(say) : say);
    // Hand each line to the system at once, in a send of its own, as the
    // chat client does; otherwise lines written together leave together.
    c.socket->flush();
}

void LoadDriver::pump()
{
    if (m_phase != Phase::Chatting)
        return;
    const qint64 period = qint64(1e9 / m_opt.rate);
    qint64 now = nowNs();
    while (!m_due.empty() && m_due.top().first <= now) {
        const int index = m_due.top().second;
        m_due.pop();
        Client &c = m_clients[size_t(index)];
        sendLine(c);
        // Line k of a client is due at its phase plus k periods, so that a
        // late send does not shift the ones after it.
        if (int(c.sent.size()) < m_lines && !c.dropped)
            m_due.push({m_chatStartNs + c.phaseNs + qint64(c.sent.size()) * period, index});
        now = nowNs();
    }
    if (!m_due.empty())
        m_pumpTimer.start(int(std::max<qint64>(0, (m_due.top().first - now) / 1000000)));
}

void LoadDriver::checkSettled()
{
    if (m_phase != Phase::Chatting)
        return;
    if (m_linesSent < m_linesToSend && !m_due.empty())
        return;
    if (nowNs() - m_lastProgressNs > qint64(m_opt.settleS * 1e9))
        finish("no more deliveries");
}

void LoadDriver::finish(const char *why)
{
    if (m_phase == Phase::Done)
        return;
    const bool measured = m_phase == Phase::Registering || m_phase == Phase::Chatting;
    m_phase = Phase::Done;
    m_endReason = why;
    m_pumpTimer.stop();
    m_settleTimer.stop();
    m_deadline.stop();
    m_registerDeadline.stop();
    for (Client &c : m_clients)
        commitPending(c);
    // Read the server's figures before it ends.
    m_procAtEnd = readProc(m_serverPid);
    m_driverCpuAtEnd = ownCpuS();
    m_machineAtEnd = machineBusyS();
    m_endNs = nowNs();
    for (Client &c : m_clients) {
        if (c.socket) {
            c.socket->disconnect(this);
            c.socket->abort();
        }
    }
    if (m_server) {
        m_server->disconnect(this);
        if (m_server->state() != QProcess::NotRunning) {
            m_server->terminate();
            if (!m_server->waitForFinished(5000)) {
                m_server->kill();
                m_server->waitForFinished(2000);
            }
        }
        m_serverErr += m_server->readAllStandardError();
        if (!m_serverErr.trimmed().isEmpty())
            std::fprintf(stderr, "server stderr (tail):\n%s\n", m_serverErr.right(2000).constData());
        std::fflush(stderr);
    }
    if (measured)
        report();
    m_result.exitCode = m_exitCode;
    // The owner may delete this driver and start the next run: not from
    // inside one of its own handlers.
    QTimer::singleShot(0, this, [this] { m_done(m_result); });
}


double percentile(std::vector<qint64> &values, double p)
{
    if (values.empty())
        return std::nan("");
    // Nearest rank: the smallest value that at least a share p of all are
    // not above.
    const double rank = std::max(1.0, std::ceil(p * double(values.size())));
    const size_t k = std::min(values.size(), size_t(rank)) - 1;
    std::nth_element(values.begin(), values.begin() + qsizetype(k), values.end());
    return double(values[k]) / 1e6;
}

// A figure for the key=value line: "na" when it was not measured.
QByteArray figure(double value, int decimals)
{
    if (std::isnan(value))
        return QByteArrayLiteral("na");
    return QByteArray::number(value, 'f', decimals);
}

// Counts the clients with a NickList by the state of their online list:
// consistent (each of the N nicks once, own nick at own position, the list
// most clients hold), with entries that are none of the driver's nicks, with
// a nick twice, or missing nicks; and how many different lists there are.
void LoadDriver::countLists(int &consistent, int &withStrangers, int &withRepeats, int &incomplete, int &kinds) const
{
    consistent = withStrangers = withRepeats = incomplete = kinds = 0;
    const int n = m_opt.clients;
    std::map<std::vector<int>, int> lists;
    std::vector<bool> complete(m_clients.size(), false);
    for (const Client &c : m_clients) {
        if (c.nickListAtNs < 0)
            continue;
        ++lists[c.online];
        std::vector<int> seen(size_t(n), 0);
        bool strangers = false;
        bool repeats = false;
        for (int index : c.online) {
            if (index < 0 || index >= n)
                strangers = true;
            else if (seen[size_t(index)]++)
                repeats = true;
        }
        withStrangers += strangers ? 1 : 0;
        withRepeats += repeats ? 1 : 0;
        const bool all = std::all_of(seen.begin(), seen.end(), [](int k) { return k > 0; });
        incomplete += all ? 0 : 1;
        complete[size_t(c.index)] = !strangers && !repeats && all;
    }
    kinds = int(lists.size());
    const std::vector<int> *common = nullptr;
    int most = 0;
    for (const auto &[list, count] : lists) {
        if (count > most) {
            most = count;
            common = &list;
        }
    }
    for (const Client &c : m_clients) {
        if (c.nickListAtNs < 0 || !complete[size_t(c.index)] || c.online != *common)
            continue;
        if (c.position >= 0 && size_t(c.position) < c.online.size() && c.online[size_t(c.position)] == c.index)
            ++consistent;
    }
}

void LoadDriver::report()
{
    const int n = m_opt.clients;
    const double registeredS = m_registeredNs >= 0 ? seconds(m_registeredNs) : std::nan("");
    int nickListsWithSelf = 0;
    for (const Client &c : m_clients)
        nickListsWithSelf += c.nickListHasSelf ? 1 : 0;
    int consistent = 0, withStrangers = 0, withRepeats = 0, incomplete = 0, kinds = 0;
    countLists(consistent, withStrangers, withRepeats, incomplete, kinds);
    const double intactPct = m_expected > 0 ? 100.0 * double(m_intact) / double(m_expected) : std::nan("");
    const qint64 spanNs = (m_firstSendNs >= 0 && m_lastDeliveryNs > m_firstSendNs) ? m_lastDeliveryNs - m_firstSendNs : 0;
    const double perS = spanNs > 0 ? double(m_received) / seconds(spanNs) : std::nan("");
    std::vector<qint64> lat = m_latencies;
    const double p50 = percentile(lat, 0.50);
    const double p90 = percentile(lat, 0.90);
    const double p99 = percentile(lat, 0.99);
    const double maxMs = lat.empty() ? std::nan("") : double(*std::max_element(lat.begin(), lat.end())) / 1e6;

    const bool haveProc = m_procAtConnect.ok && m_procAtEnd.ok;
    const double serverCpu = haveProc ? m_procAtEnd.cpuS - m_procAtConnect.cpuS : std::nan("");
    const double registerCpu = !haveProc ? std::nan("")
                               : m_procAtChat.ok ? m_procAtChat.cpuS - m_procAtConnect.cpuS
                                                 : serverCpu;
    const double chatCpu = haveProc && m_procAtChat.ok ? m_procAtEnd.cpuS - m_procAtChat.cpuS : std::nan("");
    const double rss = m_procAtEnd.ok ? m_procAtEnd.peakRssMiB : std::nan("");
    const double usPerDelivery = (m_received > 0 && !std::isnan(chatCpu)) ? chatCpu * 1e6 / double(m_received) : std::nan("");
    const double driverCpu = m_driverCpuAtEnd - m_driverCpuAtStart;
    const double driverChatCpu = m_driverCpuAtChat > 0 ? m_driverCpuAtEnd - m_driverCpuAtChat : std::nan("");

    // The share of the machine that neither the server nor the driver used
    // while the scenario ran: other work on the machine skews every figure.
    const double wallS = seconds(m_endNs - m_connectNs);
    const long cores = std::max(1L, sysconf(_SC_NPROCESSORS_ONLN));
    const double ownS = (std::isnan(serverCpu) ? 0 : serverCpu) + (m_driverCpuAtEnd - m_driverCpuAtConnect);
    const double otherPct = wallS > 0 ? std::max(0.0, 100.0 * (m_machineAtEnd - m_machineAtConnect - ownS) / (wallS * double(cores)))
                                      : std::nan("");

    std::printf("scenario: %s\n", m_opt.label.isEmpty() ? "(unnamed)" : qPrintable(m_opt.label));
    std::printf("transport: %s\n", transportName(m_opt.transport));
    if (m_lines == 0)
        std::printf("load: %d clients, registration only\n", n);
    else if (m_opt.rate > 0)
        std::printf("load: %d clients x %d lines at %.3g lines/s each, random phase\n", n, m_lines, m_opt.rate);
    else if (m_opt.window > 0)
        std::printf("load: %d clients x %d lines, unthrottled, at most %d in flight per client\n", n, m_lines, m_opt.window);
    else
        std::printf("load: %d clients x %d lines, unthrottled (all written at once)\n", n, m_lines);
    std::printf("ended: %s%s\n", m_endReason, m_timedOut ? " (TIMED OUT)" : "");
    int connectedCount = 0;
    qint64 lastConnectNs = -1;
    for (const Client &c : m_clients) {
        if (c.connectedAtNs >= 0) {
            ++connectedCount;
            lastConnectNs = std::max(lastConnectNs, c.connectedAtNs - m_connectNs);
        }
    }
    const double connectS = connectedCount > 0 ? seconds(lastConnectNs) : std::nan("");
    std::printf("connections: %d of %d open, the last after %s s\n", connectedCount, n, figure(connectS, 4).constData());
    std::printf("registration: %d of %d had their NickList", m_registered, n);
    if (!std::isnan(registeredS))
        std::printf(" after %.3f s", registeredS);
    std::printf("; NickLists showing the client's own nick at its position: %d; connect errors %d, dropped %d\n",
                nickListsWithSelf, m_connectErrors, m_dropped);
    std::printf("online lists (Joined and NickList entries in arrival order, at the end): %d of %d consistent; "
                "%d with unknown or blank entries, %d with a nick twice, %d missing nicks; %d different lists\n",
                consistent, n, withStrangers, withRepeats, incomplete, kinds);
    if (m_lines > 0) {
        std::printf("lines sent: %lld of %lld\n", m_linesSent, m_linesToSend);
        std::printf("deliveries: expected %lld, received %lld, intact %lld (%.3f %%), duplicates %lld, "
                    "arrived glued to another line by the server %lld\n",
                    m_expected, m_received, m_intact, intactPct, m_duplicates, m_serverGlued);
        std::printf("throughput: %s deliveries/s over %.3f s from the first send\n", figure(perS, 0).constData(),
                    seconds(spanNs));
        std::printf("latency: p50 %s ms, p90 %s ms, p99 %s ms, max %s ms\n", figure(p50, 3).constData(),
                    figure(p90, 3).constData(), figure(p99, 3).constData(), figure(maxMs, 3).constData());
    }
    if (framed()) {
        std::printf("reads: %lld, holding more than one frame %lld (normal on this transport), ending inside a frame %lld; "
                    "frames %lld, broken (anything but one expected message) %lld, bad lengths %lld; "
                    "Joined %lld of %lld, Left %lld, other notices %lld, unexpected bytes %lld\n",
                    m_reads, m_mergedReads, m_partialReads, m_frames, m_brokenFrames, m_badLengths, m_joined,
                    joinedExpected(), m_leftNotices, m_otherNotices, m_unexpectedBytes);
    } else {
        std::printf("reads: %lld, merged (more than one message) %lld, ending inside a message %lld; "
                    "Joined %lld of %lld, Left %lld, other notices %lld, unexpected bytes %lld\n",
                    m_reads, m_mergedReads, m_partialReads, m_joined, joinedExpected(), m_leftNotices, m_otherNotices,
                    m_unexpectedBytes);
    }
    std::printf("server: cpu %s s (registration %s s, lines %s s), %s us per delivery, peak RSS %s MiB\n",
                figure(serverCpu, 3).constData(), figure(registerCpu, 3).constData(), figure(chatCpu, 3).constData(),
                figure(usPerDelivery, 2).constData(), figure(rss, 1).constData());
    std::printf("driver: cpu %.3f s (lines %s s)\n", driverCpu, figure(driverChatCpu, 3).constData());
    std::printf("machine: %ld cores; other processes used %s %% of them during the %.1f s run%s\n", cores,
                figure(otherPct, 1).constData(), wallS,
                otherPct > 10 ? " -- the figures are skewed by other work" : "");
    std::fflush(stdout);

    const auto whole = [](qint64 v) { return QByteArray::number(v); };
    key("clients", whole(n));
    key("registered_s", figure(registeredS, 4));
    key("deliveries_expected", whole(m_expected));
    key("deliveries_received", whole(m_received));
    key("intact_pct", figure(intactPct, 3));
    key("merged_reads", whole(m_mergedReads));
    key("deliveries_per_s", figure(perS, 0));
    key("p50_ms", figure(p50, 3));
    key("p99_ms", figure(p99, 3));
    key("server_cpu_s", figure(serverCpu, 3));
    key("server_rss_mib", figure(rss, 1));
    key("cpu_us_per_delivery", figure(usPerDelivery, 2));
    key("consistent_lists", whole(consistent));
    key("lines", whole(m_lines));
    key("rate", figure(m_opt.rate, 3));
    key("lines_sent", whole(m_linesSent));
    key("registered", whole(m_registered));
    key("intact", whole(m_intact));
    key("duplicates", whole(m_duplicates));
    key("server_glued", whole(m_serverGlued));
    key("reads", whole(m_reads));
    key("partial_reads", whole(m_partialReads));
    if (framed()) {
        key("frames", whole(m_frames));
        key("broken_frames", whole(m_brokenFrames));
        key("bad_lengths", whole(m_badLengths));
    }
    key("unexpected_bytes", whole(m_unexpectedBytes));
    key("max_ms", figure(maxMs, 3));
    key("connect_s", figure(connectS, 4));
    key("joined", whole(m_joined));
    key("driver_cpu_s", figure(driverCpu, 3));
    key("other_cpu_pct", figure(otherPct, 1));
    key("timed_out", whole(m_timedOut ? 1 : 0));
}

} // namespace

int main(int argc, char *argv[])
{
    g_clock.start();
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
                                          QStringLiteral("legacy, framed or both: run the load on each, legacy first, "
                                                         "each against a fresh server (default both)."),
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
                                             QStringLiteral("Churn: settings file passed to the server with --config."),
                                             QStringLiteral("file"));
    parser.addOptions({transportOpt, serverOpt, hostOpt, portOpt, framedPortOpt, pidOpt, passwordOpt, clientsOpt, linesOpt, rateOpt, windowOpt,
                       regTimeoutOpt, settleOpt, timeoutOpt, seedOpt, labelOpt, churnOpt, churnersOpt, addressesOpt,
                       durationOpt, serverConfigOpt});
    parser.process(app);

    auto fail = [](const char *text) {
        std::fprintf(stderr, "server_load: %s\n", text);
        return 2;
    };
    Options o;
    bool ok = true;
    std::vector<Transport> transports;
    const QString which = parser.value(transportOpt);
    if (which == QLatin1String("legacy"))
        transports = {Transport::Legacy};
    else if (which == QLatin1String("framed"))
        transports = {Transport::Framed};
    else if (which == QLatin1String("both"))
        transports = {Transport::Legacy, Transport::Framed};
    else
        return fail("--transport must be legacy, framed or both");
    o.serverPath = parser.value(serverOpt);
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
        QByteArray summary = QByteArrayLiteral("transports=");
        for (size_t i = 0; i < transports.size(); ++i)
            summary += (i ? "," : "") + QByteArray(transportName(transports[i]));
        int exitCode = 0;
        size_t next = 0;
        std::function<void()> startNext = [&] {
            if (next == transports.size()) {
                std::printf("\n%s\n", summary.constData());
                std::fflush(stdout);
                QCoreApplication::exit(exitCode);
                return;
            }
            ChurnOptions run = c;
            const Transport t = transports[next++];
            run.framed = t == Transport::Framed;
            runChurnLoad(run, [&, t](const std::vector<std::pair<QByteArray, QByteArray>> &keys, int code) {
                exitCode = std::max(exitCode, code);
                const QByteArray prefix = QByteArray(transportName(t)) + '_';
                if (keys.empty())
                    summary += ' ' + prefix + "measured=0";
                for (const auto &[name, value] : keys)
                    summary += ' ' + prefix + name + '=' + value;
                QTimer::singleShot(0, startNext);
            });
        };
        QTimer::singleShot(0, startNext);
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
        const bool wantsFramed = std::find(transports.begin(), transports.end(), Transport::Framed) != transports.end();
        if (wantsFramed && !o.serverHasFramedPort)
            std::fprintf(stderr, "server_load: %s --help shows no --framed-port: the framed run will fail\n",
                         qPrintable(o.serverPath));
    }
    if (running) {
        for (Transport t : transports) {
            if ((t == Transport::Legacy ? legacyPort : framedPort) == 0)
                return fail(t == Transport::Legacy ? "the legacy run needs --port N of the running server"
                                                   : "the framed run needs --framed-port N of the running server");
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
    if (qint64(o.clients) * o.clients * std::max(o.lines, 1) > 200000000)
        return fail("clients x clients x lines is too large to track");

    // The runs one after another; the closing line carries every run's
    // figures, each key prefixed with its transport.
    QByteArray summary = QByteArrayLiteral("transports=");
    for (size_t i = 0; i < transports.size(); ++i)
        summary += (i ? "," : "") + QByteArray(transportName(transports[i]));
    int exitCode = 0;
    size_t next = 0;
    LoadDriver *driver = nullptr;
    std::function<void()> startNext = [&] {
        if (next == transports.size()) {
            std::printf("\n%s\n", summary.constData());
            std::fflush(stdout);
            QCoreApplication::exit(exitCode);
            return;
        }
        Options run = o;
        run.transport = transports[next++];
        run.port = run.transport == Transport::Legacy ? legacyPort : framedPort;
        if (transports.size() > 1) {
            std::printf("%s--- %s transport\n", next > 1 ? "\n" : "", transportName(run.transport));
            std::fflush(stdout);
        }
        driver = new LoadDriver(run, [&, t = run.transport](const RunResult &result) {
            exitCode = std::max(exitCode, result.exitCode);
            const QByteArray prefix = QByteArray(transportName(t)) + '_';
            if (result.keys.empty())
                summary += ' ' + prefix + "measured=0";
            for (const auto &[name, value] : result.keys)
                summary += ' ' + prefix + name + '=' + value;
            driver->deleteLater();
            driver = nullptr;
            // A running server needs a moment to see the last run's clients
            // go before the next run fills the room again.
            QTimer::singleShot(running ? 2000 : 0, startNext);
        });
        driver->start();
    };
    QTimer::singleShot(0, startNext);
    return app.exec();
}
