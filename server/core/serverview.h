#pragma once

#include "usertable.h"

#include <QList>
#include <QString>

namespace server {

// What the server core shows to the operator: the window, or the console of
// the headless mode.
class ServerView
{
public:
    virtual ~ServerView() = default;

    // The three lists (names, nicks, hosts), one row per registered user in
    // slot order.
    virtual void setUsers(const QList<UserRow> &rows) = 0;
    virtual void setCountLabel(const QString &text) = 0;
    virtual void setHostName(const QString &text) = 0;
    // The operator's error box. There is only ever one: when it is already
    // showing, the new text replaces the old one. The view reports its
    // closing through ServerCore::errorBoxClosed().
    virtual void showError(const QString &text) = 0;
    // A plain message box with an OK button.
    virtual void showMessage(const QString &text) = 0;
    // One line of the event log (connections, registrations, nick changes,
    // errors). Never carries the moderator password.
    virtual void logLine(const QString &text) = 0;
};

} // namespace server
