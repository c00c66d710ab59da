#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The edge of a connection that speaks the legacy wire (the legacy port, and
// the framed transport opened with "CHAT/2"): a byte-for-byte map between
// Windows-1252 messages and the Unicode layout that the cores hold.
//
//  legacy byte          Unicode layout
//  0xF4 (CodeMark)      0xFF
//  0xA7 §               0xFE
//  0x60 `               0xFD
//  0x21 !               0xFC
//  0xE6 æ               0xFB
//  0xA3 £               0xFA
//  0xB1 ±               0xF9
//  any other byte       its Windows-1252 character in UTF-8 (0x81, 0x8D,
//                       0x8F, 0x90, 0x9D: U+0081 ... U+009D)
//
// fromLegacy() never fails and never looks at the layout of a message: a
// separator byte is a separator wherever a legacy reader would take it for
// one, and a character where it would not. So a legacy message reads in the
// Unicode layout exactly as it read on the legacy wire (same fields, same
// faults, same 255-character window), and toLegacy(fromLegacy(m)) == m for
// every byte string m: a room of legacy clients gets the bytes it always got.
//
// toLegacy() turns the separator bytes back and writes the text between them
// in Windows-1252: one "?" for each user-perceived character that has no
// Windows-1252 form (toWindows1252), and "?" for bytes that are not UTF-8.

namespace chat {

QByteArray fromLegacy(QByteArrayView legacy);
QByteArray toLegacy(QByteArrayView message);

} // namespace chat
