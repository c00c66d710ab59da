#pragma once

#include "benchserver.h"
#include "loadroom.h"
#include "transportloop.h"

#include <QString>

// What the load driver notes of one run, beside what its readers counted in
// the room, for the report.
struct RunRecord
{
    // The scenario.
    QString label;
    double rate = 0;
    int window = 0;
    const char *endReason = "";
    bool timedOut = false;

    // Moments on the driver's clock, in ns.
    qint64 connectNs = 0;
    qint64 registeredNs = -1;   // from connectNs until the last NickList came
    qint64 firstSendNs = -1;
    qint64 endNs = 0;

    int connectErrors = 0;
    int dropped = 0;
    qint64 linesSent = 0;
    qint64 linesToSend = 0;

    // The server's figures when the clients connect, when the lines start
    // and at the end; the driver's and the whole machine's CPU seconds.
    ProcFigures serverAtConnect;
    ProcFigures serverAtChat;
    ProcFigures serverAtEnd;
    double driverCpuAtStart = 0;
    double driverCpuAtConnect = 0;
    double driverCpuAtChat = 0;
    double driverCpuAtEnd = 0;
    double machineAtConnect = 0;
    double machineAtEnd = 0;
};

// CPU seconds all processes of the machine have used since boot (idle and
// I/O wait left out), to tell how much else ran beside the measurement.
double machineBusyS();
// CPU seconds this process has used.
double ownCpuS();

// Prints the block of figures of one run and returns its key=value pairs.
RunKeys reportRun(const RunRecord &run, const LoadRoom &room);
