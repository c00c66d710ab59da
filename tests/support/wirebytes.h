#pragma once

#include <QByteArray>

#include <cstddef>

// Spelling messages in tests, in the Unicode layout that the cores and the
// catalogue hold (codes.h). Each separator is named for its byte on the
// legacy wire: F4 is the CodeMark, A7 the SepSection, GR the SepGrave and so
// on; BG is the SepBang ("!" on the legacy wire). They are string literals,
// so that "4" F4 "ann" A7 joins without the hex escape swallowing the next
// letter. Tests of the legacy wire write legacy bytes out (L_F4 ... below)
// or turn these into them with chat::toLegacy.
#define F4 "\xFF"
#define A7 "\xFE"
#define E6 "\xFB"
#define A3 "\xFA"
#define B1 "\xF9"
#define GR "\xFD"
#define BG "\xFC"

// The same bytes on the legacy wire.
#define L_F4 "\xF4"
#define L_A7 "\xA7"
#define L_E6 "\xE6"
#define L_A3 "\xA3"
#define L_B1 "\xB1"
#define L_GR "\x60"

// A byte array of exactly the literal's bytes.
template <std::size_t N>
QByteArray wire(const char (&text)[N])
{
    return QByteArray(text, qsizetype(N - 1));
}
