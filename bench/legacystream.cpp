#include "legacystream.h"

#include "catalogue.h"
#include "codes.h"
#include "message.h"
#include "wireform.h"

#include <algorithm>

namespace {
// The legacy wire's own bytes: the CodeMark and the list separator as
// Windows-1252 spells them (the catalogue builds the Unicode layout).
constexpr char LegacyMark = '\xF4';
constexpr char LegacySection = '\xA7';
} // namespace

LegacyStreamChecker::LegacyStreamChecker(LoadRoom &room)
    : m_room(room)
    , m_streams(room.clients.size())
{
}

void LegacyStreamChecker::read(Client &c, const QByteArray &chunk, qint64 readNs)
{
    Stream &s = m_streams[size_t(c.index)];
    ++m_room.counts.reads;
    // Drop what has been split already before appending.
    if (s.offset > 0 && s.offset * 2 >= s.buffer.size()) {
        s.buffer.remove(0, s.offset);
        s.base += s.offset;
        s.offset = 0;
    }
    const qint64 chunkAbs = s.base + s.buffer.size();
    // The read continues a message when unsplit bytes were waiting, or when
    // a NickList goes on with another entry.
    const bool continued = s.offset < s.buffer.size() || (s.inNickList && !isDigit(chunk.at(0)));
    s.buffer += chunk;
    int starts = 0;
    parse(c, s, readNs, chunkAbs, starts);
    if (starts + (continued ? 1 : 0) > 1)
        ++m_room.counts.mergedReads;
    if (s.offset < s.buffer.size())
        ++m_room.counts.partialReads;
}

void LegacyStreamChecker::finish(Client &c)
{
    commitPending(c, m_streams[size_t(c.index)]);
}

void LegacyStreamChecker::countStart(Stream &s, qsizetype at, qint64 chunkAbs, int &starts)
{
    const qint64 abs = s.base + at;
    if (abs > s.lastCountedStart) {
        s.lastCountedStart = abs;
        if (abs >= chunkAbs)
            ++starts;
    }
}

void LegacyStreamChecker::commitPending(Client &c, Stream &s)
{
    if (!s.pending)
        return;
    s.pending = false;
    ++m_room.counts.intact;
    m_room.lineBack(c, s.pendingSender);
}

void LegacyStreamChecker::parse(Client &c, Stream &s, qint64 readNs, qint64 chunkAbs, int &starts)
{
    ReadCounts &counts = m_room.counts;
    const QByteArray &b = s.buffer;
    const qsizetype size = b.size();
    while (s.offset < size) {
        const qsizetype o = s.offset;
        if (s.inNickList) {
            if (isDigit(b.at(o))) {
                s.inNickList = false;
                continue;
            }
            // One entry: a nick (possibly empty) and byte A7.
            const qsizetype limit = std::min<qsizetype>(size, o + 40);
            qsizetype sep = -1;
            for (qsizetype i = o; i < limit; ++i) {
                if (b.at(i) == LegacySection) {
                    sep = i;
                    break;
                }
            }
            if (sep < 0) {
                if (limit == size && size - o < 40)
                    return; // the rest of the entry has not arrived
                s.inNickList = false;
                resync(s);
                continue;
            }
            const int index = indexOfNick(m_room.letter, b.constData() + o, sep - o);
            c.online.push_back(index);
            if (s.nickListEntry == c.position && index == c.index)
                c.nickListHasSelf = true;
            ++s.nickListEntry;
            s.offset = sep + 1;
            continue;
        }

        // A message start: one or two code digits and the CodeMark.
        if (size - o < 3)
            return;
        int code = -1;
        qsizetype payload = 0;
        if (isDigit(b.at(o)) && b.at(o + 1) == LegacyMark) {
            code = b.at(o) - '0';
            payload = o + 2;
        } else if (isDigit(b.at(o)) && isDigit(b.at(o + 1)) && b.at(o + 2) == LegacyMark) {
            code = (b.at(o) - '0') * 10 + (b.at(o + 1) - '0');
            payload = o + 3;
        }
        if (code < 0 || payload >= size) {
            if (code < 0) {
                commitPending(c, s);
                resync(s);
                continue;
            }
            return;
        }
        countStart(s, o, chunkAbs, starts);

        if (code == int(chat::NoticeCode::ChatLine) || (code == int(chat::RequestCode::Say) && b.at(payload) == '<')) {
            const bool glued = code == int(chat::RequestCode::Say);
            if (glued && s.pending) {
                // The server read this Say together with the line before it
                // and relayed both as one ChatLine: neither arrived intact.
                s.pending = false;
                m_room.lineBack(c, s.pendingSender);
            } else {
                commitPending(c, s);
            }
            if (!parseChatLine(c, s, o, glued, readNs))
                return; // incomplete
            continue;
        }
        commitPending(c, s);

        switch (code) {
        case int(chat::NoticeCode::Joined): {
            if (size - payload < NickLength)
                return;
            const int index = indexOfNick(m_room.letter, b.constData() + payload, NickLength);
            if (index < 0) {
                resync(s);
                continue;
            }
            c.online.push_back(index);
            ++counts.joined;
            s.offset = payload + NickLength;
            continue;
        }
        case int(chat::NoticeCode::NickList):
            if (c.nickListAtNs < 0) {
                c.nickListAtNs = readNs;
                ++counts.registered;
            }
            s.inNickList = true;
            s.nickListEntry = 0;
            s.offset = payload;
            continue;
        case int(chat::NoticeCode::Position): {
            qsizetype sep = payload;
            while (sep < size && sep - payload < 4 && isDigit(b.at(sep)))
                ++sep;
            if (sep == size)
                return;
            const std::optional<int> position = chat::parseDecimal(b.mid(payload, sep - payload), chat::MaxUsers - 1);
            if (!position || b.at(sep) != LegacySection) {
                resync(s);
                continue;
            }
            const QByteArray expected = chat::toLegacy(chat::buildPosition(*position, m_room.legacyPassword));
            const qsizetype have = std::min<qsizetype>(size - o, expected.size());
            if (QByteArrayView(b.constData() + o, have) != QByteArrayView(expected).first(have)) {
                resync(s);
                continue;
            }
            if (have < expected.size())
                return;
            c.position = *position;
            s.offset = o + expected.size();
            continue;
        }
        case int(chat::NoticeCode::Left): {
            // "10" F4 position A7 count, and the count's digits run straight
            // into the next message's code: the code takes the last digit
            // before the next CodeMark (the driver expects one-digit codes).
            qsizetype i = payload;
            while (i < size && isDigit(b.at(i)))
                ++i;
            if (i == size)
                return;
            if (b.at(i) != LegacySection) {
                resync(s);
                continue;
            }
            qsizetype j = i + 1;
            while (j < size && isDigit(b.at(j)))
                ++j;
            if (j == size)
                return;
            ++counts.leftNotices;
            s.offset = (b.at(j) == LegacyMark && j - 1 > i + 1) ? j - 1 : j;
            continue;
        }
        default:
            ++counts.otherNotices;
            resync(s);
            continue;
        }
    }
    // A Say glued to the line just split would have come in the same send
    // of the server, so in the same read: the line arrived intact.
    commitPending(c, s);
}

// Splits one ChatLine (or a Say the server glued to one) at `at`. Returns
// false when it has not fully arrived yet.
bool LegacyStreamChecker::parseChatLine(Client &c, Stream &s, qsizetype at, bool glued, qint64 readNs)
{
    const QByteArray &b = s.buffer;
    const qsizetype size = b.size();
    const qsizetype nickAt = at + 3;
    // "<" nick "> m" seq " t"
    const qsizetype seqAt = nickAt + NickLength + 3;
    qsizetype seqEnd = seqAt;
    while (seqEnd < size && seqEnd - seqAt < 7 && isDigit(b.at(seqEnd)))
        ++seqEnd;
    if (seqEnd >= size)
        return false;
    const int sender = indexOfNick(m_room.letter, b.constData() + nickAt, NickLength);
    const std::optional<int> seq = chat::parseDecimal(b.mid(seqAt, seqEnd - seqAt));
    const SentLine *line = m_room.sentLine(sender, seq);
    if (!line || b.at(nickAt + NickLength) != '>') {
        resync(s);
        return true;
    }
    QByteArrayView expected(line->legacyLine);
    const qsizetype have = std::min<qsizetype>(size - at, expected.size());
    // The first byte is the code: "3" for a ChatLine, "2" for a glued Say.
    const bool match = QByteArrayView(b.constData() + at + 1, have - 1) == expected.sliced(1, have - 1);
    if (match && have < expected.size())
        return false;

    if (m_room.deliver(c, sender, *seq, readNs)) {
        if (glued)
            ++m_room.counts.serverGlued;
        if (match && !glued) {
            s.pending = true;
            s.pendingSender = sender;
        } else {
            m_room.lineBack(c, sender);
        }
    }
    if (match) {
        s.offset = at + expected.size();
    } else {
        s.offset = at;
        resync(s);
    }
    return true;
}

// Skips to the next byte sequence that looks like the start of a message
// the driver expects, counting what it skipped.
void LegacyStreamChecker::resync(Stream &s)
{
    const QByteArray &b = s.buffer;
    const qsizetype size = b.size();
    qsizetype i = s.offset + 1;
    for (;;) {
        const qsizetype mark = b.indexOf(LegacyMark, i);
        if (mark < 0 || mark + 1 >= size) {
            // Nothing plausible yet: keep the tail for the next read, at a
            // digit if it ends in one.
            qsizetype keep = size;
            while (keep > s.offset + 1 && isDigit(b.at(keep - 1)))
                --keep;
            if (mark >= 0)
                keep = std::min(keep, mark - 1);
            keep = std::max(keep, s.offset + 1);
            m_room.counts.unexpectedBytes += keep - s.offset;
            s.offset = keep;
            s.inNickList = false;
            return;
        }
        if (mark >= 1 && isDigit(b.at(mark - 1))) {
            const char d = b.at(mark - 1);
            const char after = b.at(mark + 1);
            qsizetype start = -1;
            if (mark >= 2 && b.at(mark - 2) == '1' && d == '0' && isDigit(after))
                start = mark - 2; // Left
            else if ((d == '3' || d == '2') && after == '<')
                start = mark - 1;
            else if ((d == '2' || d == '4') && after == m_room.letter)
                start = mark - 1;
            else if (d == '5' && isDigit(after))
                start = mark - 1;
            if (start >= s.offset + 1) {
                m_room.counts.unexpectedBytes += start - s.offset;
                s.offset = start;
                s.inNickList = false;
                return;
            }
        }
        i = mark + 1;
    }
}
