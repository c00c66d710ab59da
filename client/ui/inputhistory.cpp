/*
 * m_at is the browsing position in m_lines (oldest first), and m_draft is the text saved by the
 * first older call. For example, with "a" and "b" stored, older("x") gives "b", then "a", then
 * nullopt; newer then gives "b", then "x".
 */
#include "inputhistory.h"

namespace client {

void InputHistory::add(const QString &line)
{
    if (!line.isEmpty() && (m_lines.isEmpty() || m_lines.constLast() != line)) {
        m_lines.append(line);
        // Past the limit the oldest line is dropped.
        if (m_lines.size() > m_limit)
            m_lines.removeFirst();
    }
    m_at = m_lines.size();
    m_draft.clear();
}

std::optional<QString> InputHistory::older(const QString &current)
{
    if (m_at == 0)
        return std::nullopt;
    if (m_at == m_lines.size())
        m_draft = current;
    return m_lines.at(--m_at);
}

std::optional<QString> InputHistory::newer()
{
    if (m_at >= m_lines.size())
        return std::nullopt;
    ++m_at;
    return m_at == m_lines.size() ? m_draft : m_lines.at(m_at);
}

} // namespace client
