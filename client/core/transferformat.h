#pragma once

#include "clientview.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

// The file-transfer connection between two clients, offering side to
// accepting side, carries exactly these items and nothing else:
//
//   1  sender -> receiver  4 bytes     length of the sender name, decimal,
//                                      zero-padded ("0000": we send no name)
//   2  sender -> receiver  n bytes     the sender name (ignored on arrival)
//   3  sender -> receiver  10 bytes    file size, decimal, right-aligned,
//                                      padded with spaces on the left
//   4  sender -> receiver  size bytes  the file's bytes, unchanged
//   5  receiver -> sender  16 bytes    "OK" followed by 14 spaces, once every
//                                      byte of item 4 has arrived
//
// The sender closes the connection after item 5. The size travels as a signed
// 32-bit count, so a file is at most 2^31 - 1 bytes long.
//
// Everything here is pure: no sockets, no files, so that both ends of the
// format can be checked byte for byte on their own.

namespace client {

// The sender hands the data to the network in pieces of at most this size;
// each piece gives one progress line.
constexpr qint64 TransferPieceSize = 16383;
constexpr qint64 MaxTransferSize = 2147483647;
constexpr int TransferNameLengthSize = 4;
constexpr int TransferSizeFieldSize = 10;
constexpr int TransferReplySize = 16;
// The one-time secret of an offer bound to its transfer: 128 bits from the
// system's secure random source as 32 lower-case hex digits. The transfer
// connection shows it before item 1 (inside TLS when the transfer is).
constexpr qsizetype TransferSecretLength = 32;
QByteArray makeTransferSecret();

// Items 1 to 3 for a file of `size` bytes. `size` must lie in 0..MaxTransferSize
// and the name be at most 9999 bytes long.
QByteArray transferHeader(qint64 size, QByteArrayView senderName = {});

// Item 5.
QByteArray transferReply();

// Where a header read so far stands. The caller keeps the bytes that have
// arrived and asks again when more come; a header is at most 10013 bytes.
struct TransferHeader
{
    enum class State { NeedMore, Complete, Invalid };

    State state = State::NeedMore;
    int nameLength = 0;       // known once item 1 is complete
    QByteArray senderName;    // item 2, once complete
    qint64 size = 0;          // item 3, once complete
    qsizetype headerLength = 0; // bytes taken by items 1 to 3; data follows
    QString error;            // why the header is invalid
};

// Reads items 1 to 3 from the start of `bytes`. Item 1 must be four decimal
// digits; item 3 spaces, then at least one decimal digit and nothing else,
// with a value no larger than MaxTransferSize. Anything else is Invalid as
// soon as the offending byte is there, so a bad peer is dropped early.
TransferHeader parseTransferHeader(QByteArrayView bytes);

// True once the 16 bytes of item 5 are exactly "OK" + 14 spaces.
bool isTransferReply(QByteArrayView bytes);

// "16383 bytes  of 40000 bytes  sent": two spaces before "of" and "sent".
QByteArray progressLine(qint64 sentSoFar, qint64 total);

// The one progress line a transfer keeps rewriting: the counts as above,
// "sent" or "received", then the rate when it is known (bytesPerSecond >= 0):
// "16383 bytes  of 40000 bytes  received, 1.5 MiB/s".
QByteArray progressLine(TransferDirection direction, qint64 done, qint64 total, qint64 bytesPerSecond);
// "812 B/s", "4.0 KiB/s", "11.3 MiB/s".
QByteArray rateText(qint64 bytesPerSecond);

// Paces a progress line and measures the rate, on a clock in milliseconds
// that the caller reads: a line is due for the first figure, for the last
// (done == total) and otherwise at most every IntervalMs, so that a transfer
// of thousands of pieces rewrites its line a few times a second.
class ProgressMeter
{
public:
    static constexpr qint64 IntervalMs = 250;

    void start(qint64 nowMs);
    bool isDue(qint64 nowMs, qint64 done, qint64 total);
    // Average since start(); -1 before any time has passed.
    qint64 bytesPerSecond(qint64 nowMs, qint64 done) const;

private:
    qint64 m_startMs = 0;
    qint64 m_lastShownMs = -1;
};

// The name an offer carries for the file at `path`: the text after the last
// backslash or slash, where the search starts at the next-to-last character
// (so a trailing separator stays part of the name). A path without
// separators is the name itself.
QByteArray offerFileName(QByteArrayView path);

// The extension of an offered name: from the first "." to the end, dot
// included, taken from the part after the last backslash, slash or colon so
// that it never holds a path. No "." there gives an empty extension.
QByteArray offeredFileExt(QByteArrayView offeredName);

// The full path a received file is written to: the user's chosen path (its
// own last component kept whole, extension included) followed by the offered
// extension, unless the chosen path ends with that extension already (in
// any letter case): "report" and "report.txt" both give "report.txt" for an
// offered ".txt". The extension is cut after any separator again here, so a
// caller that skipped offeredFileExt() still cannot steer the file elsewhere.
QString savedFilePath(const QString &chosenPath, const QString &offeredExt);

// The name the Save File dialog proposes for an offered file: the offered
// name (as text) after its last backslash, slash or colon, without control
// characters or spaces at either end; empty when nothing usable is left
// ("", ".", ".."), so that an offer never names another folder.
QString proposedFileName(const QString &offeredName);

} // namespace client
