#pragma once

#include <QHash>
#include <QString>

#include <deque>

namespace chat {

// How many new connections each address may open within a sliding window,
// in the manner of the connect throttles of IRC servers: an address that has
// had `maxConnections` connections admitted within the last `windowMs` has
// its next one refused, until the oldest of those falls out of the window.
// Only admitted connections count, so a host that keeps trying is held to
// the limit rather than locked out for good.
//
// Refusals are reported once per address per ReportEveryMs: the first one,
// then the first one after that much time, carrying how many were refused
// since the last report. Plain logic on a clock the caller passes in; no
// address is exempt (loopback included).
class ConnectionRateLimit
{
public:
    static constexpr qint64 ReportEveryMs = 60'000;

    struct Verdict
    {
        bool admitted = true;
        // A refusal the operator should hear of now.
        bool report = false;
        // With report: the refusals since the last report, this one included.
        int refused = 0;
    };

    // maxConnections 0 switches the limit off.
    void setLimit(int maxConnections, qint64 windowMs);
    int maxConnections() const { return m_max; }
    qint64 windowMs() const { return m_windowMs; }

    // A connection from `address` at `nowMs` (any monotonic clock, never
    // going back).
    Verdict admit(const QString &address, qint64 nowMs);

    // Addresses remembered; they are forgotten once they have nothing in the
    // window and nothing left to report.
    int trackedAddresses() const { return int(m_hosts.size()); }

private:
    struct Host
    {
        std::deque<qint64> admitted; // times of the admissions in the window
        qint64 lastReportMs = -1;
        int refusedSinceReport = 0;
    };
    void expire(Host &host, qint64 nowMs) const;
    bool forgettable(const Host &host, qint64 nowMs) const;
    void sweep(qint64 nowMs);

    QHash<QString, Host> m_hosts;
    int m_max = 0;
    qint64 m_windowMs = 0;
    qint64 m_lastSweepMs = 0;
};

} // namespace chat
