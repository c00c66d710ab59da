#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace client {

// The lines sent from the input line in this session, for Up and Down.
// Browsing starts below the newest line; Up walks to older lines, Down back
// towards the line the user was typing, which is kept while browsing.
class InputHistory
{
public:
    explicit InputHistory(qsizetype limit = 500) : m_limit(limit) {}

    // A line was sent. Empty lines and a repeat of the newest are not kept.
    // Browsing starts again below the newest line.
    void add(const QString &line);
    // The line before the one shown; `current` is what the input line holds
    // (kept as the draft when browsing starts). nullopt at the oldest line.
    std::optional<QString> older(const QString &current);
    // The line after the one shown, and after the newest the draft. nullopt
    // when not browsing.
    std::optional<QString> newer();

    qsizetype size() const { return m_lines.size(); }

private:
    qsizetype m_limit;
    QStringList m_lines;
    qsizetype m_at = 0; // == m_lines.size(): not browsing
    QString m_draft;
};

} // namespace client
