#pragma once

#include "serverview.h"

#include <QByteArray>
#include <QObject>

class QSocketNotifier;

namespace server {

class ServerCore;
class ServerLink;

// The operator's console of the headless mode. It prints one line on standard
// output for every event the window would show, and reads operator commands,
// one per line, from standard input without ever blocking:
//   users | mode on | mode off | password [legacy|framed] OLD NEW REPEAT |
//   history clear | activate | deactivate | quit
// ("password OLD NEW REPEAT" is the legacy one, as it always was).
// The end of standard input only stops the reading.
class ServerConsole : public QObject, public ServerView
{
    Q_OBJECT
public:
    explicit ServerConsole(QObject *parent = nullptr);

    void attach(ServerCore *core, ServerLink *link);
    // Starts reading commands from `fd` (standard input by default).
    void startReading(int fd = 0);

    // Prints `listening on port N`, the line that tells a script the server is
    // ready.
    void announceListening();
    // The framed transport's moderator password, just made: itself when
    // standard output is a terminal, otherwise only the file that keeps it.
    void showNewFramedPassword(const QByteArray &password, const QString &file, bool onTerminal);

    void setUsers(const QList<UserRow> &rows) override;
    void setConnectionCount(int count) override;
    void clearConnectionCount() override;
    void setHostName(const QString &text) override;
    void reportError(const ServerError &error) override;
    void reportPasswordRefused(PasswordResult why) override;
    void logLine(const QString &text) override;

Q_SIGNALS:
    void quitRequested();

private:
    void onReadable();
    void handleLine(const QByteArray &line);
    void printLine(const QString &text);
    void flushOutput();
    void printUsage();
    void printUsers();

    ServerCore *m_core = nullptr;
    ServerLink *m_link = nullptr;
    QSocketNotifier *m_notifier = nullptr;
    int m_fd = -1;
    QByteArray m_buffer;
    bool m_discarding = false; // inside a line that was too long
    QSocketNotifier *m_outputNotifier = nullptr;
    QByteArray m_pendingOutput;
    qint64 m_droppedLines = 0;
    bool m_outputClosed = false;
};

} // namespace server
