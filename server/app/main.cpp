#include "serverwindow.h"
#include "servercommandline.h"
#include "serverconsole.h"
#include "servercore.h"
#include "serversettings.h"
#include "signalwatcher.h"
#include "serversocketlink.h"
#include "sqlitehistory.h"
#include "topicfile.h"
#include "serveridentity.h"
#include "moderatorsecret.h"

#include "codes.h"
#include "languagechoice.h"
#include "textcodec.h"

#include <QApplication>
#include <QMessageBox>
#include <QCoreApplication>
#include <QHostInfo>
#include <QSslSocket>

#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>

#include <unistd.h>

namespace {

// Whether a window can be opened at all: without a display Qt would abort
// before the command line is even read.
bool hasDisplay()
{
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        if (!qEnvironmentVariableIsEmpty(name))
            return true;
    return false;
}

void printError(const QString &text)
{
    const QByteArray bytes = QStringLiteral("chatserver: %1\n").arg(text).toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

// The room's history, when the settings keep one. A second server on the
// same data folder is refused (nullptr, *refused set); a history that cannot
// be opened otherwise leaves one log line and the chat runs without it.
std::unique_ptr<server::SqliteHistory> openHistory(const server::ServerSettings &settings, server::ServerView &view,
                                                   QString *refused)
{
    if (!settings.history)
        return nullptr;
    const QString folder = settings.dataFolderOrDefault();
    auto history = std::make_unique<server::SqliteHistory>(folder, settings.historyLines, settings.historyDays);
    history->setLogger([&view](const QString &text) { view.logLine(text); });
    QString error;
    switch (history->open(&error)) {
    case server::SqliteHistory::OpenResult::Opened:
        return history;
    case server::SqliteHistory::OpenResult::Locked:
        *refused = error;
        return nullptr;
    case server::SqliteHistory::OpenResult::Failed:
        break;
    }
    view.logLine(QCoreApplication::translate("ServerMain", "no history: %1").arg(error));
    return nullptr;
}

// The TLS identity of the framed port: the site's pair when named, else the
// server's own, made on first start. Empty (plain framed only) when this Qt
// has no TLS; an error when a pair was asked for and cannot be used.
std::optional<server::ServerIdentity> tlsIdentity(const server::ServerSettings &settings, QString *error)
{
    if (!QSslSocket::supportsSsl()) {
        *error = QCoreApplication::translate("ServerMain", "TLS is not available (no TLS backend of Qt "
                                                           "with OpenSSL found)");
        return std::nullopt;
    }
    if (!settings.certificateFile.isEmpty())
        return server::ServerIdentity::load(settings.certificateFile, settings.keyFile, error);
    // The same folder as the history's (--data-dir).
    const QString folder = settings.dataFolderOrDefault();
    return server::ServerIdentity::loadOrCreate(folder, QHostInfo::localHostName(), error);
}

// Where a new framed moderator password goes: to the file of the server's
// own, or, when the setting gives one, nowhere (the setting wins at the next
// start, which the log says).
std::function<QString(const QByteArray &)> framedPasswordKeeper(const std::optional<server::ModeratorSecret> &secret)
{
    if (!secret)
        return [](const QByteArray &) {
            return QCoreApplication::translate("ServerMain", "the setting FramedModeratorPassword gives the "
                                                             "password again at the next start");
        };
    const QString file = secret->file;
    return [file](const QByteArray &password) {
        QString error;
        if (server::ModeratorSecret::keep(file, password, &error))
            return QString();
        return QCoreApplication::translate("ServerMain", "%1: the new password holds until the server stops")
            .arg(error);
    };
}

int runHeadless(const server::ServerSettings &settings, const server::ServerIdentity &identity,
                const std::optional<server::ModeratorSecret> &secret)
{
    // A reader of standard output that goes away must not take the server
    // with it: writes then fail with EPIPE instead of raising SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);

    server::ServerSocketLink link(settings);
    link.setTlsIdentity(identity.certificate, identity.key);
    server::ServerConsole console;
    // Declared before the core, which must go first.
    std::unique_ptr<server::SqliteHistory> history;
    server::TopicFile topics(settings.dataFolderOrDefault());
    server::ServerCore core(link, console, settings);
    core.setFramedPasswordKeeper(framedPasswordKeeper(secret));
    link.attach(&core);
    console.attach(&core, &link);
    QObject::connect(&link, &server::ServerSocketLink::rejected, &console, &server::ServerConsole::logLine);
    // What the announcement on the LAN has to say waits for the event loop:
    // scripts read the port lines first.
    QObject::connect(&link, &server::ServerSocketLink::announcementNote, &console, &server::ServerConsole::logLine,
                     Qt::QueuedConnection);
    // The room's topic from the last run comes back on activation.
    core.setTopicStore(&topics);

    QString error;
    if (!core.activate(&error)) {
        printError(QCoreApplication::translate("ServerMain", "cannot listen: %1").arg(error));
        return 1;
    }
    // The history opens before the event loop runs, so no line can come
    // before it; a port that is taken is said first.
    QString refused;
    history = openHistory(settings, console, &refused);
    if (!refused.isEmpty()) {
        printError(refused);
        return 1;
    }
    core.setHistory(history.get());
    console.announceListening();
    if (secret && secret->created)
        console.showNewFramedPassword(secret->password, secret->file, ::isatty(STDOUT_FILENO) == 1);
    if (history)
        console.logLine(QCoreApplication::translate("ServerMain", "history in %1").arg(history->filePath()));

    server::SignalWatcher signals;
    if (!signals.isValid())
        printError(QCoreApplication::translate("ServerMain", "cannot watch SIGINT and SIGTERM"));
    QObject::connect(&signals, &server::SignalWatcher::terminationRequested, QCoreApplication::instance(), [] { QCoreApplication::quit(); });
    QObject::connect(&console, &server::ServerConsole::quitRequested, QCoreApplication::instance(), [] { QCoreApplication::quit(); });
    console.startReading(0);

    const int code = QCoreApplication::exec();
    link.stop();
    return code;
}

int runWindow(const server::ServerSettings &settings, const server::ServerIdentity &identity,
              const std::optional<server::ModeratorSecret> &secret)
{
    server::ServerSocketLink link(settings);
    link.setTlsIdentity(identity.certificate, identity.key);
    server::ServerWindow window;
    QObject::connect(&link, &server::ServerSocketLink::announcementNote, &window, &server::ServerWindow::logLine);
    QString refused;
    const std::unique_ptr<server::SqliteHistory> history = openHistory(settings, window, &refused);
    if (!refused.isEmpty()) {
        printError(refused);
        QMessageBox::critical(nullptr, window.windowTitle(), refused);
        return 1;
    }
    server::TopicFile topics(settings.dataFolderOrDefault());
    server::ServerCore core(link, window, settings);
    core.setHistory(history.get());
    core.setFramedPasswordKeeper(framedPasswordKeeper(secret));
    core.setTopicStore(&topics);
    link.attach(&core);
    window.setCore(&core);
    window.show();
    if (secret && secret->created)
        window.showNewFramedPassword(chat::fromWire(secret->password), secret->file);
    const int code = QApplication::exec();
    link.stop();
    return code;
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    std::unique_ptr<QCoreApplication> app;
    if (server::ServerCommandLine::needsWindows(arguments) && hasDisplay())
        app = std::make_unique<QApplication>(argc, argv);
    else {
        // Without windows nothing needs the GLib main loop; Qt's own event
        // dispatcher costs measurably less per delivery under load.
        if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
            qputenv("QT_NO_GLIB", "1");
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setOrganizationName(QString::fromLatin1(server::ServerSettings::OrganizationName));
    QCoreApplication::setApplicationName(QString::fromLatin1(server::ServerSettings::ApplicationName));
    QCoreApplication::setApplicationVersion(QStringLiteral(CHAT_VERSION));

    server::ServerCommandLine commandLine;
    const server::ServerCommandLine::Result command =
        commandLine.parse(arguments, qobject_cast<QApplication *>(app.get()) != nullptr);
    switch (command.outcome) {
    case server::ServerCommandLine::Result::Outcome::Answer:
        commandLine.answer(*app);
    case server::ServerCommandLine::Result::Outcome::Fail:
        printError(command.error);
        return command.exitCode;
    case server::ServerCommandLine::Result::Outcome::Run:
        break;
    }
    const server::ServerOptions &options = command.options;

    // The command line and its errors stay in the source language; from here
    // on the operator reads the program's language.
    chat::language::install(QStringLiteral("chatserver"), options.language);

    QString error;
    auto settings = server::ServerCommandLine::settings(options, &error);
    if (!settings) {
        printError(error);
        return 2;
    }

    const std::optional<server::ServerIdentity> identity = tlsIdentity(*settings, &error);
    if (!identity) {
        printError(error);
        return 1;
    }

    // The framed transport's moderator password: the setting's, else the
    // server's own in the data folder.
    std::optional<server::ModeratorSecret> secret;
    if (settings->FramedModeratorPassword.isEmpty()) {
        secret = server::ModeratorSecret::loadOrCreate(settings->dataFolderOrDefault(), &error);
        if (!secret) {
            printError(error);
            return 1;
        }
        if (secret->password == settings->InitialModeratorPassword) {
            printError(QCoreApplication::translate("ServerMain", "the moderator password in %1 must differ from "
                                                                 "InitialModeratorPassword, which every legacy "
                                                                 "client is sent")
                           .arg(secret->file));
            return 2;
        }
        settings->FramedModeratorPassword = secret->password;
    }

    return options.headless ? runHeadless(*settings, *identity, secret) : runWindow(*settings, *identity, secret);
}
