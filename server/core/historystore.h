#pragma once

#include "codes.h"
#include "textcodec.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace server {

// One line of the public room as it was relayed: a chat line, a topic or a
// game's result. Lines are numbered 1, 2, 3 ... in the order the room saw
// them; numbers are never reused, not even after the history is cleared.
struct HistoryLine
{
    qint64 id = 0;
    qint64 timeMs = 0; // milliseconds since 1970 UTC
    chat::NoticeCode kind = chat::NoticeCode::ChatLine;
    // ChatLine: the speaker's connection's nick and the whole line as
    // relayed ("<ann> hi"); TopicSet: the setter as shown and the topic;
    // GameWon: the winner's nick and the answer.
    QString sender;
    QString text;
    bool operator==(const HistoryLine &) const = default;
};

// Where the server keeps the room's history. The core hands every public line
// to append() and answers a client's history request from lines(); the store
// decides how and when it writes. Private messages never come here.
class HistoryStore
{
public:
    virtual ~HistoryStore() = default;

    // Keeps the line, stamped with the store's clock, and returns its number.
    virtual qint64 append(chat::NoticeCode kind, const QString &sender, const QString &text) = 0;
    // The number of the latest line appended (0 before the first).
    virtual qint64 lastId() const = 0;
    // At most `count` lines numbered after `after` and up to `upTo`, the
    // latest ones, oldest first.
    virtual QList<HistoryLine> lines(qint64 after, qint64 upTo, int count) const = 0;
    // Forgets every line; numbering goes on.
    virtual void clear() = 0;
    // Where the store's log lines go (the operator's log).
    virtual void setLogger(std::function<void(const QString &)> log) = 0;
};

// The core's text and the store's text meet here and nowhere else: the core
// holds what travels on the wire, the store holds Unicode.
inline QString historyText(QByteArrayView coreText)
{
    return chat::fromWire(coreText);
}

inline QByteArray coreText(const QString &text)
{
    return chat::toWire(text);
}

} // namespace server
