#pragma once

// What the load driver and the readers of its clients' streams share: the
// clients, the lines they sent, which receiver got which line, and what the
// readers counted.

#include "framing.h"

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <optional>
#include <vector>

class QTcpSocket;

// What a run loads: the legacy port, the framed port in clear, or the framed
// port inside TLS (the same frames, encrypted).
enum class LoadTransport { Legacy, Framed, Tls };

// The wire a run's clients speak: framed for the TLS run too.
inline chat::Transport wireOf(LoadTransport t)
{
    return t == LoadTransport::Legacy ? chat::Transport::Legacy : chat::Transport::Framed;
}
// "legacy", "framed" or "tls": headings and key prefixes.
const char *transportName(LoadTransport t);

// The driver's monotonic clock, in ns: send and receive times of the lines.
qint64 nowNs();

inline bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Nicks are a letter + three digits + "x": "b001x" on the legacy transport,
// "f001x" on the framed one, "t001x" inside TLS, so that a running server whose table still holds
// the nicks of the first run takes the second run's nicks as new ones, and a
// nick in a NickList never starts with a digit while a message code always
// does.
inline constexpr int NickLength = 5;
char nickLetter(LoadTransport t);
QByteArray nickOf(char letter, int index);
// The client index behind one of the driver's nicks, or -1.
int indexOfNick(char letter, const char *p, qsizetype length);

// One line a client sent: the ChatLine every client must receive, and when
// the line left.
struct SentLine
{
    QByteArray chatLine;   // as a Unicode framed receiver gets it
    QByteArray legacyLine; // as a legacy receiver gets it (Windows-1252)
    qint64 sentNs;
};

// One raw client: its socket, what it has sent, and what the reader of its
// stream made of what it received.
struct Client
{
    int index = 0;
    QByteArray nick;
    QTcpSocket *socket = nullptr;
    bool legacy = false;        // speaks the legacy transport
    bool connected = false;
    bool dropped = false;
    qint64 connectedAtNs = -1;

    int position = -1;
    qint64 nickListAtNs = -1;
    bool nickListHasSelf = false;
    // The online list as a chat client builds it: every Joined appends a
    // nick, every NickList appends its entries, in the order they arrive;
    // the client index of every entry, -1 for an entry that is none of the
    // driver's nicks.
    std::vector<int> online;

    std::vector<SentLine> sent;
    qint64 phaseNs = 0;         // rate mode: offset of the first line
};

// What the readers found, over all clients.
struct ReadCounts
{
    int registered = 0;         // clients that had their NickList
    qint64 received = 0;        // deliveries, each receiver and line once
    qint64 intact = 0;
    qint64 duplicates = 0;
    qint64 serverGlued = 0;
    qint64 unexpectedBytes = 0;
    qint64 joined = 0;
    qint64 leftNotices = 0;
    qint64 otherNotices = 0;
    qint64 reads = 0;
    qint64 mergedReads = 0;
    qint64 partialReads = 0;
    // Framed only.
    qint64 frames = 0;
    qint64 brokenFrames = 0;
    qint64 badLengths = 0;
};

class LoadRoom
{
public:
    LoadRoom(LoadTransport kind, int clients, int lines, const QByteArray &password);

    const LoadTransport kind;
    const chat::Transport transport; // the wire: framed for the TLS run too
    const char letter;
    const int lines;
    // The moderator password every Position carries: the server's on the
    // legacy transport, none on the framed one.
    const QByteArray password;
    const QByteArray legacyPassword; // the server's, for legacy clients of a mixed room
    std::vector<Client> clients;
    ReadCounts counts;
    std::vector<qint64> latencies;
    qint64 lastDeliveryNs = -1;
    // Called when a client has seen one of its own lines come back (the
    // driver sends the next line then when a window of lines is in flight).
    std::function<void(Client &)> ownLineBack;

    int clientCount() const { return int(clients.size()); }
    qint64 deliveriesExpected() const { return qint64(clientCount()) * lines * clientCount(); }
    // Every client hears of each client that registers after it.
    qint64 joinedExpected() const { return qint64(clientCount()) * (clientCount() - 1) / 2; }

    // Line `seq` of `sender`, or null when no such line was sent.
    const SentLine *sentLine(int sender, std::optional<int> seq) const;
    // Records that `receiver` got line `seq` of `sender`; false when it had
    // it already.
    bool deliver(Client &receiver, int sender, int seq, qint64 readNs);
    // A receiver is done with line `seq` of `sender`.
    void lineBack(Client &receiver, int sender)
    {
        if (sender == receiver.index && ownLineBack)
            ownLineBack(receiver);
    }

private:
    std::vector<uint8_t> m_got; // per receiver, sender and line
};

// Reads the byte stream one client receives and records what it finds in
// the room. One per transport: legacystream.cpp, framedstream.cpp.
class StreamChecker
{
public:
    virtual ~StreamChecker() = default;
    // The bytes of one read of client `c`, which arrived at `readNs`.
    virtual void read(Client &c, const QByteArray &chunk, qint64 readNs) = 0;
    // The run has ended: settle what still waits for the next read.
    virtual void finish(Client &) {}
};
