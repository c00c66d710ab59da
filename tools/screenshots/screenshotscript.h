#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

namespace client {

class ClientSession;

// Pictures of the client for people: once connected, types the given lines
// into the input line, waits, saves the main window (and, when asked, every
// dialog and the help window) as PNG files with QWidget::grab, then closes
// the main window as the user would, which ends the program.
class ScreenshotScript : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        QString directory;
        QString prefix;        // file names begin with it
        QStringList lines;     // typed once connected
        int delayMs = 3000;    // from connecting to the pictures
        bool dialogs = false;  // also every dialog
        QSize windowSize;      // the main window's size; invalid: as it opens
    };

    ScreenshotScript(ClientSession &session, Options options, QObject *parent = nullptr);

    void start();

private:
    void waitForConnection();
    void typeNextLine();
    void takePictures();
    bool save(QWidget *widget, const QString &name);

    ClientSession &m_session;
    Options m_options;
    int m_nextLine = 0;
    int m_waited = 0;
};

} // namespace client
