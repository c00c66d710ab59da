#pragma once

#include "transportloop.h"

#include <QString>

// The churn load of server_load: one observer sits in the room and chats
// while churners connect, register, say one line and leave at a given rate,
// from one address or several. See churnload.cpp.
struct ChurnOptions
{
    bool framed = false;
    QString serverPath;
    QString serverConfig;     // --config FILE for the server, if any
    double cyclesPerS = 15;
    int maxChurners = 20;     // cycles under way at once
    int addresses = 1;        // churners connect from 127.0.0.2 .. 127.0.0.(1 + addresses)
    double durationS = 30;
    double observerLinesPerS = 20;
    double settleS = 60;      // after the churn, how long to wait for the observer's lines
    QString label;
};

// Runs one churn load against a fresh server and calls `done` with the
// key=value figures (empty when nothing could be measured) and an exit code.
void runChurnLoad(const ChurnOptions &options, RunDone done);
