#include "scrambler.h"

#include "codes.h"
#include "textcodec.h"

#include <random>
#include <vector>

namespace client {

Scrambler::Scrambler(quint32 seed)
    : m_draw([engine = std::mt19937(seed)](int n) mutable {
          return std::uniform_int_distribution<int>(1, n)(engine);
      })
{
}

Scrambler::Scrambler(std::function<int(int n)> draw) : m_draw(std::move(draw)) {}

QList<QByteArray> Scrambler::splitWords(QByteArrayView text)
{
    // The text is read as if one more blank followed it, so the last word is
    // ended like every other.
    QList<QByteArray> words;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ' ') {
            words.append(text.sliced(start, i - start).toByteArray());
            start = i + 1;
        }
    }
    return words;
}

Scrambler::Limit Scrambler::checkLimits(QByteArrayView text, int positionDigits, bool unicode)
{
    // Lengths count user-perceived characters, as the user sees them.
    const QList<QByteArray> words = splitWords(text);
    if (words.size() > MaxWords)
        return Limit::TooManyWords;
    for (const QByteArray &word : words) {
        if (chat::graphemeCount(word) > MaxWordLength)
            return Limit::WordTooLong;
    }
    if (chat::graphemeCount(text) > MaxTextLength)
        return Limit::TextTooLong;
    // On the legacy wire an "æ" or "±" in the answer would be taken for the
    // end of the answer or of the question by every receiver; the Unicode
    // layout's separators are no characters.
    const QString typed = chat::fromWire(text);
    if (!unicode && (typed.contains(QChar(0x00E6)) || typed.contains(QChar(0x00B1))))
        return Limit::SeparatorInText;
    // Every client cuts GameStarted at its first separators within the
    // first 255 characters and drops it otherwise:
    // "22" CodeMark position A7 answer E6 question B1: the question is one
    // character longer than the answer (a blank after every word instead
    // of between the words). Characters are code points here: a cluster of
    // several is one "?" on the legacy wire but several in UTF-8.
    const qsizetype characters = typed.toUcs4().size();
    const qsizetype lastSeparator = 3 + positionDigits + 1 + characters + 1 + (characters + 1) + 1;
    if (lastSeparator > chat::MaxSeparatorPosition)
        return Limit::NoticeTooLong;
    return Limit::None;
}

QByteArray Scrambler::scrambleWord(QByteArrayView word)
{
    // The letters are user-perceived characters: "e" and its combining
    // accent, or an emoji and its skin tone, stay together.
    const QList<QByteArray> letters = chat::graphemes(word);
    const int n = int(letters.size());
    QList<QByteArray> slots(n);
    std::vector<bool> taken(std::size_t(n) + 1, false);
    for (const QByteArray &letter : letters) {
        // Drawn again while the slot is taken.
        int slot = m_draw(n);
        while (slot < 1 || slot > n || taken[std::size_t(slot)])
            slot = m_draw(n);
        taken[std::size_t(slot)] = true;
        slots[slot - 1] = letter;
    }
    // Read from slot n down to slot 1.
    QByteArray scrambled;
    scrambled.reserve(word.size());
    for (int slot = n; slot >= 1; --slot)
        scrambled.append(slots[slot - 1]);
    return scrambled;
}

QByteArray Scrambler::question(QByteArrayView text)
{
    QByteArray out;
    for (const QByteArray &word : splitWords(text)) {
        out += scrambleWord(word);
        out += ' ';
    }
    return out;
}

} // namespace client
