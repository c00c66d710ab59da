/*
 * Implements Tab completion of nicks and two tests on chat lines of the form "<speaker> text". All
 * three rest on equalsAt, which compares a slice of text with a word after folding only ASCII a..z
 * to upper case. The completer remembers its last result, so that an immediate second call on
 * exactly that result cycles to the next match instead of starting over.
 */
#include "nickcompleter.h"

namespace client {

namespace {

// Nicks compare with the ASCII letters a..z folded, other characters as
// they are.
QChar fold(QChar c)
{
    return c >= u'a' && c <= u'z' ? QChar(c.unicode() - 'a' + 'A') : c;
}

bool equalsAt(const QString &text, qsizetype at, const QString &word)
{
    // A word that would run past the end never matches, so callers may probe any position.
    if (at < 0 || at + word.size() > text.size())
        return false;
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (fold(text.at(at + i)) != fold(word.at(i)))
            return false;
    }
    return true;
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

} // namespace

std::optional<NickCompleter::Result> NickCompleter::complete(const QString &text, int cursor,
                                                             const QStringList &nicks)
{
    cursor = qBound(0, cursor, int(text.size()));
    // Example with nicks "bob" and "Bobby": "bo" with cursor 2 gives "bob: " with cursor 5. Tab on
    // that same text and cursor gives "Bobby: " with cursor 7, replacing the five characters
    // inserted before. With a single match this branch is never taken, and completion starts
    // afresh.
    if (text == m_lastText && cursor == m_lastCursor && m_matches.size() > 1) {
        // Tab again: the next nick in place of the one just inserted.
        m_index = (m_index + 1) % m_matches.size();
    } else {
        int start = cursor;
        while (start > 0 && !text.at(start - 1).isSpace())
            --start;
        const QString word = text.mid(start, cursor - start);
        if (word.isEmpty())
            return std::nullopt;
        m_matches.clear();
        for (const QString &nick : nicks) {
            // The duplicate test is exact, so "Bob" and "bob" both stay. Matches keep the order of
            // nicks.
            if (!nick.isEmpty() && equalsAt(nick, 0, word) && !m_matches.contains(nick))
                m_matches.append(nick);
        }
        if (m_matches.isEmpty())
            return std::nullopt;
        m_index = 0;
        m_start = start;
        // The rest of the word under the cursor goes too.
        int end = cursor;
        while (end < text.size() && !text.at(end).isSpace())
            ++end;
        // For "/pm boxy" with the cursor after "bo", start is 4 and end is 8, so all of "boxy"
        // gives way to the nick.
        m_replaced = end - start;
    }
    const QString inserted = m_matches.at(m_index) + (m_start == 0 ? QStringLiteral(": ") : QString());
    Result result;
    result.text = text.left(m_start) + inserted + text.mid(m_start + m_replaced);
    result.cursor = int(m_start + inserted.size());
    // The next cycle must replace exactly what was inserted, ": " included, not the word first
    // typed.
    m_replaced = inserted.size();
    m_lastText = result.text;
    m_lastCursor = result.cursor;
    return result;
}

qsizetype ownSpeakerLength(const QString &chatLine, const QString &nick)
{
    if (nick.isEmpty() || !chatLine.startsWith(u'<') || !equalsAt(chatLine, 1, nick))
        return 0;
    const qsizetype close = nick.size() + 1;
    // The speaker ends at the first "> " in the line, as in mentionsNick. Nick "x> y" fails on
    // "<x> y> hi" because "> " first occurs at 2, not 5. For "<Bob> hi" and "bob" the result is 5.
    if (chatLine.sliced(close).startsWith(QStringLiteral("> ")) && chatLine.indexOf(QStringLiteral("> ")) == close)
        return close + 1;
    return 0;
}

bool mentionsNick(const QString &chatLine, const QString &nick)
{
    if (nick.isEmpty())
        return false;
    qsizetype from = 0;
    if (chatLine.startsWith(u'<')) {
        const qsizetype close = chatLine.indexOf(QStringLiteral("> "));
        // A line that starts with "<" but has no "> " is searched whole, from 0.
        if (close > 0) {
            if (close - 1 == nick.size() && equalsAt(chatLine, 1, nick))
                return false; // the user's own line
            from = close + 2;
        }
    }
    for (qsizetype at = from; at + nick.size() <= chatLine.size(); ++at) {
        if (!equalsAt(chatLine, at, nick))
            continue;
        // A word of its own where the nick's edges are word characters.
        const bool openBefore = at == from || !isWordChar(chatLine.at(at - 1)) || !isWordChar(nick.front());
        const qsizetype after = at + nick.size();
        const bool openAfter = after == chatLine.size() || !isWordChar(chatLine.at(after)) || !isWordChar(nick.back());
        if (openBefore && openAfter)
            return true;
    }
    return false;
}

} // namespace client
