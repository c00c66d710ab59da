#include "loaddriver.h"

#include "catalogue.h"
#include "framedstream.h"
#include "legacystream.h"
#include "message.h"
#include "wireform.h"

#include <QHostAddress>
#include <QRandomGenerator>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>

#include <algorithm>
#include <cstdio>

LoadDriver::LoadDriver(const LoadOptions &options, RunDone done)
    : m_opt(options)
    , m_done(std::move(done))
    , m_room(options.transport, options.clients, options.lines, options.password)
{
    if (framed())
        m_checker = std::make_unique<FramedStreamChecker>(m_room);
    m_legacyChecker = std::make_unique<LegacyStreamChecker>(m_room);
    // Unthrottled with a window: a client's next line leaves when it has seen
    // one of its own come back.
    if (m_opt.rate <= 0 && m_opt.window > 0)
        m_room.ownLineBack = [this](Client &c) { sendLine(c); };
    m_run.label = m_opt.label;
    m_run.rate = m_opt.rate;
    m_run.window = m_opt.window;
}

void LoadDriver::start()
{
    m_run.driverCpuAtStart = ownCpuS();
    m_run.linesToSend = qint64(m_opt.clients) * m_opt.lines;

    // Bounded time whatever happens: registration, then the lines at their
    // rate, then the settle time, plus a margin.
    double limit = m_opt.timeoutS;
    if (limit <= 0) {
        // Room for a server that falls far behind: its queues drain later.
        limit = m_opt.registerTimeoutS + m_opt.settleS + 180;
        if (m_opt.rate > 0)
            limit += double(m_opt.lines) / m_opt.rate;
    }
    m_deadline.setSingleShot(true);
    QObject::connect(&m_deadline, &QTimer::timeout, this, [this] {
        m_run.timedOut = true;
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
    m_server = new BenchServer(this);
    m_server->onEnded = [this](int code) {
        if (m_phase == Phase::Done)
            return;
        if (code < 0) {
            std::fprintf(stderr, "server_load: cannot start %s\n", qPrintable(m_opt.serverPath));
            m_exitCode = 1;
            finish("server did not start");
        } else {
            std::fprintf(stderr, "server_load: the server ended early (exit code %d)\n", code);
            m_exitCode = 1;
            finish("server ended");
        }
    };
    // The legacy port comes first, then the framed one; a run takes the port
    // of its own transport.
    m_server->onPort = [this](chat::Transport transport, quint16 port, const QByteArray &line) {
        if (m_phase == Phase::Starting && transport == chat::Transport::Legacy && m_opt.legacyClients > 0)
            m_opt.legacyPort = port;
        if (m_phase != Phase::Starting || transport != wireOf(m_opt.transport))
            return;
        if (port == 0) {
            std::fprintf(stderr, "server_load: cannot read the port from: %s\n", line.constData());
            m_exitCode = 1;
            finish("no port");
            return;
        }
        m_opt.port = port;
        m_serverPid = m_server->pid();
        connectClients();
    };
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
    QStringList args;
    if (m_opt.serverHasFramedPort || framed())
        args << QStringLiteral("--framed-port") << QStringLiteral("0");
    if (!m_opt.serverConfig.isEmpty())
        args << QStringLiteral("--config") << m_opt.serverConfig;
    // The driver must know the password that every Position carries.
    m_server->start(m_opt.serverPath, args, m_opt.password);
}

void LoadDriver::connectClients()
{
    m_phase = Phase::Registering;
    std::printf("server: %s, %s port %u, pid %lld\n", m_server ? "started" : "running", transportName(m_opt.transport),
                unsigned(m_opt.port), m_serverPid);
    std::fflush(stdout);
    m_run.serverAtConnect = readProc(m_serverPid);
    m_run.machineAtConnect = machineBusyS();
    m_run.driverCpuAtConnect = ownCpuS();
    m_registerDeadline.setSingleShot(true);
    QObject::connect(&m_registerDeadline, &QTimer::timeout, this, [this] {
        if (m_phase != Phase::Registering)
            return;
        std::printf("registration: only %d of %d clients had their NickList after %.1f s\n", m_room.counts.registered,
                    m_opt.clients, m_opt.registerTimeoutS);
        if (m_opt.lines > 0)
            startChat();
        else
            finish("registration time-out");
    });
    m_registerDeadline.start(int(m_opt.registerTimeoutS * 1000));

    m_run.connectNs = nowNs();
    m_lastProgressNs = m_run.connectNs;
    for (int i = 0; i < m_opt.clients; ++i) {
        Client &c = m_room.clients[size_t(i)];
        c.index = i;
        c.nick = nickOf(m_room.letter, i);
        c.legacy = !framed() || i < m_opt.legacyClients;
        c.sent.reserve(size_t(m_opt.lines));
        if (tls() && !c.legacy) {
            // As our client: TLS 1.2 at the least on the framed port. The
            // server is the one this run started (or was pointed at), so its
            // certificate is not checked: the run measures the encryption.
            auto *ssl = new QSslSocket(this);
            QSslConfiguration config = ssl->sslConfiguration();
            config.setProtocol(QSsl::TlsV1_2OrLater);
            config.setPeerVerifyMode(QSslSocket::VerifyNone);
            ssl->setSslConfiguration(config);
            QObject::connect(ssl, &QSslSocket::encrypted, this, [this, &c] { onConnected(c); });
            QObject::connect(ssl, &QSslSocket::sslErrors, ssl, [ssl](const QList<QSslError> &) { ssl->ignoreSslErrors(); });
            c.socket = ssl;
        } else {
            c.socket = new QTcpSocket(this);
            QObject::connect(c.socket, &QTcpSocket::connected, this, [this, &c] { onConnected(c); });
        }
        QObject::connect(c.socket, &QTcpSocket::readyRead, this, [this, &c] { onRead(c); });
        QObject::connect(c.socket, &QTcpSocket::disconnected, this, [this, &c] { onClientGone(c); });
        QObject::connect(c.socket, &QTcpSocket::errorOccurred, this, [this, &c](QAbstractSocket::SocketError) {
            if (!c.connected && !c.dropped) {
                c.dropped = true;
                ++m_run.connectErrors;
            }
        });
        const quint16 port = c.legacy && framed() ? m_opt.legacyPort : m_opt.port;
        if (tls() && !c.legacy)
            static_cast<QSslSocket *>(c.socket)->connectToHostEncrypted(m_opt.host, port);
        else
            c.socket->connectToHost(QHostAddress(m_opt.host), port);
    }
}

// A message as it leaves a client: in Windows-1252 on the legacy transport,
// in a frame of its own on the (Unicode) framed one.
QByteArray LoadDriver::onWire(const Client &c, const QByteArray &message) const
{
    return c.legacy ? chat::toLegacy(message) : chat::framing::encodeFrame(message);
}

void LoadDriver::onConnected(Client &c)
{
    c.connected = true;
    c.connectedAtNs = nowNs();
    // As the chat client: every message leaves in a send of its own.
    c.socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    const QByteArray name = QByteArrayLiteral("Load ") + c.nick;
    const QByteArray reg = chat::buildRegister(c.nick, name, QByteArrayLiteral("loadhost"));
    c.socket->write(c.legacy ? onWire(c, reg) : chat::framing::unicodeHello().toByteArray() + onWire(c, reg));
    c.socket->flush();
}

void LoadDriver::onClientGone(Client &c)
{
    if (c.connected && !c.dropped && m_phase != Phase::Done) {
        c.dropped = true;
        ++m_run.dropped;
    }
}

void LoadDriver::onRead(Client &c)
{
    const qint64 readNs = nowNs();
    const QByteArray chunk = c.socket->readAll();
    if (chunk.isEmpty())
        return;
    checkerOf(c).read(c, chunk, readNs);
    if (m_phase == Phase::Registering && m_lingering && m_room.counts.joined >= m_room.joinedExpected())
        finish("all registered");
    else if (m_phase == Phase::Registering && !m_lingering)
        checkRegistered();
    if (m_phase == Phase::Chatting && m_room.counts.received >= m_room.deliveriesExpected())
        finish("all deliveries in");
}

void LoadDriver::checkRegistered()
{
    if (m_room.counts.registered < m_opt.clients)
        return;
    qint64 last = 0;
    for (const Client &c : m_room.clients)
        last = std::max(last, c.nickListAtNs);
    m_run.registeredNs = last - m_run.connectNs;
    m_registerDeadline.stop();
    if (m_opt.lines > 0) {
        startChat();
        return;
    }
    // The Joined notices for the last newcomers may still be on their way
    // to the others: wait for them a little before counting.
    m_lingering = true;
    if (m_room.counts.joined >= m_room.joinedExpected())
        finish("all registered");
    else
        QTimer::singleShot(3000, this, [this] { finish("all registered, Joined notices still missing"); });
}

void LoadDriver::startChat()
{
    m_phase = Phase::Chatting;
    m_run.serverAtChat = readProc(m_serverPid);
    m_run.driverCpuAtChat = ownCpuS();
    const qint64 now = nowNs();
    m_chatStartNs = now;
    m_lastProgressNs = now;
    QRandomGenerator random(m_opt.seed);
    if (m_opt.rate > 0) {
        const qint64 period = qint64(1e9 / m_opt.rate);
        for (Client &c : m_room.clients) {
            if (!c.connected || c.dropped)
                continue;
            c.phaseNs = qint64(random.bounded(double(period)));
            m_due.push({now + c.phaseNs, c.index});
        }
        pump();
    } else {
        const int burst = m_opt.window > 0 ? std::min(m_opt.window, m_opt.lines) : m_opt.lines;
        for (int k = 0; k < burst; ++k) {
            for (Client &c : m_room.clients) {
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
    if (seq >= m_opt.lines || c.dropped || m_phase != Phase::Chatting)
        return;
    const qint64 sentNs = nowNs();
    QByteArray text = QByteArrayLiteral("m") + chat::decimal(seq) + QByteArrayLiteral(" t") + chat::decimal(sentNs);
    if (m_opt.textMix) {
        // Plain ASCII, accented Latin and 4-byte emoji (one with a skin-tone
        // modifier), in turn, as UTF-8.
        static const QByteArray words[] = {
            QByteArrayLiteral(" see you at the usual place"),
            QByteArrayLiteral(" \xC5\x81ukasz, \xC5\x98" "eho\xC5\x99 caf\xC3\xA9 \xC4\x9F\xC3\xBC\xC5\x9F"),
            QByteArrayLiteral(" \xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD \xF0\x9F\x8E\x89\xF0\x9F\x98\x80 ok"),
        };
        text += words[(c.index + seq) % 3];
    }
    const QByteArray say = chat::buildSay(c.nick, text);
    const QByteArray line = chat::buildChatLine(QByteArrayView(say).sliced(2));
    // What a legacy sender can say is what Windows-1252 carries ("?" for the
    // rest); Unicode receivers get that back decoded.
    const QByteArray legacyLine = chat::toLegacy(line);
    c.sent.push_back({c.legacy ? chat::fromLegacy(legacyLine) : line, legacyLine, sentNs});
    if (m_run.firstSendNs < 0)
        m_run.firstSendNs = sentNs;
    ++m_run.linesSent;
    c.socket->write(onWire(c, say));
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
        Client &c = m_room.clients[size_t(index)];
        sendLine(c);
        // Line k of a client is due at its phase plus k periods, so that a
        // late send does not shift the ones after it.
        if (int(c.sent.size()) < m_opt.lines && !c.dropped)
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
    if (m_run.linesSent < m_run.linesToSend && !m_due.empty())
        return;
    const qint64 lastProgressNs = std::max(m_lastProgressNs, m_room.lastDeliveryNs);
    if (nowNs() - lastProgressNs > qint64(m_opt.settleS * 1e9))
        finish("no more deliveries");
}

void LoadDriver::finish(const char *why)
{
    if (m_phase == Phase::Done)
        return;
    const bool measured = m_phase == Phase::Registering || m_phase == Phase::Chatting;
    m_phase = Phase::Done;
    m_run.endReason = why;
    m_pumpTimer.stop();
    m_settleTimer.stop();
    m_deadline.stop();
    m_registerDeadline.stop();
    for (Client &c : m_room.clients)
        checkerOf(c).finish(c);
    // Read the server's figures before it ends.
    m_run.serverAtEnd = readProc(m_serverPid);
    m_run.driverCpuAtEnd = ownCpuS();
    m_run.machineAtEnd = machineBusyS();
    m_run.endNs = nowNs();
    for (Client &c : m_room.clients) {
        if (c.socket) {
            c.socket->disconnect(this);
            c.socket->abort();
        }
    }
    if (m_server) {
        m_server->stop();
        const QByteArray errors = m_server->errorOutput();
        if (!errors.trimmed().isEmpty())
            std::fprintf(stderr, "server stderr (tail):\n%s\n", errors.right(2000).constData());
        std::fflush(stderr);
    }
    if (measured)
        m_keys = reportRun(m_run, m_room);
    // The next run may start from `done`: not from inside one of this run's
    // handlers.
    QTimer::singleShot(0, this, [this] {
        m_done(m_keys, m_exitCode);
        deleteLater();
    });
}

void runLoad(const LoadOptions &options, RunDone done)
{
    // It deletes itself once it has reported.
    auto *load = new LoadDriver(options, std::move(done));
    load->start();
}
