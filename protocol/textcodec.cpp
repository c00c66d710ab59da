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

} // namespace chat
