#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

// The one place where text of the cores becomes Unicode and back.
//
// Every core and the whole catalogue hold text in the Unicode layout
// (codes.h): UTF-8, with the CodeMark and the separators on bytes that UTF-8
// never produces. The windows, the console, the log and anything that stores
// text turn it into a QString here and nowhere else. What the legacy wire
// carries (Windows-1252) is made from this form at each connection's edge
// (wireform.h).

namespace chat {

// Text of the cores as Unicode: UTF-8 decoded (a byte sequence that is not
// UTF-8 becomes U+FFFD), and a separator byte standing inside a field
// becomes the character it is on the legacy wire (it came from a legacy
// sender's text: 0xFE is "§", 0xFD "`", 0xFC "!", 0xFB "æ", 0xFA "£",
// 0xF9 "±", 0xFF "ô").
QString fromWire(QByteArrayView bytes);

// Unicode text as the cores hold it: UTF-8. Any text can be written; a lone
// surrogate, which is no character, becomes "?".
QByteArray toWire(QStringView text);

// The characters of `text` that Windows-1252 cannot carry (those the legacy
// wire shows as "?"), each once, in the order they first appear; a
// character outside the Basic Multilingual Plane stays one character (its
// surrogate pair). Empty when the whole text can go on the legacy wire.
QString unencodable(QStringView text);

// Text as the legacy wire carries it: Windows-1252, with one "?" for each
// user-perceived character (grapheme cluster) that has no Windows-1252 form,
// after NFC ("e" + U+0301 is "é", 0xE9; "👍🏽" is one "?"). The five bytes that
// Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) are
// U+0081, U+008D, U+008F, U+0090 and U+009D, so every byte decodes and
// encodes back to itself.
QByteArray toWindows1252(QStringView text);
QString fromWindows1252(QByteArrayView bytes);

// The user-perceived characters (grapheme clusters) of a text of the cores,
// each as its own text: "café" with a combining accent is four, "👍🏽" one.
QList<QByteArray> graphemes(QByteArrayView text);
// How many there are; what a length limit shown to users counts.
qsizetype graphemeCount(QByteArrayView text);

} // namespace chat
