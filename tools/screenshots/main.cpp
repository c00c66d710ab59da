// chatclient-screenshots: a whole chat client that takes pictures of itself
// for the documentation (tools/screenshots.sh runs it under Xvfb).
//
//   chatclient-screenshots --screenshot-dir DIR [--screenshot-prefix TEXT]
//       [--screenshot-delay MS] [--screenshot-dialogs] [--screenshot-size WxH]
//       [--say TEXT]... [chatclient's options]
//
// It takes every option of chatclient; once connected it types each --say
// line, waits, saves the pictures and leaves as the user would.

#include "clientcommandline.h"
#include "clientsession.h"
#include "screenshotscript.h"

#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>

#include <cstdio>

// Parses chatclient's full command line plus the screenshot options on one shared parser. It
// returns early on bad input, before any window exists. Otherwise it opens the client and hands
// control to the event loop, where the script does its work.
int main(int argc, char *argv[])
{
    const QString program = QStringLiteral("chatclient-screenshots");
    client::ClientCommandLine commandLine(program);
    QCommandLineParser &parser = commandLine.parser();
    const QCommandLineOption dirOption(QStringLiteral("screenshot-dir"),
                                       QStringLiteral("Folder the pictures are saved in (made when missing)."),
                                       QStringLiteral("DIR"));
    const QCommandLineOption prefixOption(QStringLiteral("screenshot-prefix"),
                                          QStringLiteral("Text the picture file names begin with."),
                                          QStringLiteral("TEXT"));
    const QCommandLineOption delayOption(QStringLiteral("screenshot-delay"),
                                         QStringLiteral("Milliseconds from the last line typed to the pictures "
                                                        "(default 3000)."),
                                         QStringLiteral("MS"), QStringLiteral("3000"));
    const QCommandLineOption dialogsOption(QStringLiteral("screenshot-dialogs"),
                                           QStringLiteral("Also take every dialog and the help window."));
    const QCommandLineOption sayOption(QStringLiteral("say"),
                                       QStringLiteral("A line to type once connected (may be repeated)."),
                                       QStringLiteral("TEXT"));
    const QCommandLineOption sizeOption(QStringLiteral("screenshot-size"),
                                        QStringLiteral("Size of the main window in the pictures, e.g. 860x560 "
                                                       "(default: as it opens)."),
                                        QStringLiteral("WxH"));
    // These options are added before parse, so the parser accepts them next to chatclient's own.
    parser.addOptions({dirOption, prefixOption, delayOption, dialogsOption, sizeOption, sayOption});

    int exitCode = 0;
    // When parse yields no options, it has set exitCode, and main returns that code unchanged.
    const std::optional<client::ClientOptions> options = commandLine.parse(argc, argv, &exitCode);
    if (!options)
        return exitCode;
    // This check runs before the QApplication exists, so a missing folder ends the program without
    // opening a window.
    if (parser.value(dirOption).isEmpty()) {
        std::fprintf(stderr, "%s: --screenshot-dir is needed\n", qPrintable(program));
        return 1;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(program);
    QApplication::setApplicationVersion(QStringLiteral(CHAT_VERSION));

    client::ClientSession session(*options);
    session.show();
    client::ScreenshotScript::Options shots;
    shots.directory = parser.value(dirOption);
    shots.prefix = parser.value(prefixOption);
    shots.lines = parser.values(sayOption);
    // The value is clamped to 0–60000 ms. Text that is not a number reads as 0, and "90000"
    // becomes 60000.
    shots.delayMs = qBound(0, parser.value(delayOption).toInt(), 60000);
    shots.dialogs = parser.isSet(dialogsOption);
    if (parser.isSet(sizeOption)) {
        // "860x560" splits into two parts. "860" gives one part and "1x2x3" gives three, and both
        // fail the size check. A missing second part reads as 0 through value(1).
        const QStringList wh = parser.value(sizeOption).split(u'x');
        const int w = wh.value(0).toInt();
        const int h = wh.value(1).toInt();
        // Each side must be between 100 and 10000; "99x560" is rejected.
        if (wh.size() != 2 || w < 100 || h < 100 || w > 10000 || h > 10000) {
            std::fprintf(stderr, "%s: --screenshot-size needs WIDTHxHEIGHT, e.g. 860x560\n", qPrintable(program));
            return 1;
        }
        shots.windowSize = QSize(w, h);
    }
    // The script lives on main's stack for the whole of exec. start only schedules timers, so
    // every step runs inside the event loop.
    client::ScreenshotScript script(session, shots);
    script.start();
    return app.exec();
}
