#pragma once

#include <QtGlobal>

#include <optional>

namespace server {

// What the server keeps per connection against a flood of moderator logins
// and refused requests: after MaxWrongLogins wrong passwords a connection's
// logins are refused for LockoutMs, which holds a guesser to a handful of
// tries a minute; and its refusals reach the operator's log at most once per
// LogPeriodMs, the line saying how many went unlogged before it. Times are
// milliseconds of the core's monotonic clock.
class ModeratorGuard
{
public:
    static constexpr int MaxWrongLogins = 5;
    static constexpr qint64 LockoutMs = 60 * 1000;
    static constexpr qint64 LogPeriodMs = 60 * 1000;

    // Logins are refused until the lock-out ends.
    bool lockedOut(qint64 now) const { return m_lockedUntil > now; }
    // A wrong password. True when it was one too many: the lock-out starts
    // now and the count begins again.
    bool wrongLogin(qint64 now)
    {
        if (++m_wrongLogins < MaxWrongLogins)
            return false;
        m_wrongLogins = 0;
        m_lockedUntil = now + LockoutMs;
        return true;
    }
    // A granted login: the count of wrong ones begins again.
    void loginGranted() { m_wrongLogins = 0; }

    // A refusal to log. Nothing while the last line is less than a period
    // old (the refusal is counted); otherwise the number of refusals that
    // went unlogged since the last line, and the pace starts again.
    std::optional<int> refusalToLog(qint64 now)
    {
        if (m_lastLogged && now - *m_lastLogged < LogPeriodMs) {
            ++m_unlogged;
            return std::nullopt;
        }
        m_lastLogged = now;
        const int unlogged = m_unlogged;
        m_unlogged = 0;
        return unlogged;
    }

private:
    int m_wrongLogins = 0;
    qint64 m_lockedUntil = 0;
    std::optional<qint64> m_lastLogged;
    int m_unlogged = 0;
};

} // namespace server
