/*
 * Installs SIGINT and SIGTERM handlers that write the signal number as one byte into a
 * process-wide non-blocking pipe; a QSocketNotifier on the read end wakes the event loop, which
 * drains the pipe and emits terminationRequested. Handlers return to default on destruction only
 * when setup succeeded.
 */
#include "signalwatcher.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace server {

namespace {

int g_pipe[2] = {-1, -1};

extern "C" void onTerminationSignal(int signalNumber)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // A full pipe means a wake-up is already on its way.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

SignalWatcher::SignalWatcher(QObject *parent) : QObject(parent)
{
    // The pipe is made once per process; if pipe2 fails, both ends go back to -1 and no handler is
    // installed, so isValid stays false.
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes interrupted system calls instead of failing them with EINTR.
    action.sa_flags = SA_RESTART;
    if (::sigaction(SIGINT, &action, nullptr) != 0 || ::sigaction(SIGTERM, &action, nullptr) != 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalWatcher::onReadable);
}

SignalWatcher::~SignalWatcher()
{
    if (m_notifier) {
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
    }
}

void SignalWatcher::onReadable()
{
    unsigned char bytes[16];
    // One read drains up to 16 queued signals; only the latest one is emitted.
    const ssize_t n = ::read(g_pipe[0], bytes, sizeof bytes);
    if (n > 0)
        Q_EMIT terminationRequested(bytes[n - 1]);
}

} // namespace server
