#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The windows' edge between wire bytes (Windows-1252) and Unicode text.
// Nothing below the windows converts: cores keep QByteArray.

namespace chat {

QString fromWire(QByteArrayView bytes);

// A character with no Windows-1252 byte becomes "?", so that no stray control
// byte reaches the wire.
QByteArray toWire(QStringView text);

// The characters of `text` that Windows-1252 cannot carry (those toWire()
// would turn into "?"), each once, in the order they first appear; a
// character outside the Basic Multilingual Plane stays one character (its
// surrogate pair). Empty when the whole text can go on the wire.
QString unencodable(QStringView text);

} // namespace chat
