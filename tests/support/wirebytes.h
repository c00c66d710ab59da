#pragma once

#include <QByteArray>

#include <cstddef>

// Spelling wire bytes in tests. The separators are string literals, so that
// "4" F4 "ann" A7 joins without the hex escape swallowing the next letter.
#define F4 "\xF4"
#define A7 "\xA7"
#define E6 "\xE6"
#define A3 "\xA3"
#define B1 "\xB1"
#define GR "\x60"

// A byte array of exactly the literal's bytes.
template <std::size_t N>
QByteArray wire(const char (&text)[N])
{
    return QByteArray(text, qsizetype(N - 1));
}
