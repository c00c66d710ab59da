#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

// The legacy wire takes one read as one request, so two requests that a
// client wrote back to back and that arrived in one read would be one
// message: two chat lines relayed as one glued line, a Register whose host
// holds the Say behind it. This cuts such a read into its requests where that
// can be told for sure, on the legacy wire's own bytes (Windows-1252, 0xF4
// after the code), before anything else reads it.
//
// A read is cut only when every piece starts as a request of its sender
// would:
//  - a chat line (2): "2", 0xF4, "<", the sender's nick, "> ";
//  - a request that names its sender's position first (3, 4, 5, 6, 12, 13,
//    15, 16): the code, 0xF4, the sender's own position and the separator
//    that follows it there (a Quit, 5, is the position and nothing more);
//  - a moderation request (7 to 10): the code, 0xF4, the sender's own
//    position or "?" (or 0x60 for 7 and 10, "totally unknown"), then 0xA7.
// Register (1) and DeclineFile (14) carry nothing that ties them to their
// sender and never start a piece; no cut is made for a sender that has no
// nick yet. Where a piece could start with two different codes ("12" + 0xF4
// is a request 12 and, one byte on, a request 2) nothing is cut. A read that
// is not cut is one request, as ever, so a legacy program that sends one
// request per read sees no change at all.
namespace chat {

// The pieces of `read` from a sender registered as `nick` (legacy bytes) at
// `position`; the read whole when it is not cut.
QList<QByteArrayView> splitLegacyRead(QByteArrayView read, QByteArrayView nick, int position);

} // namespace chat
