#include "textcodec.h"

#include <QTextBoundaryFinder>

#include <array>

namespace chat {

namespace {

// Windows-1252 bytes 0x80 to 0x9F; the five it leaves undefined stand for
// the C1 control characters of the same number, so that they stay reversible.
constexpr std::array<char16_t, 32> High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The Windows-1252 byte of a UTF-16 unit, or -1 when the code page has none.
int byteOf(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (std::size_t i = 0; i < High.size(); ++i)
        if (High[i] == c)
            return int(0x80 + i);
    return -1;
}

char16_t charOf(unsigned char b)
{
    return b >= 0x80 && b <= 0x9F ? High[b - 0x80] : char16_t(b);
}

// The character a separator byte of the Unicode layout stands for when it
// is found inside a field: the character of its legacy byte.
char16_t separatorChar(unsigned char b)
{
    switch (b) {
    case 0xFF: return 0x00F4;
    case 0xFE: return 0x00A7;
    case 0xFD: return u'`';
    case 0xFC: return u'!';
    case 0xFB: return 0x00E6;
    case 0xFA: return 0x00A3;
    case 0xF9: return 0x00B1;
    default: return 0xFFFD;
    }
}

} // namespace

QString fromWire(QByteArrayView bytes)
{
    QString out;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0xF9)
            continue;
        out += QString::fromUtf8(bytes.sliced(start, i - start));
        out += QChar(separatorChar(b));
        start = i + 1;
    }
    if (start == 0)
        return QString::fromUtf8(bytes);
    out += QString::fromUtf8(bytes.sliced(start));
    return out;
}

QByteArray toWire(QStringView text)
{
    return text.toUtf8();
}

QString fromWindows1252(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *to = out.data();
    for (const char c : bytes)
        *to++ = QChar(charOf(static_cast<unsigned char>(c)));
    return out;
}

QByteArray toWindows1252(QStringView text)
{
    QByteArray out;
    out.reserve(text.size());
    bool whole = true;
    for (const QChar c : text) {
        const int b = byteOf(c.unicode());
        if (b < 0) {
            whole = false;
            break;
        }
        out.append(char(b));
    }
    if (whole)
        return out;

    // One "?" per user-perceived character the code page lacks; composed
    // first, so that a letter and its combining accent that Windows-1252
    // has as one character go as that character.
    const QString composed = text.toString().normalized(QString::NormalizationForm_C);
    out.clear();
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, composed);
    qsizetype from = 0;
    while (from < composed.size()) {
        qsizetype to = graphemes.toNextBoundary();
        if (to <= from)
            to = composed.size();
        QByteArray bytes;
        for (qsizetype i = from; i < to; ++i) {
            const int b = byteOf(composed[i].unicode());
            if (b < 0) {
                bytes = "?";
                break;
            }
            bytes.append(char(b));
        }
        out += bytes;
        from = to;
    }
    return out;
}

QList<QByteArray> graphemes(QByteArrayView text)
{
    QList<QByteArray> out;
    const QString decoded = fromWire(text);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, decoded);
    qsizetype from = 0;
    while (from < decoded.size()) {
        qsizetype to = finder.toNextBoundary();
        if (to <= from)
            to = decoded.size();
        out.append(QStringView(decoded).sliced(from, to - from).toUtf8());
        from = to;
    }
    return out;
}

qsizetype graphemeCount(QByteArrayView text)
{
    bool ascii = true;
    for (const char c : text)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    // ASCII has no clusters but CR LF, which no nick or word holds.
    if (ascii && !text.contains('\r'))
        return text.size();
    return graphemes(text).size();
}

QString unencodable(QStringView text)
{
    QString found;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype length = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            length = 2;
        const QStringView character = text.sliced(i, length);
        i += length;
        // Windows-1252 has nothing beyond the Basic Multilingual Plane, and a
        // lone surrogate is no character.
        const bool carried = length == 1 && !character[0].isSurrogate() && byteOf(character[0].unicode()) >= 0;
        if (!carried && !found.contains(character))
            found += character;
    }
    return found;
}

} // namespace chat
