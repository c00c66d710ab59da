#pragma once

#include "corecontext.h"

#include <QByteArray>

#include <optional>

namespace client {

// The room's history on the framed transport: the latest lines shown on
// joining, under a rule, and after a lost connection the lines it missed,
// below what the view showed. It keeps the number of the latest line seen,
// which names where a reconnect goes on from.
class RoomHistory
{
public:
    explicit RoomHistory(CoreContext &core);

    // How many of the room's latest lines to ask for on joining over the
    // framed transport (0: none).
    void setCount(int count) { m_count = count; }
    // The number of the room's latest line this client has seen (0: none).
    qint64 lastLineId() const { return m_lastLineId; }
    // A connection of the user's own: nothing seen yet.
    void forgetLastLine() { m_lastLineId = 0; }

    // Right after the Register: ask for the room's history (framed only);
    // `afterLoss`: the lines missed since the last one seen.
    void ask(bool afterLoss);

    // Notices.
    void onEarlierLine(const QByteArray &message);
    void onHistoryEnd(const QByteArray &message);
    // A live public line with its number: the number is kept; what comes
    // back is the notice it carries, to be handled as ever.
    std::optional<QByteArray> onNumberedLine(const QByteArray &message);

private:
    CoreContext &m_core;
    int m_count = 100;
    qint64 m_lastLineId = 0;
    bool m_earlierRuleShown = false;
    // This connection came back by itself: its history answer ends the
    // reconnect with one line.
    bool m_fillingGap = false;
};

} // namespace client
