#pragma once

#include "benchserver.h"
#include "loadreport.h"
#include "loadroom.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <queue>
#include <vector>

struct LoadOptions
{
    LoadTransport transport = LoadTransport::Legacy;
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
    // What the lines say after their sequence number and send time: nothing
    // more (ascii), or a rotation of plain ASCII, accented Latin and 4-byte
    // emoji words (mix).
    bool textMix = false;
    // A mixed room, on the framed run only: this many of the clients speak
    // the legacy transport (to legacyPort), the others the Unicode framed one.
    int legacyClients = 0;
    quint16 legacyPort = 0; // a running server: its legacy port, for a mixed room
    QString serverConfig;   // --config FILE for a server the run starts, if any
};

// Runs one chat load (below) and calls `done` with its figures and exit code.
void runLoad(const LoadOptions &options, RunDone done);

// One run of the chat load: one transport, one server, N raw clients that
// register and then send their lines. It starts the server (or takes a
// running one), connects the clients, paces their lines, hands what they
// receive to the reader of its transport (legacystream.h, framedstream.h),
// ends the run when every delivery is in, nothing more comes or time is up,
// prints the report (loadreport.h), calls `done` and deletes itself.
class LoadDriver : public QObject
{
public:
    LoadDriver(const LoadOptions &options, RunDone done);

    void start();

private:
    enum class Phase { Starting, Registering, Chatting, Done };

    bool framed() const { return wireOf(m_opt.transport) == chat::Transport::Framed; }
    bool tls() const { return m_opt.transport == LoadTransport::Tls; }
    StreamChecker &checkerOf(const Client &c) { return c.legacy ? *m_legacyChecker : *m_checker; }
    void startServer();
    void connectClients();
    void onConnected(Client &c);
    void onRead(Client &c);
    void onClientGone(Client &c);
    void checkRegistered();
    void startChat();
    void sendLine(Client &c);
    QByteArray onWire(const Client &c, const QByteArray &message) const;
    void pump();
    void checkSettled();
    void finish(const char *why);

    LoadOptions m_opt;
    RunDone m_done;
    LoadRoom m_room;
    std::unique_ptr<StreamChecker> m_checker;
    std::unique_ptr<StreamChecker> m_legacyChecker; // legacy clients: the same as m_checker unless mixed
    RunRecord m_run;
    Phase m_phase = Phase::Starting;
    int m_exitCode = 0;
    RunKeys m_keys;

    BenchServer *m_server = nullptr;
    qint64 m_serverPid = 0;

    bool m_lingering = false;
    qint64 m_lastProgressNs = 0;
    qint64 m_chatStartNs = 0;

    // Rate mode: when each client sends next.
    using Due = std::pair<qint64, int>;
    std::priority_queue<Due, std::vector<Due>, std::greater<Due>> m_due;
    QTimer m_pumpTimer;
    QTimer m_settleTimer;
    QTimer m_deadline;
    QTimer m_registerDeadline;
};
