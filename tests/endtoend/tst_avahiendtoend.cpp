// The room announced through a real avahi-daemon: the real headless server
// registers `_lanchat._tcp` on a system bus of the test's own, and the test
// resolves it through avahi's D-Bus interface. The bus and the daemon run in
// a network and mount namespace the test makes (loopback only, a private
// /run), so that nothing goes onto the machine's network; where that cannot
// be made, the tests that need it are skipped and say why.

#include "headlessserver.h"
#include "rawclient.h"
#include "wirebytes.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString Avahi = QStringLiteral("org.freedesktop.Avahi");
const QString ServiceType = QStringLiteral("_lanchat._tcp");

QString findProgram(const QString &name)
{
    QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    return path;
}

QString printedFingerprint(const QByteArray &output)
{
    static const QRegularExpression line(QStringLiteral("^certificate fingerprint (SHA256:[0-9a-f]{64})$"),
                                         QRegularExpression::MultilineOption);
    return line.match(QString::fromUtf8(output)).captured(1);
}

// A system D-Bus and (when asked) an avahi-daemon of their own, in a network
// namespace with only the loopback interface and a mount namespace whose
// /run is a directory of the test's; the bus's socket is reached from here
// through that directory.
class AvahiNamespace
{
public:
    ~AvahiNamespace() { stop(); }

    // Empty when the bus (and the daemon, with `withDaemon`) is up; else why not.
    QString start(bool withDaemon)
    {
        for (const char *program : {"unshare", "nsenter", "ip", "dbus-daemon", "avahi-daemon"})
            if (findProgram(QString::fromLatin1(program)).isEmpty())
                return QStringLiteral("%1 is not installed").arg(QLatin1String(program));
        if (!m_dir.isValid() || !QDir(m_dir.path()).mkpath(QStringLiteral("run/dbus")))
            return QStringLiteral("no temporary directory");
        QFile conf(configPath());
        if (!conf.open(QIODevice::WriteOnly))
            return QStringLiteral("cannot write the daemon's configuration");
        conf.write("[server]\nallow-interfaces=lo\nuse-ipv6=no\n[publish]\npublish-workstation=no\n");
        conf.close();

        // The shell is the namespace's first process: when it is killed
        // (--kill-child, as unshare is), everything in there goes with it.
        const QString script = QStringLiteral(
            "set -e\n"
            "mount --bind \"$1/run\" /run\n"
            "ip link set lo up\n"
            "ip link set lo multicast on\n"
            "dbus-daemon --system --fork\n"
            "echo ready\n"
            "while :; do sleep 3600; done\n");
        m_process.setProcessEnvironment(namespaceEnvironment());
        m_process.setProgram(findProgram(QStringLiteral("unshare")));
        m_process.setArguments({QStringLiteral("--net"), QStringLiteral("--mount"), QStringLiteral("--pid"),
                                QStringLiteral("--fork"), QStringLiteral("--kill-child"), QStringLiteral("sh"),
                                QStringLiteral("-c"), script, QStringLiteral("sh"), m_dir.path()});
        m_process.start();
        if (!m_process.waitForStarted())
            return QStringLiteral("unshare did not start");
        QByteArray said;
        while (!said.contains("ready\n")) {
            if (!m_process.waitForReadyRead(10000))
                return QStringLiteral("no namespace of its own here (unshare --net --mount --pid needs root): %1")
                    .arg(QString::fromLocal8Bit(m_process.readAllStandardError()).trimmed());
            said += m_process.readAllStandardOutput();
        }
        m_bus = QDBusConnection::connectToBus(address(), QStringLiteral("avahi-test-bus"));
        if (!m_bus.isConnected())
            return QStringLiteral("the test's bus does not answer: %1").arg(m_bus.lastError().message());
        if (withDaemon && !startDaemon())
            return QStringLiteral("avahi-daemon did not start in the namespace");
        return QString();
    }

    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("avahi-test-bus"));
    }

    // The bus's address, for DBUS_SYSTEM_BUS_ADDRESS.
    QString address() const { return QStringLiteral("unix:path=%1/run/dbus/system_bus_socket").arg(m_dir.path()); }
    QDBusConnection &bus() { return m_bus; }

    bool daemonOnBus() const { return m_bus.interface()->isServiceRegistered(Avahi); }

    bool startDaemon()
    {
        if (inNamespace({findProgram(QStringLiteral("avahi-daemon")), QStringLiteral("-D"), QStringLiteral("-f"),
                         configPath(), QStringLiteral("--no-drop-root"), QStringLiteral("--no-chroot"),
                         QStringLiteral("--no-rlimits")})
            != 0)
            return false;
        return QTest::qWaitFor([this] { return daemonOnBus(); }, 10000);
    }

    bool stopDaemon()
    {
        if (inNamespace({findProgram(QStringLiteral("avahi-daemon")), QStringLiteral("-k")}) != 0)
            return false;
        return QTest::qWaitFor([this] { return !daemonOnBus(); }, 10000);
    }

private:
    QString configPath() const { return m_dir.path() + QStringLiteral("/avahi-daemon.conf"); }

    // Runs a program in the namespace (all of it: network, mounts, pids).
    int inNamespace(const QStringList &command)
    {
        QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(m_process.processId()));
        if (!children.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray first = children.readAll().trimmed().split(' ').value(0);
        QProcess process;
        process.setProcessEnvironment(namespaceEnvironment());
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(findProgram(QStringLiteral("nsenter")),
                      QStringList{QStringLiteral("--target"), QString::fromLatin1(first), QStringLiteral("--net"),
                                  QStringLiteral("--mount"), QStringLiteral("--pid")}
                          + command);
        if (!process.waitForFinished(20000))
            return -1;
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    // The daemons in there find the bus where a system's bus is, whatever
    // the tests run with.
    static QProcessEnvironment namespaceEnvironment()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"));
        return env;
    }

    QTemporaryDir m_dir;
    QProcess m_process;
    QDBusConnection m_bus{QString()};
};

// The service as avahi resolves it: its port and TXT record; nullopt while
// avahi does not know it.
struct Resolved
{
    quint16 port = 0;
    QByteArrayList txt;
};

std::optional<Resolved> resolve(QDBusConnection &bus, const QString &name)
{
    QDBusMessage call = QDBusMessage::createMethodCall(Avahi, QStringLiteral("/"),
                                                       QStringLiteral("org.freedesktop.Avahi.Server"),
                                                       QStringLiteral("ResolveService"));
    call << -1 << -1 << name << ServiceType << QStringLiteral("local") << -1 << 0u;
    const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 10)
        return std::nullopt;
    Resolved resolved;
    resolved.port = reply.arguments().at(8).value<quint16>();
    resolved.txt = qdbus_cast<QByteArrayList>(reply.arguments().at(9));
    return resolved;
}

// The value of `key` in a TXT record; empty when it is not there.
QByteArray txtValue(const std::optional<Resolved> &resolved, const QByteArray &key)
{
    if (!resolved)
        return {};
    for (const QByteArray &entry : resolved->txt)
        if (entry.startsWith(QByteArray(key + '=')))
            return entry.mid(key.size() + 1);
    return {};
}

} // namespace

class TestAvahiEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { qDBusRegisterMetaType<QByteArrayList>(); }

    // The service holds the room's name, the framed port and the TXT record;
    // the number of users follows registrations and leaving, down to none.
    void serviceCarriesTheRoom()
    {
        AvahiNamespace avahi;
        const QString unavailable = avahi.start(true);
        if (!unavailable.isEmpty())
            QSKIP(qPrintable(unavailable));
        HeadlessServer server({{QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), avahi.address()}});
        const QString name = QStringLiteral("Ruang 3 ☕");
        QVERIFY(server.start({QStringLiteral("--room-name"), name}));
        QVERIFY(server.waitForOutput("announced through avahi-daemon as " + name.toUtf8()));

        std::optional<Resolved> found;
        QTRY_VERIFY_WITH_TIMEOUT((found = resolve(avahi.bus(), name)).has_value(), 10000);
        QCOMPARE(found->port, server.framedPort());
        QCOMPARE(txtValue(found, "txtvers"), QByteArrayLiteral("1"));
        QCOMPARE(txtValue(found, "legacy"), QByteArray::number(server.port()));
        QCOMPARE(txtValue(found, "tls"), QByteArrayLiteral("1"));
        QVERIFY(server.waitForOutput("certificate fingerprint"));
        QCOMPARE(QString::fromLatin1(txtValue(found, "fp")), printedFingerprint(server.output()));
        QCOMPARE(txtValue(found, "users"), QByteArrayLiteral("0"));

        {
            RawClient ann;
            QVERIFY(ann.connectTo(server.port()));
            ann.send(wire("1" F4 "ann" GR "Name ann" BG "host-ann"));
            QVERIFY(server.waitForOutput("registered at position 0: nick ann"));
            QTRY_COMPARE_WITH_TIMEOUT(txtValue(resolve(avahi.bus(), name), "users"), QByteArrayLiteral("1"), 10000);
        }
        // The last one leaving leaves nobody to tell, but avahi is told.
        QTRY_COMPARE_WITH_TIMEOUT(txtValue(resolve(avahi.bus(), name), "users"), QByteArrayLiteral("0"), 10000);
    }

    // A name another service holds is renamed as avahi proposes.
    void takenNameIsRenamed()
    {
        AvahiNamespace avahi;
        const QString unavailable = avahi.start(true);
        if (!unavailable.isEmpty())
            QSKIP(qPrintable(unavailable));
        QDBusMessage newGroup = QDBusMessage::createMethodCall(Avahi, QStringLiteral("/"),
                                                               QStringLiteral("org.freedesktop.Avahi.Server"),
                                                               QStringLiteral("EntryGroupNew"));
        const QDBusMessage group = avahi.bus().call(newGroup);
        QCOMPARE(group.type(), QDBusMessage::ReplyMessage);
        const QString path = group.arguments().value(0).value<QDBusObjectPath>().path();
        const QString entryGroup = QStringLiteral("org.freedesktop.Avahi.EntryGroup");
        QDBusMessage add = QDBusMessage::createMethodCall(Avahi, path, entryGroup, QStringLiteral("AddService"));
        add << -1 << -1 << 0u << QStringLiteral("Ruang") << ServiceType << QString() << QString()
            << QVariant::fromValue<quint16>(9) << QVariant::fromValue(QByteArrayList{"txtvers=1"});
        QCOMPARE(avahi.bus().call(add).type(), QDBusMessage::ReplyMessage);
        QCOMPARE(avahi.bus().call(QDBusMessage::createMethodCall(Avahi, path, entryGroup, QStringLiteral("Commit")))
                     .type(),
                 QDBusMessage::ReplyMessage);

        HeadlessServer server({{QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), avahi.address()}});
        QVERIFY(server.start({QStringLiteral("--room-name"), QStringLiteral("Ruang")}));
        QVERIFY(server.waitForOutput("announced through avahi-daemon as Ruang #2"));
        std::optional<Resolved> found;
        QTRY_VERIFY_WITH_TIMEOUT((found = resolve(avahi.bus(), QStringLiteral("Ruang #2"))).has_value(), 10000);
        QCOMPARE(found->port, server.framedPort());
        QCOMPARE(resolve(avahi.bus(), QStringLiteral("Ruang"))->port, quint16(9));
    }

    // An avahi-daemon that comes after the server, or comes back after a
    // restart, gets the service again; its absence is one log line.
    void daemonComingAndGoing()
    {
        AvahiNamespace avahi;
        const QString unavailable = avahi.start(false);
        if (!unavailable.isEmpty())
            QSKIP(qPrintable(unavailable));
        HeadlessServer server({{QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), avahi.address()}});
        QVERIFY(server.start({QStringLiteral("--room-name"), QStringLiteral("Ruang")}));
        QVERIFY(server.waitForOutput("not announced through avahi-daemon: avahi-daemon is not running"));

        const QByteArray announced = "announced through avahi-daemon as Ruang\n";
        QVERIFY(avahi.startDaemon());
        QVERIFY(server.waitForOutput(announced));
        QTRY_VERIFY_WITH_TIMEOUT(resolve(avahi.bus(), QStringLiteral("Ruang")).has_value(), 10000);

        const qsizetype before = server.output().size();
        QVERIFY(avahi.stopDaemon());
        QVERIFY(avahi.startDaemon());
        QVERIFY(server.waitForOutput(announced, before));
        std::optional<Resolved> found;
        QTRY_VERIFY_WITH_TIMEOUT((found = resolve(avahi.bus(), QStringLiteral("Ruang"))).has_value(), 10000);
        QCOMPARE(found->port, server.framedPort());
        QCOMPARE(server.output().count("not announced through avahi-daemon"), 1);
    }

    // Without a system bus the server runs as ever and says so once.
    void noSystemBus()
    {
        QTemporaryDir nowhere;
        HeadlessServer server({{QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
                                QStringLiteral("unix:path=%1/no-bus").arg(nowhere.path())}});
        QVERIFY(server.start());
        RawClient ann;
        QVERIFY(ann.connectTo(server.port()));
        ann.send(wire("1" F4 "ann" GR "Name ann" BG "host-ann"));
        QVERIFY(server.waitForOutput("registered at position 0: nick ann"));
        QCOMPARE(server.output().count("not announced through avahi-daemon: no system bus"), 1);
        QCOMPARE(server.output().count("through avahi-daemon"), 1);
    }
};

QTEST_GUILESS_MAIN(TestAvahiEndToEnd)
#include "tst_avahiendtoend.moc"
