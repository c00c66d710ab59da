#pragma once

#include "usertable.h"

#include <QList>
#include <QString>

namespace server {

// Something went wrong that the operator should know of. The core only says
// what happened; the window and the console word it (servertexts.h) and
// decide how to show it.
struct ServerError
{
    enum class Kind {
        ListenFailed,      // Activate could not open the port; detail: the socket layer's reason
        ConnectionRefused, // every place was taken; the connection was closed
        RequestDropped,    // a request did not read; position: its sender's, detail: what was wrong
    };
    Kind kind = Kind::ListenFailed;
    int position = -1;
    QString detail;
    bool operator==(const ServerError &) const = default;
};

// The outcome of a moderator password change. SameAsOther: the legacy and
// the framed transport's passwords would be the same, which would send the
// framed one to every legacy client. NotPasswordText: a framed password no
// login could match (empty, too long, control characters).
enum class PasswordResult { Changed, WrongOld, Mismatch, SameAsOther, NotPasswordText };

// What the server core shows to the operator: the window, or the console of
// the headless mode. The core hands over values and events; the wording and
// the kind of box are the view's.
class ServerView
{
public:
    virtual ~ServerView() = default;

    // The three lists (names, nicks, hosts), one row per registered user in
    // slot order.
    virtual void setUsers(const QList<UserRow> &rows) = 0;
    // The number of connections that hold a position. Deactivate clears it:
    // no number at all until the next connection opens.
    virtual void setConnectionCount(int count) = 0;
    virtual void clearConnectionCount() = 0;
    virtual void setHostName(const QString &text) = 0;
    virtual void reportError(const ServerError &error) = 0;
    // A password change was refused: the password stays and nothing was
    // sent.
    virtual void reportPasswordRefused(PasswordResult why) = 0;
    // One line of the event log (connections, registrations, nick changes).
    // Never carries a moderator password.
    virtual void logLine(const QString &text) = 0;
};

} // namespace server
