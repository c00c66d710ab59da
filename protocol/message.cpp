/*
 * Implements the 1-based position helpers that message readers use: finding bytes and separators,
 * slicing inclusive ranges, reading and writing codes and decimals, and comparing nicks. findByte
 * converts QByteArrayView's 0-based indices into the protocol's 1-based positions, with 0 meaning
 * not found. readCode, findSeparator and the slicing helpers all build on that convention.
 */
#include "message.h"

#include "codes.h"
#include "textcodec.h"

#include <limits>

namespace chat {

QByteArray buildMessage(int code, std::initializer_list<QByteArrayView> pieces)
{
    // The final size is summed before appending so that out is allocated once: the code digits,
    // one CodeMark byte, then every piece.
    QByteArray out = decimal(code);
    qsizetype size = out.size() + 1;
    for (QByteArrayView piece : pieces)
        size += piece.size();
    out.reserve(size);
    out.append(CodeMark);
    for (QByteArrayView piece : pieces)
        out.append(piece);
    return out;
}

int markPosition(QByteArrayView message)
{
    return findByte(message, CodeMark, 1);
}

std::optional<int> readCode(QByteArrayView message)
{
    const int m = markPosition(message);
    if (m == 0)
        return std::nullopt;
    // The mark's position minus one is the length of the text before it: "12" followed by the mark
    // gives m = 3 and the text "12". A mark at position 1 gives empty text, which parseDecimal
    // rejects.
    return parseDecimal(message.first(m - 1));
}

int findByte(QByteArrayView message, char byte, int from)
{
    if (from < 1)
        from = 1;
    if (from > message.size())
        return 0;
    const qsizetype at = message.indexOf(byte, from - 1);
    // Positions are int, so a match beyond int's range is reported as not found rather than
    // truncated.
    if (at < 0 || at >= std::numeric_limits<int>::max())
        return 0;
    return int(at) + 1;
}

// The first MaxSeparatorPosition characters: a UTF-8 continuation byte
// (0x80 to 0xBF) belongs to the character before it, every other byte
// starts one.
static qsizetype separatorWindow(QByteArrayView message)
{
    // With no more bytes than the limit there cannot be more characters than the limit, so the
    // scan is skipped.
    if (message.size() <= MaxSeparatorPosition)
        return message.size();
    int characters = 0;
    for (qsizetype i = 0; i < message.size(); ++i) {
        const auto b = static_cast<unsigned char>(message[i]);
        if (b >= 0x80 && b <= 0xBF)
            continue;
        // This returns the byte index where the character after the window starts, which is the
        // window's length in bytes. With a limit of 2, the bytes 'a', 0xC3, 0xA9, 'b' give 3.
        if (++characters > MaxSeparatorPosition)
            return i;
    }
    return message.size();
}

int findSeparator(QByteArrayView message, char byte, int from)
{
    return findByte(message.first(separatorWindow(message)), byte, from);
}

QByteArray chars(QByteArrayView message, int a, int b)
{
    if (a < 1)
        a = 1;
    // Only the end is clamped; a start past the end makes b < a, and the result is empty.
    if (b > message.size())
        b = int(std::min<qsizetype>(message.size(), std::numeric_limits<int>::max()));
    if (b < a)
        return {};
    return message.sliced(a - 1, b - a + 1).toByteArray();
}

QByteArray charsFrom(QByteArrayView message, int a)
{
    if (a < 1)
        a = 1;
    if (a > message.size())
        return {};
    return message.sliced(a - 1).toByteArray();
}

QByteArray decimal(long long value)
{
    return QByteArray::number(value);
}

std::optional<int> parseDecimal(QByteArrayView text, int max)
{
    // At most 10 digits are accepted, so the value stays below 10^10 and fits in long long before
    // the check against max.
    if (text.isEmpty() || text.size() > 10)
        return std::nullopt;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    // Leading zeros are accepted here ("007" gives 7); only the value is limited.
    if (value > max)
        return std::nullopt;
    return int(value);
}

QByteArray upperAscii(QByteArrayView text)
{
    QByteArray out = text.toByteArray();
    for (char &c : out) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return out;
}

static bool isAscii(QByteArrayView text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

QString nickKey(QByteArrayView nick)
{
    return fromWire(nick).normalized(QString::NormalizationForm_C).toCaseFolded();
}

bool nickEquals(QByteArrayView a, QByteArrayView b)
{
    // Any non-ASCII byte falls back to comparing full NFC case-folded keys. Two ASCII nicks take
    // the byte loop, which needs no decoding or allocation.
    if (!isAscii(a) || !isAscii(b))
        return nickKey(a) == nickKey(b);
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = char(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = char(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

} // namespace chat
