#include "serverconsole.h"

#include "servercore.h"
#include "serverlink.h"
#include "servertexts.h"
#include "textcodec.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <utility>

namespace server {

namespace {

// A command line longer than this is not a command; it is dropped.
constexpr qsizetype MaxLineLength = 4096;
// Log output waiting for a slow reader of standard output.
constexpr qsizetype MaxPendingOutput = 1024 * 1024;

// A password as typed at the console, in the core's text.
QByteArray typed(const QByteArray &word)
{
    return chat::toWire(QString::fromLocal8Bit(word));
}

} // namespace

ServerConsole::ServerConsole(QObject *parent) : QObject(parent) {}

void ServerConsole::attach(ServerCore *core, ServerLink *link)
{
    m_core = core;
    m_link = link;
}

void ServerConsole::startReading(int fd)
{
    if (m_notifier || ::fcntl(fd, F_GETFD) < 0)
        return; // no standard input at all: nothing to read
    m_fd = fd;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ServerConsole::onReadable);
}

// Called when standard input is readable: one read() then never blocks.
void ServerConsole::onReadable()
{
    char chunk[4096];
    const ssize_t n = ::read(m_fd, chunk, sizeof chunk);
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return;
    if (n <= 0) {
        // End of input (or an input that cannot be read): the server goes on
        // until it is told to stop by a signal.
        m_notifier->setEnabled(false);
        if (!m_discarding && !m_buffer.isEmpty())
            handleLine(std::exchange(m_buffer, {}));
        return;
    }
    m_buffer.append(chunk, n);
    for (;;) {
        const qsizetype end = m_buffer.indexOf('\n');
        if (end < 0)
            break;
        const QByteArray line = m_buffer.left(end);
        m_buffer.remove(0, end + 1);
        if (std::exchange(m_discarding, false))
            continue;
        handleLine(line);
    }
    if (m_buffer.size() > MaxLineLength) {
        m_buffer.clear();
        if (!m_discarding)
            printUsage();
        m_discarding = true;
    }
}

void ServerConsole::handleLine(const QByteArray &line)
{
    const QList<QByteArray> words = line.simplified().split(' ');
    if (words.size() == 1 && words[0].isEmpty())
        return;
    if (!m_core)
        return;
    const QByteArray &command = words[0];
    if (command == "users" && words.size() == 1) {
        printUsers();
    } else if (command == "mode" && words.size() == 2 && words[1] == "on") {
        m_core->modeOn();
    } else if (command == "mode" && words.size() == 2 && words[1] == "off") {
        m_core->modeOff();
    } else if (command == "password" && (words.size() == 4 || (words.size() == 5 && words[1] == "legacy"))) {
        // The legacy port's password, which every legacy client is sent.
        const qsizetype at = words.size() - 3;
        m_core->setPassword(typed(words[at]), typed(words[at + 1]), typed(words[at + 2]));
    } else if (command == "password" && words.size() == 5 && words[1] == "framed") {
        m_core->setFramedPassword(typed(words[2]), typed(words[3]), typed(words[4]));
    } else if (command == "activate" && words.size() == 1) {
        if (m_core->isActive())
            printLine(tr("already listening on port %1").arg(m_link->port() ? m_link->port() : m_link->framedPort()));
        else if (m_core->activate())
            announceListening();
    } else if (command == "deactivate" && words.size() == 1) {
        m_core->deactivate();
    } else if (command == "history" && words.size() == 2 && words[1] == "clear") {
        m_core->clearHistory();
    } else if (command == "quit" && words.size() == 1) {
        Q_EMIT quitRequested();
    } else {
        printUsage();
    }
}

void ServerConsole::announceListening()
{
    // Scripts wait for the first line; it names the legacy port as it always
    // has, and the framed transport's port follows. Scripts read both, so
    // they stay in these words in every language.
    if (!m_link)
        return;
    if (m_link->port() != 0)
        printLine(QStringLiteral("listening on port %1").arg(m_link->port()));
    if (m_link->framedPort() != 0)
        printLine(QStringLiteral("framed transport on port %1").arg(m_link->framedPort()));
    if (m_link->framedPort() != 0 && !m_link->certificateFingerprint().isEmpty())
        printLine(QStringLiteral("certificate fingerprint %1").arg(m_link->certificateFingerprint()));
}

void ServerConsole::printUsage()
{
    printLine(tr("usage: users | mode on | mode off | password [legacy|framed] OLD NEW REPEAT | history clear | "
                 "activate | deactivate | quit"));
}

void ServerConsole::showNewFramedPassword(const QByteArray &password, const QString &file, bool onTerminal)
{
    // An operator at a terminal reads it this once; a log (the journal of
    // a service, a file, a pipe) is kept and read by others, so it gets
    // only where the password is.
    if (onTerminal)
        printLine(tr("moderator password of the framed transport (shown this once, kept in %1): %2")
                      .arg(file, chat::fromWire(password)));
    else
        printLine(tr("a moderator password of the framed transport was made and kept in %1, readable by the "
                     "server's user only; this log does not show it")
                      .arg(file));
}

void ServerConsole::printUsers()
{
    const QList<UserRow> rows = m_core->users();
    printLine(tr("users: %1 registered, %2 connections")
                  .arg(rows.size())
                  .arg(m_core->state().ConnectionCount));
    for (int slot = 0; slot < rows.size(); ++slot) {
        const UserRow &row = rows[slot];
        printLine(tr("%1\t%2\t%3\t%4\tmoderator: %5\t%6")
                      .arg(slot)
                      .arg(printable(row.nick), printable(row.name), printable(row.host),
                           texts::moderatorText(row), texts::transportText(row)));
    }
}

// The window's lists and labels have no console line of their own: the core
// logs every change of them.
void ServerConsole::setUsers(const QList<UserRow> &) {}
void ServerConsole::setConnectionCount(int) {}
void ServerConsole::clearConnectionCount() {}
void ServerConsole::setHostName(const QString &) {}

void ServerConsole::reportError(const ServerError &error)
{
    printLine(tr("error: %1").arg(texts::error(error)));
}

void ServerConsole::reportPasswordRefused(PasswordResult why)
{
    printLine(texts::passwordRefused(why));
}

void ServerConsole::logLine(const QString &text)
{
    printLine(text);
}

// Standard output may be a pipe that nobody drains for a while. Writing only
// when poll() says there is room (at least PIPE_BUF bytes, so a chunk of that
// size never blocks) keeps the server serving; what cannot go out waits in a
// bounded buffer, and lines beyond that bound are counted and dropped.
void ServerConsole::printLine(const QString &text)
{
    // UTF-8 whatever the locale says, so that every script in a nick shows.
    const QByteArray bytes = text.toUtf8() + '\n';
    if (m_outputClosed)
        return;
    if (m_pendingOutput.size() + bytes.size() > MaxPendingOutput) {
        ++m_droppedLines;
        return;
    }
    if (m_droppedLines > 0 && m_pendingOutput.isEmpty()) {
        m_pendingOutput += tr("%1 log lines dropped: output was not read").arg(m_droppedLines).toUtf8() + '\n';
        m_droppedLines = 0;
    }
    m_pendingOutput += bytes;
    flushOutput();
}

void ServerConsole::flushOutput()
{
    while (!m_pendingOutput.isEmpty()) {
        pollfd out = {STDOUT_FILENO, POLLOUT, 0};
        if (::poll(&out, 1, 0) != 1 || !(out.revents & POLLOUT)) {
            if (out.revents & (POLLERR | POLLNVAL))
                break;
            if (!m_outputNotifier) {
                m_outputNotifier = new QSocketNotifier(STDOUT_FILENO, QSocketNotifier::Write, this);
                connect(m_outputNotifier, &QSocketNotifier::activated, this, &ServerConsole::flushOutput);
            }
            m_outputNotifier->setEnabled(true);
            return;
        }
        const ssize_t n = ::write(STDOUT_FILENO, m_pendingOutput.constData(),
                                  size_t(std::min<qsizetype>(m_pendingOutput.size(), PIPE_BUF)));
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (n <= 0)
            break;
        m_pendingOutput.remove(0, n);
    }
    if (!m_pendingOutput.isEmpty()) {
        // Nobody reads standard output any more (closed pipe): stop writing.
        m_outputClosed = true;
        m_pendingOutput.clear();
    }
    if (m_outputNotifier)
        m_outputNotifier->setEnabled(false);
}

} // namespace server
