#include "textcodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace chat {

namespace {
constexpr char CodePage[] = "windows-1252";
// What ICU writes for a character the code page cannot hold.
constexpr char Substitute = '\x1A';
}

QString fromWire(QByteArrayView bytes)
{
    QStringDecoder decoder(CodePage);
    return decoder.decode(bytes);
}

QByteArray toWire(QStringView text)
{
    QStringEncoder encoder(CodePage);
    QByteArray out = encoder.encode(text);
    out.replace(Substitute, '?');
    // The encoder holds back a high surrogate at the very end, waiting for
    // its pair, and writes nothing for it: it still stands for a character.
    if (!text.isEmpty() && text.back().isHighSurrogate())
        out.append('?');
    return out;
}

QString unencodable(QStringView text)
{
    // Most text is plain: one pass over the whole of it decides that, as
    // every character the wire cannot carry becomes one more "?".
    if (toWire(text).count('?') == text.count(u'?'))
        return {};
    QString found;
    QStringEncoder encoder(CodePage);
    for (qsizetype i = 0; i < text.size();) {
        qsizetype length = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            length = 2;
        const QStringView character = text.sliced(i, length);
        i += length;
        // Windows-1252 has nothing beyond the Basic Multilingual Plane, and a
        // lone surrogate is no character; only the rest is asked (the
        // encoder would hold a lone high surrogate back for the next one).
        const bool carried = length == 1 && !character[0].isSurrogate() && [&] {
            const QByteArray bytes = encoder.encode(character);
            return bytes.size() == 1 && bytes[0] != Substitute;
        }();
        if (!carried && !found.contains(character))
            found += character;
    }
    return found;
}

} // namespace chat
