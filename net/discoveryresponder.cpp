/*
 * Answers finder questions over UDP: each pending datagram is read, dropped if invalid, from a
 * port below 1024, not a question, or over its sender's rate limit, and otherwise answered with
 * the current room. Every datagram ends up counted in exactly one of m_answered or m_dropped.
 */
#include "discoveryresponder.h"

#include <QHostAddress>
#include <QNetworkDatagram>

namespace chat {

DiscoveryResponder::DiscoveryResponder(RoomSource room, QObject *parent) : QObject(parent), m_room(std::move(room))
{
    // Reuses the connection limiter per sender address, so a fifth question within 1000 ms from
    // one address is refused.
    m_limit.setLimit(AnswersPerWindow, WindowMs);
    m_clock.start();
    connect(&m_socket, &QUdpSocket::readyRead, this, &DiscoveryResponder::readQuestions);
}

bool DiscoveryResponder::listen(quint16 port, QString *error)
{
    // Closing first lets listen() be called again to rebind on another port.
    stop();
    if (!m_socket.bind(QHostAddress::AnyIPv4, port)) {
        if (error)
            *error = m_socket.errorString();
        return false;
    }
    return true;
}

void DiscoveryResponder::stop()
{
    m_socket.close();
}

bool DiscoveryResponder::isListening() const
{
    return m_socket.state() == QAbstractSocket::BoundState;
}

void DiscoveryResponder::readQuestions()
{
    while (m_socket.hasPendingDatagrams()) {
        // One byte more than a question may have tells an oversized one.
        const QNetworkDatagram datagram = m_socket.receiveDatagram(discovery::MaxQuestionBytes + 1);
        const QByteArray bytes = datagram.data();
        if (!datagram.isValid() || datagram.senderPort() < 1024 || !discovery::isQuestion(bytes)) {
            ++m_dropped;
            continue;
        }
        const QHostAddress sender = datagram.senderAddress();
        const qint64 now = m_clock.elapsed();
        // Only the verdict matters here; refusals are counted as dropped and their reports
        // ignored.
        if (!m_limit.admit(sender.toString(), now).admitted) {
            ++m_dropped;
            continue;
        }
        const std::optional<discovery::Room> room = m_room ? m_room() : std::nullopt;
        // The answer is capped at AnswerFactor times the question's size; an empty reply, with no
        // room or none fitting, is dropped.
        const QByteArray reply = room ? discovery::answer(*room, discovery::AnswerFactor * bytes.size()) : QByteArray();
        if (reply.isEmpty()) {
            ++m_dropped;
            continue;
        }
        m_socket.writeDatagram(reply, sender, quint16(datagram.senderPort()));
        ++m_answered;
    }
}

} // namespace chat
