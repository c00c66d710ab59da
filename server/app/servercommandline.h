#pragma once

#include "serversettings.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

class QCoreApplication;

namespace server {

// What the command line asks of the server program.
struct ServerOptions
{
    // Run without a window: listen at once and log to standard output.
    bool headless = false;
    quint16 port = chat::DefaultServerPort;
    // 0 picks a free one.
    quint16 framedPort = chat::DefaultServerPort + 1;
    // The settings file (--config); empty: the per-user or system-wide one.
    QString configFile;
    // --data-dir; empty: the default folder.
    QString dataFolder;
    // --language; empty: the system's.
    QString language;
    // The settings of the file that options give (--no-legacy,
    // --certificate …): key and value as the file would write them. They
    // win over the file.
    QHash<QString, QString> settings;
};

// The server's command line:
//
//   [--headless] [--port N] [--framed-port N] [--no-legacy]
//   [--require-encryption] [--certificate FILE --key FILE] [--config FILE]
//   [--data-dir DIR] [--language C|en|id] [--room-name NAME]
//
// parse() reads it without starting anything, so that every answer can be
// checked without a server; the program prints what it says.
class ServerCommandLine
{
public:
    ServerCommandLine();

    QCommandLineParser &parser() { return m_parser; }

    // --help, --version and --headless must work without a display, so the
    // kind of application is chosen from the arguments (the program's name
    // first) before one exists: false when they ask for no window.
    static bool needsWindows(const QStringList &arguments);

    struct Result
    {
        enum class Outcome {
            Run,    // start the server with `options`
            Answer, // --help, --version, or what the parser refused (`error`):
                    // answer() prints it and ends the program
            Fail,   // print `error` and end with `exitCode`
        };
        Outcome outcome = Outcome::Fail;
        ServerOptions options;
        QString error;
        int exitCode = 0;
    };

    // Reads `arguments` (the program's name first). `windows`: the program
    // can open its window (it runs a widget application). The errors stay in
    // the source language, as the command line does.
    Result parse(const QStringList &arguments, bool windows);

    // Prints the help, the version or the parser's error the way
    // QCommandLineParser does and ends the program; for Outcome::Answer.
    [[noreturn]] void answer(QCoreApplication &app);

    // The settings the program runs with: the file's (and the environment's),
    // with what the options give on top. Empty, and the reason in *error,
    // when the file cannot be read or holds a value the setting does not take.
    static std::optional<ServerSettings> settings(const ServerOptions &options, QString *error);

    // The description --help starts with: what the program is, its settings
    // (from the table of settings) and the headless commands.
    static QString description();

private:
    QCommandLineParser m_parser;
    QCommandLineOption m_help;
    QCommandLineOption m_version;
    QCommandLineOption m_headless;
    QCommandLineOption m_port;
    QCommandLineOption m_framedPort;
    QCommandLineOption m_noLegacy;
    QCommandLineOption m_certificate;
    QCommandLineOption m_key;
    QCommandLineOption m_requireEncryption;
    QCommandLineOption m_config;
    QCommandLineOption m_language;
    QCommandLineOption m_dataDir;
    QCommandLineOption m_roomName;
};

} // namespace server
