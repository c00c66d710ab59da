#pragma once

#include "loadroom.h"

// Reading the legacy stream. The legacy transport has no delimiter: a
// receiver takes each read as one message. This reader does not: it
// accumulates what arrives and splits the byte stream with what it knows.
// Every line a client sends is
//   "2" F4 "<" nick "> m" seq " t" send-time-ns
// and is recorded before it leaves, so a receiver that sees "3" F4 "<" nick
// "> m" seq can look up the exact ChatLine that must follow and compare it
// whole; the text ends in digits, and only the recorded length tells where the
// next message begins. The driver's nicks never start with a digit, while a
// message code always does. The moderator password in Position is known too.
// Whatever does not fit is counted as unexpected bytes and the reader moves on
// to the next plausible message start.
//
// A legacy read that held bytes of more than one message is a "merged read": a
// receiver that takes each read as one message would have misread it. When
// the server itself read two lines of one client as one request, it relays a
// ChatLine with the second Say glued to its end ("... t123" "2" F4 "<"...);
// both deliveries then count as received but not intact.
class LegacyStreamChecker : public StreamChecker
{
public:
    explicit LegacyStreamChecker(LoadRoom &room);

    void read(Client &c, const QByteArray &chunk, qint64 readNs) override;
    void finish(Client &c) override;

private:
    // What one client has received and not yet split.
    struct Stream
    {
        QByteArray buffer;          // received, from `base` on in the stream
        qsizetype offset = 0;       // first byte not yet split
        qint64 base = 0;            // stream offset of buffer[0]
        qint64 lastCountedStart = -1;
        bool inNickList = false;
        int nickListEntry = 0;
        // A ChatLine that matched, waiting to see whether the server glued
        // another request to its end.
        bool pending = false;
        int pendingSender = 0;
    };

    void parse(Client &c, Stream &s, qint64 readNs, qint64 chunkAbs, int &starts);
    bool parseChatLine(Client &c, Stream &s, qsizetype at, bool glued, qint64 readNs);
    void commitPending(Client &c, Stream &s);
    void resync(Stream &s);
    void countStart(Stream &s, qsizetype at, qint64 chunkAbs, int &starts);

    LoadRoom &m_room;
    std::vector<Stream> m_streams; // one per client
};
