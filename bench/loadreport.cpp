/*
 * Turns one run's record and the room's reader counts into a printed block of figures and a list
 * of key=value pairs. reportRun derives every figure from those two inputs: deliveries against the
 * expected count, throughput from the first send to the last delivery, nearest-rank latency
 * percentiles, server and driver CPU split at the connect, chat and end snapshots, and the share
 * of the machine other processes took. A figure that could not be measured is carried as NaN and
 * printed as "na". machineBusyS and ownCpuS supply the CPU readings the driver stores in RunRecord
 * before the report runs.
 */
#include "loadreport.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include <sys/resource.h>
#include <unistd.h>

// Sums clock ticks from the aggregate first line of /proc/stat, skipping idle (field 4) and iowait
// (field 5), and divides by _SC_CLK_TCK; for example 25000 ticks at 100 per second gives 250 s.
double machineBusyS()
{
    QFile stat(QStringLiteral("/proc/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nan("");
    const QList<QByteArray> fields = stat.readLine().simplified().split(' ');
    // Field 8 (steal) is the highest one read, so fewer than nine fields, or a first line that is
    // not the "cpu" total, yields NaN instead.
    if (fields.size() < 9 || fields.at(0) != "cpu")
        return std::nan("");
    double busy = 0;
    for (int i : {1, 2, 3, 6, 7, 8}) // user nice system irq softirq steal
        busy += fields.at(i).toDouble();
    return busy / double(sysconf(_SC_CLK_TCK));
}

double ownCpuS()
{
    rusage u {};
    getrusage(RUSAGE_SELF, &u);
    // Seconds and microseconds are summed separately, so 1 s 600000 us of user time plus 0 s
    // 700000 us of system time gives 1 + 1.3 = 2.3 s.
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

namespace {

double seconds(qint64 ns)
{
    return double(ns) / 1e9;
}

// Takes nanosecond values and returns milliseconds; nth_element reorders `values` in place, which
// is why reportRun hands it a copy. With 10 values and p = 0.9, rank = ceil(9) = 9 and k = 8, the
// ninth smallest; with p = 0.99, rank = ceil(9.9) = 10, the maximum.
double percentile(std::vector<qint64> &values, double p)
{
    if (values.empty())
        return std::nan("");
    // Nearest rank: the smallest value that at least a share p of all are
    // not above.
    const double rank = std::max(1.0, std::ceil(p * double(values.size())));
    // The max with 1.0 keeps p = 0 at the smallest value, and the min keeps k inside the vector if
    // p exceeds 1.
    const size_t k = std::min(values.size(), size_t(rank)) - 1;
    std::nth_element(values.begin(), values.begin() + qsizetype(k), values.end());
    return double(values[k]) / 1e6;
}

// A figure for the key=value line: "na" when it was not measured.
QByteArray figure(double value, int decimals)
{
    if (std::isnan(value))
        return QByteArrayLiteral("na");
    return QByteArray::number(value, 'f', decimals);
}

// Each field is a number of clients, except kinds, which is the number of distinct online lists.
struct ListCounts
{
    int consistent = 0;
    int withStrangers = 0;
    int withRepeats = 0;
    int incomplete = 0;
    int kinds = 0;
};

// Counts the clients with a NickList by the state of their online list:
// consistent (each of the N nicks once, own nick at own position, the list
// most clients hold), with entries that are none of the driver's nicks, with
// a nick twice, or missing nicks; and how many different lists there are.
ListCounts countLists(const std::vector<Client> &clients)
{
    ListCounts out;
    const int n = int(clients.size());
    // Maps each distinct online list to how many clients hold it. The map orders vectors
    // lexicographically, so when two lists tie for most holders, the strict > below keeps the one
    // that comes first in that order.
    std::map<std::vector<int>, int> lists;
    std::vector<bool> complete(clients.size(), false);
    for (const Client &c : clients) {
        if (c.nickListAtNs < 0)
            continue;
        ++lists[c.online];
        // Occurrences of each driver index in this client's list.
        std::vector<int> seen(size_t(n), 0);
        bool strangers = false;
        bool repeats = false;
        for (int index : c.online) {
            // An index of -1 (a nick that is none of the driver's) or one past the client count
            // counts as a stranger.
            if (index < 0 || index >= n)
                strangers = true;
            else if (seen[size_t(index)]++)
                repeats = true;
        }
        out.withStrangers += strangers ? 1 : 0;
        out.withRepeats += repeats ? 1 : 0;
        // Every one of the n indices must appear; with n = 3, the list {0, 2} is incomplete.
        const bool all = std::all_of(seen.begin(), seen.end(), [](int k) { return k > 0; });
        out.incomplete += all ? 0 : 1;
        // c.index is used as a slot here, so it must lie in 0..n-1.
        complete[size_t(c.index)] = !strangers && !repeats && all;
    }
    out.kinds = int(lists.size());
    // If no client had a NickList, lists is empty and common stays null. The loop below then skips
    // every client at its first test, so common is never dereferenced.
    const std::vector<int> *common = nullptr;
    int most = 0;
    for (const auto &[list, count] : lists) {
        if (count > most) {
            most = count;
            common = &list;
        }
    }
    for (const Client &c : clients) {
        if (c.nickListAtNs < 0 || !complete[size_t(c.index)] || c.online != *common)
            continue;
        // A consistent list also holds the client's own index at the position it was given;
        // position 2 needs online[2] == c.index.
        if (c.position >= 0 && size_t(c.position) < c.online.size() && c.online[size_t(c.position)] == c.index)
            ++out.consistent;
    }
    return out;
}

} // namespace

// Takes the driver's record and the room's counts, prints one block on stdout and returns the same
// main figures as keys.
RunKeys reportRun(const RunRecord &run, const LoadRoom &room)
{
    const ReadCounts &counts = room.counts;
    const bool framed = room.transport == chat::Transport::Framed;
    const int n = room.clientCount();
    const int lines = room.lines;
    const qint64 expected = room.deliveriesExpected();
    // registeredNs stays -1 unless registration completed, which makes the figure "na".
    const double registeredS = run.registeredNs >= 0 ? seconds(run.registeredNs) : std::nan("");
    int nickListsWithSelf = 0;
    for (const Client &c : room.clients)
        nickListsWithSelf += c.nickListHasSelf ? 1 : 0;
    const ListCounts lists = countLists(room.clients);
    // deliveriesExpected counts each client receiving every line of every client, its own
    // included: 100 clients × 10 lines × 100 = 100000. With no lines the share is NaN.
    const double intactPct = expected > 0 ? 100.0 * double(counts.intact) / double(expected) : std::nan("");
    // The span runs from the first send to the last delivery. It is zero when nothing was sent or
    // nothing arrived after it, which leaves throughput at NaN.
    const qint64 spanNs = (run.firstSendNs >= 0 && room.lastDeliveryNs > run.firstSendNs)
                              ? room.lastDeliveryNs - run.firstSendNs
                              : 0;
    const double perS = spanNs > 0 ? double(counts.received) / seconds(spanNs) : std::nan("");
    // A copy, because percentile reorders what it is given.
    std::vector<qint64> lat = room.latencies;
    const double p50 = percentile(lat, 0.50);
    const double p90 = percentile(lat, 0.90);
    const double p99 = percentile(lat, 0.99);
    const double maxMs = lat.empty() ? std::nan("") : double(*std::max_element(lat.begin(), lat.end())) / 1e6;

    // Server CPU needs both the connect and the end snapshot. Registration CPU ends at the chat
    // snapshot when there is one; otherwise the whole server CPU is booked to registration.
    const bool haveProc = run.serverAtConnect.ok && run.serverAtEnd.ok;
    const double serverCpu = haveProc ? run.serverAtEnd.cpuS - run.serverAtConnect.cpuS : std::nan("");
    const double registerCpu = !haveProc ? std::nan("")
                               : run.serverAtChat.ok ? run.serverAtChat.cpuS - run.serverAtConnect.cpuS
                                                     : serverCpu;
    const double chatCpu = haveProc && run.serverAtChat.ok ? run.serverAtEnd.cpuS - run.serverAtChat.cpuS : std::nan("");
    const double rss = run.serverAtEnd.ok ? run.serverAtEnd.peakRssMiB : std::nan("");
    const double usPerDelivery = (counts.received > 0 && !std::isnan(chatCpu)) ? chatCpu * 1e6 / double(counts.received)
                                                                               : std::nan("");
    const double driverCpu = run.driverCpuAtEnd - run.driverCpuAtStart;
    // driverCpuAtChat stays 0 unless the line phase began, so 0 means there are no line figures.
    const double driverChatCpu = run.driverCpuAtChat > 0 ? run.driverCpuAtEnd - run.driverCpuAtChat : std::nan("");

    // The share of the machine that neither the server nor the driver used
    // while the scenario ran: other work on the machine skews every figure.
    const double wallS = seconds(run.endNs - run.connectNs);
    // If sysconf fails and returns -1, at least one core is assumed, so the division below stays
    // defined.
    const long cores = std::max(1L, sysconf(_SC_NPROCESSORS_ONLN));
    // Server CPU (0 when unknown) plus driver CPU since connect. For example, a 10 s run on 4
    // cores has 40 core-seconds; with the machine busy for 12 s and own use of 8 s, others took 4
    // / 40 = 10 %. A negative result is clamped to 0.
    const double ownS = (std::isnan(serverCpu) ? 0 : serverCpu) + (run.driverCpuAtEnd - run.driverCpuAtConnect);
    const double otherPct = wallS > 0 ? std::max(0.0, 100.0 * (run.machineAtEnd - run.machineAtConnect - ownS)
                                                          / (wallS * double(cores)))
                                      : std::nan("");

    std::printf("scenario: %s\n", run.label.isEmpty() ? "(unnamed)" : qPrintable(run.label));
    std::printf("transport: %s\n", transportName(room.kind));
    // The order of the tests picks the load line. No lines means registration only; otherwise a
    // rate takes precedence over a window, and neither means every line is written at once.
    if (lines == 0)
        std::printf("load: %d clients, registration only\n", n);
    else if (run.rate > 0)
        std::printf("load: %d clients x %d lines at %.3g lines/s each, random phase\n", n, lines, run.rate);
    else if (run.window > 0)
        std::printf("load: %d clients x %d lines, unthrottled, at most %d in flight per client\n", n, lines, run.window);
    else
        std::printf("load: %d clients x %d lines, unthrottled (all written at once)\n", n, lines);
    std::printf("ended: %s%s\n", run.endReason, run.timedOut ? " (TIMED OUT)" : "");
    int connectedCount = 0;
    qint64 lastConnectNs = -1;
    // Only clients that opened a connection count, and the last connect time is measured from
    // connectNs.
    for (const Client &c : room.clients) {
        if (c.connectedAtNs >= 0) {
            ++connectedCount;
            lastConnectNs = std::max(lastConnectNs, c.connectedAtNs - run.connectNs);
        }
    }
    const double connectS = connectedCount > 0 ? seconds(lastConnectNs) : std::nan("");
    std::printf("connections: %d of %d open, the last after %s s\n", connectedCount, n, figure(connectS, 4).constData());
    std::printf("registration: %d of %d had their NickList", counts.registered, n);
    if (!std::isnan(registeredS))
        std::printf(" after %.3f s", registeredS);
    std::printf("; NickLists showing the client's own nick at its position: %d; connect errors %d, dropped %d\n",
                nickListsWithSelf, run.connectErrors, run.dropped);
    std::printf("online lists (Joined and NickList entries in arrival order, at the end): %d of %d consistent; "
                "%d with unknown or blank entries, %d with a nick twice, %d missing nicks; %d different lists\n",
                lists.consistent, n, lists.withStrangers, lists.withRepeats, lists.incomplete, lists.kinds);
    if (lines > 0) {
        std::printf("lines sent: %lld of %lld\n", run.linesSent, run.linesToSend);
        std::printf("deliveries: expected %lld, received %lld, intact %lld (%.3f %%), duplicates %lld, "
                    "arrived glued to another line by the server %lld\n",
                    expected, counts.received, counts.intact, intactPct, counts.duplicates, counts.serverGlued);
        std::printf("throughput: %s deliveries/s over %.3f s from the first send\n", figure(perS, 0).constData(),
                    seconds(spanNs));
        std::printf("latency: p50 %s ms, p90 %s ms, p99 %s ms, max %s ms\n", figure(p50, 3).constData(),
                    figure(p90, 3).constData(), figure(p99, 3).constData(), figure(maxMs, 3).constData());
    }
    if (framed) {
        std::printf("reads: %lld, holding more than one frame %lld (normal on this transport), ending inside a frame %lld; "
                    "frames %lld, broken (anything but one expected message) %lld, bad lengths %lld; "
                    "Joined %lld of %lld, Left %lld, other notices %lld, unexpected bytes %lld\n",
                    counts.reads, counts.mergedReads, counts.partialReads, counts.frames, counts.brokenFrames,
                    counts.badLengths, counts.joined, room.joinedExpected(), counts.leftNotices, counts.otherNotices,
                    counts.unexpectedBytes);
    } else {
        std::printf("reads: %lld, merged (more than one message) %lld, ending inside a message %lld; "
                    "Joined %lld of %lld, Left %lld, other notices %lld, unexpected bytes %lld\n",
                    counts.reads, counts.mergedReads, counts.partialReads, counts.joined, room.joinedExpected(),
                    counts.leftNotices, counts.otherNotices, counts.unexpectedBytes);
    }
    std::printf("server: cpu %s s (registration %s s, lines %s s), %s us per delivery, peak RSS %s MiB\n",
                figure(serverCpu, 3).constData(), figure(registerCpu, 3).constData(), figure(chatCpu, 3).constData(),
                figure(usPerDelivery, 2).constData(), figure(rss, 1).constData());
    std::printf("driver: cpu %.3f s (lines %s s)\n", driverCpu, figure(driverChatCpu, 3).constData());
    std::printf("machine: %ld cores; other processes used %s %% of them during the %.1f s run%s\n", cores,
                figure(otherPct, 1).constData(), wallS,
                otherPct > 10 ? " -- the figures are skewed by other work" : "");
    // Flushed here so the whole block is written before the caller goes on.
    std::fflush(stdout);

    // Keys come out in a fixed order, with frames, broken_frames and bad_lengths only on framed
    // runs. Values go through figure, so an unmeasured one reads "na".
    RunKeys keys;
    const auto key = [&keys](const char *name, const QByteArray &value) { keys.emplace_back(name, value); };
    const auto whole = [](qint64 v) { return QByteArray::number(v); };
    key("clients", whole(n));
    key("registered_s", figure(registeredS, 4));
    key("deliveries_expected", whole(expected));
    key("deliveries_received", whole(counts.received));
    key("intact_pct", figure(intactPct, 3));
    key("merged_reads", whole(counts.mergedReads));
    key("deliveries_per_s", figure(perS, 0));
    key("p50_ms", figure(p50, 3));
    key("p99_ms", figure(p99, 3));
    key("server_cpu_s", figure(serverCpu, 3));
    key("server_rss_mib", figure(rss, 1));
    key("cpu_us_per_delivery", figure(usPerDelivery, 2));
    key("consistent_lists", whole(lists.consistent));
    key("lines", whole(lines));
    key("rate", figure(run.rate, 3));
    key("lines_sent", whole(run.linesSent));
    key("registered", whole(counts.registered));
    key("intact", whole(counts.intact));
    key("duplicates", whole(counts.duplicates));
    key("server_glued", whole(counts.serverGlued));
    key("reads", whole(counts.reads));
    key("partial_reads", whole(counts.partialReads));
    if (framed) {
        key("frames", whole(counts.frames));
        key("broken_frames", whole(counts.brokenFrames));
        key("bad_lengths", whole(counts.badLengths));
    }
    key("unexpected_bytes", whole(counts.unexpectedBytes));
    key("max_ms", figure(maxMs, 3));
    key("connect_s", figure(connectS, 4));
    key("joined", whole(counts.joined));
    key("driver_cpu_s", figure(driverCpu, 3));
    key("other_cpu_pct", figure(otherPct, 1));
    key("timed_out", whole(run.timedOut ? 1 : 0));
    return keys;
}
