// Where the server's settings come from: the INI file, the environment, and
// what happens to values that make no sense.

#include "serversettings.h"
#include "serversettingtable.h"
#include "textcodec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <type_traits>
#include <variant>

using server::ServerSettings;
using server::Setting;

namespace {

// A setting's value in `s` as the file writes it.
QString valueText(const ServerSettings &s, const Setting &row)
{
    // Each table row holds a pointer to one ServerSettings field inside a variant; the generic
    // lambda is instantiated once per field type and turns that field of s into the text an INI
    // file would hold, so fields of any type compare as strings.
    return std::visit(
        [&s](auto member) -> QString {
            const auto &value = s.*member;
            using T = std::remove_cvref_t<decltype(value)>;
            // Example: a set bool gives "true", and a port of 200 falls through to the last
            // branch, which treats every remaining type as a number, giving "200".
            if constexpr (std::is_same_v<T, bool>)
                return value ? QStringLiteral("true") : QStringLiteral("false");
            else if constexpr (std::is_same_v<T, QByteArray>)
                return chat::fromWire(value);
            else if constexpr (std::is_same_v<T, QString>)
                return value;
            else
                return QString::number(value);
        },
        row.member);
}

// Keys in table order; the example file and the manual page must both list exactly these, in this
// order.
QStringList tableKeys()
{
    QStringList keys;
    for (const Setting &row : server::settingTable())
        keys.append(QString::fromLatin1(row.key));
    return keys;
}

QString packagingFile(const char *name)
{
    // CHAT_PACKAGING_DIR is a string literal given at build time, joined to "/" by literal
    // concatenation.
    return QStringLiteral(CHAT_PACKAGING_DIR "/") + QLatin1String(name);
}

// The text of a manual page's lines as a reader sees it: font macros give
// their arguments run together, other requests nothing, "\-" is "-".
QString roffText(const QStringList &lines)
{
    // Group 1 is a quoted argument without its quotes, group 2 a bare word; only one of them takes
    // part in any match.
    static const QRegularExpression argument(QStringLiteral("\"([^\"]*)\"|(\\S+)"));
    QStringList out;
    for (const QString &line : lines) {
        if (!line.startsWith(QLatin1Char('.'))) {
            out.append(line);
            continue;
        }
        // The request is the first space-separated word, such as ".BR".
        const QString request = line.section(QLatin1Char(' '), 0, 0);
        static const QStringList fonts{QStringLiteral(".B"),  QStringLiteral(".BR"), QStringLiteral(".RB"),
                                       QStringLiteral(".I"),  QStringLiteral(".IR"), QStringLiteral(".RI"),
                                       QStringLiteral(".BI"), QStringLiteral(".IB")};
        // Other requests such as ".TP" or ".PP" add nothing, not even an empty piece.
        if (!fonts.contains(request))
            continue;
        QString joined;
        // Arguments start after the request name. Example: for .BR "Max bytes" , the matches are
        // "Max bytes" and ",", joined as "Max bytes,".
        for (auto it = argument.globalMatch(line.mid(request.size())); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            // A quoted empty argument gives an empty but non-null group 1, so it adds nothing
            // instead of falling through to group 2.
            joined += m.captured(1).isNull() ? m.captured(2) : m.captured(1);
        }
        out.append(joined);
    }
    // Pieces are joined by single spaces and each escaped hyphen becomes a plain one, so text such
    // as "from 1 to 10" can be matched across lines.
    return out.join(QLatin1Char(' ')).replace(QStringLiteral("\\-"), QStringLiteral("-"));
}

} // namespace

class TestServerSettings : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Counts the files writeIni has made, starting the names at 1.
    int m_iniCount = 0;

    // A new file each time: QSettings keeps what it read of a file while its
    // size and time stamp stay the same, so two texts of one length written
    // within a second to one path would read as the first.
    QString writeIni(const QByteArray &text)
    {
        // Example: the first call writes chat1.ini, the second chat2.ini.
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
        // Removing first makes an empty text mean no file at all, and a failed open leaves no old
        // content behind.
        QFile::remove(path);
        if (text.isEmpty())
            return true;
        // Creates the lanchat folder under the temporary user or system folder, which doesn't
        // exist at first.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        // A short write fails as well as a failed open.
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
        // This must come after the check of the built-in path, since it changes what defaultFile
        // returns for the system scope.
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, dir.filePath(QStringLiteral("system")));
        // Together these confirm that a load without --config can only find files inside the
        // temporary folder.
        QCOMPARE(ServerSettings::defaultFile(QSettings::UserScope),
                 dir.filePath(QStringLiteral("user/lanchat/chatserver.ini")));
        QCOMPARE(ServerSettings::defaultFile(QSettings::SystemScope),
                 dir.filePath(QStringLiteral("system/lanchat/chatserver.ini")));
    }

    // fileAndEnvironment sets the variable; unsetting it before each test keeps it from overriding
    // the password in files the later tests write.
    void init() { qunsetenv(ServerSettings::PasswordVariable); }

    void defaults()
    {
        QString error;
        // A null path means no --config; no file has been placed yet, so the built-in values
        // apply.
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
        // The value itself comes from the named constant; the check above only bounds it.
        QCOMPARE(s->connectionRateLimit, ServerSettings::DefaultConnectionRateLimit);
        QCOMPARE(s->connectionRateWindowMs, 10000);
    }

    void fileAndEnvironment()
    {
        // The quoted value holds UTF-8 bytes, and it must come back as exactly those bytes.
        const QString path = writeIni("[General]\nInitialModeratorPassword=fromfile\nRegistrationGraceMs=250\n"
                                      "FramedModeratorPassword=\"Fr\xC3\xA4med pass\"\n"
                                      "RegistrationTimeoutMs=1000\nMaxQueuedBytes=65536\n"
                                      "LegacyPort=false\nLegacyNoticeGapMs=0\nLegacyNoticeGapBoundMs=0\nMaxQueueDelayMs=0\n"
                                      "ConnectionRateLimit=10\nConnectionRateWindowMs=60000\n");
        // A null error pointer is accepted when the caller has no use for the message.
        auto s = ServerSettings::load(path, nullptr);
        QVERIFY(s);
        QCOMPARE(s->InitialModeratorPassword, QByteArray("fromfile"));
        QCOMPARE(s->FramedModeratorPassword, QByteArray("Fr\xC3\xA4med pass"));
        QCOMPARE(s->registrationGraceMs, 250);
        QCOMPARE(s->registrationTimeoutMs, 1000);
        QCOMPARE(s->maxQueuedBytes, qint64(65536));
        // Zero gaps and a zero delay bound load without error, so 0 lies inside their ranges.
        QVERIFY(!s->legacyPort);
        QCOMPARE(s->legacyNoticeGapMs, 0);
        QCOMPARE(s->legacyNoticeGapBoundMs, 0);
        QCOMPARE(s->maxQueueDelayMs, 0);
        QCOMPARE(s->connectionRateLimit, 10);
        QCOMPARE(s->connectionRateWindowMs, 60000);

        // The environment variable takes precedence over the file's InitialModeratorPassword.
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
        // STATE_DIRECTORY may list several folders separated by colons; only the first is taken.
        QTest::newRow("the first of several") << QString() << QByteArray("/var/lib/a:/var/lib/b") << QStringLiteral("/var/lib/a");
        QTest::newRow("no service") << QString() << QByteArray() << QString();
    }
    void dataFolder()
    {
        QFETCH(QString, given);
        QFETCH(QByteArray, stateDirectory);
        QFETCH(QString, expected);
        // Whether it was set is saved too, since an unset variable and an empty one must be told
        // apart when restoring.
        const QByteArray saved = qgetenv("STATE_DIRECTORY");
        const bool hadState = qEnvironmentVariableIsSet("STATE_DIRECTORY");
        if (stateDirectory.isEmpty())
            qunsetenv("STATE_DIRECTORY");
        else
            qputenv("STATE_DIRECTORY", stateDirectory);
        // A default-constructed ServerSettings with only dataFolder set is enough; no file is
        // read.
        ServerSettings s;
        s.dataFolder = given;
        const QString folder = s.dataFolderOrDefault();
        // The environment is restored before any check, because a failing QVERIFY returns from the
        // test and would skip a later restore.
        if (hadState)
            qputenv("STATE_DIRECTORY", saved);
        else
            qunsetenv("STATE_DIRECTORY");
        if (expected.isEmpty())
            expected = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        // The folder is never empty, even with no --data-dir and no service.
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
        // With neither file the built-in password and a 500 ms grace apply.
        QTest::newRow("neither") << QByteArray() << QByteArray() << QByteArray("mirvok") << 500;
        QTest::newRow("per-user only") << QByteArray("[General]\nInitialModeratorPassword=peruser\n") << QByteArray()
                                       << QByteArray("peruser") << 500;
        QTest::newRow("system only") << QByteArray()
                                     << QByteArray("[General]\nInitialModeratorPassword=system\nRegistrationGraceMs=50\n")
                                     << QByteArray("system") << 50;
        // The system file's grace of 50 is not taken though the per-user file sets no grace, so
        // the two files are never merged key by key.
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
        // place writes each file, or removes it for an empty row, so no file from an earlier row
        // remains.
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
        // The row's files are still in place here, yet their password doesn't reach the named
        // file's settings.
        QCOMPARE(fromNamed->InitialModeratorPassword, QByteArray("mirvok"));
        QCOMPARE(fromNamed->registrationGraceMs, 7);
    }

    void badSystemFileIsAnError()
    {
        // Removing the per-user file makes the system file the one read.
        QVERIFY(place(ServerSettings::defaultFile(QSettings::UserScope), QByteArray()));
        QVERIFY(place(ServerSettings::defaultFile(QSettings::SystemScope), "[General]\nMaxQueuedBytes=lots\n"));
        QString error;
        // An unparsable value in the system file fails the load just as one in a named file would.
        QVERIFY(!ServerSettings::load(QString(), &error));
        QVERIFY2(error.contains(QStringLiteral("MaxQueuedBytes")), qPrintable(error));
        // Removes the bad file so the later tests that load without --config don't fail on it.
        QVERIFY(place(ServerSettings::defaultFile(QSettings::SystemScope), QByteArray()));
    }

    void badValues_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("mention");
        // Each row holds one bad key; load must return nothing and its error must name that key.
        QTest::newRow("grace not a number") << QByteArray("[General]\nRegistrationGraceMs=soon\n")
                                            << QStringLiteral("RegistrationGraceMs");
        QTest::newRow("grace negative") << QByteArray("[General]\nRegistrationGraceMs=-5\n")
                                        << QStringLiteral("RegistrationGraceMs");
        QTest::newRow("time-out zero") << QByteArray("[General]\nRegistrationTimeoutMs=0\n")
                                       << QStringLiteral("RegistrationTimeoutMs");
        // A 10-byte queue limit is refused.
        QTest::newRow("queue too small") << QByteArray("[General]\nMaxQueuedBytes=10\n")
                                         << QStringLiteral("MaxQueuedBytes");
        QTest::newRow("legacy port neither true nor false") << QByteArray("[General]\nLegacyPort=maybe\n")
                                                            << QStringLiteral("LegacyPort");
        // 5000 ms is past the notice gap's upper bound.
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
        // 256 bytes is refused as a framed password.
        QTest::newRow("framed password too long")
            << QByteArray("[General]\nFramedModeratorPassword=" + QByteArray(256, 'p') + "\n")
            << QStringLiteral("FramedModeratorPassword");
        // The INI escape \t inside the quoted value becomes a tab, which the framed password may
        // not contain.
        QTest::newRow("framed password with a tab")
            << QByteArray("[General]\nFramedModeratorPassword=\"a\\tb\"\n") << QStringLiteral("FramedModeratorPassword");
    }

    void badValues()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, mention);
        QString error;
        // writeIni gives each row a new file, so no row reads an earlier row's cached contents.
        QVERIFY(!ServerSettings::load(writeIni(ini), &error));
        QVERIFY2(error.contains(mention), qPrintable(error));
    }

    // Each setting's whole range is taken into its own field, and the value
    // just past either end is refused with the key and the range named; a
    // switch takes true/false and 1/0 in any case.
    void everySettingTakesItsValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("read"); // null: refused
        // Rows come from the table itself, so a new setting gets these checks without editing this
        // test.
        for (const Setting &row : server::settingTable()) {
            const QString key = QString::fromLatin1(row.key);
            const QByteArray name = row.key;
            switch (row.kind()) {
            case Setting::Kind::Number:
                // Example for a key with the range 1 to 10: rows take 1, 10 and " 10 ", and refuse
                // 0, 11 and "12x".
                for (const qint64 v : {row.min, row.max})
                    QTest::addRow("%s=%lld", name.constData(), v) << key << QString::number(v) << QString::number(v);
                // Spaces around a number are ignored on reading.
                QTest::addRow("%s padded", name.constData()) << key << QStringLiteral(" %1 ").arg(row.max) << QString::number(row.max);
                // One past either end must be refused; each row's name shows the value tried.
                for (const qint64 v : {row.min - 1, row.max + 1})
                    QTest::addRow("%s=%lld", name.constData(), v) << key << QString::number(v) << QString();
                QTest::addRow("%s not a number", name.constData()) << key << QStringLiteral("12x") << QString();
                break;
            case Setting::Kind::Switch:
                QTest::addRow("%s=FALSE", name.constData()) << key << QStringLiteral("FALSE") << QStringLiteral("false");
                QTest::addRow("%s=1", name.constData()) << key << QStringLiteral("1") << QStringLiteral("true");
                QTest::addRow("%s=0", name.constData()) << key << QStringLiteral("0") << QStringLiteral("false");
                // "yes" is refused, although true/false in any case and 1/0 are taken.
                QTest::addRow("%s=yes", name.constData()) << key << QStringLiteral("yes") << QString();
                break;
            case Setting::Kind::Text:
            // Text and path settings have no range to test here.
            case Setting::Kind::Path:
                break;
            }
        }
    }
    void everySettingTakesItsValues()
    {
        QFETCH(QString, key);
        QFETCH(QString, written);
        QFETCH(QString, read);
        const Setting *row = server::findSetting(key);
        QVERIFY(row);
        QString error;
        // The file holds only this key, so every other field must keep its default.
        const auto s = ServerSettings::load(writeIni("[General]\n" + key.toLatin1() + '=' + written.toLatin1() + '\n'), &error);
        if (read.isNull()) {
            QVERIFY(!s);
            QVERIFY2(error.contains(key), qPrintable(error));
            // For a number the error must also give the range in the form "from min to max".
            if (row->kind() == Setting::Kind::Number)
                QVERIFY2(error.contains(QStringLiteral("from %1 to %2").arg(row->min).arg(row->max)), qPrintable(error));
            return;
        }
        QVERIFY2(s, qPrintable(error));
        // That setting alone changed.
        const ServerSettings defaults;
        // Compared as text through valueText, so fields of every type share one check; the tested
        // row must read as this row's expected text and every other row as a default-constructed
        // ServerSettings shows it.
        for (const Setting &other : server::settingTable())
            QCOMPARE(valueText(*s, other), &other == row ? read : valueText(defaults, other));
    }

    // Every key reaches the field the server uses.
    void everyKeyReachesItsField()
    {
        // Each number differs from the others, so a key wired to the wrong field shows up;
        // MaxQueuedBytes is 3000 because a 10-byte queue is refused, and the spaces around the
        // certificate path must be trimmed.
        const QString path = writeIni("[General]\nInitialModeratorPassword=legacy pass\nFramedModeratorPassword=framed\n"
                                      "RegistrationGraceMs=1\nRegistrationTimeoutMs=2\nMaxQueuedBytes=3000\n"
                                      "MaxQueueDelayMs=4\nConnectionRateLimit=5\nConnectionRateWindowMs=6\n"
                                      "LegacyPort=false\nLegacyNoticeGapMs=7\nLegacyNoticeGapBoundMs=8\nHistory=false\n"
                                      "HistoryLines=9\nHistoryDays=10\nRequireEncryption=true\n"
                                      "Certificate= /etc/site.crt \nKey=/etc/site.key\n");
        QString error;
        const auto s = ServerSettings::load(path, &error);
        QVERIFY2(s, qPrintable(error));
        QCOMPARE(s->InitialModeratorPassword, QByteArray("legacy pass"));
        QCOMPARE(s->FramedModeratorPassword, QByteArray("framed"));
        QCOMPARE(s->registrationGraceMs, 1);
        QCOMPARE(s->registrationTimeoutMs, 2);
        QCOMPARE(s->maxQueuedBytes, qint64(3000));
        QCOMPARE(s->maxQueueDelayMs, 4);
        QCOMPARE(s->connectionRateLimit, 5);
        QCOMPARE(s->connectionRateWindowMs, 6);
        QVERIFY(!s->legacyPort);
        QCOMPARE(s->legacyNoticeGapMs, 7);
        QCOMPARE(s->legacyNoticeGapBoundMs, 8);
        QVERIFY(!s->history);
        QCOMPARE(s->historyLines, 9);
        QCOMPARE(s->historyDays, 10);
        QVERIFY(s->requireEncryption);
        QCOMPARE(s->certificateFile, QStringLiteral("/etc/site.crt"));
        QCOMPARE(s->keyFile, QStringLiteral("/etc/site.key"));
    }

    // The commented example file that the package installs lists every
    // setting of the table, in its order, at its default, with the range of
    // a number in its comment; uncommented, the server reads it as it reads.
    void exampleFileFollowsTheTable()
    {
        QFile file(packagingFile("chatserver.ini"));
        QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(file.fileName()));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        // Matches a commented key line such as ";Key=value", capturing the key and the value.
        static const QRegularExpression keyLine(QStringLiteral("^;(\\w+)=(.*)$"));
        QStringList keys;
        QByteArray uncommented;
        for (int i = 0; i < lines.size(); ++i) {
            const QRegularExpressionMatch m = keyLine.match(lines.at(i));
            // Only key lines lose their ';', so every other comment line stays a comment in the
            // uncommented copy.
            uncommented += (m.hasMatch() ? lines.at(i).mid(1) : lines.at(i)).toUtf8() + '\n';
            if (!m.hasMatch())
                continue;
            const QString key = m.captured(1);
            keys.append(key);
            const Setting *row = server::findSetting(key);
            QVERIFY2(row, qPrintable(key));
            // A setting with no default may show an example instead.
            if (!row->defaultText().isEmpty())
                QCOMPARE(m.captured(2), row->defaultText());
            if (row->kind() == Setting::Kind::Number) {
                // A number key's comment is its paragraph: the lines up to the nearest blank line
                // on either side.
                int first = i;
                while (first > 0 && !lines.at(first - 1).trimmed().isEmpty())
                    --first;
                int last = i;
                while (last + 1 < lines.size() && !lines.at(last + 1).trimmed().isEmpty())
                    ++last;
                const QString comment = lines.mid(first, last - first + 1).join(QLatin1Char(' '));
                // The range appears as "min-max", such as "1-10" for a key with the range 1 to 10.
                QVERIFY2(comment.contains(QStringLiteral("%1-%2").arg(row->min).arg(row->max)), qPrintable(key));
            }
        }
        // Same keys in the same order as the table; a missing, extra or moved key fails.
        QCOMPARE(keys, tableKeys());

        QString error;
        // The uncommented copy must load without error, and each value read back must print as the
        // file wrote it.
        const auto s = ServerSettings::load(writeIni(uncommented), &error);
        QVERIFY2(s, qPrintable(error));
        for (const QString &line : lines) {
            const QRegularExpressionMatch m = keyLine.match(line);
            if (m.hasMatch())
                QCOMPARE(valueText(*s, *server::findSetting(m.captured(1))), m.captured(2));
        }
    }

    // The manual page's SETTINGS describe every setting of the table, in its
    // order, each with its range and default.
    void manualPageFollowsTheTable()
    {
        QFile file(packagingFile("chatserver.1"));
        QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(file.fileName()));
        QStringList section = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        // The section runs from the exact line ".SH SETTINGS" to the next ".SH " line, or to the
        // end of the file.
        const qsizetype start = section.indexOf(QStringLiteral(".SH SETTINGS"));
        QVERIFY(start >= 0);
        section = section.mid(start + 1);
        for (qsizetype i = 0; i < section.size(); ++i)
            if (section.at(i).startsWith(QLatin1String(".SH "))) {
                section = section.mid(0, i);
                break;
            }

        // Each ".TP" entry: its tag line names one key or several.
        QStringList keys;
        QHash<QString, QString> described;
        // The bound leaves room for the tag line after each ".TP".
        for (qsizetype i = 0; i + 1 < section.size(); ++i) {
            if (section.at(i) != QLatin1String(".TP"))
                continue;
            // The body starts after the tag line and ends before the next ".TP" or ".PP", or at
            // the end of the section.
            qsizetype end = i + 2;
            while (end < section.size() && !section.at(end).startsWith(QLatin1String(".TP"))
                   && !section.at(end).startsWith(QLatin1String(".PP")))
                ++end;
            const QString body = roffText(section.mid(i + 2, end - i - 2));
            // Any word of two or more characters starting with a capital counts as a key, so a tag
            // naming two keys gives both of them the same body.
            static const QRegularExpression name(QStringLiteral("\\b[A-Z]\\w+"));
            for (auto it = name.globalMatch(roffText({section.at(i + 1)})); it.hasNext();) {
                const QString key = it.next().captured();
                keys.append(key);
                // A key listed twice is kept once in this hash but twice in keys, so the order
                // check below catches it.
                described.insert(key, body);
            }
        }
        QCOMPARE(keys, tableKeys());

        for (const Setting &row : server::settingTable()) {
            const QString key = QString::fromLatin1(row.key);
            const QString body = described.value(key);
            // In the manual the range reads "min to max", unlike the example file's "min-max".
            if (row.kind() == Setting::Kind::Number)
                QVERIFY2(body.contains(QStringLiteral("%1 to %2").arg(row.min).arg(row.max)), qPrintable(key));
            // A setting without a default must say "default none" or "default neither", with or
            // without a capital and a colon; the others must show "(default " followed by the
            // value.
            if (row.defaultText().isEmpty())
                QVERIFY2(body.contains(QRegularExpression(QStringLiteral("[Dd]efault:? (none|neither)"))),
                         qPrintable(key + QStringLiteral(": ") + body));
            else
                QVERIFY2(body.contains(QStringLiteral("(default %1").arg(row.defaultText())),
                         qPrintable(key + QStringLiteral(": ") + body));
        }
    }

    void missingFileNamedExplicitly()
    {
        QString error;
        // A file named explicitly that doesn't exist fails the load, and the error names it.
        QVERIFY(!ServerSettings::load(dir.filePath(QStringLiteral("absent.ini")), &error));
        QVERIFY(error.contains(QStringLiteral("absent.ini")));
    }
};

// Runs the tests under a QCoreApplication, with no display needed.
QTEST_GUILESS_MAIN(TestServerSettings)
#include "tst_serversettings.moc"
