#include "scrambler.h"

#include "codes.h"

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

Scrambler::Limit Scrambler::checkLimits(QByteArrayView text, int positionDigits)
{
    const QList<QByteArray> words = splitWords(text);
    if (words.size() > MaxWords)
        return Limit::TooManyWords;
    for (const QByteArray &word : words) {
        if (word.size() > MaxWordLength)
            return Limit::WordTooLong;
    }
    if (text.size() > MaxTextLength)
        return Limit::TextTooLong;
    // An 0xE6 or 0xB1 in the answer would be taken for the end of the answer
    // or of the question by every receiver.
    if (text.contains(chat::SepAe) || text.contains(chat::SepPlusMinus))
        return Limit::SeparatorInText;
    // Every client cuts GameStarted at its first 0xA7, 0xE6 and 0xB1 within
    // the first bytes and drops it otherwise:
    // "22" CodeMark position 0xA7 answer 0xE6 question 0xB1: the question is
    // one character longer than the answer (a blank after every word instead
    // of between the words).
    const qsizetype lastSeparator = 3 + positionDigits + 1 + text.size() + 1 + (text.size() + 1) + 1;
    if (lastSeparator > chat::MaxSeparatorPosition)
        return Limit::NoticeTooLong;
    return Limit::None;
}

QByteArray Scrambler::scrambleWord(QByteArrayView word)
{
    const int n = int(word.size());
    QByteArray slots(n, '\0');
    std::vector<bool> taken(std::size_t(n) + 1, false);
    for (const char letter : word) {
        // Drawn again while the slot is taken.
        int slot = m_draw(n);
        while (slot < 1 || slot > n || taken[std::size_t(slot)])
            slot = m_draw(n);
        taken[std::size_t(slot)] = true;
        slots[slot - 1] = letter;
    }
    // Read from slot n down to slot 1.
    QByteArray scrambled;
    scrambled.reserve(n);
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
