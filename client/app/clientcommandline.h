#pragma once

#include "clientoptions.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>

#include <optional>

namespace client {

// The client's command line:
//
//   [--server-port N] [--framed-port N] [--legacy]
//   [--transfer-port N] [--transfer-address A]
//   [--name TEXT] [--nick TEXT] [--host HOST] [--connect] [--settings FILE]
//   [--language C|en|id]
//
// The options let several clients run on one machine and let scripts start a
// ready client: --name, --nick and --host fill the registration dialog and
// --connect presses its OK at start. They win over what the client
// remembers from its last run (--settings names the file it keeps that in). A program built on the client (the
// screenshot tool) adds options of its own to parser() before parse().
class ClientCommandLine
{
public:
    // `program` names the program in --help, --version and error messages.
    explicit ClientCommandLine(const QString &program);

    QCommandLineParser &parser() { return m_parser; }

    // Reads the command line. Returns the options when the program should
    // run. Otherwise --help, --version or a bad option has been answered
    // without a window, so that they work where there is no display, and the
    // program ends with `exitCode`.
    std::optional<ClientOptions> parse(int &argc, char **argv, int *exitCode);

private:
    void fail(const QString &message) const;

    QString m_program;
    QCommandLineParser m_parser;
    QCommandLineOption m_help;
    QCommandLineOption m_version;
    QCommandLineOption m_serverPort;
    QCommandLineOption m_framedPort;
    QCommandLineOption m_legacy;
    QCommandLineOption m_trustFingerprint;
    QCommandLineOption m_transferPort;
    QCommandLineOption m_transferAddress;
    QCommandLineOption m_name;
    QCommandLineOption m_nick;
    QCommandLineOption m_host;
    QCommandLineOption m_connect;
    QCommandLineOption m_settings;
    QCommandLineOption m_language;
    QCommandLineOption m_discover;
};

} // namespace client
