#pragma once

#include "connectionratelimit.h"
#include "discovery.h"

#include <QElapsedTimer>
#include <QObject>
#include <QUdpSocket>

#include <functional>
#include <optional>

namespace chat {

// The server's side of the finder: a UDP socket on the framed port's number
// that answers each question (discovery.h) with the room as `room` gives it
// at that moment, to the address and port the question came from.
//
// What keeps it from being turned against others: an answer is at most
// discovery::AnswerFactor times its question; each sender address gets at
// most AnswersPerWindow answers per WindowMs, the rest dropped; questions
// from a port below 1024 (where no finder asks from) and anything that is
// not a question are dropped, all without a word.
class DiscoveryResponder : public QObject
{
    Q_OBJECT
public:
    static constexpr int AnswersPerWindow = 4;
    static constexpr qint64 WindowMs = 1000;

    // The room to announce; nullopt: say nothing now (a deactivated server).
    using RoomSource = std::function<std::optional<discovery::Room>()>;

    explicit DiscoveryResponder(RoomSource room, QObject *parent = nullptr);

    // Binds on UDP `port` of every IPv4 address (broadcasts reach it there).
    // False and the reason in *error when it cannot.
    bool listen(quint16 port, QString *error);
    void stop();
    bool isListening() const;

    // Answers sent and datagrams dropped since the start.
    qint64 answered() const { return m_answered; }
    qint64 dropped() const { return m_dropped; }

private:
    void readQuestions();

    RoomSource m_room;
    QUdpSocket m_socket;
    ConnectionRateLimit m_limit;
    QElapsedTimer m_clock;
    qint64 m_answered = 0;
    qint64 m_dropped = 0;
};

} // namespace chat
