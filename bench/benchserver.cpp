/*
 * Runs a headless chatserver as a child process for a benchmark, and reads a process's CPU time
 * and peak memory from /proc. start() sets up the environment and launches the process. Qt signals
 * then pass standard output to readOutput(), which cuts it into lines for onLine and onPort, while
 * standard error is kept as a bounded tail for errorOutput(). stop() sets m_stopped, which
 * silences onEnded and halts line delivery.
 */
#include "benchserver.h"

#include "serverportlines.h"

#include <QFile>
#include <QProcessEnvironment>

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

// Gives ok false and zero figures when the pid is not positive, the stat file cannot be read, or
// the stat line is malformed. A missing status file still gives ok, with peak memory 0.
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
    // Skipping ") " makes index 0 the third stat field, so utime and stime sit at indexes 11 and
    // 12, which the size check below guarantees.
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    if (fields.size() < 13)
        return f;
    const double tick = double(sysconf(_SC_CLK_TCK));
    f.cpuS = (fields.at(11).toDouble() + fields.at(12).toDouble()) / tick;
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> rows = status.readAll().split('\n');
        for (const QByteArray &row : rows) {
            // VmHWM is given in kB, so "VmHWM:   204800 kB" becomes 200 MiB.
            if (row.startsWith("VmHWM:"))
                f.peakRssMiB = row.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
        }
    }
    f.ok = true;
    return f;
}

BenchServer::BenchServer(QObject *parent)
    : QObject(parent)
{
    // The server must not outlive the benchmark, even when that is killed.
    m_process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    connect(&m_process, &QProcess::readyReadStandardOutput, this, [this] { readOutput(); });
    connect(&m_process, &QProcess::readyReadStandardError, this, [this] {
        m_err += m_process.readAllStandardError();
        if (m_err.size() > 8192)
            m_err = m_err.right(8192);
    });
    connect(&m_process, &QProcess::finished, this, [this](int code, QProcess::ExitStatus) {
        // A process ended by stop() reports nothing, because m_stopped is set before it is
        // terminated.
        if (!m_stopped && onEnded)
            onEnded(code);
    });
    connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart && !m_stopped && onEnded)
            onEnded(-1);
    });
}

BenchServer::~BenchServer()
{
    stop();
}

void BenchServer::start(const QString &program, const QStringList &arguments, const QByteArray &moderatorPassword)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Settings go to the temporary folder only when it was created; otherwise the inherited
    // XDG_CONFIG_HOME stays.
    if (m_settings.isValid())
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_settings.path());
    env.insert(QStringLiteral("CHATSERVER_INITIAL_MODERATOR_PASSWORD"), QString::fromLatin1(moderatorPassword));
    m_process.setProcessEnvironment(env);
    // Port 0 leaves the choice of port to the server, and the port is learned from its output
    // through onPort; the caller's arguments follow these three.
    m_process.start(program, QStringList{QStringLiteral("--headless"), QStringLiteral("--port"), QStringLiteral("0")}
                                 + arguments);
}

void BenchServer::stop()
{
    // Set before the state check, so callbacks stay silent even when the process has already ended
    // or never started.
    m_stopped = true;
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // SIGTERM first, then SIGKILL if the server is still running after 5 s, so this call can block
    // for up to 7 s.
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

QByteArray BenchServer::errorOutput()
{
    m_err += m_process.readAllStandardError();
    return m_err;
}

void BenchServer::readOutput()
{
    m_out += m_process.readAllStandardOutput();
    qsizetype begin = 0;
    // Hands out each complete line without its '\n', while a trailing partial line waits in m_out.
    // A callback that calls stop() ends the loop, and the lines after it stay unread.
    for (qsizetype end; !m_stopped && (end = m_out.indexOf('\n', begin)) >= 0; begin = end + 1) {
        const QByteArray line = m_out.mid(begin, end - begin);
        if (onLine)
            onLine(line);
        for (const auto &[transport, marker] : {std::pair{chat::Transport::Legacy, serverlines::LegacyPort},
                                                std::pair{chat::Transport::Framed, serverlines::FramedPort}}) {
            if (line.contains(marker) && onPort)
                onPort(transport, serverlines::portOnLine(line, marker), line);
        }
    }
    // Drops only the consumed lines: with "ab\ncd", begin ends at 3 and "cd" is kept.
    m_out.remove(0, begin);
}
