#pragma once

#include "discovery.h"

#include <QByteArrayList>
#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace server {

// The room announced as a DNS-SD service `_lanchat._tcp` through the
// system's avahi-daemon, spoken to over its D-Bus interface (QtDBus: the
// event loop Qt already runs carries it, where libavahi-client would need a
// poll adapter of its own). The service is the room's name on the framed
// port, with the TXT record txtvers=1, legacy=<port>, tls=1 when the framed
// port speaks TLS, fp=SHA256:<hex>, users=<n>.
//
// A name that another service holds on the LAN is renamed as avahi proposes
// ("Room #2") and registered again; an avahi-daemon that restarts (or starts
// after the server) gets the service again. Without a system bus or an
// avahi-daemon on it, note() says so once and nothing else changes: the
// chat runs, and the finder's UDP answer still finds the room.
class RoomAnnouncer : public QObject
{
    Q_OBJECT
public:
    static constexpr char ServiceType[] = "_lanchat._tcp";

    // The room to announce; nullopt: nothing to announce now.
    using RoomSource = std::function<std::optional<chat::discovery::Room>()>;

    RoomAnnouncer(RoomSource room, const QDBusConnection &bus, QObject *parent = nullptr);
    ~RoomAnnouncer() override;

    // Registers the room (once the daemon answers) and keeps it registered.
    void start();
    // Takes the service off the LAN.
    void stop();
    // The room's TXT record to what the room says now (the number of users):
    // sent to avahi only when it changed.
    void refresh();

    // The name the service holds or asks for; empty before start().
    QString serviceName() const { return m_name; }

    // The TXT record's strings for `room`, in order.
    static QByteArrayList txtRecord(const chat::discovery::Room &room);

Q_SIGNALS:
    // A line for the operator's log: the name the room is announced as, or
    // why it is not announced through avahi.
    void note(const QString &line);

private Q_SLOTS:
    void groupStateChanged(int state, const QString &error);

private:
    void ownerChanged(const QString &newOwner);
    void createGroup();
    void addService();
    void rename();
    void forgetGroup();
    void fail(const QString &why);
    QDBusMessage groupCall(const QString &method) const;
    template<typename Reply>
    void whenAnswered(const QDBusMessage &call, Reply reply);

    RoomSource m_room;
    QDBusConnection m_bus;
    QDBusServiceWatcher m_watcher;
    bool m_running = false;
    // The entry group avahi gave us; empty while there is none.
    QString m_group;
    QString m_name;
    QByteArrayList m_txt;
    // Whether the group holds the service, so that its TXT can be updated.
    bool m_added = false;
    // Counts groups: an answer for an older one is dropped.
    quint64 m_generation = 0;
    // Whether the failure to reach avahi has been said since it last worked.
    bool m_failureSaid = false;
};

} // namespace server
