/*
 * Provides transport names and nick letters, the driver's shared monotonic clock, and LoadRoom's
 * bookkeeping of deliveries. deliver marks each (receiver, sender, line) in a flat byte table,
 * counting a repeat as a duplicate and recording the latency of a first arrival from the sender's
 * sentNs.
 */
#include "loadroom.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

const char *transportName(LoadTransport t)
{
    switch (t) {
    case LoadTransport::Legacy:
        return "legacy";
    case LoadTransport::Framed:
        return "framed";
    case LoadTransport::Tls:
        return "tls";
    }
    return "?";
}

qint64 nowNs()
{
    // The clock starts at the first call, so every time is an offset from that moment and is
    // comparable only within this process.
    static const QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.nsecsElapsed();
}

char nickLetter(LoadTransport t)
{
    switch (t) {
    case LoadTransport::Legacy:
        return 'b';
    case LoadTransport::Framed:
        return 'f';
    case LoadTransport::Tls:
        return 't';
    }
    return 'x';
}

QByteArray nickOf(char letter, int index)
{
    char text[16];
    // For example, letter 'f' and index 7 give "f007x". Index 1000 or more gives six characters,
    // which indexOfNick rejects by length.
    std::snprintf(text, sizeof text, "%c%03dx", letter, index);
    return QByteArray(text);
}

int indexOfNick(char letter, const char *p, qsizetype length)
{
    // The length test comes first, so p[4] is read only when five bytes are there; "b042x" with
    // letter 'b' gives 42.
    if (length != NickLength || p[0] != letter || p[4] != 'x' || !isDigit(p[1]) || !isDigit(p[2]) || !isDigit(p[3]))
        return -1;
    return (p[1] - '0') * 100 + (p[2] - '0') * 10 + (p[3] - '0');
}

// m_got holds clients² × max(lines, 1) bytes, e.g. 100 clients and 10 lines need 100000. The
// framed wire gets an empty password.
LoadRoom::LoadRoom(LoadTransport kind, int clients, int lines, const QByteArray &password)
    : kind(kind)
    , transport(wireOf(kind))
    , letter(nickLetter(kind))
    , lines(lines)
    , password(transport == chat::Transport::Framed ? QByteArray() : password)
    , legacyPassword(password)
    , clients(size_t(clients))
    , m_got(size_t(clients) * size_t(clients) * size_t(std::max(lines, 1)), 0)
{
}

const SentLine *LoadRoom::sentLine(int sender, std::optional<int> seq) const
{
    if (sender < 0 || sender >= clientCount() || !seq || *seq < 0 || size_t(*seq) >= clients[size_t(sender)].sent.size())
        return nullptr;
    return &clients[size_t(sender)].sent[size_t(*seq)];
}

bool LoadRoom::deliver(Client &receiver, int sender, int seq, qint64 readNs)
{
    const size_t key = (size_t(receiver.index) * clients.size() + size_t(sender)) * size_t(lines) + size_t(seq);
    if (m_got[key]) {
        ++counts.duplicates;
        return false;
    }
    m_got[key] = 1;
    ++counts.received;
    latencies.push_back(readNs - clients[size_t(sender)].sent[size_t(seq)].sentNs);
    lastDeliveryNs = readNs;
    return true;
}
