#pragma once

#include "foundrooms.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTimer>
#include <QUdpSocket>

namespace client {

// Looks for chat rooms on the LAN without any daemon: asks by UDP from an
// ephemeral port (never a fixed one, so that any number of clients on one
// machine can look at once) and lists every server that answers in
// rooms(). It asks at once on start() and again every AskEveryMs while it
// runs; a room that has not answered for ForgetAfterMs leaves the list.
class RoomFinder : public QObject
{
    Q_OBJECT
public:
    static constexpr int AskEveryMs = 2000;
    static constexpr int ForgetAfterMs = 3 * AskEveryMs + 500;

    struct Target
    {
        QHostAddress address;
        quint16 port = 0;
    };

    explicit RoomFinder(QObject *parent = nullptr);

    // Where to ask; empty (the default): defaultTargets().
    void setTargets(const QList<Target> &targets) { m_targets = targets; }
    const QList<Target> &targets() const { return m_targets; }
    // The port defaultTargets() ask on: the framed port's number.
    void setDefaultPort(quint16 port) { m_defaultPort = port; }
    // The broadcast address of every IPv4 interface that is up and can
    // broadcast, and 127.0.0.1, each on `port`.
    static QList<Target> defaultTargets(quint16 port);
    // "ADDRESS[:PORT]" items separated by commas (--discover): nullopt
    // when an item is not an IPv4 address or its port not 1 to 65535.
    static std::optional<QList<Target>> parseTargets(const QString &text, quint16 defaultPort);

    void start();
    void stop();
    bool isRunning() const { return m_timer.isActive(); }

    FoundRooms &rooms() { return m_rooms; }

private:
    void ask();
    void readAnswers();

    QList<Target> m_targets;
    quint16 m_defaultPort;
    QUdpSocket m_socket;
    QTimer m_timer;
    QElapsedTimer m_clock;
    FoundRooms m_rooms;
};

} // namespace client
