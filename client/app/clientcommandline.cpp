/*
 * Builds a Qt command-line parser for the chat client and turns its arguments into checked
 * ClientOptions. The constructor declares every option with its help text and defaults. parse()
 * reads argv without an application object and lets Qt answer --help, --version and parse errors.
 * It then validates each value in turn, reporting the first bad one through fail() and returning
 * nothing. The exit code stays 1 on every early return and becomes 0 only when all checks pass.
 */
#include "clientcommandline.h"

#include "codes.h"
#include "fingerprint.h"
#include "languagechoice.h"
#include "roomfinder.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QStringList>

#include <cstdio>

namespace client {

namespace {

// Accepts only base-10 numbers from 1 to 65535. For example, "8080" gives 8080, while "0", "70000"
// and "abc" give nullopt.
std::optional<quint16> parsePort(const QString &text)
{
    bool ok = false;
    const uint value = text.toUInt(&ok, 10);
    if (!ok || value == 0 || value > 65535)
        return std::nullopt;
    return quint16(value);
}

} // namespace

// The initializers depend on m_parser being declared before m_help and m_version, because
// addHelpOption() and addVersionOption() run on it here. --server-port and --transfer-port carry
// default values, so value() always yields text for them. --framed-port has no default and is only
// read when it is set.
ClientCommandLine::ClientCommandLine(const QString &program)
    : m_program(program)
    , m_help(m_parser.addHelpOption())
    , m_version(m_parser.addVersionOption())
    , m_serverPort(QStringLiteral("server-port"),
                   QStringLiteral("Port of the chat server (default %1).").arg(chat::DefaultServerPort),
                   QStringLiteral("N"), QString::number(chat::DefaultServerPort))
    , m_framedPort(QStringLiteral("framed-port"),
                   QStringLiteral("Port of the server's framed transport, tried first (default: the server port + 1)."),
                   QStringLiteral("N"))
    , m_legacy(QStringLiteral("legacy"), QStringLiteral("Use the server's legacy port only."))
    , m_trustFingerprint(QStringLiteral("trust-fingerprint"),
                         QStringLiteral("Trust the server certificate of this fingerprint without asking "
                                        "(SHA256:<64 hex digits>, as the server prints it)."),
                         QStringLiteral("SHA256:HEX"))
    , m_transferPort(QStringLiteral("transfer-port"),
                     QStringLiteral("Port on which files from other users are received (default %1). On the "
                                    "framed transport it is told to the sender with each accepted offer; a "
                                    "sender on the legacy port sends to its own transfer port number.")
                         .arg(chat::DefaultTransferPort),
                     QStringLiteral("N"), QString::number(chat::DefaultTransferPort))
    , m_transferAddress(QStringLiteral("transfer-address"),
                        QStringLiteral("IPv4 address on which files are received and which is announced to senders "
                                       "(default: every address, announcing the first IPv4 address of the host name)."),
                        QStringLiteral("A"))
    , m_name(QStringLiteral("name"), QStringLiteral("Your name, for the connection dialog."), QStringLiteral("TEXT"))
    , m_nick(QStringLiteral("nick"), QStringLiteral("Your nickname, for the connection dialog."),
             QStringLiteral("TEXT"))
    , m_host(QStringLiteral("host"), QStringLiteral("Host name or address of the server, for the connection dialog."),
             QStringLiteral("HOST"))
    , m_connect(QStringLiteral("connect"), QStringLiteral("Press the connection dialog's OK at start."))
    , m_settings(QStringLiteral("settings"),
                 QStringLiteral("File in which the client remembers the connection dialog's fields, the window's "
                                "place and size and the view's settings (default: "
                                "~/.config/lanchat/chatclient.ini)."),
                 QStringLiteral("FILE"))
    , m_language(QStringLiteral("language"),
                 QStringLiteral("Language of the windows: %1 (C: the texts as written in the program; default: "
                                "the system's language, C where there is no translation for it).")
                     .arg(chat::language::choices().join(QStringLiteral(", "))),
                 QStringLiteral("LANG"))
    , m_discover(QStringLiteral("discover"),
                 QStringLiteral("Where the connection dialog looks for rooms: IPv4 addresses separated by commas, "
                                "each with an optional :PORT (default: the framed port; without this option the "
                                "broadcast address of every interface and 127.0.0.1)."),
                 QStringLiteral("ADDRESS[:PORT],..."))
{
    m_parser.setApplicationDescription(QStringLiteral("LAN chat client"));
    // Options that other programs add through parser() must be added before parse() runs.
    m_parser.addOptions({m_serverPort, m_framedPort, m_legacy, m_trustFingerprint, m_transferPort, m_transferAddress, m_name, m_nick, m_host, m_connect, m_settings, m_language, m_discover});
}

// Only reports the error and does not exit. The caller returns nullopt and leaves the exit code at
// 1.
void ClientCommandLine::fail(const QString &message) const
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(m_program), qPrintable(message));
    std::fprintf(stderr, "Try '%s --help' for more information.\n", qPrintable(m_program));
}

// Preset to failure so that every early return below reports exit code 1.
std::optional<ClientOptions> ClientCommandLine::parse(int &argc, char **argv, int *exitCode)
{
    *exitCode = 1;
    // The arguments are converted here so that parse() can run before any application object
    // exists.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));

    const bool parsed = m_parser.parse(arguments);
    // "help-all" is checked by name because no option object is kept for it.
    if (!parsed || m_parser.isSet(m_help) || m_parser.isSet(QStringLiteral("help-all"))
        || m_parser.isSet(m_version)) {
        // A temporary non-GUI application, created only because process() needs one to print and
        // exit.
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(m_program);
        QCoreApplication::setApplicationVersion(QStringLiteral(CHAT_VERSION));
        m_parser.process(app); // prints the help, the version or the error, and exits
        return std::nullopt;
    }

    ClientOptions options;
    // A value given as "" or out of range fails here, because the default applies only when the
    // option is absent.
    const std::optional<quint16> serverPort = parsePort(m_parser.value(m_serverPort));
    if (!serverPort) {
        fail(QStringLiteral("--server-port needs a port number from 1 to 65535, not '%1'")
                 .arg(m_parser.value(m_serverPort)));
        return std::nullopt;
    }
    const std::optional<quint16> transferPort = parsePort(m_parser.value(m_transferPort));
    if (!transferPort) {
        fail(QStringLiteral("--transfer-port needs a port number from 1 to 65535, not '%1'")
                 .arg(m_parser.value(m_transferPort)));
        return std::nullopt;
    }
    options.serverPort = *serverPort;
    // When --framed-port is not given, framedPort stays 0, which means the port after serverPort.
    if (m_parser.isSet(m_framedPort)) {
        const std::optional<quint16> framedPort = parsePort(m_parser.value(m_framedPort));
        if (!framedPort) {
            fail(QStringLiteral("--framed-port needs a port number from 1 to 65535, not '%1'")
                     .arg(m_parser.value(m_framedPort)));
            return std::nullopt;
        }
        options.framedPort = *framedPort;
    }
    options.legacyOnly = m_parser.isSet(m_legacy);
    // The program always asks for TLS on the framed transport.
    options.tls = true;
    if (m_parser.isSet(m_trustFingerprint)) {
        // An unparsable fingerprint comes back empty, and that is treated as an error.
        options.trustFingerprint = chat::fingerprint::parse(m_parser.value(m_trustFingerprint));
        if (options.trustFingerprint.isEmpty()) {
            fail(QStringLiteral("--trust-fingerprint needs SHA256: and 64 hex digits, not '%1'")
                     .arg(m_parser.value(m_trustFingerprint)));
            return std::nullopt;
        }
    }
    options.transferPort = *transferPort;
    options.transferAddress = m_parser.value(m_transferAddress);
    // An empty address is allowed and keeps the host-name default. Any text that is not an IPv4
    // address fails, and that includes IPv6 addresses.
    if (!options.transferAddress.isEmpty()
        && QHostAddress(options.transferAddress).protocol() != QAbstractSocket::IPv4Protocol) {
        fail(QStringLiteral("--transfer-address needs an IPv4 address, not '%1'").arg(options.transferAddress));
        return std::nullopt;
    }
    // These fields are set only when given, so an absent option stays nullopt while an explicit
    // empty value becomes an empty string.
    if (m_parser.isSet(m_name))
        options.name = m_parser.value(m_name);
    if (m_parser.isSet(m_nick))
        options.nick = m_parser.value(m_nick);
    if (m_parser.isSet(m_host))
        options.host = m_parser.value(m_host);
    options.connectAtStart = m_parser.isSet(m_connect);
    // isSet() is needed because value() would return the default even when the option is absent.
    options.serverPortGiven = m_parser.isSet(m_serverPort);
    options.rememberSettings = true;
    options.findRooms = true;
    if (m_parser.isSet(m_discover)) {
        options.discover = m_parser.value(m_discover);
        // The text is only validated here. options.discover keeps it exactly as the user typed it.
        if (!RoomFinder::parseTargets(options.discover, 1)) {
            fail(QStringLiteral("--discover needs IPv4 addresses, each with an optional :PORT from 1 to 65535, "
                                "separated by commas, not '%1'")
                     .arg(options.discover));
            return std::nullopt;
        }
    }
    // Empty when not given, which selects the per-user location.
    options.settingsFile = m_parser.value(m_settings);
    if (m_parser.isSet(m_language)) {
        options.language = m_parser.value(m_language);
        // The value must be one of chat::language::choices() exactly as spelled.
        if (!chat::language::isChoice(options.language)) {
            fail(QStringLiteral("--language takes one of %1, not '%2'")
                     .arg(chat::language::choices().join(QStringLiteral(", ")), options.language));
            return std::nullopt;
        }
    }
    *exitCode = 0;
    // Reached only after every check has passed, with the exit code set to 0.
    return options;
}

} // namespace client
