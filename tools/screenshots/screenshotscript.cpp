#include "screenshotscript.h"

#include "aboutdialog.h"
#include "chatview.h"
#include "clientsession.h"
#include "mainwindow.h"
#include "moderatorlogindialog.h"
#include "moderatortoolsdialog.h"
#include "sendfiledialog.h"
#include "connectdialog.h"
#include "disconnectdialog.h"
#include "exitdialog.h"
#include "changenickdialog.h"
#include "privatemessagedialog.h"
#include "startgamedialog.h"
#include "whoisdialog.h"
#include "kicktopicdialog.h"
#include "helpwindow.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QTimer>

#include <cstdio>

namespace client {

namespace {

constexpr int PollMs = 100;
// At 100 ms per poll, this allows 200 polls before giving up.
constexpr int ConnectTimeoutMs = 20000;
constexpr int LineGapMs = 600;

} // namespace

ScreenshotScript::ScreenshotScript(ClientSession &session, Options options, QObject *parent)
    : QObject(parent), m_session(session), m_options(std::move(options))
{
}

void ScreenshotScript::start()
{
    // Makes any missing parent folders too; a folder that cannot be made shows up later as "could
    // not save".
    QDir().mkpath(m_options.directory);
    // The default QSize is invalid, which keeps the window's opening size.
    if (m_options.windowSize.isValid())
        m_session.window().resize(m_options.windowSize);
    QTimer::singleShot(PollMs, this, &ScreenshotScript::waitForConnection);
}

void ScreenshotScript::waitForConnection()
{
    if (!m_session.socket().isConnected()) {
        m_waited += PollMs;
        if (m_waited >= ConnectTimeoutMs) {
            std::fprintf(stderr, "chatclient-screenshots: no connection for the screenshots; taking them anyway\n");
            takePictures();
            return;
        }
        QTimer::singleShot(PollMs, this, &ScreenshotScript::waitForConnection);
        return;
    }
    // Let the nick list arrive before talking.
    QTimer::singleShot(LineGapMs, this, &ScreenshotScript::typeNextLine);
}

void ScreenshotScript::typeNextLine()
{
    // Each call types one line and schedules the next call. With two lines the timeline is:
    // connected, +600 ms first line, +600 ms second line, +600 ms, then delayMs before the
    // pictures.
    if (m_nextLine < m_options.lines.size()) {
        MainWindow &window = m_session.window();
        window.inputLine()->setText(m_options.lines.at(m_nextLine++));
        // Calling the window's key handler directly sends the text as if the user had pressed
        // Enter.
        window.onInputKeyPress();
        QTimer::singleShot(LineGapMs, this, &ScreenshotScript::typeNextLine);
        return;
    }
    QTimer::singleShot(m_options.delayMs, this, &ScreenshotScript::takePictures);
}

bool ScreenshotScript::save(QWidget *widget, const QString &name)
{
    // With folder "shots", prefix "en-" and name "main", the file is "shots/en-main.png".
    const QString path = QDir(m_options.directory).filePath(m_options.prefix + name + QStringLiteral(".png"));
    const bool ok = widget->grab().save(path, "PNG");
    std::fprintf(stderr, "chatclient-screenshots: %s %s\n", ok ? "saved" : "could not save", qPrintable(path));
    return ok;
}

void ScreenshotScript::takePictures()
{
    MainWindow &window = m_session.window();
    window.chatView->flush();
    // Runs pending events, such as layout and painting, before the grab so they show in the
    // picture.
    QApplication::processEvents();
    save(&window, QStringLiteral("main"));

    if (m_options.dialogs) {
        // Sample entries so that the dialogs look as they do in use.
        const QString someone =
            window.onlineList->count() > 1 ? window.onlineList->item(1)->text() : QStringLiteral("bob");
        window.changeNickDialog()->nickField->setText(QStringLiteral("annie"));
        window.privateMessageDialog()->recipientField->setText(someone);
        window.privateMessageDialog()->messageField->setText(QStringLiteral("See you at lunch?"));
        window.whoIsDialog()->nickField->setText(someone);
        const QList<std::pair<QWidget *, const char *>> windows = {
            {window.connectDialog(), "connection"},          {window.disconnectDialog(), "disconnect"},
            {window.exitDialog(), "close"},                  {window.changeNickDialog(), "nickname"},
            {window.privateMessageDialog(), "private-message"}, {window.startGameDialog(), "game"},
            {window.whoIsDialog(), "who-is"},                {window.kickTopicDialog(), "moderator-menu"},
            {window.moderatorLoginDialog(), "password"},     {window.moderatorToolsDialog(), "moderator-tools"},
            {window.sendFileDialog(), "send-file"},          {window.aboutDialog(), "about"},
        };
        // The loop's own window shadows the main window here. Each dialog is shown, given a chance
        // to lay out, saved and hidden before the next, so only one dialog is open in each
        // picture.
        for (const auto &[window, name] : windows) {
            window->show();
            QApplication::processEvents();
            save(window, QString::fromLatin1(name));
            window->hide();
        }
        HelpWindow *help = window.helpWindow();
        help->showContext(1);
        QApplication::processEvents();
        save(help, QStringLiteral("help"));
        help->hide();
    }
    // Leaving as the user would: Quit goes to the server first.
    window.close();
}

} // namespace client
