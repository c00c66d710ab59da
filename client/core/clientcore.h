#pragma once

#include "autoreconnect.h"
#include "clientlink.h"
#include "clientstate.h"
#include "clientview.h"
#include "codes.h"
#include "conversation.h"
#include "corecontext.h"
#include "fileoffers.h"
#include "inputcommands.h"
#include "moderation.h"
#include "roomhistory.h"
#include "roster.h"
#include "servertrust.h"
#include "wordgame.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <functional>
#include <utility>

namespace client {

// The chat client's logic. It holds no widgets and no socket; it acts through
// a ClientLink (the connection) and a ClientView (the windows), which the
// program wires to chat::ClientSocket and MainWindow, and tests to recording
// fakes.
//
// ClientCore keeps the connection's life: connecting and registering,
// disconnecting, leaving and exit, the automatic reconnect's tries. Each
// notice from the server goes, by one route table from its code, to the role
// that handles it; each role owns its state and its handlers, and the
// windows talk to the role they serve:
//   roster()        who is in the room: joins, leaves, the nick list, nick
//                   changes, who is (roster.cpp)
//   conversation()  chat lines and private messages, saving the chat
//   input()         the input line's commands, one table (inputcommands.cpp)
//   moderation()    the moderator dialogs and notices, moderator logins
//   game()          the word game (wordgame.cpp)
//   history()       the room's history on the framed transport (roomhistory.cpp)
//   reconnect()     when the automatic reconnect tries (autoreconnect.cpp)
//   trust()         the questions about the server's identity (servertrust.cpp)
//   offers()        direct file transfers (fileoffers.cpp)
// The roles reach the link, the view and the state through a CoreContext,
// and the connection's life through ConnectionLife.
class ClientCore : private ConnectionLife
{
public:
    using From = client::From;
    // The longest nick the registration dialog takes.
    static constexpr int MaxNickLength = Roster::MaxNickLength;

    ClientCore(ClientLink &link, ClientView &view);

    ClientState &state() { return m_state; }
    const ClientState &state() const { return m_state; }

    void setServerPort(quint16 port) { m_serverPort = port; }
    // The clock of the "Starts at" / "Ends at" lines.
    void setClock(std::function<QDateTime()> clock) { m_context.clock = std::move(clock); }

    // ---- connection lifecycle
    // The program has started: start look of the commands, date panel.
    void onStart();
    // The registration dialog's OK: check its fields, then start connecting.
    // `encodable` is false when the name or nick holds a character that
    // Windows-1252 cannot carry (the legacy wire; the dialog sees the typed
    // text, the core only its UTF-8).
    void connectToServer(bool encodable = true);
    // The connection is open.
    void onConnected();
    // The connection closed, by either side.
    void onDisconnected();
    // A connection attempt failed or the open connection broke.
    void onSocketError(const QString &reason);
    // The attempt ended on a server certificate this computer does not know
    // yet: the question about it follows, so no error line is shown.
    void onCertificateQuestion();
    // The disconnect question answered Yes: Quit, close, say so.
    void disconnectFromServer();
    // The user allowed a connection in clear (ServerTrust asked): connect
    // now; after a loss as the same session.
    void connectInClear();
    // The close question answered Yes: Quit, close, end the program.
    void exitProgram();
    // The user closes the main window: Quit and close; the window ends the
    // program itself.
    void onMainWindowClose();
    // A connection attempt was started and has not ended yet.
    bool isConnecting() const { return m_connecting; }
    // The automatic reconnect's timer ran out: the next try.
    void onReconnectTimer();

    // ---- server notices: one read of the connection is one message, routed
    // by its code to the role that handles it.
    void onNotice(const QByteArray &message);

    // False, with one red line naming the characters, when `typed` holds
    // characters that the legacy wire (Windows-1252) cannot carry: such text
    // is never sent with "?" in their place. The dialogs that send ask
    // before they send.
    bool canCarry(const QString &typed) { return m_context.canCarry(typed); }

    // ---- the roles
    Roster &roster() { return m_roster; }
    Conversation &conversation() { return m_conversation; }
    InputCommands &input() { return m_input; }
    Moderation &moderation() { return m_moderation; }
    WordGame &game() { return m_game; }
    RoomHistory &history() { return m_history; }
    AutoReconnect &reconnect() { return m_reconnect; }
    ServerTrust &trust() { return m_trust; }
    FileOffers &offers() { return m_offers; }

private:
    void applyConnectedLook(bool connected);
    // Sends Quit and closes the connection; the link writes the Quit out
    // before it closes, and the disconnect handling runs when it was open.
    void sendQuitAndClose();
    // ConnectionLife, for the roles.
    void leave() override;
    void freezeForGood() override;
    void stopReconnecting() override;
    // Starts connecting to `host` (the registration dialog's field); false
    // with a red line when the field does not name a server.
    bool startConnecting(const QByteArray &host);
    // Connected to a wire that cannot carry `refused` (characters of the name
    // or nick): closes without registering and reopens the registration
    // dialog with a box that names them.
    void refuseRegistration(const QString &refused);

    ClientLink &m_link;
    ClientView &m_view;
    ClientState m_state;
    CoreContext m_context{m_link, m_view, m_state};
    quint16 m_serverPort = chat::DefaultServerPort;
    bool m_connecting = false;
    // The core itself is closing the connection (the user left, a kick, a
    // freeze): the close is no lost connection.
    bool m_closing = false;
    // Closing a connection on which nothing was registered (refuseRegistration).
    bool m_refusingRegistration = false;
    bool m_frozen = false;
    // A session has started before: the next one is set off by a rule
    // rather than wiping the view.
    bool m_hadSession = false;
    QByteArray m_connectHost;
    QByteArray m_connectAddress; // where it goes, "host:port"

    // The roles, each given what it acts on.
    Roster m_roster{m_context};
    Conversation m_conversation{m_context, m_roster};
    FileOffers m_offers{m_context, m_roster};
    WordGame m_game{m_context};
    RoomHistory m_history{m_context};
    AutoReconnect m_reconnect{m_context};
    Moderation m_moderation{m_context, m_roster, *this};
    ServerTrust m_trust{m_context, m_reconnect, *this};
    InputCommands m_input{m_context, m_roster, m_conversation, m_moderation, m_game, *this};

    // The route table: notice code to the handler of the role it goes to.
    // A code without a route is not a notice this client takes.
    QHash<int, std::function<void(const QByteArray &)>> m_routes;
};

} // namespace client
