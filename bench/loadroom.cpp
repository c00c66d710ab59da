#include "loadroom.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

const char *transportName(chat::Transport t)
{
    return t == chat::Transport::Legacy ? "legacy" : "framed";
}

qint64 nowNs()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.nsecsElapsed();
}

char nickLetter(chat::Transport t)
{
    return t == chat::Transport::Legacy ? 'b' : 'f';
}

QByteArray nickOf(char letter, int index)
{
    char text[16];
    std::snprintf(text, sizeof text, "%c%03dx", letter, index);
    return QByteArray(text);
}

int indexOfNick(char letter, const char *p, qsizetype length)
{
    if (length != NickLength || p[0] != letter || p[4] != 'x' || !isDigit(p[1]) || !isDigit(p[2]) || !isDigit(p[3]))
        return -1;
    return (p[1] - '0') * 100 + (p[2] - '0') * 10 + (p[3] - '0');
}

LoadRoom::LoadRoom(chat::Transport transport, int clients, int lines, const QByteArray &password)
    : transport(transport)
    , letter(nickLetter(transport))
    , lines(lines)
    , password(transport == chat::Transport::Framed ? QByteArray() : password)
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
