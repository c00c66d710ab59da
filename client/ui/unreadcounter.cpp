/*
 * Counts arrivals only while the window is inactive and zeroes the count on activation; title
 * returns base unchanged for a zero or negative count.
 */
#include "unreadcounter.h"

namespace client {

void UnreadCounter::setActive(bool active)
{
    m_active = active;
    if (active)
        m_count = 0;
}

bool UnreadCounter::arrived()
{
    if (m_active)
        return false;
    ++m_count;
    return true;
}

QString UnreadCounter::title(const QString &base, int count)
{
    if (count <= 0)
        return base;
    return QStringLiteral("(%1) ").arg(count) + base;
}

} // namespace client
