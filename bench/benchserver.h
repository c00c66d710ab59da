#pragma once

#include "framing.h"

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

// CPU time and peak memory of a process, from /proc.
struct ProcFigures
{
    bool ok = false;
    double cpuS = 0;
    double peakRssMiB = 0;
};

ProcFigures readProc(qint64 pid);

// A chatserver that a benchmark starts for itself, shared by the load and the
// churn drivers: `chatserver --headless --port 0` and the arguments given,
// with the moderator password the benchmark expects in every Position. Like
// the tests' HeadlessServer it keeps its settings in a private temporary
// folder, so that nothing saved on this machine (another moderator password)
// changes what it sends; unlike that one it never waits: it reads the
// server's output as it comes and calls back, so the driver's event loop runs
// on. The server ends with the benchmark, even when the benchmark is killed.
class BenchServer : public QObject
{
public:
    explicit BenchServer(QObject *parent = nullptr);
    ~BenchServer() override;

    // Each line the server prints on its standard output, port lines too.
    std::function<void(const QByteArray &line)> onLine;
    // Each port line: the transport it names and its port, 0 when the line
    // holds no port number.
    std::function<void(chat::Transport transport, quint16 port, const QByteArray &line)> onPort;
    // The server ended without being stopped: its exit code, or -1 when it
    // could not be started at all.
    std::function<void(int exitCode)> onEnded;

    void start(const QString &program, const QStringList &arguments, const QByteArray &moderatorPassword);
    // Asks the server to end (SIGTERM), and kills it after 5 s. No callback
    // is called after this.
    void stop();

    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    qint64 pid() const { return m_process.processId(); }
    // The end of what the server printed on its standard error (up to
    // 8 KiB).
    QByteArray errorOutput();

private:
    void readOutput();

    QTemporaryDir m_settings;
    QProcess m_process;
    QByteArray m_out;
    QByteArray m_err;
    bool m_stopped = false;
};
