#pragma once

#include "clientlink.h"
#include "clientstate.h"
#include "clientview.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <functional>

namespace client {

// Where a user command came from. Each command is reached from its slash
// command and from its dialog; both do the same, and differ in how a refusal
// is told (a red line for the input line, which keeps its text; a box for the
// dialog, which stays open) and in that the dialog is closed when the request
// went out.
enum class From { InputLine, Dialog };

// What every role of the client core acts through: the connection, the
// windows, the program-wide state and the clock, with the few ways of
// telling the user that all roles share. ClientCore owns it and hands it to
// each role by reference.
class CoreContext
{
public:
    CoreContext(ClientLink &link, ClientView &view, ClientState &state);

    ClientLink &link;
    ClientView &view;
    ClientState &state;
    // The clock of the "Starts at" / "Ends at" lines and of the who-is
    // questions.
    std::function<QDateTime()> clock;

    // Current time and date in the user's formats, as wire text.
    QByteArray timeText() const;
    QByteArray dateText() const;
    QByteArray stamp() const; // time + " on " + date

    // True while connected; otherwise says "not connected" in a red line.
    bool requireConnected();
    // A refusal of the user's own typing: a red line for the input line, a
    // box of `kind` for a dialog.
    void refuse(From from, const QByteArray &line, BoxKind kind, const QByteArray &boxText);
    // False, with one red line naming the characters, when `typed` holds
    // characters that the legacy wire (Windows-1252) cannot carry: such text
    // is never sent with "?" in their place.
    bool canCarry(const QString &typed);
    // "Ł (U+0141), 你 (U+4F60)": characters by themselves and their numbers.
    static QString namedCharacters(const QString &characters);

    // A number the server sent is not decimal: the text of the failed
    // conversion goes to an error box, as any failing handler's error does.
    void numberError(const QByteArray &text);
    void reportRejection(const char *reason, QByteArrayView message);

    // Label2 and the status bar's nick panel.
    void showOwnNick(const QByteArray &nick);

private:
    bool m_showingError = false;
};

// The connection's life as the roles may reach it; ClientCore is it.
class ConnectionLife
{
public:
    // Sends Quit, closes, and forgets the own position and the user count
    // (a kick, "/q").
    virtual void leave() = 0;
    // A frozen user: every command but saving the chat, leaving and help off
    // for good, and no connection again.
    virtual void freezeForGood() = 0;
    // The user (or a question about the server's identity) takes over from
    // the automatic reconnect: no more tries.
    virtual void stopReconnecting() = 0;

protected:
    ~ConnectionLife() = default;
};

} // namespace client
