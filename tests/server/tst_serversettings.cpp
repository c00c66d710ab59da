// Where the server's settings come from: the INI file, the environment, and
// what happens to values that make no sense.

#include "serversettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using server::ServerSettings;

class TestServerSettings : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    int m_iniCount = 0;

    // A new file each time: QSettings keeps what it read of a file while its
    // size and time stamp stay the same, so two texts of one length written
    // within a second to one path would read as the first.
    QString writeIni(const QByteArray &text)
    {
        const QString path = dir.filePath(QStringLiteral("chat%1.ini").arg(++m_iniCount));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        file.write(text);
        return path;
    }

    // Writes `text` to `path`, or removes the file for an empty text.
    static bool place(const QString &path, const QByteArray &text)
    {
        QFile::remove(path);
        if (text.isEmpty())
            return true;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Neither location may be the developer's or the machine's own. (Qt
        // reads XDG_CONFIG_HOME once, before its first settings.)
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("user"))));
        // The server package installs its example settings and its service
        // reads them here; the two must agree.
        QCOMPARE(ServerSettings::defaultFile(QSettings::SystemScope), QStringLiteral("/etc/xdg/lanchat/chatserver.ini"));
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, dir.filePath(QStringLiteral("system")));
        QCOMPARE(ServerSettings::defaultFile(QSettings::UserScope),
                 dir.filePath(QStringLiteral("user/lanchat/chatserver.ini")));
        QCOMPARE(ServerSettings::defaultFile(QSettings::SystemScope),
                 dir.filePath(QStringLiteral("system/lanchat/chatserver.ini")));
    }

    void init() { qunsetenv(ServerSettings::PasswordVariable); }

    void defaults()
    {
        QString error;
        const auto s = ServerSettings::load(QString(), &error);
        QVERIFY2(s, qPrintable(error));
        QCOMPARE(s->InitialModeratorPassword, QByteArray("mirvok"));
        QVERIFY(s->FramedModeratorPassword.isEmpty()); // the server's own, made in its data folder
        QCOMPARE(s->port, quint16(200)); // the port every legacy client connects to
        QCOMPARE(s->registrationGraceMs, 500);
        QCOMPARE(s->registrationTimeoutMs, 30000);
        QCOMPARE(s->framedPort, quint16(201)); // the port after the legacy one
        QVERIFY(s->legacyPort);
        QCOMPARE(s->legacyNoticeGapMs, ServerSettings::DefaultLegacyNoticeGapMs);
        QCOMPARE(s->legacyNoticeGapBoundMs, ServerSettings::DefaultLegacyNoticeGapBoundMs);
        QCOMPARE(s->maxQueueDelayMs, 30000);
        // A whole room of 100 may connect at once from one address.
        QVERIFY(s->connectionRateLimit >= 100);
        QCOMPARE(s->connectionRateLimit, ServerSettings::DefaultConnectionRateLimit);
        QCOMPARE(s->connectionRateWindowMs, 10000);
    }

    void fileAndEnvironment()
    {
        const QString path = writeIni("[General]\nInitialModeratorPassword=fromfile\nRegistrationGraceMs=250\n"
                                      "FramedModeratorPassword=\"Fr\xC3\xA4med pass\"\n"
                                      "RegistrationTimeoutMs=1000\nMaxQueuedBytes=65536\n"
                                      "LegacyPort=false\nLegacyNoticeGapMs=0\nLegacyNoticeGapBoundMs=0\nMaxQueueDelayMs=0\n"
                                      "ConnectionRateLimit=10\nConnectionRateWindowMs=60000\n");
        auto s = ServerSettings::load(path, nullptr);
        QVERIFY(s);
        QCOMPARE(s->InitialModeratorPassword, QByteArray("fromfile"));
        QCOMPARE(s->FramedModeratorPassword, QByteArray("Fr\xC3\xA4med pass"));
        QCOMPARE(s->registrationGraceMs, 250);
        QCOMPARE(s->registrationTimeoutMs, 1000);
        QCOMPARE(s->maxQueuedBytes, qint64(65536));
        QVERIFY(!s->legacyPort);
        QCOMPARE(s->legacyNoticeGapMs, 0);
        QCOMPARE(s->legacyNoticeGapBoundMs, 0);
        QCOMPARE(s->maxQueueDelayMs, 0);
        QCOMPARE(s->connectionRateLimit, 10);
        QCOMPARE(s->connectionRateWindowMs, 60000);

        qputenv(ServerSettings::PasswordVariable, "fromenv");
        s = ServerSettings::load(path, nullptr);
        QVERIFY(s);
        QCOMPARE(s->InitialModeratorPassword, QByteArray("fromenv"));
    }

    // The history's and the identity's folder: --data-dir, else the first
    // folder the systemd service names, else the user's data folder.
    void dataFolder_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QByteArray>("stateDirectory");
        QTest::addColumn<QString>("expected"); // empty: the user's data folder
        QTest::newRow("--data-dir wins") << QStringLiteral("/srv/chat") << QByteArray("/var/lib/a") << QStringLiteral("/srv/chat");
        QTest::newRow("the service's one folder") << QString() << QByteArray("/var/lib/a") << QStringLiteral("/var/lib/a");
        QTest::newRow("the first of several") << QString() << QByteArray("/var/lib/a:/var/lib/b") << QStringLiteral("/var/lib/a");
        QTest::newRow("no service") << QString() << QByteArray() << QString();
    }
    void dataFolder()
    {
        QFETCH(QString, given);
        QFETCH(QByteArray, stateDirectory);
        QFETCH(QString, expected);
        const QByteArray saved = qgetenv("STATE_DIRECTORY");
        const bool hadState = qEnvironmentVariableIsSet("STATE_DIRECTORY");
        if (stateDirectory.isEmpty())
            qunsetenv("STATE_DIRECTORY");
        else
            qputenv("STATE_DIRECTORY", stateDirectory);
        ServerSettings s;
        s.dataFolder = given;
        const QString folder = s.dataFolderOrDefault();
        if (hadState)
            qputenv("STATE_DIRECTORY", saved);
        else
            qunsetenv("STATE_DIRECTORY");
        if (expected.isEmpty())
            expected = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QVERIFY(!folder.isEmpty());
        QCOMPARE(folder, expected);
    }

    // Which file is read without --config: the per-user one when it exists,
    // else the system-wide one, and never keys of both.
    void fileWithoutConfig_data()
    {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QByteArray>("system");
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<int>("grace");
        QTest::newRow("neither") << QByteArray() << QByteArray() << QByteArray("mirvok") << 500;
        QTest::newRow("per-user only") << QByteArray("[General]\nInitialModeratorPassword=peruser\n") << QByteArray()
                                       << QByteArray("peruser") << 500;
        QTest::newRow("system only") << QByteArray()
                                     << QByteArray("[General]\nInitialModeratorPassword=system\nRegistrationGraceMs=50\n")
                                     << QByteArray("system") << 50;
        QTest::newRow("both: the per-user file alone")
            << QByteArray("[General]\nInitialModeratorPassword=peruser\n")
            << QByteArray("[General]\nInitialModeratorPassword=system\nRegistrationGraceMs=50\n") << QByteArray("peruser")
            << 500;
        // An operator's empty file still stands for "the defaults".
        QTest::newRow("empty per-user file") << QByteArray("\n")
                                             << QByteArray("[General]\nInitialModeratorPassword=system\n")
                                             << QByteArray("mirvok") << 500;
    }

    void fileWithoutConfig()
    {
        QFETCH(QByteArray, user);
        QFETCH(QByteArray, system);
        QFETCH(QByteArray, password);
        QFETCH(int, grace);
        QVERIFY(place(ServerSettings::defaultFile(QSettings::UserScope), user));
        QVERIFY(place(ServerSettings::defaultFile(QSettings::SystemScope), system));
        QString error;
        const auto s = ServerSettings::load(QString(), &error);
        QVERIFY2(s, qPrintable(error));
        QCOMPARE(s->InitialModeratorPassword, password);
        QCOMPARE(s->registrationGraceMs, grace);

        // A file named with --config is read alone.
        const QString named = writeIni("[General]\nRegistrationGraceMs=7\n");
        const auto fromNamed = ServerSettings::load(named, &error);
        QVERIFY2(fromNamed, qPrintable(error));
        QCOMPARE(fromNamed->InitialModeratorPassword, QByteArray("mirvok"));
        QCOMPARE(fromNamed->registrationGraceMs, 7);
    }

    void badSystemFileIsAnError()
    {
        QVERIFY(place(ServerSettings::defaultFile(QSettings::UserScope), QByteArray()));
        QVERIFY(place(ServerSettings::defaultFile(QSettings::SystemScope), "[General]\nMaxQueuedBytes=lots\n"));
        QString error;
        QVERIFY(!ServerSettings::load(QString(), &error));
        QVERIFY2(error.contains(QStringLiteral("MaxQueuedBytes")), qPrintable(error));
        QVERIFY(place(ServerSettings::defaultFile(QSettings::SystemScope), QByteArray()));
    }

    void badValues_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("mention");
        QTest::newRow("grace not a number") << QByteArray("[General]\nRegistrationGraceMs=soon\n")
                                            << QStringLiteral("RegistrationGraceMs");
        QTest::newRow("grace negative") << QByteArray("[General]\nRegistrationGraceMs=-5\n")
                                        << QStringLiteral("RegistrationGraceMs");
        QTest::newRow("time-out zero") << QByteArray("[General]\nRegistrationTimeoutMs=0\n")
                                       << QStringLiteral("RegistrationTimeoutMs");
        QTest::newRow("queue too small") << QByteArray("[General]\nMaxQueuedBytes=10\n")
                                         << QStringLiteral("MaxQueuedBytes");
        QTest::newRow("legacy port neither true nor false") << QByteArray("[General]\nLegacyPort=maybe\n")
                                                            << QStringLiteral("LegacyPort");
        QTest::newRow("notice gap too long") << QByteArray("[General]\nLegacyNoticeGapMs=5000\n")
                                             << QStringLiteral("LegacyNoticeGapMs");
        QTest::newRow("delay bound negative") << QByteArray("[General]\nMaxQueueDelayMs=-1\n")
                                              << QStringLiteral("MaxQueueDelayMs");
        QTest::newRow("rate limit not a number") << QByteArray("[General]\nConnectionRateLimit=many\n")
                                                 << QStringLiteral("ConnectionRateLimit");
        QTest::newRow("rate window zero") << QByteArray("[General]\nConnectionRateWindowMs=0\n")
                                          << QStringLiteral("ConnectionRateWindowMs");
        // The framed password would go to every legacy client in notice 5.
        QTest::newRow("framed password the default legacy one")
            << QByteArray("[General]\nFramedModeratorPassword=mirvok\n") << QStringLiteral("FramedModeratorPassword");
        QTest::newRow("framed password the legacy one")
            << QByteArray("[General]\nInitialModeratorPassword=same\nFramedModeratorPassword=same\n")
            << QStringLiteral("FramedModeratorPassword");
        QTest::newRow("framed password too long")
            << QByteArray("[General]\nFramedModeratorPassword=" + QByteArray(256, 'p') + "\n")
            << QStringLiteral("FramedModeratorPassword");
        QTest::newRow("framed password with a tab")
            << QByteArray("[General]\nFramedModeratorPassword=\"a\\tb\"\n") << QStringLiteral("FramedModeratorPassword");
    }

    void badValues()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, mention);
        QString error;
        QVERIFY(!ServerSettings::load(writeIni(ini), &error));
        QVERIFY2(error.contains(mention), qPrintable(error));
    }

    void missingFileNamedExplicitly()
    {
        QString error;
        QVERIFY(!ServerSettings::load(dir.filePath(QStringLiteral("absent.ini")), &error));
        QVERIFY(error.contains(QStringLiteral("absent.ini")));
    }
};

QTEST_GUILESS_MAIN(TestServerSettings)
#include "tst_serversettings.moc"
