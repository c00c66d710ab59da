// The churn load: a host that connects, registers and leaves over and over
// must not slow the room.
//
// One observer ("obs", from 127.0.0.1) connects first and says a line every
// 1/observer-rate seconds ("<obs> m<seq>."); it measures how long each of its
// own lines takes to come back. Meanwhile churn cycles start at the given
// rate, at most maxChurners at once, each from 127.0.0.2, 127.0.0.3, ... in
// turn (as many addresses as asked): connect, wait for Position, Register as
// "c<n>x", wait for the NickList, say "<c<n>x> hi.", wait for that line to
// come back, Quit and close. A cycle whose connection the server closes
// before its Position is counted as refused (the connection rate limit).
//
// The observer also times the churners' notices: a Joined from the moment its
// churner sent Register, a Left from the moment the churner sent Quit (Lefts
// arrive in the order of the leaves, so the k-th Left belongs to the k-th
// registered churner that quit). The largest of these is the longest any
// notice waited in the observer's queue, give or take the server's handling.
//
// Reading. On the framed transport frames are unwrapped; on the legacy one the
// bytes are taken as they come. Either way the message stream is scanned for
// the CodeMark: every message the observer gets ends in a byte that is not a
// digit except Left, whose count is followed by the next message's code, and
// no code but 10 ends in 0; so the byte in front of each CodeMark names the
// message (0 Left, 2 Joined, 3 ChatLine, 4 NickList, 5 Position).

#include "churnload.h"

#include "benchserver.h"
#include "framing.h"
#include "message.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>

namespace {

constexpr char Mark = char(0xF4);

qint64 clockNs()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.nsecsElapsed();
}

// Turns what arrives on a socket into the message stream: frames unwrapped on
// the framed transport (the churn load measures time, not the framing, so it
// reads frames with the programs' own reader), bytes as they are on the
// legacy one.
struct Stream
{
    bool framed = false;
    chat::FrameReader frames;
    QByteArray text;  // the message stream, scanned from `pos`
    qsizetype pos = 0;

    void feed(const QByteArray &bytes)
    {
        if (!framed) {
            text += bytes;
            return;
        }
        QList<QByteArray> messages;
        frames.feed(bytes, &messages);
        for (const QByteArray &message : messages)
            text += message;
    }

    void compact()
    {
        if (pos > 65536) {
            text.remove(0, pos);
            pos = 0;
        }
    }
};

double percentileMs(std::vector<qint64> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(std::ceil(p * double(v.size())) - 1));
    return double(v[i]) / 1e6;
}

QByteArray fig(double v)
{
    return QByteArray::number(v, 'f', 1);
}

class ChurnLoad : public QObject
{
public:
    ChurnLoad(const ChurnOptions &o, RunDone done)
        : m_opt(o), m_done(std::move(done))
    {
    }

    void start();

private:
    struct Cycle
    {
        int number = 0;
        std::unique_ptr<QTcpSocket> socket;
        Stream in;
        bool positioned = false;
        bool registered = false;
        bool said = false;
        int position = -1;
        qint64 startedNs = 0;
    };

    void openObserver();
    void onObserverRead();
    void sayObserverLine();
    void startCycle();
    void onCycleRead(Cycle *c);
    void endCycle(Cycle *c, const char *outcome);
    void stopChurn();
    void checkDone();
    void finish(const char *why);

    QByteArray hello() const { return m_opt.framed ? chat::framing::hello().toByteArray() : QByteArray(); }
    QByteArray wrap(const QByteArray &message) const
    {
        if (!m_opt.framed)
            return message;
        QByteArray out;
        chat::framing::appendFrame(out, message);
        return out;
    }

    ChurnOptions m_opt;
    RunDone m_done;
    BenchServer *m_server = nullptr;
    quint16 m_port = 0;
    bool m_started = false;
    bool m_finished = false;
    qint64 m_refusedLines = 0; // server log lines about refused connections
    qint64 m_closeReasonLines = 0;

    QTcpSocket m_observer;
    Stream m_obsIn;
    bool m_observerReady = false;
    QTimer m_observerTimer;
    std::map<int, qint64> m_obsSent; // seq -> send time, until it comes back
    int m_obsSeq = 0;
    std::vector<qint64> m_obsLatency;

    QTimer m_cycleTimer;
    QTimer m_stopTimer;
    QTimer m_settleTimer;
    bool m_churning = false;
    qint64 m_churnStartNs = 0;
    qint64 m_churnEndNs = 0;
    int m_nextCycle = 0;
    std::map<int, std::unique_ptr<Cycle>> m_cycles;
    std::map<int, qint64> m_registerSentNs; // cycle -> when it sent Register
    std::deque<qint64> m_quitSentNs;        // quits of registered churners, in order
    std::vector<qint64> m_noticeLag;
    std::map<QByteArray, int> m_outcomes;
    int m_skipped = 0;
};

void ChurnLoad::start()
{
    m_server = new BenchServer(this);
    m_server->onEnded = [this](int) {
        if (!m_finished)
            finish("the server ended early");
    };
    m_server->onLine = [this](const QByteArray &line) {
        if (line.contains("refused"))
            ++m_refusedLines;
        if (line.contains("closed:") || line.contains("closing the connection"))
            ++m_closeReasonLines;
    };
    const chat::Transport transport = m_opt.framed ? chat::Transport::Framed : chat::Transport::Legacy;
    m_server->onPort = [this, transport](chat::Transport t, quint16 port, const QByteArray &) {
        if (m_started || t != transport)
            return;
        m_port = port;
        m_started = true;
        openObserver();
    };
    QStringList args{QStringLiteral("--framed-port"), QStringLiteral("0")};
    if (!m_opt.serverConfig.isEmpty())
        args << QStringLiteral("--config") << m_opt.serverConfig;
    m_server->start(m_opt.serverPath, args, QByteArrayLiteral("mirvok"));
    QTimer::singleShot(10000, this, [this] {
        if (!m_started)
            finish("no port line from the server within 10 s");
    });
    // Bounded whatever happens.
    QTimer::singleShot(int((m_opt.durationS + m_opt.settleS + 30) * 1000), this,
                       [this] { finish("time-out"); });
}

void ChurnLoad::openObserver()
{
    m_obsIn.framed = m_opt.framed;
    m_observer.setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(&m_observer, &QTcpSocket::connected, this, [this] {
        if (m_opt.framed)
            m_observer.write(hello());
    });
    connect(&m_observer, &QTcpSocket::readyRead, this, [this] { onObserverRead(); });
    connect(&m_observer, &QTcpSocket::disconnected, this, [this] { finish("the observer was disconnected"); });
    m_observer.bind(QHostAddress(QStringLiteral("127.0.0.1")), 0);
    m_observer.connectToHost(QHostAddress::LocalHost, m_port);
}

void ChurnLoad::onObserverRead()
{
    const qint64 now = clockNs();
    m_obsIn.feed(m_observer.readAll());
    Stream &s = m_obsIn;
    static const QByteArray own("<obs> m");
    for (;;) {
        const qsizetype j = s.text.indexOf(Mark, s.pos);
        if (j < 1)
            break;
        const char code = s.text.at(j - 1);
        if (code == '5' && !m_observerReady) {
            // Our Position ends in the moderator password on the legacy
            // transport; on the framed one it carries none and comes whole.
            if (!m_opt.framed && s.text.indexOf("mirvok", j) < 0)
                break;
            // Our Position: register.
            m_observer.write(wrap(QByteArrayLiteral("1\xF4obs`Observer!bench")));
            s.pos = j + 1;
            continue;
        }
        if (code == '4' && !m_observerReady) {
            m_observerReady = true;
            s.pos = j + 1;
            // Settle a moment, then chat and start the churn.
            QTimer::singleShot(200, this, [this] {
                m_observerTimer.setTimerType(Qt::PreciseTimer);
                connect(&m_observerTimer, &QTimer::timeout, this, [this] { sayObserverLine(); });
                m_observerTimer.start(int(1000 / m_opt.observerLinesPerS));
                m_churning = true;
                m_churnStartNs = clockNs();
                m_cycleTimer.setTimerType(Qt::PreciseTimer);
                connect(&m_cycleTimer, &QTimer::timeout, this, [this] { startCycle(); });
                m_cycleTimer.start(std::max(1, int(1000 / m_opt.cyclesPerS)));
                m_stopTimer.setSingleShot(true);
                connect(&m_stopTimer, &QTimer::timeout, this, [this] { stopChurn(); });
                m_stopTimer.start(int(m_opt.durationS * 1000));
            });
            continue;
        }
        if (code == '3') {
            if (s.text.size() - (j + 1) < own.size())
                break; // wait for more
            if (s.text.mid(j + 1, own.size()) == own) {
                const qsizetype dot = s.text.indexOf('.', j + 1 + own.size());
                if (dot < 0)
                    break;
                const int seq = s.text.mid(j + 1 + own.size(), dot - j - 1 - own.size()).toInt();
                const auto it = m_obsSent.find(seq);
                if (it != m_obsSent.end()) {
                    m_obsLatency.push_back(now - it->second);
                    m_obsSent.erase(it);
                }
                s.pos = dot + 1;
                continue;
            }
        } else if (code == '2') {
            const qsizetype x = s.text.indexOf('x', j + 1);
            if (x < 0)
                break;
            if (s.text.at(j + 1) == 'c') {
                const auto it = m_registerSentNs.find(s.text.mid(j + 2, x - j - 2).toInt());
                if (it != m_registerSentNs.end()) {
                    m_noticeLag.push_back(now - it->second);
                    m_registerSentNs.erase(it);
                }
            }
            s.pos = x + 1;
            continue;
        } else if (code == '0') {
            if (!m_quitSentNs.empty()) {
                m_noticeLag.push_back(now - m_quitSentNs.front());
                m_quitSentNs.pop_front();
            }
        }
        s.pos = j + 1;
    }
    s.compact();
    checkDone();
}

void ChurnLoad::sayObserverLine()
{
    if (!m_churning) {
        m_observerTimer.stop();
        return;
    }
    const int seq = m_obsSeq++;
    m_obsSent[seq] = clockNs();
    m_observer.write(wrap(QByteArrayLiteral("2\xF4<obs> m") + QByteArray::number(seq) + '.'));
}

void ChurnLoad::startCycle()
{
    if (!m_churning)
        return;
    if (int(m_cycles.size()) >= m_opt.maxChurners) {
        ++m_skipped;
        return;
    }
    auto owned = std::make_unique<Cycle>();
    Cycle *c = owned.get();
    c->number = m_nextCycle++;
    c->startedNs = clockNs();
    c->in.framed = m_opt.framed;
    c->socket = std::make_unique<QTcpSocket>();
    QTcpSocket *socket = c->socket.get();
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    const QHostAddress from(QStringLiteral("127.0.0.%1").arg(2 + c->number % std::max(1, m_opt.addresses)));
    connect(socket, &QTcpSocket::connected, this, [this, socket] {
        if (m_opt.framed)
            socket->write(hello());
    });
    connect(socket, &QTcpSocket::readyRead, this, [this, c] { onCycleRead(c); });
    connect(socket, &QTcpSocket::disconnected, this, [this, c] {
        endCycle(c, c->said ? "completed" : c->positioned ? "cut" : "refused");
    });
    connect(socket, &QTcpSocket::errorOccurred, this, [this, c](QAbstractSocket::SocketError e) {
        if (e != QAbstractSocket::RemoteHostClosedError)
            endCycle(c, c->positioned ? "cut" : "refused");
    });
    QTimer::singleShot(10000, c->socket.get(), [this, c] { endCycle(c, "timed out"); });
    m_cycles[c->number] = std::move(owned);
    socket->bind(from, 0);
    socket->connectToHost(QHostAddress::LocalHost, m_port);
}

void ChurnLoad::onCycleRead(Cycle *c)
{
    c->in.feed(c->socket->readAll());
    Stream &s = c->in;
    const QByteArray nick = 'c' + QByteArray::number(c->number) + 'x';
    const QByteArray line = '<' + nick + QByteArrayLiteral("> hi.");
    for (;;) {
        const qsizetype j = s.text.indexOf(Mark, s.pos);
        if (j < 1)
            break;
        const char code = s.text.at(j - 1);
        if (code == '5') {
            const qsizetype sep = s.text.indexOf(char(0xA7), j);
            if (sep < 0)
                break;
            c->position = s.text.mid(j + 1, sep - j - 1).toInt();
            if (!c->positioned) {
                c->positioned = true;
                m_registerSentNs[c->number] = clockNs();
                c->socket->write(wrap("1\xF4" + nick + "`Churner!bench"));
            }
            s.pos = sep;
            continue;
        }
        if (code == '4' && c->positioned && !c->registered) {
            c->registered = true;
            c->socket->write(wrap("2\xF4" + line));
        } else if (code == '3' && c->registered && !c->said) {
            if (s.text.size() - (j + 1) < line.size())
                break;
            if (s.text.mid(j + 1, line.size()) == line) {
                c->said = true;
                m_quitSentNs.push_back(clockNs());
                c->socket->write(wrap("5\xF4" + QByteArray::number(c->position)));
                c->socket->disconnectFromHost();
                endCycle(c, "completed");
                return;
            }
        }
        s.pos = j + 1;
    }
    s.compact();
}

void ChurnLoad::endCycle(Cycle *c, const char *outcome)
{
    const auto it = m_cycles.find(c->number);
    if (it == m_cycles.end() || it->second.get() != c)
        return;
    ++m_outcomes[outcome];
    if (c->registered && !c->said) {
        // Cut after registering: its Left comes without a Quit of ours.
        m_quitSentNs.push_back(clockNs());
    }
    std::unique_ptr<Cycle> owned = std::move(it->second);
    m_cycles.erase(it);
    owned->socket->disconnect(this);
    if (owned->socket->state() != QAbstractSocket::UnconnectedState)
        owned->socket->disconnectFromHost();
    QTcpSocket *socket = owned->socket.release();
    socket->deleteLater();
    checkDone();
}

void ChurnLoad::stopChurn()
{
    m_churning = false;
    m_churnEndNs = clockNs();
    m_cycleTimer.stop();
    m_observerTimer.stop();
    m_settleTimer.setSingleShot(true);
    connect(&m_settleTimer, &QTimer::timeout, this, [this] { finish("settle time over"); });
    m_settleTimer.start(int(m_opt.settleS * 1000));
    checkDone();
}

void ChurnLoad::checkDone()
{
    if (m_churnEndNs != 0 && !m_churning && m_cycles.empty() && m_obsSent.empty())
        finish("done");
}

void ChurnLoad::finish(const char *why)
{
    if (m_finished)
        return;
    m_finished = true;
    const qint64 now = clockNs();
    std::vector<std::pair<QByteArray, QByteArray>> keys;
    // Lines that never came back count with the age they reached.
    std::vector<qint64> latency = m_obsLatency;
    for (const auto &[seq, sent] : m_obsSent)
        latency.push_back(now - sent);
    const double churnS = double((m_churnEndNs ? m_churnEndNs : now) - m_churnStartNs) / 1e9;
    const int cycles = m_nextCycle;
    std::printf("%s: %s transport, %.0f cycles/s from %d address(es), at most %d at once, %.0f s (%s)\n",
                qPrintable(m_opt.label), m_opt.framed ? "framed" : "legacy", m_opt.cyclesPerS, m_opt.addresses,
                m_opt.maxChurners, churnS, why);
    std::printf("  cycles started %d (%.1f/s), skipped (all churners busy) %d:", cycles,
                churnS > 0 ? cycles / churnS : 0.0, m_skipped);
    for (const auto &[k, v] : m_outcomes)
        std::printf(" %s %d", k.constData(), v);
    std::printf("\n  observer lines %d, back %zu, missing %zu; latency p50 %.1f ms, p99 %.1f ms, max %.1f ms\n",
                m_obsSeq, m_obsLatency.size(), m_obsSent.size(), percentileMs(latency, 0.5),
                percentileMs(latency, 0.99), percentileMs(latency, 1.0));
    std::printf("  notice delay at the observer (Joined, Left): p50 %.1f ms, max %.1f ms over %zu notices\n",
                percentileMs(m_noticeLag, 0.5), percentileMs(m_noticeLag, 1.0), m_noticeLag.size());
    std::printf("  server log: %lld lines on refused connections, %lld close reasons\n",
                static_cast<long long>(m_refusedLines), static_cast<long long>(m_closeReasonLines));
    std::fflush(stdout);
    keys.emplace_back("cycles", QByteArray::number(cycles));
    for (const char *k : {"completed", "refused", "cut", "timed out"})
        keys.emplace_back(QByteArray(k).replace(' ', '_'), QByteArray::number(m_outcomes[k]));
    keys.emplace_back("skipped", QByteArray::number(m_skipped));
    keys.emplace_back("observer_lines", QByteArray::number(m_obsSeq));
    keys.emplace_back("observer_missing", QByteArray::number(qint64(m_obsSent.size())));
    keys.emplace_back("observer_p50_ms", fig(percentileMs(latency, 0.5)));
    keys.emplace_back("observer_p99_ms", fig(percentileMs(latency, 0.99)));
    keys.emplace_back("observer_max_ms", fig(percentileMs(latency, 1.0)));
    keys.emplace_back("notice_delay_max_ms", fig(percentileMs(m_noticeLag, 1.0)));
    keys.emplace_back("refused_log_lines", QByteArray::number(m_refusedLines));
    const bool measured = !m_obsLatency.empty();
    for (auto &[n, c] : m_cycles)
        c->socket->disconnect(this);
    m_observer.disconnect(this);
    if (m_server)
        m_server->stop();
    QTimer::singleShot(0, this, [this, keys, measured] {
        m_done(measured ? keys : decltype(keys){}, measured ? 0 : 1);
        deleteLater();
    });
}

} // namespace

void runChurnLoad(const ChurnOptions &options,
                  std::function<void(const std::vector<std::pair<QByteArray, QByteArray>> &, int)> done)
{
    // It deletes itself once it has reported.
    auto *load = new ChurnLoad(options, std::move(done));
    load->start();
}
