/*
 * Looks for chat rooms on the LAN by sending a discovery question over UDP and recording who
 * answers. start binds a socket to a port the system picks, asks at once and then every
 * AskEveryMs. Each ask first drops rooms not heard from within ForgetAfterMs of m_clock, then
 * sends to the set targets or, with none set, to each up broadcast interface plus loopback.
 * readAnswers puts each accepted answer and its sender into m_rooms. stop closes the socket, so
 * the next start binds again.
 */
#include "roomfinder.h"

#include "codes.h"
#include "discovery.h"

#include <QNetworkDatagram>
#include <QNetworkInterface>

namespace client {

// One past chat::DefaultServerPort, the same rule the session uses for the framed port beside a
// server port.
RoomFinder::RoomFinder(QObject *parent) : QObject(parent), m_defaultPort(chat::DefaultServerPort + 1)
{
    m_timer.setInterval(AskEveryMs);
    connect(&m_timer, &QTimer::timeout, this, &RoomFinder::ask);
    connect(&m_socket, &QUdpSocket::readyRead, this, &RoomFinder::readAnswers);
    // m_clock is the one time base for both heard and forgetBefore.
    m_clock.start();
}

QList<RoomFinder::Target> RoomFinder::defaultTargets(quint16 port)
{
    QList<Target> targets;
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces()) {
        const auto flags = interface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::CanBroadcast))
            continue;
        for (const QNetworkAddressEntry &entry : interface.addressEntries()) {
            const QHostAddress broadcast = entry.broadcast();
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol && !broadcast.isNull())
                targets.append({broadcast, port});
        }
    }
    // Loopback is always added, so a server on this machine answers even without a broadcast
    // interface.
    targets.append({QHostAddress(QHostAddress::LocalHost), port});
    return targets;
}

std::optional<QList<RoomFinder::Target>> RoomFinder::parseTargets(const QString &text, quint16 defaultPort)
{
    QList<Target> targets;
    for (const QString &item : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString trimmed = item.trimmed();
        const qsizetype colon = trimmed.indexOf(QLatin1Char(':'));
        Target target;
        target.port = defaultPort;
        if (colon >= 0) {
            bool ok = false;
            // "host:" leaves nothing after the colon, toUInt fails and the list is rejected.
            const uint port = trimmed.mid(colon + 1).toUInt(&ok, 10);
            if (!ok || port == 0 || port > 65535)
                return std::nullopt;
            target.port = quint16(port);
        }
        target.address = QHostAddress(trimmed.left(colon < 0 ? trimmed.size() : colon));
        // Host names and anything else not in dotted IPv4 form are rejected.
        if (target.address.protocol() != QAbstractSocket::IPv4Protocol)
            return std::nullopt;
        targets.append(target);
    }
    if (targets.isEmpty())
        return std::nullopt;
    return targets;
}

void RoomFinder::start()
{
    // Binding only when unbound keeps the port across repeated starts; answers come back to it.
    if (m_socket.state() != QAbstractSocket::BoundState)
        m_socket.bind(QHostAddress::AnyIPv4, 0);
    m_timer.start();
    ask();
}

void RoomFinder::stop()
{
    m_timer.stop();
    m_socket.close();
}

void RoomFinder::ask()
{
    m_rooms.forgetBefore(m_clock.elapsed() - ForgetAfterMs);
    const QByteArray question = chat::discovery::question();
    // The interfaces as they are now: a cable plugged in meanwhile counts.
    const QList<Target> targets = m_targets.isEmpty() ? defaultTargets(m_defaultPort) : m_targets;
    for (const Target &target : targets)
        m_socket.writeDatagram(question, target.address, target.port);
}

void RoomFinder::readAnswers()
{
    while (m_socket.hasPendingDatagrams()) {
        // Reads at most AnswerFactor times the largest question; readAnswer then judges the bytes.
        const QNetworkDatagram datagram = m_socket.receiveDatagram(chat::discovery::AnswerFactor
                                                                   * chat::discovery::MaxQuestionBytes);
        const std::optional<chat::discovery::Room> room = chat::discovery::readAnswer(datagram.data());
        // An answer names the ports of the host it came from, and comes
        // from the framed port's number as a server's does.
        if (!room || !datagram.isValid() || (room->framedPort != 0 && datagram.senderPort() != room->framedPort))
            continue;
        QHostAddress sender = datagram.senderAddress();
        bool ipv4 = false;
        // An IPv4-mapped sender is turned into its plain IPv4 form, so one host always gets one
        // dotted key.
        const quint32 v4 = sender.toIPv4Address(&ipv4);
        if (ipv4)
            sender = QHostAddress(v4);
        m_rooms.heard(sender.toString(), *room, m_clock.elapsed());
    }
}

} // namespace client
