// chatclient: the chat client program.
//
//   chatclient [--server-port N] [--transfer-port N] [--transfer-address A]
//              [--name TEXT] [--nick TEXT] [--host HOST] [--connect]
//              [--settings FILE]
//              [--language C|en|id]
//
// See ClientCommandLine for the options; ClientSession puts the client
// together and keeps what the user had last time (ClientSettings).

#include "clientcommandline.h"
#include "clientsession.h"
#include "languagechoice.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    client::ClientCommandLine commandLine(QStringLiteral("chatclient"));
    int exitCode = 0;
    const std::optional<client::ClientOptions> options = commandLine.parse(argc, argv, &exitCode);
    if (!options)
        return exitCode;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("chatclient"));
    QApplication::setApplicationVersion(QStringLiteral(CHAT_VERSION));
    chat::language::install(QStringLiteral("chatclient"), options->language,
                            QString::fromLatin1(client::UntranslatedLanguage));

    client::ClientSession session(*options);
    session.show();
    return app.exec();
}
