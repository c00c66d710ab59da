/*
 * Builds the server's QCommandLineParser and turns the arguments into ServerOptions, then into
 * ServerSettings. needsWindows() reads the raw arguments before any application object exists, so
 * that the application type can be chosen. parse() then returns Answer for help, version or a
 * parser error (answer() lets the parser print it and exit), Fail with an exit code and a message,
 * or Run with the options. settings() loads the INI file, applies the options gathered through the
 * setting table, and then sets the ports and data folder from the command line.
 */
#include "servercommandline.h"

#include "codes.h"
#include "languagechoice.h"
#include "serversettingtable.h"

#include <QCoreApplication>

#include <cstdlib>

namespace server {

namespace {

// `text` broken into lines of at most `width` characters at its spaces.
QString wrapped(const QString &text, qsizetype width)
{
    // Example with width 10, "aa bbb cccc dd": "aa" gives 2; "bbb" gives 2+1+3=6; "cccc" would
    // make 11, so it starts a new line at 4; "dd" gives 7. Result: "aa bbb\ncccc dd". A word
    // longer than the width sits alone on its line, unsplit, and runs of spaces collapse.
    QString out;
    qsizetype lineLength = 0;
    for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (lineLength > 0 && lineLength + 1 + word.size() > width) {
            out += QLatin1Char('\n');
            lineLength = 0;
        } else if (lineLength > 0) {
            out += QLatin1Char(' ');
            ++lineLength;
        }
        out += word;
        lineLength += word.size();
    }
    return out;
}

} // namespace

// The help option and the version option come from the parser; the other options are only built
// here and are added in the body. --port has a default value, --framed-port has none, so isSet()
// tells whether it was given.
ServerCommandLine::ServerCommandLine()
    : m_help(m_parser.addHelpOption())
    , m_version(m_parser.addVersionOption())
    , m_headless(QStringLiteral("headless"),
                 QStringLiteral("Run without a window: listen at once and log to standard output."))
    , m_port(QStringLiteral("port"),
             QStringLiteral("TCP port of the legacy protocol (0 picks a free one; default %1).")
                 .arg(chat::DefaultServerPort),
             QStringLiteral("N"), QString::number(chat::DefaultServerPort))
    , m_framedPort(QStringLiteral("framed-port"),
                   QStringLiteral("TCP port of the framed transport (0 picks a free one; default: the legacy port + 1, "
                                  "or a free one with --port 0)."),
                   QStringLiteral("N"))
    , m_noLegacy(QStringLiteral("no-legacy"),
                 QStringLiteral("Do not open the legacy port (same as the setting LegacyPort=false)."))
    , m_certificate(QStringLiteral("certificate"),
                    QStringLiteral("PEM certificate for TLS on the framed port, with --key (same as the setting "
                                   "Certificate; default: the server's own, made on first start)."),
                    QStringLiteral("FILE"))
    , m_key(QStringLiteral("key"), QStringLiteral("PEM private key of --certificate (same as the setting Key)."),
            QStringLiteral("FILE"))
    , m_requireEncryption(QStringLiteral("require-encryption"),
                          QStringLiteral("Refuse plain framed connections: TLS only on the framed port (same as the "
                                         "setting RequireEncryption=true)."))
    , m_config(QStringLiteral("config"),
               QStringLiteral("INI file to read the settings from (default: the per-user one, or the system-wide one "
                              "when there is none)."),
               QStringLiteral("FILE"))
    , m_language(QStringLiteral("language"),
                 QStringLiteral("Language of the window and the console: %1 (C: the texts as written in the program; "
                                "default: the system's language, C where there is no translation for it).")
                     .arg(chat::language::choices().join(QStringLiteral(", "))),
                 QStringLiteral("LANG"))
    , m_dataDir(QStringLiteral("data-dir"),
                QStringLiteral("Folder of the room's history, the server's certificate and its framed moderator "
                               "password (default: the service's state directory, else %1).")
                    .arg(QStringLiteral("~/.local/share/lanchat/chatserver")),
                QStringLiteral("DIR"))
    , m_roomName(QStringLiteral("room-name"),
                 QStringLiteral("The room's name announced on the LAN (same as the setting RoomName; default: "
                                "\"Chat on HOSTNAME\")."),
                 QStringLiteral("NAME"))
{
    m_parser.setApplicationDescription(description());
    // The help lists the options in this order.
    m_parser.addOptions({m_headless, m_dataDir, m_port, m_framedPort, m_noLegacy, m_certificate, m_key,
                         m_requireEncryption, m_config, m_language, m_roomName});
}

QString ServerCommandLine::description()
{
    QStringList keys;
    QString environment;
    // Every key in the setting table is listed, plus one sentence for each row that has an
    // environment variable.
    for (const Setting &row : settingTable()) {
        keys.append(QString::fromLatin1(row.key));
        if (row.environment)
            environment += QStringLiteral(" The environment variable %1 overrides %2.")
                               .arg(QString::fromLatin1(row.environment), QString::fromLatin1(row.key));
    }
    // Only the settings part is wrapped to 100 columns; the fixed text after it carries its own
    // line breaks.
    return QStringLiteral("LAN chat server.\n")
           + wrapped(QStringLiteral("Settings (INI file): %1.").arg(keys.join(QStringLiteral(", "))) + environment,
                     100)
           + QStringLiteral(
               "\n"
               "InitialModeratorPassword is the legacy port's, sent to every legacy client; FramedModeratorPassword,\n"
               "which no client is sent, is the framed transport's (default: made at random on first start and kept\n"
               "in the data folder).\n"
               "Headless commands on standard input: users, mode on, mode off, password [legacy|framed] OLD NEW "
               "REPEAT,\n"
               "history clear, activate, deactivate, quit.");
}

bool ServerCommandLine::needsWindows(const QStringList &arguments)
{
    // Index 0 is the program name; after "--" nothing counts as an option. Only the exact
    // spellings listed switch windows off.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a == QLatin1String("--"))
            break;
        for (const char *option : {"--headless", "--help", "-h", "--help-all", "-?", "--version", "-v"})
            if (a == QLatin1String(option))
                return false;
    }
    return true;
}

ServerCommandLine::Result ServerCommandLine::parse(const QStringList &arguments, bool windows)
{
    Result result;
    // Returns a copy of result, so each check below can end parse() in one statement.
    const auto fail = [&result](int exitCode, const QString &error) {
        result.outcome = Result::Outcome::Fail;
        result.exitCode = exitCode;
        result.error = error;
        return result;
    };
    // A parser error is an Answer too: answer() lets QCommandLineParser print it and exit.
    if (!m_parser.parse(arguments)) {
        result.outcome = Result::Outcome::Answer;
        result.error = m_parser.errorText();
        return result;
    }
    // help-all has no option object here, so it is tested by name.
    if (m_parser.isSet(m_help) || m_parser.isSet(QStringLiteral("help-all")) || m_parser.isSet(m_version)) {
        result.outcome = Result::Outcome::Answer;
        return result;
    }

    if (!m_parser.positionalArguments().isEmpty())
        return fail(2, QStringLiteral("unexpected argument %1 (see --help)").arg(m_parser.positionalArguments().first()));
    bool portOk = false;
    // Base 10 only; "-1", "abc" and "70000" all end in the error below.
    const uint portNumber = m_parser.value(m_port).toUInt(&portOk, 10);
    if (!portOk || portNumber > 65535)
        return fail(2, QStringLiteral("--port needs a number from 0 to 65535"));
    // The framed transport sits beside the legacy port unless told otherwise.
    uint framedNumber = portNumber == 0 ? 0 : portNumber + 1;
    if (m_parser.isSet(m_framedPort)) {
        framedNumber = m_parser.value(m_framedPort).toUInt(&portOk, 10);
        if (!portOk || framedNumber > 65535)
            return fail(2, QStringLiteral("--framed-port needs a number from 0 to 65535"));
    } else if (framedNumber > 65535) {
        return fail(2, QStringLiteral("--port 65535 leaves no port after it for the framed transport: give --framed-port"));
    }
    // Two zeros are allowed, since each listener then gets its own free port.
    if (framedNumber != 0 && framedNumber == portNumber)
        return fail(2, QStringLiteral("--framed-port must differ from --port"));
    // Comparing the two isSet() results refuses exactly one of the pair given alone.
    if (m_parser.isSet(m_certificate) != m_parser.isSet(m_key))
        return fail(2, QStringLiteral("--certificate and --key go together: give both or neither"));
    const bool headless = m_parser.isSet(m_headless);
    // needsWindows() was true but there was no display: exit code 1, unlike the usage errors' 2.
    if (!headless && !windows)
        return fail(1, QStringLiteral("no display to open the window on: set DISPLAY, or start with --headless"));
    // Reached only when --headless follows "--"; there is no such use.
    if (headless && windows)
        return fail(2, QStringLiteral("--headless must come before \"--\""));
    const QString language = m_parser.value(m_language);
    if (m_parser.isSet(m_language) && !chat::language::isChoice(language))
        return fail(2, QStringLiteral("--language takes one of %1, not '%2'")
                           .arg(chat::language::choices().join(QStringLiteral(", ")), language));

    ServerOptions &options = result.options;
    options.headless = headless;
    options.port = quint16(portNumber);
    options.framedPort = quint16(framedNumber);
    options.configFile = m_parser.value(m_config);
    options.dataFolder = m_parser.value(m_dataDir);
    options.language = language;
    // Each table row with a command-line option that was given adds its key: a flag row carries
    // its fixed optionValue (as for --no-legacy), the others carry the option's argument.
    for (const Setting &row : settingTable()) {
        const QString option = row.option ? QString::fromLatin1(row.option) : QString();
        if (!option.isEmpty() && m_parser.isSet(option))
            options.settings.insert(QString::fromLatin1(row.key),
                                    row.optionValue ? QString::fromLatin1(row.optionValue) : m_parser.value(option));
    }
    result.outcome = Result::Outcome::Run;
    return result;
}

void ServerCommandLine::answer(QCoreApplication &app)
{
    // If process() returns, the program still exits with a failure code.
    m_parser.process(app); // prints the help, the version or the error, and exits
    std::exit(EXIT_FAILURE);
}

std::optional<ServerSettings> ServerCommandLine::settings(const ServerOptions &options, QString *error)
{
    // Lets callers pass a null error pointer.
    QString scratch;
    if (!error)
        error = &scratch;
    std::optional<ServerSettings> settings = ServerSettings::load(options.configFile, error);
    if (!settings)
        return std::nullopt;
    for (auto given = options.settings.cbegin(); given != options.settings.cend(); ++given) {
        const Setting *row = findSetting(given.key());
        Q_ASSERT(row); // parse() names rows of the table only
        // A value the row rejects stops the load, with the reason in *error.
        if (row && !row->assign(*settings, given.value(), error))
            return std::nullopt;
    }
    // parse() always fills these, defaults included, so they replace whatever the INI file said.
    settings->port = options.port;
    settings->framedPort = options.framedPort;
    settings->dataFolder = options.dataFolder;
    return settings;
}

} // namespace server
