#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QtGlobal>

#include <functional>

namespace client {

// Turns the mystery words of a word game into its question: every word's
// letters (user-perceived characters: grapheme clusters) are shuffled among
// the word's own places, the words keep their
// order, and each is followed by one blank.
//
// A word of n letters is scrambled over n slots: each letter in turn draws a
// slot from 1 to n until it finds a free one, and the word is then read from
// slot n down to slot 1. The generator is seeded once per question, so the
// same seed gives the same question (tests inject it; the game seeds it from
// the time of day).
class Scrambler
{
public:
    // Limits of a game's mystery words.
    static constexpr int MaxWords = 10;
    static constexpr int MaxWordLength = 100;
    static constexpr int MaxTextLength = 254;
    enum class Limit {
        None,            // within every limit
        TooManyWords,    // more than MaxWords words (empty words count)
        WordTooLong,     // a word longer than MaxWordLength characters
        TextTooLong,     // more than MaxTextLength characters
        SeparatorInText, // legacy wire: holds "æ" or "±", GameStarted's separators there
        NoticeTooLong,   // the question would end beyond what clients can cut
    };

    // Draws with std::mt19937 seeded with `seed`, uniform over 1..n.
    explicit Scrambler(quint32 seed);
    // Draws with `draw`, which must return a slot in 1..n; a slot outside is
    // drawn again.
    explicit Scrambler(std::function<int(int n)> draw);

    // The words of a mystery-words text: a blank ends a word, so two blanks
    // in a row give an empty word and a leading blank an empty first word.
    static QList<QByteArray> splitWords(QByteArrayView text);

    // The first limit the text breaks, given the decimal length of the
    // starter's position (which goes into the notice before the answer) and
    // whether the connection speaks the Unicode layout. Lengths count
    // user-perceived characters.
    static Limit checkLimits(QByteArrayView text, int positionDigits, bool unicode = false);

    // One word scrambled; empty stays empty, one letter stays itself.
    QByteArray scrambleWord(QByteArrayView word);

    // The question: each word scrambled and followed by one blank.
    QByteArray question(QByteArrayView text);

private:
    std::function<int(int n)> m_draw;
};

} // namespace client
