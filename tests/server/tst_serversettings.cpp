// Where the server's settings come from: the INI file, the environment, and
// what happens to values that make no sense.

#include "serversettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using server::ServerSettings;

class TestServerSettings : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;

    QString writeIni(const QByteArray &text)
    {
        const QString path = dir.filePath(QStringLiteral("chat.ini"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        file.write(text);
        return path;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The per-user location must not be the developer's own.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.path()));
    }

    void init() { qunsetenv(ServerSettings::PasswordVariable); }

    void defaults()
    {
        QString error;
        const auto s = ServerSettings::load(QString(), &error);
        QVERIFY2(s, qPrintable(error));
        QCOMPARE(s->InitialModeratorPassword, QByteArray("mirvok"));
        QCOMPARE(s->port, quint16(200)); // the port every legacy client connects to
        QCOMPARE(s->registrationGraceMs, 500);
        QCOMPARE(s->registrationTimeoutMs, 30000);
        QCOMPARE(s->framedPort, quint16(201)); // the port after the legacy one
        QVERIFY(s->legacyPort);
        QCOMPARE(s->legacyNoticeGapMs, ServerSettings::DefaultLegacyNoticeGapMs);
    }

    void fileAndEnvironment()
    {
        const QString path = writeIni("[General]\nInitialModeratorPassword=fromfile\nRegistrationGraceMs=250\n"
                                      "RegistrationTimeoutMs=1000\nMaxQueuedBytes=65536\n"
                                      "LegacyPort=false\nLegacyNoticeGapMs=0\n");
        auto s = ServerSettings::load(path, nullptr);
        QVERIFY(s);
        QCOMPARE(s->InitialModeratorPassword, QByteArray("fromfile"));
        QCOMPARE(s->registrationGraceMs, 250);
        QCOMPARE(s->registrationTimeoutMs, 1000);
        QCOMPARE(s->maxQueuedBytes, qint64(65536));
        QVERIFY(!s->legacyPort);
        QCOMPARE(s->legacyNoticeGapMs, 0);

        qputenv(ServerSettings::PasswordVariable, "fromenv");
        s = ServerSettings::load(path, nullptr);
        QVERIFY(s);
        QCOMPARE(s->InitialModeratorPassword, QByteArray("fromenv"));
    }

    void perUserLocation()
    {
        QDir(dir.path()).mkpath(QStringLiteral("lanchat"));
        QFile file(dir.filePath(QStringLiteral("lanchat/chatserver.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\nInitialModeratorPassword=peruser\n");
        file.close();
        const auto s = ServerSettings::load(QString(), nullptr);
        QVERIFY(s);
        QCOMPARE(s->InitialModeratorPassword, QByteArray("peruser"));
        QFile::remove(file.fileName());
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
