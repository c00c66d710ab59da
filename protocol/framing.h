#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// The framed wire, beside the legacy one.
//
// Legacy port: no delimiter at all; a receiver takes each read of the
// connection as one message.
//
// Framed port:
//   client -> server, once, first:   the 8 ASCII bytes  "CHAT/3\r\n"
//                                     (or "CHAT/2\r\n", see below)
//   then, in either direction, every message is one frame:
//     +--------------------------------+------------------------------+
//     | n: 4 bytes, big-endian, unsigned | n bytes: the message         |
//     |    1 <= n <= 65 536             |                              |
//     +--------------------------------+------------------------------+
// After "CHAT/3" the message is in the Unicode layout (codes.h: UTF-8 text,
// separators UTF-8 never produces); after "CHAT/2" it is exactly as it is on
// the legacy port (Windows-1252, wireform.h).
// The server sends no greeting: its first frame is the Position notice that
// it sends to every new connection. A stream that does not open with the
// greeting, or a length of 0 or above 65 536, is broken; nothing after the
// fault can be trusted, so the connection is given up.
//
// This file holds no sockets: FrameReader takes bytes as they come, in
// chunks of any size, and hands back whole messages.

namespace chat {

// Which wire a connection speaks. Both greetings of the framed port are
// Framed; which layout its frames carry is the connection's own
// (FrameReader::isUnicode, ClientSocket::isUnicode).
enum class Transport { Legacy, Framed };

namespace framing {

// The Windows-1252 framed transport's greeting, and the Unicode one's; they
// differ in the version byte only.
inline constexpr char Hello[] = "CHAT/2\r\n";
inline constexpr char UnicodeHello[] = "CHAT/3\r\n";
inline constexpr qsizetype HelloSize = sizeof(Hello) - 1;
inline constexpr qsizetype VersionAt = 5;
inline constexpr qsizetype HeaderSize = 4;
inline constexpr qsizetype MaxMessageSize = 65536;

inline QByteArrayView hello()
{
    return QByteArrayView(Hello, HelloSize);
}

inline QByteArrayView unicodeHello()
{
    return QByteArrayView(UnicodeHello, HelloSize);
}

// True when `message` fits in one frame (1 to 65 536 bytes).
inline bool canFrame(QByteArrayView message)
{
    return !message.isEmpty() && message.size() <= MaxMessageSize;
}

// The frame carrying `message`; empty when the message cannot be framed.
QByteArray encodeFrame(QByteArrayView message);

// Appends the frame carrying `message` to `out`. Returns false, appending
// nothing, when the message cannot be framed.
bool appendFrame(QByteArray &out, QByteArrayView message);

} // namespace framing

// Cuts a framed stream into its messages. Feed it the bytes of each read as
// they come; it keeps the unfinished tail (at most one frame, 65 540 bytes)
// and returns every whole message in order. Each byte is looked at once and
// copied at most twice (into the tail, then into its message), so a read that
// holds thousands of frames costs what its bytes cost.
//
// Once the stream is broken (see Error), the reader takes nothing more.
class FrameReader
{
public:
    enum class Start {
        Frames,      // frames from the first byte (what a client reads)
        Hello,       // the greeting first, then frames (what a server reads)
    };
    enum class Error {
        None,
        BadHello,    // the first bytes are neither "CHAT/2\r\n" nor "CHAT/3\r\n"
        EmptyFrame,  // a length of 0
        Oversized,   // a length above 65 536
    };

    explicit FrameReader(Start start = Start::Frames);

    // Takes the next bytes of the stream and appends the message of every
    // frame they complete to *messages, in order. Returns false once the
    // stream is broken; the messages of the frames in front of the fault are
    // still appended. A wrong greeting is caught at its first wrong byte.
    bool feed(QByteArrayView bytes, QList<QByteArray> *messages);

    Error error() const { return m_error; }
    bool hasFailed() const { return m_error != Error::None; }
    // One line saying what was wrong, empty while nothing is.
    QString errorText() const;

    bool helloReceived() const { return m_helloSeen == framing::HelloSize; }
    // True once the greeting's version byte said "CHAT/3": the frames carry
    // the Unicode layout.
    bool isUnicode() const { return m_unicode; }
    // True while something is unfinished: the greeting has not fully
    // arrived (even if none of it has), or a frame has begun and not ended.
    // A healthy idle stream is not.
    bool isMidFrame() const;
    // Bytes held of the unfinished frame or greeting.
    qsizetype bufferedBytes() const;

private:
    bool fail(Error error, quint64 length = 0);

    Error m_error = Error::None;
    quint64 m_badLength = 0;
    qsizetype m_helloSeen;        // bytes of the greeting matched so far
    bool m_unicode = false;       // its version byte was "3"
    char m_header[framing::HeaderSize] = {};
    qsizetype m_headerFill = 0;   // bytes of an unfinished header
    qsizetype m_bodyWanted = 0;   // length of the frame being filled, 0 if none
    QByteArray m_body;            // its bytes so far
};

} // namespace chat
