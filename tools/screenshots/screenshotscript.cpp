#include "screenshotscript.h"

#include "aboutdialog.h"
#include "chatview.h"
#include "clientsocket.h"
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
constexpr int ConnectTimeoutMs = 20000;
constexpr int LineGapMs = 600;

} // namespace

ScreenshotScript::ScreenshotScript(MainWindow &form, Options options, QObject *parent)
    : QObject(parent), m_form(form), m_options(std::move(options))
{
}

void ScreenshotScript::start()
{
    QDir().mkpath(m_options.directory);
    QTimer::singleShot(PollMs, this, &ScreenshotScript::waitForConnection);
}

void ScreenshotScript::waitForConnection()
{
    if (!m_form.socket().isConnected()) {
        m_waited += PollMs;
        if (m_waited >= ConnectTimeoutMs) {
            std::fprintf(stderr, "chatclient: no connection for the screenshots; taking them anyway\n");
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
    if (m_nextLine < m_options.lines.size()) {
        m_form.Edit1->setText(m_options.lines.at(m_nextLine++));
        m_form.Edit1KeyPress();
        QTimer::singleShot(LineGapMs, this, &ScreenshotScript::typeNextLine);
        return;
    }
    QTimer::singleShot(m_options.delayMs, this, &ScreenshotScript::takePictures);
}

bool ScreenshotScript::save(QWidget *widget, const QString &name)
{
    const QString path = QDir(m_options.directory).filePath(m_options.prefix + name + QStringLiteral(".png"));
    const bool ok = widget->grab().save(path, "PNG");
    std::fprintf(stderr, "chatclient: %s %s\n", ok ? "saved" : "could not save", qPrintable(path));
    return ok;
}

void ScreenshotScript::takePictures()
{
    m_form.RichEdit1->flush();
    QApplication::processEvents();
    save(&m_form, QStringLiteral("main"));

    if (m_options.dialogs) {
        // Sample entries so that the dialogs look as they do in use.
        const QString someone =
            m_form.ListBox1->count() > 1 ? m_form.ListBox1->item(1)->text() : QStringLiteral("bob");
        m_form.changeNickDialog()->Edit1->setText(QStringLiteral("annie"));
        m_form.privateMessageDialog()->Edit1->setText(someone);
        m_form.privateMessageDialog()->Edit2->setText(QStringLiteral("See you at lunch?"));
        m_form.whoIsDialog()->Edit1->setText(someone);
        const QList<std::pair<QWidget *, const char *>> windows = {
            {m_form.connectDialog(), "connection"},          {m_form.disconnectDialog(), "disconnect"},
            {m_form.exitDialog(), "close"},                  {m_form.changeNickDialog(), "nickname"},
            {m_form.privateMessageDialog(), "private-message"}, {m_form.startGameDialog(), "game"},
            {m_form.whoIsDialog(), "who-is"},                {m_form.kickTopicDialog(), "moderator-menu"},
            {m_form.moderatorLoginDialog(), "password"},     {m_form.moderatorToolsDialog(), "moderator-tools"},
            {m_form.sendFileDialog(), "send-file"},          {m_form.aboutDialog(), "about"},
        };
        for (const auto &[window, name] : windows) {
            window->show();
            QApplication::processEvents();
            save(window, QString::fromLatin1(name));
            window->hide();
        }
        HelpWindow *help = m_form.helpWindow();
        help->showContext(1);
        QApplication::processEvents();
        save(help, QStringLiteral("help"));
        help->hide();
    }
    // Leaving as the user would: Quit goes to the server first.
    m_form.close();
}

} // namespace client
