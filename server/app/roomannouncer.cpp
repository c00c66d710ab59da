/*
 * Registers the room with avahi-daemon over D-Bus, without blocking: start() watches the Avahi
 * service and createGroup() asks for an entry group; once its path arrives, addService() sends
 * AddService and then Commit, and refresh() later replaces only the TXT record. Every call's reply
 * goes through whenAnswered(), which drops answers tagged with an older m_generation.
 * forgetGroup() raises that count whenever the group is lost, so late replies after a daemon
 * restart or stop() change nothing. A name collision, whether it comes as a CollisionError reply
 * or as a Collision state, leads to rename(). fail() gives one note until an Established state
 * clears m_failureSaid.
 */
#include "roomannouncer.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace server {

namespace {

const QString Service = QStringLiteral("org.freedesktop.Avahi");
const QString ServerInterface = QStringLiteral("org.freedesktop.Avahi.Server");
const QString GroupInterface = QStringLiteral("org.freedesktop.Avahi.EntryGroup");

// Any interface and protocol; no flags; the local domain and this host.
constexpr int AnyInterface = -1;
constexpr int AnyProtocol = -1;
constexpr uint NoFlags = 0;

// An entry group's states.
enum GroupState { Uncommitted = 0, Registering = 1, Established = 2, Collision = 3, Failure = 4 };

// The room's name as a DNS-SD instance name: no control characters, at most
// MaxRoomNameBytes of UTF-8, cut at a character's end.
QString instanceName(const QString &roomName)
{
    // Control characters are dropped first, so the byte count below measures only what is kept.
    QString name;
    for (const QChar c : roomName)
        if (c.category() != QChar::Other_Control)
            name += c;
    // Trims from the end until the UTF-8 fits; when the last unit is a low surrogate, both halves
    // of the pair go, so no lone high surrogate is left (an emoji at the end costs two QChars and
    // four bytes at once).
    while (name.toUtf8().size() > chat::discovery::MaxRoomNameBytes)
        name.chop(name.size() >= 2 && name.at(name.size() - 1).isLowSurrogate() ? 2 : 1);
    return name;
}

} // namespace

RoomAnnouncer::RoomAnnouncer(RoomSource room, const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_room(std::move(room))
    , m_bus(bus)
{
    // QVariant::fromValue(txt) in AddService and UpdateServiceTxt needs QByteArrayList known to
    // QtDBus so it is sent as an array of byte arrays.
    qDBusRegisterMetaType<QByteArrayList>();
    // Owner changes cover the daemon leaving, starting after the server, or restarting; each
    // reaches ownerChanged().
    m_watcher.setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
    connect(&m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &, const QString &newOwner) { ownerChanged(newOwner); });
}

RoomAnnouncer::~RoomAnnouncer()
{
    // Frees the entry group on the daemon's side when the announcer goes away while running.
    stop();
}

QByteArrayList RoomAnnouncer::txtRecord(const chat::discovery::Room &room)
{
    // Order: txtvers, legacy only for a nonzero port, tls always, fp only with TLS and a
    // fingerprint, then users clamped to 0..MaxUsers, so a count of -3 is sent as users=0.
    QByteArrayList txt{QByteArrayLiteral("txtvers=1")};
    if (room.legacyPort != 0)
        txt.append("legacy=" + QByteArray::number(room.legacyPort));
    txt.append(room.tls ? QByteArrayLiteral("tls=1") : QByteArrayLiteral("tls=0"));
    if (room.tls && !room.fingerprint.isEmpty())
        txt.append("fp=" + room.fingerprint.toLatin1());
    txt.append("users=" + QByteArray::number(qBound(0, room.users, chat::discovery::MaxUsers)));
    return txt;
}

void RoomAnnouncer::start()
{
    if (m_running)
        return;
    // Set before the bus check, so after a bus failure further start() calls return at once until
    // stop() clears it.
    m_running = true;
    if (!m_bus.isConnected()) {
        fail(tr("no system bus (%1)").arg(m_bus.lastError().message()));
        return;
    }
    m_watcher.setConnection(m_bus);
    m_watcher.addWatchedService(Service);
    createGroup();
}

void RoomAnnouncer::stop()
{
    if (!m_running)
        return;
    m_running = false;
    m_watcher.removeWatchedService(Service);
    // Sent without awaiting a reply: once m_running is false, whenAnswered() would drop the answer
    // anyway.
    if (!m_group.isEmpty())
        m_bus.send(groupCall(QStringLiteral("Free")));
    forgetGroup();
}

void RoomAnnouncer::refresh()
{
    // Before AddService is answered there is no service to update; that answer calls refresh()
    // itself, so a change in the meantime is still sent.
    if (!m_added)
        return;
    const std::optional<chat::discovery::Room> room = m_room();
    if (!room)
        return;
    const QByteArrayList txt = txtRecord(*room);
    // m_txt holds what was last sent, so an unchanged user count costs no D-Bus call.
    if (txt == m_txt)
        return;
    m_txt = txt;
    QDBusMessage call = groupCall(QStringLiteral("UpdateServiceTxt"));
    call << AnyInterface << AnyProtocol << NoFlags << m_name << QString::fromLatin1(ServiceType) << QString()
         << QVariant::fromValue(txt);
    // Nothing to do on success; an error still reaches rename() or fail() through whenAnswered().
    whenAnswered(call, [](const QDBusMessage &) {});
}

void RoomAnnouncer::ownerChanged(const QString &newOwner)
{
    // The daemon that held our group is gone with it; a new one knows none,
    // and the room's own name may be free again.
    forgetGroup();
    // Clearing the name makes createGroup() start again from the room's own name instead of an
    // earlier alternative such as "Room #2".
    m_name.clear();
    if (m_running && !newOwner.isEmpty())
        createGroup();
}

void RoomAnnouncer::createGroup()
{
    const std::optional<chat::discovery::Room> room = m_room();
    if (!room)
        return;
    // A name already set (after a rename) is kept while the group is made again.
    if (m_name.isEmpty())
        m_name = instanceName(room->name);
    QDBusMessage call = QDBusMessage::createMethodCall(Service, QStringLiteral("/"), ServerInterface,
                                                       QStringLiteral("EntryGroupNew"));
    // A daemon that is not running is not started for us: the system starts
    // it, and the watcher sees it come.
    call.setAutoStartService(false);
    whenAnswered(call, [this](const QDBusMessage &reply) {
        const QDBusObjectPath path = reply.arguments().value(0).value<QDBusObjectPath>();
        if (path.path().isEmpty()) {
            fail(tr("avahi-daemon gave no entry group"));
            return;
        }
        m_group = path.path();
        // The StateChanged match is tied to this group's path, so it is made before addService()
        // and undone in forgetGroup().
        m_bus.connect(Service, m_group, GroupInterface, QStringLiteral("StateChanged"), this,
                      SLOT(groupStateChanged(int, QString)));
        addService();
    });
}

void RoomAnnouncer::addService()
{
    const std::optional<chat::discovery::Room> room = m_room();
    if (!room)
        return;
    // Stored so that refresh() compares against exactly what AddService carries.
    m_txt = txtRecord(*room);
    QDBusMessage add = groupCall(QStringLiteral("AddService"));
    add << AnyInterface << AnyProtocol << NoFlags << m_name << QString::fromLatin1(ServiceType) << QString()
        << QString() << QVariant::fromValue<quint16>(room->framedPort) << QVariant::fromValue(m_txt);
    whenAnswered(add, [this](const QDBusMessage &) {
        m_added = true;
        whenAnswered(groupCall(QStringLiteral("Commit")), [](const QDBusMessage &) {});
        // The number of users may have changed while avahi took it.
        refresh();
    });
}

void RoomAnnouncer::groupStateChanged(int state, const QString &error)
{
    // States that arrive after stop() or once the group is forgotten are ignored.
    if (!m_running || m_group.isEmpty())
        return;
    switch (state) {
    case Established:
        // Success re-arms fail(), so a later failure is reported again.
        m_failureSaid = false;
        Q_EMIT note(tr("announced through avahi-daemon as %1").arg(m_name));
        break;
    case Collision:
        rename();
        break;
    case Failure:
        fail(error);
        break;
    default:
        break;
    }
}

void RoomAnnouncer::rename()
{
    QDBusMessage call = QDBusMessage::createMethodCall(Service, QStringLiteral("/"), ServerInterface,
                                                       QStringLiteral("GetAlternativeServiceName"));
    call << m_name;
    whenAnswered(call, [this](const QDBusMessage &reply) {
        const QString alternative = reply.arguments().value(0).toString();
        // An empty or unchanged proposal would loop on the same collision, so it ends in a failure
        // note.
        if (alternative.isEmpty() || alternative == m_name) {
            fail(tr("avahi-daemon proposed no other name for %1").arg(m_name));
            return;
        }
        Q_EMIT note(tr("the name %1 is taken on the LAN; trying %2").arg(m_name, alternative));
        m_name = alternative;
        // Until the renamed service is added again, refresh() must not update the TXT of a service
        // the group no longer holds.
        m_added = false;
        // Reset empties the same group; addService() then adds the new name to it and commits.
        whenAnswered(groupCall(QStringLiteral("Reset")), [](const QDBusMessage &) {});
        addService();
    });
}

void RoomAnnouncer::forgetGroup()
{
    if (!m_group.isEmpty())
        m_bus.disconnect(Service, m_group, GroupInterface, QStringLiteral("StateChanged"), this,
                         SLOT(groupStateChanged(int, QString)));
    m_group.clear();
    m_added = false;
    // Replies still pending for the old group carry the previous count and are dropped.
    ++m_generation;
}

void RoomAnnouncer::fail(const QString &why)
{
    // Only the first failure since the last Established state reaches the log.
    if (m_failureSaid)
        return;
    m_failureSaid = true;
    Q_EMIT note(tr("not announced through avahi-daemon: %1").arg(why));
}

QDBusMessage RoomAnnouncer::groupCall(const QString &method) const
{
    // Group methods go to the group's object path; callers check m_group where an empty path
    // matters.
    QDBusMessage call = QDBusMessage::createMethodCall(Service, m_group, GroupInterface, method);
    call.setAutoStartService(false);
    return call;
}

template<typename Reply>
void RoomAnnouncer::whenAnswered(const QDBusMessage &call, Reply reply)
{
    // The watcher is owned by this announcer and deleted once its reply is handled.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    // Captured at call time; compared when the reply comes.
    const quint64 generation = m_generation;
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, watcher, generation, reply = std::move(reply)] {
                watcher->deleteLater();
                // An answer about a group that is gone (the daemon restarted,
                // the server stopped) changes nothing.
                if (generation != m_generation || !m_running)
                    return;
                if (watcher->isError()) {
                    const QDBusError error = watcher->error();
                    // A name another service of this host holds is refused at
                    // once, where one elsewhere on the LAN comes as a state.
                    if (error.name() == QLatin1String("org.freedesktop.Avahi.CollisionError")) {
                        rename();
                        return;
                    }
                    // Both of these errors mean that no daemon holds the Avahi name, so the
                    // operator gets one plain sentence instead of the bus error.
                    fail(error.type() == QDBusError::ServiceUnknown
                                 || error.name() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")
                             ? tr("avahi-daemon is not running")
                             : error.message());
                    return;
                }
                reply(watcher->reply());
            });
}

} // namespace server
