#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace client {

// Tab in the input line: completes the word before the cursor to the nick of
// an online user that begins with it (ASCII letters compared without case,
// as nicks are). A word at the start of the line becomes "nick: ", as one
// addresses someone; elsewhere the nick alone ("/pm bo" becomes "/pm bob").
// Tab again, with nothing typed in between, offers the next matching nick.
class NickCompleter
{
public:
    struct Result
    {
        QString text;
        int cursor = 0;
    };

    // nullopt: nothing to complete (no word before the cursor, no nick
    // begins with it).
    std::optional<Result> complete(const QString &text, int cursor, const QStringList &nicks);

private:
    // The last completion, so that a second Tab can cycle.
    QString m_lastText;
    int m_lastCursor = -1;
    QStringList m_matches;
    qsizetype m_index = 0;
    int m_start = 0;           // where the completed word begins
    qsizetype m_replaced = 0;  // length of the text the last completion inserted
};

// True when the chat line "<speaker> text" names `nick` in its text as a
// word of its own, letters compared without case, and the speaker is someone
// else. Lines that do not start with a speaker are searched whole.
bool mentionsNick(const QString &chatLine, const QString &nick);

// The length of "<nick>" at the start of the chat line when `nick` (letters
// compared without case) is its speaker: the user's own line. 0 otherwise.
qsizetype ownSpeakerLength(const QString &chatLine, const QString &nick);

} // namespace client
