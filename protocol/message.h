#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <initializer_list>
#include <optional>

// Small helpers that every reader and builder of the protocol uses.
// Positions inside a message count from 1, as the protocol describes them;
// a position of 0 means "not found".

namespace chat {

// Joins the decimal code, the CodeMark and the pieces, in that order.
QByteArray buildMessage(int code, std::initializer_list<QByteArrayView> pieces = {});

// Position (1-based) of the first CodeMark, or 0 when the message has none.
int markPosition(QByteArrayView message);

// The code: the text before the first CodeMark read as a decimal number.
// Empty when there is no CodeMark or the text is not a decimal number.
std::optional<int> readCode(QByteArrayView message);

// First occurrence of `byte` at or after position `from` (1-based); 0 when
// there is none.
int findByte(QByteArrayView message, char byte, int from = 1);

// As findByte, but a separator that lies beyond MaxSeparatorPosition counts
// as missing: receivers must never rely on one there.
int findSeparator(QByteArrayView message, char byte, int from = 1);

// Characters a..b (1-based, inclusive). A range that runs past the end is cut
// at the end; an empty or inverted range gives an empty text.
QByteArray chars(QByteArrayView message, int a, int b);

// Characters a..end.
QByteArray charsFrom(QByteArrayView message, int a);

// The text strictly between two found positions.
inline QByteArray between(QByteArrayView message, int left, int right)
{
    return chars(message, left + 1, right - 1);
}

// Decimal text without leading zeros or sign.
QByteArray decimal(long long value);

// Reads a decimal number: one or more ASCII digits and nothing else, at most
// `max`. Empty otherwise (sign, blanks, hex, overflow, empty text).
std::optional<int> parseDecimal(QByteArrayView text, int max = 2147483647);

// Upper-cases the ASCII letters a..z only; every other byte stays.
QByteArray upperAscii(QByteArrayView text);

// Nick equality, as users expect it: the texts are equal once both are
// normalized (NFC) and case-folded in the Unicode sense ("Łukasz" equals
// "łukasz", "e" + U+0301 equals "é"). For two ASCII nicks that is equality
// after upperAscii.
bool nickEquals(QByteArrayView a, QByteArrayView b);

// What nickEquals compares: the nick's text, NFC, case-folded.
QString nickKey(QByteArrayView nick);

} // namespace chat
