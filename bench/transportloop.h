#pragma once

#include "loadroom.h"

#include <QByteArray>

#include <functional>
#include <utility>
#include <vector>

// The key=value figures of one run, in the order they are printed.
using RunKeys = std::vector<std::pair<QByteArray, QByteArray>>;

// How one run ends: its figures (none when nothing could be measured) and its
// exit code.
using RunDone = std::function<void(const RunKeys &keys, int exitCode)>;

// Starts one run of a load on `transport`; it calls `done` once, later.
using RunOne = std::function<void(LoadTransport transport, RunDone done)>;

struct TransportLoop
{
    // Print a "--- legacy transport" heading before each run when there is
    // more than one.
    bool headings = false;
    // Wait between runs, for a running server to see the last run's
    // clients go before the next run fills the room again.
    int pauseMs = 0;
};

// Runs `one` on each transport in turn, then prints the closing key=value
// line: "transports=" and every run's keys, each prefixed with its transport
// ("legacy_", "framed_", "tls_"), "measured=0" for a run without figures. Ends the
// event loop with the largest exit code. Call before QCoreApplication::exec().
void runEachTransport(const std::vector<LoadTransport> &transports, const TransportLoop &how, RunOne one);
