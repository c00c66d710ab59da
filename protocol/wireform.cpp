/*
 * Converts messages between the legacy Windows-1252 wire and the Unicode layout. fromLegacy maps
 * each byte through a table built once from fromWindows1252, with the seven separator bytes
 * overridden. toLegacy cuts a message at bytes 0xF9 and above, puts back each separator's legacy
 * byte, and writes the text between separators through toWindows1252.
 */
#include "wireform.h"

#include "textcodec.h"

#include <array>

namespace chat {

namespace {

struct Mapped
{
    // A Windows-1252 character is at most U+2122, so its UTF-8 form fits in three bytes.
    char bytes[3];
    char size;
};

// What each legacy byte is in the Unicode layout.
const std::array<Mapped, 256> &legacyTable()
{
    static const std::array<Mapped, 256> table = [] {
        std::array<Mapped, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const char legacy = char(b);
            const QByteArray utf8 = fromWindows1252(QByteArrayView(&legacy, 1)).toUtf8();
            Mapped m{};
            m.size = char(utf8.size());
            for (qsizetype i = 0; i < utf8.size() && i < 3; ++i)
                m.bytes[i] = utf8[i];
            t[std::size_t(b)] = m;
        }
        // Runs after the loop, so a separator replaces its character's UTF-8 form: legacy 0x21 "!"
        // becomes the single byte 0xFC.
        const auto separator = [&t](unsigned char legacy, char unicode) { t[legacy] = Mapped{{unicode, 0, 0}, 1}; };
        separator(0xF4, '\xFF');
        separator(0xA7, '\xFE');
        separator(0x60, '\xFD');
        separator(0x21, '\xFC');
        separator(0xE6, '\xFB');
        separator(0xA3, '\xFA');
        separator(0xB1, '\xF9');
        return t;
    }();
    return table;
}

char legacySeparator(unsigned char b)
{
    switch (b) {
    case 0xFF: return '\xF4';
    case 0xFE: return '\xA7';
    case 0xFD: return '\x60';
    case 0xFC: return '!';
    case 0xFB: return '\xE6';
    case 0xFA: return '\xA3';
    // Callers pass only bytes from 0xF9 up, so the default covers 0xF9 alone.
    default: return '\xB1'; // 0xF9
    }
}

void appendText(QByteArray &out, QByteArrayView text)
{
    for (const char c : text) {
        // Any non-ASCII byte sends the whole slice through a UTF-8 decode and toWindows1252; pure
        // ASCII is copied unchanged.
        if (static_cast<unsigned char>(c) >= 0x80) {
            out += toWindows1252(QString::fromUtf8(text));
            return;
        }
    }
    out += text;
}

} // namespace

QByteArray fromLegacy(QByteArrayView legacy)
{
    const auto &table = legacyTable();
    QByteArray out;
    out.reserve(legacy.size() + legacy.size() / 4 + 4);
    for (const char c : legacy) {
        const Mapped &m = table[static_cast<unsigned char>(c)];
        out.append(m.bytes, m.size);
    }
    return out;
}

QByteArray toLegacy(QByteArrayView message)
{
    QByteArray out;
    out.reserve(message.size());
    qsizetype start = 0;
    for (qsizetype i = 0; i < message.size(); ++i) {
        const auto b = static_cast<unsigned char>(message[i]);
        if (b < 0xF9)
            continue;
        appendText(out, message.sliced(start, i - start));
        out.append(legacySeparator(b));
        start = i + 1;
    }
    // Appends the text after the last separator, or the whole message when there is no separator.
    appendText(out, message.sliced(start));
    return out;
}

} // namespace chat
