// The server's command line: what each line of arguments starts, or the error
// it ends with, decided without starting a server; and how the options that
// give a setting win over the settings file.

#include "servercommandline.h"
#include "serversettingtable.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using server::ServerCommandLine;
using Outcome = ServerCommandLine::Result::Outcome;

namespace {

// The options in one line: "headless 200/201", then what else was given.
QString summary(const server::ServerOptions &o)
{
    // The first part is always present: the mode word, then the legacy and framed ports. Defaults
    // read "headless 200/201", and "--port 2000" reads "headless 2000/2001".
    QStringList parts{QStringLiteral("%1 %2/%3")
                          .arg(o.headless ? QStringLiteral("headless") : QStringLiteral("window"))
                          .arg(o.port)
                          .arg(o.framedPort)};
    // Config file, data folder and language appear only when given, each as name=value, so a row's
    // expected text lists exactly the options that row sets.
    if (!o.configFile.isEmpty())
        parts.append(QStringLiteral("config=") + o.configFile);
    if (!o.dataFolder.isEmpty())
        parts.append(QStringLiteral("data=") + o.dataFolder);
    if (!o.language.isEmpty())
        parts.append(QStringLiteral("language=") + o.language);
    // Options that give a setting are keyed by the setting's name. They are sorted before joining
    // so the text does not depend on the container's iteration order; that is why expected strings
    // list them alphabetically, e.g. "Certificate=c.pem Key=k.pem LegacyPort=false
    // RequireEncryption=true".
    QStringList settings;
    for (auto it = o.settings.cbegin(); it != o.settings.cend(); ++it)
        settings.append(it.key() + QLatin1Char('=') + it.value());
    std::sort(settings.begin(), settings.end());
    // The settings always come last, after the ports and the file and language parts.
    return (parts + settings).join(QLatin1Char(' '));
}

// Builds an argument list as the program receives it: the program name first, then the text split
// at single spaces. No argument made here can hold a space, so a path that might is appended to
// the result separately.
QStringList line(const char *arguments)
{
    QStringList list{QStringLiteral("chatserver")};
    const QString text = QString::fromUtf8(arguments);
    // Splitting an empty QString yields one empty element, which the parser would take as a
    // positional argument; the check keeps "" as the bare program name.
    if (!text.isEmpty())
        list += text.split(QLatin1Char(' '));
    return list;
}

} // namespace

// One temporary directory lives as long as the test object: it holds the redirected user and
// system settings locations and every ini file the tests write.
class TestServerCommandLine : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private Q_SLOTS:
    // Runs once before all tests. It points the user settings location (through XDG_CONFIG_HOME)
    // and the system INI location into the temporary directory, so no settings file already on the
    // machine can change what parse or settings return.
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("chatserver"));
        // No settings file of the developer's or the machine's.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("user"))));
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, dir.filePath(QStringLiteral("system")));
        // Removing the variable keeps the environment from overriding InitialModeratorPassword,
        // the override that the help text describes.
        qunsetenv(server::ServerSettings::PasswordVariable);
    }

    // A warning of the parser (an option asked for that it does not have)
    // is a fault of the program.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("."))); }

    // Each row is one command line and the outcome it must produce. "windows" tells parse whether
    // a window system is available, and "exitCode" is checked only for Fail rows.
    void parse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("windows"); // the program runs a widget application
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said"); // Run: the options' summary; otherwise part of the error
        // Run rows always expect exit code 0 and are checked through the options' summary.
        const auto run = [](const char *name, const char *arguments, bool windows, const char *options) {
            QTest::newRow(name) << line(arguments) << windows << int(Outcome::Run) << 0 << QString::fromUtf8(options);
        };
        // Fail rows pass windows as false, which is what lets the empty line end with the
        // missing-display error.
        const auto fail = [](const char *name, const char *arguments, int exitCode, const char *error) {
            QTest::newRow(name) << line(arguments) << false << int(Outcome::Fail) << exitCode << QString::fromUtf8(error);
        };
        // Answer rows carry the error text the parser produces itself: empty for help and version,
        // the parser's own wording for an unknown option or a missing value.
        const auto answer = [](const char *name, const char *arguments, const char *error) {
            QTest::newRow(name) << line(arguments) << false << int(Outcome::Answer) << 0 << QString::fromUtf8(error);
        };

        run("headless, defaults", "--headless", false, "headless 200/201");
        run("window", "", true, "window 200/201");
        // Without --framed-port the framed port is the legacy port plus one: 2000 gives 2001, and
        // 65534 gives 65535.
        run("framed port after the legacy one", "--headless --port 2000", false, "headless 2000/2001");
        run("--port=N", "--headless --port=65534", false, "headless 65534/65535");
        // Port 0 is the exception: the framed port stays 0 rather than becoming 1.
        run("--port 0: both free", "--headless --port 0", false, "headless 0/0");
        // 65535 is accepted here only because the framed port is given; compare the row "no port
        // after 65535".
        run("framed port given", "--headless --port 65535 --framed-port 80", false, "headless 65535/80");
        run("both 0", "--headless --port 0 --framed-port 0", false, "headless 0/0");
        // These options never show up as fields of their own. Each becomes a settings entry, and
        // the flags give fixed values: --no-legacy gives LegacyPort=false.
        run("options that give settings", "--headless --no-legacy --require-encryption --certificate c.pem --key k.pem",
            false, "headless 200/201 Certificate=c.pem Key=k.pem LegacyPort=false RequireEncryption=true");
        run("files and language", "--headless --config a.ini --data-dir /srv/chat --language id", false,
            "headless 200/201 config=a.ini data=/srv/chat language=id");

        // Bad values end with exit code 2: 70000, -1 and 65536 fall outside 0 to 65535, and 20x
        // and x are not numbers.
        fail("port too big", "--headless --port 70000", 2, "--port needs a number from 0 to 65535");
        fail("port negative", "--headless --port -1", 2, "--port needs a number from 0 to 65535");
        fail("port not a number", "--headless --port=20x", 2, "--port needs a number from 0 to 65535");
        fail("framed port not a number", "--headless --framed-port x", 2, "--framed-port needs a number from 0 to 65535");
        fail("framed port too big", "--headless --framed-port 65536", 2, "--framed-port needs a number from 0 to 65535");
        // 65535 plus one would leave the range, so without --framed-port there is no default
        // framed port.
        fail("no port after 65535", "--headless --port 65535", 2,
             "--port 65535 leaves no port after it for the framed transport: give --framed-port");
        // Equal ports fail even when both are given explicitly.
        fail("same ports", "--headless --port 2400 --framed-port 2400", 2, "--framed-port must differ from --port");
        fail("certificate alone", "--headless --certificate c.pem", 2,
             "--certificate and --key go together: give both or neither");
        fail("key alone", "--headless --key k.pem", 2, "--certificate and --key go together: give both or neither");
        fail("an argument", "--headless extra", 2, "unexpected argument extra (see --help)");
        // After "--" everything is positional, so even a known option is an unexpected argument.
        fail("--headless after --", "-- --headless", 2, "unexpected argument --headless (see --help)");
        // This is the only failure with exit code 1 rather than 2. The line itself is valid, but
        // it asks for a window while windows is false.
        fail("window without a display", "", 1, "no display to open the window on: set DISPLAY, or start with --headless");
        fail("unknown language", "--headless --language xx", 2, "--language takes one of C, en, id, not 'xx'");

        // Help, help-all and -v end with Answer and no error text.
        answer("help", "--help", "");
        answer("help-all", "--help-all", "");
        answer("version", "-v", "");
        // An unknown option and a missing value also end with Answer, not Fail, carrying the
        // parser's own message as the error.
        answer("unknown option", "--headless --bogus", "Unknown option 'bogus'.");
        answer("value missing", "--headless --port", "Missing value after '--port'.");
    }

    // Compares the outcome first. A Run row is then checked through summary and any other row
    // through the error text. The exit code is checked only for Fail, since Answer rows carry an
    // unchecked 0 there.
    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, windows);
        QFETCH(int, outcome);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        // A fresh parser per row, so nothing from one row's parse can reach the next.
        ServerCommandLine commandLine;
        const ServerCommandLine::Result result = commandLine.parse(arguments, windows);
        QCOMPARE(int(result.outcome), outcome);
        if (result.outcome == Outcome::Run) {
            QCOMPARE(summary(result.options), said);
            return;
        }
        QCOMPARE(result.error, said);
        if (result.outcome == Outcome::Fail)
            QCOMPARE(result.exitCode, exitCode);
    }

    // Which arguments make the program start without a window system, before
    // it has read them.
    void needsWindows_data()
    {
        // needsWindows is static and takes the raw list, so it is asked without building a
        // ServerCommandLine.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("windows");
        QTest::newRow("nothing") << line("") << true;
        // --headless counts wherever it stands before "--", here after a port option and its
        // value.
        QTest::newRow("--headless") << line("--port 2000 --headless") << false;
        // Each help and version spelling, long or short, also starts without a window system.
        for (const char *option : {"--help", "-h", "--help-all", "-?", "--version", "-v"})
            QTest::newRow(option) << line(option) << false;
        // After "--" the word is a positional argument, as in the parse rows, so a window is still
        // needed.
        QTest::newRow("after --") << line("-- --headless") << true;
        // Only the exact word counts: --headless=x is not taken as --headless.
        QTest::newRow("--headless=x is no --headless") << line("--headless=x") << true;
    }
    void needsWindows()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, windows);
        QCOMPARE(ServerCommandLine::needsWindows(arguments), windows);
    }

    // An option that gives a setting wins over the file; the file gives the
    // rest, and a bad file is an error before anything starts.
    void optionsWinOverTheFile()
    {
        // The file gives every value differently from the options used below, plus HistoryDays,
        // which no option below sets, so each value shows which source won.
        const QString ini = dir.filePath(QStringLiteral("site.ini"));
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\nLegacyPort=true\nRequireEncryption=false\nCertificate=/etc/file.crt\n"
                   "Key=/etc/file.key\nHistoryDays=7\n");
        file.close();

        ServerCommandLine plain;
        // The ini path is appended as its own argument rather than put into the text given to
        // line, which splits at spaces.
        const ServerCommandLine::Result withoutOptions = plain.parse(line("--headless --config") << ini, false);
        QCOMPARE(int(withoutOptions.outcome), int(Outcome::Run));
        // settings reads the file named in the options and yields an empty result on failure. The
        // error pointer is null here because success is expected.
        const auto fromFile = ServerCommandLine::settings(withoutOptions.options, nullptr);
        QVERIFY(fromFile);
        QVERIFY(fromFile->legacyPort);
        QVERIFY(!fromFile->requireEncryption);
        QCOMPARE(fromFile->certificateFile, QStringLiteral("/etc/file.crt"));
        QCOMPARE(fromFile->historyDays, 7);

        // The same file, now with an option for every value it gives except HistoryDays: each
        // option wins, and HistoryDays still comes from the file.
        ServerCommandLine given;
        const ServerCommandLine::Result result =
            given.parse(line("--headless --port 0 --data-dir /srv/chat --no-legacy --require-encryption "
                             "--certificate c.pem --key k.pem --config")
                            << ini,
                        false);
        QCOMPARE(int(result.outcome), int(Outcome::Run));
        QString error;
        const auto s = ServerCommandLine::settings(result.options, &error);
        QVERIFY2(s, qPrintable(error));
        QVERIFY(!s->legacyPort);
        QVERIFY(s->requireEncryption);
        QCOMPARE(s->certificateFile, QStringLiteral("c.pem"));
        QCOMPARE(s->keyFile, QStringLiteral("k.pem"));
        QCOMPARE(s->historyDays, 7);
        // Port 0 reaches the settings as 0 for both ports, as in the summary row "--port 0: both
        // free".
        QCOMPARE(s->port, quint16(0));
        QCOMPARE(s->framedPort, quint16(0));
        QCOMPARE(s->dataFolder, QStringLiteral("/srv/chat"));

        // A value out of range in the file is not mended by an option.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The rewritten file holds only a LegacyPort value that is neither true nor false.
        file.write("[General]\nLegacyPort=maybe\n");
        file.close();
        ServerCommandLine bad;
        // parse still ends with Run here. The bad value is found only when settings reads the
        // file, and --no-legacy does not hide it.
        QVERIFY(!ServerCommandLine::settings(bad.parse(line("--headless --no-legacy --config") << ini, false).options,
                                             &error));
        QCOMPARE(error, QStringLiteral("setting LegacyPort must be true or false"));

        // A missing config file is likewise no parse error; settings fails with the path in its
        // message.
        ServerCommandLine missing;
        QVERIFY(!ServerCommandLine::settings(
            missing.parse(line("--headless --config /nonexistent/chat.ini"), false).options, &error));
        QCOMPARE(error, QStringLiteral("cannot read configuration file /nonexistent/chat.ini"));
    }

    // Every setting of the table that has an option: the option gives what
    // the same value in the file gives.
    void everySettingOptionActsAsTheFile()
    {
        // Builds one command line and one ini file from the same table rows, so both sources give
        // the same value for every setting that has an option.
        QStringList arguments = line("--headless");
        QByteArray ini = "[General]\n";
        int count = 0;
        for (const server::Setting &row : server::settingTable()) {
            // Rows without an option are left out of both sources, so those settings stay at their
            // defaults on each side.
            if (!row.option)
                continue;
            ++count;
            arguments.append(QStringLiteral("--") + QLatin1String(row.option));
            // A row whose option takes no argument has a fixed value (optionValue). Otherwise the
            // option gets the argument "given-" plus the key; RoomName, for example, gets
            // "given-RoomName", the value checked below.
            QByteArray value = row.optionValue;
            if (!row.optionValue) {
                value = QByteArray("given-") + row.key;
                arguments.append(QString::fromLatin1(value));
            }
            // Not the default, or the option would prove nothing.
            QVERIFY2(QString::fromLatin1(value) != row.defaultText(), row.key);
            // The ini line repeats the same value under the setting's key.
            ini += QByteArray(row.key) + '=' + value + '\n';
        }
        // Guards against a table with no options, which would let every comparison below pass with
        // nothing compared.
        QVERIFY(count > 0);
        const QString path = dir.filePath(QStringLiteral("same.ini"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ini);
        file.close();

        ServerCommandLine fromOptions;
        const ServerCommandLine::Result result = fromOptions.parse(arguments, false);
        QCOMPARE(int(result.outcome), int(Outcome::Run));
        // Each option that gives a setting adds exactly one entry, so the size equals the number
        // of rows counted above.
        QCOMPARE(result.options.settings.size(), count);
        const auto byOptions = ServerCommandLine::settings(result.options, nullptr);
        ServerCommandLine fromFile;
        const auto byFile =
            ServerCommandLine::settings(fromFile.parse(line("--headless --config") << path, false).options, nullptr);
        // Both must succeed before any field is compared. The last checks pin the values
        // themselves, so matching defaults on both sides could not pass.
        QVERIFY(byOptions && byFile);
        QCOMPARE(byOptions->legacyPort, byFile->legacyPort);
        QCOMPARE(byOptions->requireEncryption, byFile->requireEncryption);
        QCOMPARE(byOptions->certificateFile, byFile->certificateFile);
        QCOMPARE(byOptions->keyFile, byFile->keyFile);
        QCOMPARE(byOptions->roomName, byFile->roomName);
        QCOMPARE(byOptions->roomName, QByteArray("given-RoomName"));
        QVERIFY(!byOptions->legacyPort);
        QVERIFY(byOptions->requireEncryption);
    }

    // --help names every setting of the table, in lines of at most 100
    // characters, and the variable that overrides one.
    void helpListsEverySetting()
    {
        // The description is flattened so that a sentence wrapped across lines, like the one about
        // the environment variable, is found as one string.
        const QString description = ServerCommandLine::description();
        const QString flat = QString(description).replace(QLatin1Char('\n'), QLatin1Char(' '));
        // A key counts as named only when a comma or a full stop follows it, so a key that merely
        // begins a longer word is not counted.
        for (const server::Setting &row : server::settingTable())
            QVERIFY2(flat.contains(QLatin1String(row.key) + QLatin1Char(',')) || flat.contains(QLatin1String(row.key) + QLatin1Char('.')),
                     row.key);
        QVERIFY(flat.contains(QStringLiteral("The environment variable CHATSERVER_INITIAL_MODERATOR_PASSWORD overrides "
                                             "InitialModeratorPassword.")));
        // Only the text before the line starting "InitialModeratorPassword is" is held to 100
        // characters a line.
        const QString settingsPart = description.section(QStringLiteral("\nInitialModeratorPassword is"), 0, 0);
        for (const QString &l : settingsPart.split(QLatin1Char('\n')))
            QVERIFY2(l.size() <= 100, qPrintable(l));
        ServerCommandLine commandLine;
        // The parser's help text must contain the description unchanged.
        QVERIFY(commandLine.parser().helpText().contains(description));
    }
};

// QTEST_GUILESS_MAIN creates no GUI application, which is why every parse row states whether
// windows are available.
QTEST_GUILESS_MAIN(TestServerCommandLine)
#include "tst_servercommandline.moc"
