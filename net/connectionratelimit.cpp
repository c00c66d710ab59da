#include "connectionratelimit.h"

#include <algorithm>

namespace chat {

void ConnectionRateLimit::setLimit(int maxConnections, qint64 windowMs)
{
    m_max = std::max(maxConnections, 0);
    m_windowMs = std::max<qint64>(windowMs, 1);
    m_hosts.clear();
}

void ConnectionRateLimit::expire(Host &host, qint64 nowMs) const
{
    while (!host.admitted.empty() && nowMs - host.admitted.front() >= m_windowMs)
        host.admitted.pop_front();
}

bool ConnectionRateLimit::forgettable(const Host &host, qint64 nowMs) const
{
    if (!host.admitted.empty())
        return false;
    // Refusals not yet reported, or a report too recent to be repeated,
    // keep the address known.
    return host.refusedSinceReport == 0
           && (host.lastReportMs < 0 || nowMs - host.lastReportMs >= ReportEveryMs);
}

// Forgets the addresses with nothing left to remember, at most once a window,
// so that a stream of connections from ever new addresses cannot grow the
// table beyond what one window and one report period hold.
void ConnectionRateLimit::sweep(qint64 nowMs)
{
    if (nowMs - m_lastSweepMs < std::min(m_windowMs, ReportEveryMs))
        return;
    m_lastSweepMs = nowMs;
    for (auto it = m_hosts.begin(); it != m_hosts.end();) {
        expire(it.value(), nowMs);
        if (forgettable(it.value(), nowMs))
            it = m_hosts.erase(it);
        else
            ++it;
    }
}

ConnectionRateLimit::Verdict ConnectionRateLimit::admit(const QString &address, qint64 nowMs)
{
    if (m_max <= 0)
        return {};
    sweep(nowMs);
    Host &host = m_hosts[address];
    expire(host, nowMs);
    if (int(host.admitted.size()) < m_max) {
        host.admitted.push_back(nowMs);
        return {};
    }
    Verdict verdict;
    verdict.admitted = false;
    ++host.refusedSinceReport;
    if (host.lastReportMs < 0 || nowMs - host.lastReportMs >= ReportEveryMs) {
        verdict.report = true;
        verdict.refused = host.refusedSinceReport;
        host.refusedSinceReport = 0;
        host.lastReportMs = nowMs;
    }
    return verdict;
}

} // namespace chat
