#include "message.h"

#include "codes.h"

#include <limits>

namespace chat {

QByteArray buildMessage(int code, std::initializer_list<QByteArrayView> pieces)
{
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
    return parseDecimal(message.first(m - 1));
}

int findByte(QByteArrayView message, char byte, int from)
{
    if (from < 1)
        from = 1;
    if (from > message.size())
        return 0;
    const qsizetype at = message.indexOf(byte, from - 1);
    if (at < 0 || at >= std::numeric_limits<int>::max())
        return 0;
    return int(at) + 1;
}

int findSeparator(QByteArrayView message, char byte, int from)
{
    const int at = findByte(message.first(std::min<qsizetype>(message.size(), MaxSeparatorPosition)), byte, from);
    return at;
}

QByteArray chars(QByteArrayView message, int a, int b)
{
    if (a < 1)
        a = 1;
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
    if (text.isEmpty() || text.size() > 10)
        return std::nullopt;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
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

bool nickEquals(QByteArrayView a, QByteArrayView b)
{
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
