/*
 * Checks what each load client receives on the framed transport. read() splits each chunk into
 * length-prefixed frames, and handleFrame() dispatches each frame by its message code.
 * handleLine() and findLinesIn() then match chat lines against the room's sent lines. A Stream per
 * client, indexed by c.index, keeps unfinished bytes between reads; every tally goes into the
 * room's shared counts.
 */
#include "framedstream.h"

#include "catalogue.h"
#include "codes.h"
#include "message.h"

#include <algorithm>

namespace {

// Reads a 32-bit big-endian length: bytes 00 00 01 02 give 258. The caller checks that a whole
// header is available first.
quint32 frameLengthAt(const char *p)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return (quint32(u[0]) << 24) | (quint32(u[1]) << 16) | (quint32(u[2]) << 8) | quint32(u[3]);
}

} // namespace

FramedStreamChecker::FramedStreamChecker(LoadRoom &room)
    : m_room(room)
    , m_streams(room.clients.size())
{
}

void FramedStreamChecker::read(Client &c, const QByteArray &chunk, qint64 readNs)
{
    ReadCounts &counts = m_room.counts;
    Stream &s = m_streams[size_t(c.index)];
    ++counts.reads;
    if (s.framingLost) {
        counts.unexpectedBytes += chunk.size();
        return;
    }
    // The consumed prefix is dropped only at the next read, so the frame views handed out below
    // stay valid for this whole call.
    if (s.offset > 0) {
        s.buffer.remove(0, s.offset);
        s.offset = 0;
    }
    s.buffer += chunk;
    int frames = 0;
    for (;;) {
        const qsizetype available = s.buffer.size() - s.offset;
        if (available < chat::framing::HeaderSize)
            break;
        const quint32 n = frameLengthAt(s.buffer.constData() + s.offset);
        // With a zero or oversized length, the frame boundaries can no longer be found. The rest
        // of the buffer is given up, and every later chunk is only counted.
        if (n == 0 || n > chat::framing::MaxMessageSize) {
            ++counts.badLengths;
            counts.unexpectedBytes += available;
            s.framingLost = true;
            s.offset = s.buffer.size();
            break;
        }
        if (available < chat::framing::HeaderSize + qsizetype(n))
            break;
        const QByteArrayView frame(s.buffer.constData() + s.offset + chat::framing::HeaderSize, qsizetype(n));
        s.offset += chat::framing::HeaderSize + qsizetype(n);
        ++frames;
        ++counts.frames;
        handleFrame(c, frame, readNs);
    }
    // mergedReads counts chunks that carried more than one frame; partialReads counts chunks that
    // left part of a frame behind.
    if (frames > 1)
        ++counts.mergedReads;
    if (s.offset < s.buffer.size())
        ++counts.partialReads;
}

// One whole frame: exactly one message of the legacy layout.
void FramedStreamChecker::handleFrame(Client &c, QByteArrayView frame, qint64 readNs)
{
    ReadCounts &counts = m_room.counts;
    const char *p = frame.data();
    const qsizetype size = frame.size();
    int code = -1;
    qsizetype payload = 0;
    // One digit before the CodeMark gives payload 2, and two digits give payload 3, so "10" and
    // the mark give code 10. Anything else leaves code -1.
    if (size >= 2 && isDigit(p[0]) && p[1] == chat::CodeMark) {
        code = p[0] - '0';
        payload = 2;
    } else if (size >= 3 && isDigit(p[0]) && isDigit(p[1]) && p[2] == chat::CodeMark) {
        code = (p[0] - '0') * 10 + (p[1] - '0');
        payload = 3;
    }
    switch (code) {
    case int(chat::NoticeCode::ChatLine):
        handleLine(c, frame, readNs);
        return;
    case int(chat::NoticeCode::Joined): {
        if (size > payload && p[payload] == '<') {
            // A Say passed on as it came.
            ++counts.brokenFrames;
            findLinesIn(c, frame, 0, readNs);
            return;
        }
        const int index = indexOfNick(m_room.letter, p + payload, size - payload);
        // The index is recorded in online even when the nick is not recognised.
        c.online.push_back(index);
        if (index < 0)
            ++counts.brokenFrames;
        else
            ++counts.joined;
        return;
    }
    case int(chat::NoticeCode::NickList): {
        // A negative nickListAtNs marks a client not yet registered, so only its first NickList
        // sets the time and counts it.
        if (c.nickListAtNs < 0) {
            c.nickListAtNs = readNs;
            ++counts.registered;
        }
        // Every entry ends in A7, the last one too.
        bool whole = size > payload && p[size - 1] == chat::SepSection;
        int entry = 0;
        qsizetype start = payload;
        // With a trailing A7 the loop ends with start equal to size, so no empty entry is added.
        // Without it, the remainder is taken as a last entry.
        while (start < size) {
            qsizetype sep = start;
            while (sep < size && p[sep] != chat::SepSection)
                ++sep;
            const int index = indexOfNick(m_room.letter, p + start, sep - start);
            c.online.push_back(index);
            // The client's own nick must sit at the entry number its Position gave.
            if (entry == c.position && index == c.index)
                c.nickListHasSelf = true;
            ++entry;
            start = sep + 1;
        }
        if (!whole)
            ++counts.brokenFrames;
        return;
    }
    case int(chat::NoticeCode::Position): {
        qsizetype sep = payload;
        while (sep < size && isDigit(p[sep]))
            ++sep;
        const std::optional<int> position = chat::parseDecimal(frame.sliced(payload, sep - payload), chat::MaxUsers - 1);
        // The frame must equal, byte for byte, the Position rebuilt from the parsed number and the
        // room's password; otherwise c.position is left as it was.
        if (!position || frame != QByteArrayView(chat::buildPosition(*position, m_room.password))) {
            ++counts.brokenFrames;
            return;
        }
        c.position = *position;
        return;
    }
    case int(chat::NoticeCode::Left): {
        // position A7 count
        qsizetype i = payload;
        while (i < size && isDigit(p[i]))
            ++i;
        qsizetype j = i + 1;
        while (j < size && isDigit(p[j]))
            ++j;
        // Requires digits, A7, digits and nothing more. For example, "7" A7 "3" after the mark
        // passes, while a missing count or trailing bytes make the frame broken.
        if (i == payload || i >= size || p[i] != chat::SepSection || j == i + 1 || j != size) {
            ++counts.brokenFrames;
            return;
        }
        ++counts.leftNotices;
        return;
    }
    case -1:
        ++counts.brokenFrames;
        findLinesIn(c, frame, 0, readNs);
        return;
    default:
        ++counts.otherNotices;
        return;
    }
}

// A ChatLine frame: intact when it is exactly the line that was sent.
void FramedStreamChecker::handleLine(Client &c, QByteArrayView frame, qint64 readNs)
{
    const char *p = frame.data();
    const qsizetype size = frame.size();
    // "3" F4 "<" nick "> m" seq " t"
    const qsizetype nickAt = 3;
    // Skips "> m" after the nick; the sequence number is at most 7 digits.
    const qsizetype seqAt = nickAt + NickLength + 3;
    qsizetype seqEnd = seqAt;
    while (seqEnd < size && seqEnd - seqAt < 7 && isDigit(p[seqEnd]))
        ++seqEnd;
    const int sender = size > seqAt ? indexOfNick(m_room.letter, p + nickAt, NickLength) : -1;
    const std::optional<int> seq = sender >= 0 ? chat::parseDecimal(frame.sliced(seqAt, seqEnd - seqAt)) : std::nullopt;
    const SentLine *line = m_room.sentLine(sender, seq);
    // The layout bytes are tested only once a sent line was found, and size > seqAt keeps these
    // indexes inside the frame.
    if (!line || p[2] != '<' || p[nickAt + NickLength] != '>') {
        ++m_room.counts.brokenFrames;
        findLinesIn(c, frame, 0, readNs);
        return;
    }
    const QByteArrayView expected(line->chatLine);
    // Only a first delivery counts as intact and calls lineBack, so a repeated line is not counted
    // twice.
    const bool first = m_room.deliver(c, sender, *seq, readNs);
    if (frame == expected) {
        if (first)
            ++m_room.counts.intact;
    } else {
        // Searching from past the expected line, or else from offset 1, keeps the frame's own
        // leading line from being matched again.
        ++m_room.counts.brokenFrames;
        // Lines the server may have glued behind this one.
        if (frame.startsWith(expected))
            findLinesIn(c, frame, expected.size(), readNs);
        else
            findLinesIn(c, frame, 1, readNs);
    }
    if (first)
        m_room.lineBack(c, sender);
}

// Looks inside a broken frame for whole lines that were sent, as a ChatLine
// or as a Say the server passed on unread; each counts as received but not
// intact.
void FramedStreamChecker::findLinesIn(Client &c, QByteArrayView frame, qsizetype from, qint64 readNs)
{
    const char *p = frame.data();
    const qsizetype size = frame.size();
    qsizetype i = std::max<qsizetype>(from, 0);
    // Stops once no room is left for code, mark, '<', nick, "> m" and one digit.
    while (i + 3 + NickLength + 3 < size) {
        if (!((p[i] == '3' || p[i] == '2') && p[i + 1] == chat::CodeMark && p[i + 2] == '<')) {
            ++i;
            continue;
        }
        const qsizetype seqAt = i + 3 + NickLength + 3;
        qsizetype seqEnd = seqAt;
        while (seqEnd < size && seqEnd - seqAt < 7 && isDigit(p[seqEnd]))
            ++seqEnd;
        const int sender = indexOfNick(m_room.letter, p + i + 3, NickLength);
        const std::optional<int> seq = chat::parseDecimal(frame.sliced(seqAt, seqEnd - seqAt));
        const SentLine *line = m_room.sentLine(sender, seq);
        if (!line) {
            ++i;
            continue;
        }
        const QByteArrayView expected(line->chatLine);
        // Comparing from the CodeMark on ignores the code byte, so a Say ('2') matches the
        // ChatLine it should have become.
        if (frame.sliced(i + 1).startsWith(expected.sliced(1))) {
            if (m_room.deliver(c, sender, *seq, readNs)) {
                if (p[i] == '2')
                    ++m_room.counts.serverGlued;
                m_room.lineBack(c, sender);
            }
            i += expected.size();
        } else {
            ++i;
        }
    }
}
