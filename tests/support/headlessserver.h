#pragma once

// The real `chatserver --headless` as a child process for the tests: it
// listens on a port the system picks, keeps its settings and its data (the
// room's history) in a private temporary directory, which a restart of the
// same server finds again, and takes operator commands on its standard input.

#include "serverportlines.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <csignal>
#include <memory>

class HeadlessServer
{
public:
    // Extra environment entries, e.g. the initial moderator password.
    explicit HeadlessServer(const QList<QPair<QString, QString>> &env = {}) : m_env(env) {}
    ~HeadlessServer() { kill(); }
    HeadlessServer(const HeadlessServer &) = delete;
    HeadlessServer &operator=(const HeadlessServer &) = delete;

    // Starts the server (with `extra` arguments after `--headless --port 0`)
    // and reads the ports it prints, legacy and framed. False when it did not
    // start or never said.
    bool start(const QStringList &extra = {}, int timeoutMs = 15000)
    {
        if (!launch(extra))
            return false;
        return readPort(0, timeoutMs) != 0 && readFramedPort(0, timeoutMs) != 0;
    }

    // Starts the server with its legacy port closed; only the framed port.
    bool startFramedOnly(const QStringList &extra = {}, int timeoutMs = 15000)
    {
        if (!launch(QStringList{QStringLiteral("--no-legacy")} + extra))
            return false;
        return readFramedPort(0, timeoutMs) != 0;
    }

    // The environment the server runs in, for further processes that should
    // see the same settings.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.path());
        env.remove(QStringLiteral("STATE_DIRECTORY"));
        for (const auto &[name, value] : m_env)
            env.insert(name, value);
        return env;
    }

    quint16 port() const { return m_port; }
    quint16 framedPort() const { return m_framedPort; }
    QProcess &process() { return *m_process; }
    // The private directory: settings, and the history under lanchat/chatserver.
    QString directory() const { return m_dir.path(); }

    // The server's data folder (history, certificate, framed password).
    QString dataFolder() const { return m_dir.path() + QStringLiteral("/lanchat/chatserver"); }
    // The framed transport's moderator password the server made and keeps
    // there; empty when there is none.
    QByteArray framedModeratorPassword() const
    {
        QFile file(dataFolder() + QStringLiteral("/framed-moderator-password"));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
    }

    // Everything the server printed so far.
    const QByteArray &output() const { return m_out; }

    // Waits until the standard output holds `text` somewhere after `from`
    // and the end of that line.
    bool waitForOutput(const QByteArray &text, qsizetype from = 0, int timeoutMs = 10000)
    {
        if (!m_process)
            return false;
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            m_out += m_process->readAllStandardOutput();
            const qsizetype at = m_out.indexOf(text, from);
            if (at >= 0 && m_out.indexOf('\n', at) >= 0)
                return true;
            if (clock.elapsed() > timeoutMs || m_process->state() != QProcess::Running)
                return false;
            m_process->waitForReadyRead(100);
        }
    }

    // Waits for the next "listening on port N" after `from` and keeps N as
    // the port; 0 when none came.
    quint16 readPort(qsizetype from = 0, int timeoutMs = 10000)
    {
        m_port = portAfter(serverlines::LegacyPort, from, timeoutMs);
        return m_port;
    }

    // Waits for the next "framed transport on port N" after `from` and keeps
    // N as the framed port; 0 when none came.
    quint16 readFramedPort(qsizetype from = 0, int timeoutMs = 10000)
    {
        m_framedPort = portAfter(serverlines::FramedPort, from, timeoutMs);
        return m_framedPort;
    }

    // Writes one operator command line to the server's standard input.
    void command(const QByteArray &line)
    {
        m_process->write(line + '\n');
        m_process->waitForBytesWritten(5000);
    }

    // Asks the server to end with `signal` and tells whether it ended cleanly.
    bool stop(int signal = SIGTERM)
    {
        if (!m_process || m_process->state() == QProcess::NotRunning)
            return false;
        ::kill(pid_t(m_process->processId()), signal);
        return m_process->waitForFinished(10000) && m_process->exitStatus() == QProcess::NormalExit
               && m_process->exitCode() == 0;
    }

    // Ends the server at once, if it still runs.
    void kill()
    {
        if (m_process && m_process->state() != QProcess::NotRunning) {
            m_process->kill();
            m_process->waitForFinished(5000);
        }
    }

private:
    // The number that ends the next line holding `marker` after `from`.
    quint16 portAfter(QByteArrayView marker, qsizetype from, int timeoutMs)
    {
        if (!waitForOutput(marker.toByteArray(), from, timeoutMs))
            return 0;
        const qsizetype at = m_out.indexOf(marker, from);
        return serverlines::portOnLine(QByteArrayView(m_out).sliced(at, m_out.indexOf('\n', at) - at), marker);
    }

    // Starts `chatserver --headless --port 0` with `extra` arguments.
    bool launch(const QStringList &extra)
    {
        kill();
        if (!m_dir.isValid())
            return false;
        m_process = std::make_unique<QProcess>();
        m_process->setProcessEnvironment(environment());
        m_process->start(QStringLiteral(CHATSERVER_PATH),
                         QStringList{QStringLiteral("--headless"), QStringLiteral("--port"), QStringLiteral("0")}
                             + extra);
        m_out.clear();
        m_port = 0;
        m_framedPort = 0;
        return m_process->waitForStarted(10000);
    }

    QList<QPair<QString, QString>> m_env;
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    QByteArray m_out;
    quint16 m_port = 0;
    quint16 m_framedPort = 0;
};
