/*
 * Sets up the client application's name and version, then parses the command line, which answers
 * --help and --version.
 */
#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("chatclient"));
    QApplication::setApplicationVersion(QStringLiteral(CHAT_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("LAN chat client"));
    parser.addHelpOption();
    parser.addVersionOption();
    // Exits the program itself for --help, --version or an unknown option.
    parser.process(app);
    return 0;
}
