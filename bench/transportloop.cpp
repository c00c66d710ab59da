/*
 * Runs one load after another, one per transport, on the Qt event loop, and then ends the
 * application. A shared LoopState carries the list, the next index, the largest exit code and a
 * growing summary line. Each run's completion callback adds that run's keys to the summary and
 * schedules the next run.
 */
#include "transportloop.h"

#include "loadroom.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

struct LoopState
{
    std::vector<LoadTransport> transports;
    TransportLoop how;
    RunOne one;
    size_t next = 0;
    int exitCode = 0;
    QByteArray summary;
};

void startNext(const std::shared_ptr<LoopState> &state)
{
    // With no transports left, or none given, it prints only the summary, such as "transports="
    // followed by each run's keys, and exits with the largest code.
    if (state->next == state->transports.size()) {
        std::printf("\n%s\n", state->summary.constData());
        std::fflush(stdout);
        QCoreApplication::exit(state->exitCode);
        return;
    }
    const LoadTransport t = state->transports[state->next++];
    if (state->how.headings && state->transports.size() > 1) {
        std::printf("%s--- %s transport\n", state->next > 1 ? "\n" : "", transportName(t));
        std::fflush(stdout);
    }
    state->one(t, [state, t](const RunKeys &keys, int exitCode) {
        // Keeping the largest code means one failing run makes the whole loop fail.
        state->exitCode = std::max(state->exitCode, exitCode);
        const QByteArray prefix = QByteArray(transportName(t)) + '_';
        if (keys.empty())
            state->summary += ' ' + prefix + "measured=0";
        for (const auto &[name, value] : keys)
            state->summary += ' ' + prefix + name + '=' + value;
        // The next run starts from the event loop after the pause, not from inside `done`.
        QTimer::singleShot(state->how.pauseMs, [state] { startNext(state); });
    });
}

} // namespace

void runEachTransport(const std::vector<LoadTransport> &transports, const TransportLoop &how, RunOne one)
{
    auto state = std::make_shared<LoopState>();
    state->transports = transports;
    state->how = how;
    state->one = std::move(one);
    state->summary = QByteArrayLiteral("transports=");
    for (size_t i = 0; i < transports.size(); ++i)
        state->summary += (i ? "," : "") + QByteArray(transportName(transports[i]));
    // Deferred so that the first run, and the final exit, happen only once exec() is running.
    QTimer::singleShot(0, [state] { startNext(state); });
}
