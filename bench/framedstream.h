#pragma once

#include "loadroom.h"

// Reading the framed stream. After the client's opening "CHAT/2\r\n" every
// message in either direction is one frame: a 4-byte big-endian length n (1
// to 65536), then the n bytes of the message, exactly as on the legacy
// transport. This reader keeps the unfinished tail of a frame between reads
// and takes each whole frame as one message. A relayed line is intact only
// when it arrives as one frame that holds exactly that ChatLine; a frame
// holding anything else (a cut or lengthened line, two messages, bytes the
// reader cannot place) is a broken frame, and the known lines found inside it
// count as received but not intact. A length outside 1 to 65536 ends the
// reading of that connection: every later byte is unexpected. Reads that
// carry several frames are normal here and counted only for comparison.
//
// The frames are cut here rather than with chat::FrameReader on purpose: this
// reader judges the server's framing, so it must not share the server's code
// for it (a fault in both would pass unseen), and after a bad length it goes
// on counting the bytes that follow, where FrameReader, built to give a
// connection up, stops. What the clients send is framed with chat::framing.
class FramedStreamChecker : public StreamChecker
{
public:
    explicit FramedStreamChecker(LoadRoom &room);

    void read(Client &c, const QByteArray &chunk, qint64 readNs) override;

private:
    // The unfinished frame of one client.
    struct Stream
    {
        QByteArray buffer;
        qsizetype offset = 0;       // first byte of the next frame
        bool framingLost = false;   // a bad length ended the reading
    };

    void handleFrame(Client &c, QByteArrayView frame, qint64 readNs);
    void handleLine(Client &c, QByteArrayView frame, qint64 readNs);
    void findLinesIn(Client &c, QByteArrayView frame, qsizetype from, qint64 readNs);

    LoadRoom &m_room;
    std::vector<Stream> m_streams; // one per client
};
