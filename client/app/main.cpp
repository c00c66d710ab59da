// chatclient: the chat client program.
//
//   chatclient [--server-port N] [--transfer-port N] [--transfer-address A]
//              [--name TEXT] [--nick TEXT] [--host HOST] [--connect]
//
// The options let several clients run on one machine and let scripts start a
// ready client: --name, --nick and --host fill the registration dialog and
// --connect presses its OK at start.

#include "mainwindow.h"
#include "connectdialog.h"
#include "screenshotscript.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <optional>

namespace {

std::optional<quint16> parsePort(const QString &text, bool allowZero)
{
    bool ok = false;
    const uint value = text.toUInt(&ok, 10);
    if (!ok || value > 65535 || (value == 0 && !allowZero))
        return std::nullopt;
    return quint16(value);
}

void fail(const QString &message)
{
    std::fprintf(stderr, "chatclient: %s\n", qPrintable(message));
    std::fprintf(stderr, "Try 'chatclient --help' for more information.\n");
}

} // namespace

int main(int argc, char *argv[])
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("LAN chat client"));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption serverPortOption(QStringLiteral("server-port"),
                                              QStringLiteral("Port of the chat server (default 200)."),
                                              QStringLiteral("N"), QStringLiteral("200"));
    const QCommandLineOption transferPortOption(QStringLiteral("transfer-port"),
                                                QStringLiteral("Port on which files are received (default 6711)."),
                                                QStringLiteral("N"), QStringLiteral("6711"));
    const QCommandLineOption transferAddressOption(
        QStringLiteral("transfer-address"),
        QStringLiteral("IPv4 address on which files are received and which is announced to senders "
                       "(default: every address, announcing the first IPv4 address of the host name)."),
        QStringLiteral("A"));
    const QCommandLineOption nameOption(QStringLiteral("name"), QStringLiteral("Your name, for the connection dialog."),
                                        QStringLiteral("TEXT"));
    const QCommandLineOption nickOption(QStringLiteral("nick"),
                                        QStringLiteral("Your nickname, for the connection dialog."),
                                        QStringLiteral("TEXT"));
    const QCommandLineOption hostOption(QStringLiteral("host"),
                                        QStringLiteral("Host name or address of the server, for the connection dialog."),
                                        QStringLiteral("HOST"));
    const QCommandLineOption connectOption(QStringLiteral("connect"),
                                           QStringLiteral("Press the connection dialog's OK at start."));
    parser.addOptions({serverPortOption, transferPortOption, transferAddressOption, nameOption, nickOption,
                       hostOption, connectOption});

    // Hidden: pictures of the windows for the documentation (tools/screenshots.sh).
    QCommandLineOption screenshotDirOption(QStringLiteral("screenshot-dir"), QString(), QStringLiteral("DIR"));
    QCommandLineOption screenshotPrefixOption(QStringLiteral("screenshot-prefix"), QString(),
                                              QStringLiteral("TEXT"));
    QCommandLineOption screenshotDelayOption(QStringLiteral("screenshot-delay"), QString(), QStringLiteral("MS"),
                                             QStringLiteral("3000"));
    QCommandLineOption screenshotDialogsOption(QStringLiteral("screenshot-dialogs"), QString());
    QCommandLineOption sayOption(QStringLiteral("say"), QString(), QStringLiteral("TEXT"));
    for (QCommandLineOption *o :
         {&screenshotDirOption, &screenshotPrefixOption, &screenshotDelayOption, &screenshotDialogsOption, &sayOption}) {
        o->setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(*o);
    }

    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));

    // --help, --version and bad options are answered without a window, so
    // they work where there is no display.
    const bool parsed = parser.parse(arguments);
    if (!parsed || parser.isSet(helpOption) || parser.isSet(QStringLiteral("help-all"))
        || parser.isSet(versionOption)) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("chatclient"));
        QCoreApplication::setApplicationVersion(QStringLiteral(CHAT_VERSION));
        parser.process(app); // prints the help, the version or the error, and exits
        return 1;
    }

    client::ClientOptions options;
    const std::optional<quint16> serverPort = parsePort(parser.value(serverPortOption), false);
    if (!serverPort) {
        fail(QStringLiteral("--server-port needs a port number from 1 to 65535, not '%1'")
                 .arg(parser.value(serverPortOption)));
        return 1;
    }
    const std::optional<quint16> transferPort = parsePort(parser.value(transferPortOption), false);
    if (!transferPort) {
        fail(QStringLiteral("--transfer-port needs a port number from 1 to 65535, not '%1'")
                 .arg(parser.value(transferPortOption)));
        return 1;
    }
    options.serverPort = *serverPort;
    options.transferPort = *transferPort;
    options.transferAddress = parser.value(transferAddressOption);
    if (!options.transferAddress.isEmpty()
        && QHostAddress(options.transferAddress).protocol() != QAbstractSocket::IPv4Protocol) {
        fail(QStringLiteral("--transfer-address needs an IPv4 address, not '%1'").arg(options.transferAddress));
        return 1;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("chatclient"));
    QApplication::setApplicationVersion(QStringLiteral(CHAT_VERSION));

    client::MainWindow window(options);
    client::ConnectDialog *connectDialog = window.connectDialog();
    if (parser.isSet(nameOption))
        connectDialog->Edit1->setText(parser.value(nameOption));
    if (parser.isSet(nickOption))
        connectDialog->Edit2->setText(parser.value(nickOption));
    if (parser.isSet(hostOption))
        connectDialog->Edit3->setText(parser.value(hostOption));
    window.show();
    if (parser.isSet(connectOption))
        QTimer::singleShot(0, connectDialog, &client::ConnectDialog::BitBtn1Click);
    if (parser.isSet(screenshotDirOption)) {
        client::ScreenshotScript::Options shots;
        shots.directory = parser.value(screenshotDirOption);
        shots.prefix = parser.value(screenshotPrefixOption);
        shots.lines = parser.values(sayOption);
        shots.delayMs = qBound(0, parser.value(screenshotDelayOption).toInt(), 60000);
        shots.dialogs = parser.isSet(screenshotDialogsOption);
        auto *script = new client::ScreenshotScript(window, shots, &window);
        script->start();
    }
    return app.exec();
}
