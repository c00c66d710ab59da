// Desktop notifications of the real client window, seen by the desktop's
// side: python-dbusmock's notification daemon on a private session bus,
// whose log of method calls tells what the client asked it to show.

#include "catalogue.h"
#include "clientwindowdriver.h"

#include <QAction>
#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

namespace {

const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString MockInterface = QStringLiteral("org.freedesktop.DBus.Mock");

struct Notification
{
    QString summary;
    QString body;
};

// A python3 that has dbusmock: the one on the PATH, else the system's.
QString pythonWithDbusmock()
{
    QStringList candidates{QStandardPaths::findExecutable(QStringLiteral("python3"))};
    candidates << QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    for (const QString &python : candidates) {
        if (python.isEmpty())
            continue;
        QProcess probe;
        probe.start(python, {QStringLiteral("-c"), QStringLiteral("import dbusmock")});
        if (probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
            return python;
    }
    return QString();
}

} // namespace

class TestNotifications : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void announced_data();
    void announced();
    void notAnnounced_data();
    void notAnnounced();
    void clickBringsWindowForward();

private:
    // A client connected to a raw server as "ann" beside "bob" and "carol",
    // with its settings in a file of its own (notifications on, as for a new
    // user), in the background behind another window.
    struct Fixture : RawServerDriver
    {
        explicit Fixture(const QString &settingsFile) : RawServerDriver(withSettings(settingsFile))
        {
            window->show();
            QVERIFY(connectAs({"ann", "bob", "carol"}, 0));
            other.show();
            toBackground();
        }

        static client::ClientOptions withSettings(const QString &file)
        {
            client::ClientOptions o;
            o.rememberSettings = true;
            o.settingsFile = file;
            return o;
        }

        void toBackground()
        {
            other.activateWindow();
            QTRY_VERIFY(!window->isActiveWindow());
        }

        void toFront()
        {
            window->activateWindow();
            QTRY_VERIFY(window->isActiveWindow());
        }

        QWidget other; // the application the user is in meanwhile
    };

    QDBusMessage mockCall(const QString &method, const QVariantList &args = {});
    // The Notify calls since the last ClearCalls, oldest first.
    QList<Notification> notifications();
    void clearNotifications();

    QProcess m_bus;
    QProcess m_daemon;
    QTemporaryDir m_dir;
    int m_settingsFiles = 0;
    // Notify calls before the last ClearCalls: the daemon numbers its
    // notifications 1, 2, ... in the order they come.
    uint m_cleared = 0;
};

void TestNotifications::initTestCase()
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        QSKIP("dbus-daemon is not installed: no private session bus to test the notifications on");
    const QString python = pythonWithDbusmock();
    if (python.isEmpty())
        QSKIP("python3-dbusmock is not installed: no notification daemon to test the notifications against");

    // A session bus of the test's own, named before the client first looks
    // for one.
    m_bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    QVERIFY2(m_bus.waitForStarted(30000), qPrintable(m_bus.errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(m_bus.canReadLine() || m_bus.state() != QProcess::Running, 30000);
    const QByteArray address = m_bus.readLine().trimmed();
    QVERIFY2(!address.isEmpty(), m_bus.readAllStandardError().constData());
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(address));
    m_daemon.setProcessEnvironment(environment);
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // A daemon that reads markup and has actions: a click on the
    // notification comes as the "default" one.
    m_daemon.start(python, {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                            QStringLiteral("notification_daemon"), QStringLiteral("-p"),
                            QStringLiteral(R"({"capabilities": "body body-markup actions"})")});
    QVERIFY2(m_daemon.waitForStarted(30000), qPrintable(m_daemon.errorString()));
    QDBusConnection bus = QDBusConnection::sessionBus();
    QVERIFY2(bus.isConnected(), qPrintable(bus.lastError().message()));
    QTRY_VERIFY_WITH_TIMEOUT(bus.interface()->isServiceRegistered(Service) || m_daemon.state() != QProcess::Running,
                             30000);
    QVERIFY2(m_daemon.state() == QProcess::Running, "the notification daemon ended");
    QVERIFY(m_dir.isValid());
}

void TestNotifications::cleanupTestCase()
{
    for (QProcess *p : {&m_daemon, &m_bus}) {
        if (p->state() == QProcess::NotRunning)
            continue;
        p->terminate();
        if (!p->waitForFinished(10000))
            p->kill();
        p->waitForFinished(10000);
    }
}

void TestNotifications::init()
{
    clearNotifications();
}

QDBusMessage TestNotifications::mockCall(const QString &method, const QVariantList &args)
{
    QDBusMessage call = QDBusMessage::createMethodCall(Service, Path, MockInterface, method);
    call.setArguments(args);
    return QDBusConnection::sessionBus().call(call);
}

QList<Notification> TestNotifications::notifications()
{
    // a(tav): the time of each call and its arguments.
    const QDBusMessage reply = mockCall(QStringLiteral("GetMethodCalls"), {QStringLiteral("Notify")});
    QList<Notification> out;
    if (reply.type() != QDBusMessage::ReplyMessage) {
        qWarning() << "GetMethodCalls:" << reply.errorMessage();
        return out;
    }
    const QDBusArgument calls = reply.arguments().value(0).value<QDBusArgument>();
    calls.beginArray();
    while (!calls.atEnd()) {
        quint64 time = 0;
        QVariantList args;
        calls.beginStructure();
        calls >> time >> args;
        calls.endStructure();
        auto text = [&args](int i) {
            QVariant v = args.value(i);
            if (v.canConvert<QDBusVariant>())
                v = v.value<QDBusVariant>().variant();
            return v.toString();
        };
        // app_name, replaces_id, app_icon, summary, body, actions, hints, timeout
        out.append({text(3), text(4)});
    }
    calls.endArray();
    return out;
}

void TestNotifications::clearNotifications()
{
    m_cleared += uint(notifications().size());
    QCOMPARE(mockCall(QStringLiteral("ClearCalls")).type(), QDBusMessage::ReplyMessage);
}

void TestNotifications::announced_data()
{
    QTest::addColumn<QByteArray>("notice");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("body");
    QTest::newRow("private message") << chat::buildPrivateFrom("bob", "psst <b>") << "Private Message From bob"
                                     << "psst &lt;b&gt;";
    QTest::newRow("line naming the user") << chat::buildChatLine("<carol> ann, look") << "New chat line"
                                          << "&lt;carol&gt; ann, look";
}

void TestNotifications::announced()
{
    QFETCH(QByteArray, notice);
    QFETCH(QString, summary);
    QFETCH(QString, body);
    Fixture f(m_dir.filePath(QString::number(++m_settingsFiles) + QStringLiteral(".ini")));
    QVERIFY(f.window->desktopNotifications()); // on for a new user
    f.notice(notice);
    QTRY_COMPARE(notifications().size(), 1);
    const Notification n = notifications().constFirst();
    QCOMPARE(n.summary, summary);
    // The daemon reads markup: the text comes escaped.
    QCOMPARE(n.body, body);
}

void TestNotifications::notAnnounced_data()
{
    // What arrives, with the window in front or not, and the setting on or
    // off; then a private message from carol in the background, with the
    // setting on, which must be the one notification.
    QTest::addColumn<QByteArray>("notice");
    QTest::addColumn<bool>("inFront");
    QTest::addColumn<bool>("notificationsOn");
    QTest::newRow("own line naming the user") << chat::buildChatLine("<ann> ann is back") << false << true;
    QTest::newRow("the room's talk") << chat::buildChatLine("<bob> hello all") << false << true;
    QTest::newRow("history line naming the user")
        << chat::buildEarlierLine(7, 1700000000, chat::NoticeCode::ChatLine, "<bob> ann, are you there?") << false
        << true;
    QTest::newRow("private message, window in front") << chat::buildPrivateFrom("bob", "psst") << true << true;
    QTest::newRow("private message, turned off") << chat::buildPrivateFrom("bob", "psst") << false << false;
}

void TestNotifications::notAnnounced()
{
    QFETCH(QByteArray, notice);
    QFETCH(bool, inFront);
    QFETCH(bool, notificationsOn);
    Fixture f(m_dir.filePath(QString::number(++m_settingsFiles) + QStringLiteral(".ini")));
    if (!notificationsOn)
        f.window->notificationsItem->trigger(); // as the user turns them off
    QCOMPARE(f.window->desktopNotifications(), notificationsOn);
    if (inFront)
        f.toFront();
    const int shown = f.lines().size();
    f.notice(notice);
    QTRY_VERIFY(f.lines().size() > shown); // the client has shown it

    if (!notificationsOn)
        f.window->notificationsItem->trigger();
    if (inFront)
        f.toBackground();
    f.notice(chat::buildPrivateFrom("carol", "hi"));
    QTRY_VERIFY(!notifications().isEmpty());
    const QList<Notification> shownNotifications = notifications();
    QCOMPARE(shownNotifications.size(), 1);
    QCOMPARE(shownNotifications.constFirst().summary, QStringLiteral("Private Message From carol"));
}

void TestNotifications::clickBringsWindowForward()
{
    Fixture f(m_dir.filePath(QString::number(++m_settingsFiles) + QStringLiteral(".ini")));
    f.notice(chat::buildPrivateFrom("bob", "psst"));
    QTRY_COMPARE(notifications().size(), 1);
    const uint id = m_cleared + 1;
    QVERIFY(!f.window->isActiveWindow());

    // The daemon tells of the click on the notification itself. The client
    // learns the notification's number from the daemon's answer, which on a
    // busy machine may come after the click: the click is told again until
    // the window is in front.
    const auto click = [&] {
        const QDBusMessage clicked = mockCall(
            QStringLiteral("EmitSignal"),
            {QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("ActionInvoked"), QStringLiteral("us"),
             QVariant::fromValue(QVariantList{QVariant::fromValue(id), QStringLiteral("default")})});
        return clicked.type() == QDBusMessage::ReplyMessage && f.window->isActiveWindow();
    };
    QTRY_VERIFY(click());
}

QTEST_MAIN(TestNotifications)
#include "tst_notifications.moc"
