#pragma once

#include "clientlink.h"
#include "clientstate.h"
#include "clientview.h"
#include "codes.h"
#include "fileoffers.h"
#include "moderatorlogins.h"
#include "reconnectpolicy.h"
#include "transferlink.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

namespace client {

// The chat client's logic: state, connection lifecycle, the notices from the
// server and the input line. It holds no widgets and no socket; it acts through
// a ClientLink (the connection) and a ClientView (the windows), which the
// program wires to chat::ClientSocket and MainWindow, and tests to recording
// fakes.
//
// One method per event. The members are spread over several files by topic:
//   clientcore.cpp   lifecycle, notice dispatch, notices 2-8, 10, 11
//   inputline.cpp    the input line (onEnter) and its chat commands
//   userdialogs.cpp  change nick, private message, who is, send file, the
//                    online list, save chat
//   moderation.cpp   the moderator dialogs, notices 12-17 and "/moderator"
//   game.cpp         starting a game, notices 22-24, the game answer, "/score", "/game"
//   history.cpp      the room's history (notices 30-32) and the automatic reconnect
//
// State that belongs to one role lives in that role's class, which the core
// holds and hands the events to: ModeratorLogins (the framed transport's
// moderator logins) and FileOffers (direct file transfers, fileoffers.cpp).
class ClientCore
{
public:
    // The longest nick the registration dialog takes; "/nick" and the change
    // nickname dialog keep to it too.
    static constexpr int MaxNickLength = 15;
    // A nick is one word: the registration dialog, "/nick" and the change
    // nickname dialog refuse one that holds a space of any kind (U+0020,
    // the no-break spaces, the ideographic space, tabs and line breaks) or
    // a control character, which other users could not type after "/pm" or
    // tell apart in the list. The one place that says what a nick may not
    // hold besides its length.
    static bool hasBlank(QByteArrayView nick);

    ClientCore(ClientLink &link, ClientView &view);

    ClientState &state() { return m_state; }
    const ClientState &state() const { return m_state; }

    void setServerPort(quint16 port) { m_serverPort = port; }
    // The clock of the "Starts at" / "Ends at" lines.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    // ---- connection lifecycle
    // The program has started: start look of the commands, date panel.
    void onStart();
    // The registration dialog's OK: check its fields, then start connecting.
    // `encodable` is false when the name or nick holds a character that
    // Windows-1252 cannot carry (the dialog sees the typed text, the core
    // only its wire bytes).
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
    // The user did not trust that certificate: one line says so.
    void onCertificateNotTrusted(const QByteArray &server);
    // The disconnect question answered Yes: Quit, close, say so.
    void disconnectFromServer();

    // The questions of an encrypted connection, asked of the user; true when
    // the answer is to go on. `server` is "host:port" as wire text.
    // A certificate seen for the first time: its fingerprint in groups.
    bool confirmNewCertificate(const QByteArray &server, const QString &fingerprint);
    // A certificate other than the one trusted before; a warning, default no.
    bool confirmChangedCertificate(const QByteArray &server, const QString &previous, const QString &fingerprint);
    // A server that spoke TLS before cannot be reached in TLS now, but in
    // clear it can: connect in clear? A warning, default no. Asked once per
    // loss; the automatic reconnect keeps trying TLS meanwhile, and when it
    // gets through the question is withdrawn (false). A no says so in a line.
    bool confirmPlainConnection(const QByteArray &server, const QString &reason);
    // The user allowed it: connect now; after a loss as the same session.
    void connectInClear();
    // The moderator password on a connection that is not encrypted; a
    // warning, default no.
    bool confirmPasswordInClear();
    // The close question answered Yes: Quit, close, end the program.
    void exitProgram();
    // The user closes the main window: Quit and close; the window ends the
    // program itself.
    void onMainWindowClose();
    // A connection attempt was started and has not ended yet.
    bool isConnecting() const { return m_connecting; }

    // ---- the room's history and the automatic reconnect (history.cpp)
    // How many of the room's latest lines to ask for on joining over the
    // framed transport (0: none).
    void setHistoryCount(int count) { m_historyCount = count; }
    // The number of the room's latest line this client has seen (0: none).
    qint64 lastLineId() const { return m_lastLineId; }
    // The timer of the automatic reconnect: `start` arms it for so many ms
    // (onReconnectTimer() when it runs out), `stop` disarms it.
    void setReconnectTimer(std::function<void(int ms)> start, std::function<void()> stop)
    {
        m_startReconnectTimer = std::move(start);
        m_stopReconnectTimer = std::move(stop);
    }
    // A number in [0, 1) for the back-off's jitter; random unless set.
    void setJitter(std::function<double()> random01) { m_jitter = std::move(random01); }
    void onReconnectTimer();
    // Waiting to come back by itself, or trying to.
    bool isReconnecting() const { return m_reconnect.isActive(); }

    // ---- server notices: one read of the connection is one message
    void onNotice(const QByteArray &message);

    // ---- the input line: Enter pressed with this text. Returns true when the
    // line was acted on and the input line is to be emptied; false when it
    // was refused (a red line says why) and stays for the user to correct.
    bool onInputLine(const QString &typed);
    // The same for text that is wire text already.
    bool onEnter(const QByteArray &line);
    // False, with one red line naming the characters, when `typed` holds
    // characters that Windows-1252 cannot carry: such text is never sent
    // with "?" in their place. The dialogs that send ask before they send.
    bool canCarry(const QString &typed);
    // A line sent as plain chat whatever it starts with (each line of a
    // pasted text the user chose to send line by line). False, with the red
    // line, while not connected.
    bool sendChatLine(const QByteArray &line);

    // ==== user commands: nickname, private message, who is (userdialogs.cpp) ====
    // Each is reached from its slash command and from its dialog; both do the
    // same, and differ in how a refusal is told (a red line for the input
    // line, which keeps its text; a box for the dialog, which stays open) and
    // in that the dialog is closed when the request went out. Texts are wire
    // text. Each returns true when the request went out; false when it was
    // refused: not connected (a red line either way), or the nick.
    enum class From { InputLine, Dialog };
    // Change the own nick; refused when it is empty or longer than
    // MaxNickLength, or when any online user has it, the own nick included.
    bool changeNick(const QByteArray &nick, From from);
    // A private message to `nick`, who must be online.
    bool sendPrivateMessage(const QByteArray &nick, const QByteArray &text, From from);
    // Ask the server who `nick` is; `nick` must be online.
    bool whoIs(const QByteArray &nick, From from);
    // The online list's commands act on its selected line: line i stands for
    // Nicks[i]. No selection (or a line outside the slots): nullopt.
    std::optional<QByteArray> selectedNick(const QList<int> &selectedLines) const;
    // The list's "Who Is": WhoIs for the selected user at once, no check.
    void onListWhoIs(const QList<int> &selectedLines);
    // "Save Chat": asks for a file name and writes these chat-view lines, as
    // the view shows them, to it in UTF-8, CR LF after each.
    void onSaveChat(const QStringList &lines);

    // ---- queries for the windows
    QByteArray ownNick() const { return m_view.ownNick(); }
    // Slot of the first online nick equal to `nick` (ASCII letters compared
    // without case), or -1.
    int findOnline(QByteArrayView nick) const;
    bool isOnline(QByteArrayView nick) const { return findOnline(nick) >= 0; }
    // Nicks of the online users, slots 0..UserCount-1.
    QList<QByteArray> onlineNicks() const;

    // ==== moderation (moderation.cpp) ====
    // The dialogs pass the texts of their fields as wire text. A status is the
    // "Status" radio group's item (0 "Known", 1 "Unknown", 2 "Totally
    // Unknown") or -1 while none is selected; `unknown` is an "Unknown" check
    // box. Without either the moderator acts under the own position.
    // Become moderator with the typed password; closes the password dialog.
    void loginAsModerator(const QByteArray &password);
    // Kick from the kick and topic dialog, under the own position.
    void kick(const QByteArray &nick, const QByteArray &reason);
    // Kick from the moderators' dialog, named as `status` says.
    void kick(const QByteArray &nick, const QByteArray &reason, int status);
    void setTopic(const QByteArray &topic, bool unknown);
    void makeModerator(const QByteArray &nick, bool unknown);
    void freeze(const QByteArray &nick, int status);
    // Own chat lines carry `nick` as speaker; nothing else changes. An empty
    // ghost nick means the own registered nick again.
    void setGhostNick(const QByteArray &nick);

    // ==== word game (game.cpp) ====
    // Start a word game with these mystery words and hint; closes the game
    // dialog when the game went out.
    void startGame(const QByteArray &mysteryWords, const QByteArray &hint);
    // Seed of the game's scrambler, taken for every game started; the time of
    // day in milliseconds unless set.
    void setScrambleSeed(std::function<quint32()> seed) { m_scrambleSeed = std::move(seed); }

    // ==== file transfer: handed to FileOffers ====
    // The sending and receiving components; without them answers to own
    // offers and arrivals are dropped.
    void setTransferLink(TransferLink *link) { m_offers.setTransferLink(link); }
    // Offer the file at `filePath` to `nick` (wire text). The file must be
    // there, a file and readable. Returns true when the offer went out and
    // the Send File dialog was closed (userdialogs.cpp).
    bool offerFile(const QByteArray &nick, const QString &filePath);
    // The user's answer to the offer the view shows (showFileOffer): accept
    // or decline it; the next offer waiting, if any, is shown then.
    void answerFileOffer(bool accept) { m_offers.answer(accept); }
    // "Cancel Transfer": ends the running transfers, both ways.
    void cancelTransfers() { m_offers.cancelTransfers(); }
    // The sending component: connected, could not connect, a piece has gone
    // out (at this rate, -1 while unknown; the line is rewritten in place),
    // the last byte has gone out, the transfer ended.
    void onTransferConnect(bool encrypted = false) { m_offers.onTransferConnect(encrypted); }
    void onTransferConnectionFailed(const QString &reason) { m_offers.onTransferConnectionFailed(reason); }
    void onTransferPacketSent(qint64 sentSoFar, qint64 total, qint64 bytesPerSecond = -1)
    {
        m_offers.onTransferPacketSent(sentSoFar, total, bytesPerSecond);
    }
    void onTransferMessageSent() { m_offers.onTransferMessageSent(); }
    void onTransferFinished(bool ok, const QString &reason) { m_offers.onTransferFinished(ok, reason); }
    // The receiving component: a transfer connection was let in; so much of
    // its file has arrived; a whole file waits at `tempPath`; a transfer
    // broke off; an accepted offer's data did not come in time; the transfer
    // port could not be opened; a connection for a secured offer did not
    // show its secret.
    void onReceiveStarted(bool encrypted = false) { m_offers.onReceiveStarted(encrypted); }
    void onReceiveRefused(const QByteArray &offerer, const QByteArray &fileName)
    {
        m_offers.onReceiveRefused(offerer, fileName);
    }
    void onReceiveProgress(qint64 received, qint64 total, qint64 bytesPerSecond)
    {
        m_offers.onReceiveProgress(received, total, bytesPerSecond);
    }
    void onFileArrived(const QString &tempPath, qint64 size) { m_offers.onFileArrived(tempPath, size); }
    void onReceiveFailed(const QString &reason) { m_offers.onReceiveFailed(reason); }
    void onReceiverDisarmed(const QByteArray &offerer, int seconds) { m_offers.onReceiverDisarmed(offerer, seconds); }
    void onReceiverListenFailed(quint16 port, const QString &reason) { m_offers.onReceiverListenFailed(port, reason); }

private:
    // Current time and date in the user's formats, as wire text.
    QByteArray timeText() const;
    QByteArray dateText() const;
    QByteArray stamp() const; // time + " on " + date
    void applyConnectedLook(bool connected);
    // Label2 and the status bar's nick panel.
    void showOwnNick(const QByteArray &nick);
    // Sends Quit and closes the connection; the link writes the Quit out
    // before it closes, and the disconnect handling runs when it was open.
    void sendQuitAndClose();
    // sendQuitAndClose(), then forgets the own position and the user count.
    void leave();
    // True while connected; otherwise says "not connected" in a red line.
    bool requireConnected();
    // A refusal of the user's own typing: a red line for the input line, a
    // box of `kind` for a dialog.
    void refuse(From from, const QByteArray &line, BoxKind kind, const QByteArray &boxText);
    // A frozen user: every command but saving the chat, leaving and help
    // off for good.
    void freeze();
    // True when `nick` is online; otherwise shows `refusal` in a box of `kind`.
    bool requireOnline(QByteArrayView nick, BoxKind kind, const QByteArray &refusal);
    // A number the server sent is not decimal: the text of the failed
    // conversion goes to an error box, as any failing handler's error does.
    void numberError(const QByteArray &text);
    void reportRejection(const char *reason, QByteArrayView message);

    // core notices (clientcore.cpp)
    void onJoined(const QByteArray &message);
    void onChatLine(const QByteArray &message);
    void onNickList(const QByteArray &message);
    void onPosition(const QByteArray &message);
    void onWhoIsName(const QByteArray &message);
    // A who-is just sent: its answer is headed by the nick asked about.
    void askedWhoIs(const QByteArray &nick);
    void onWhoIsHost(const QByteArray &message);
    void onPrivateFrom(const QByteArray &message);
    void onLeft(const QByteArray &message);
    void onNickChanged(const QByteArray &message);
    // Adds a nick to the online list as its last item.
    void appendToList(const QByteArray &nick);

    // history and reconnect (history.cpp)
    void onEarlierLine(const QByteArray &message);
    void onHistoryEnd(const QByteArray &message);
    void onNumberedLine(const QByteArray &message);
    // Right after the Register: ask for the room's history (framed only).
    void askForHistory(bool afterLoss);
    // The connection was lost: the next try, with one line saying when.
    void scheduleReconnect();
    // The user took over (Disconnect, Exit, Connect): no more tries.
    void stopReconnecting();
    // Stops the reconnect and asks Yes/No about the server's identity.
    bool askAboutServerIdentity(BoxKind kind, const QByteArray &text);
    // Starts connecting to `host` (the registration dialog's field); false
    // with a red line when the field does not name a server.
    bool startConnecting(const QByteArray &host);
    // Connected to a wire that cannot carry `refused` (characters of the name
    // or nick): closes without registering and reopens the registration
    // dialog with a box that names them.
    void refuseRegistration(const QString &refused);
    // "Ł (U+0141), 你 (U+4F60)": characters by themselves and their numbers.
    static QString namedCharacters(const QString &characters);

    // input line branches (inputline.cpp)
    bool pmCommand(const QByteArray &line);
    bool msgCommand(const QByteArray &line);
    bool moderatorCommand();
    void helpCommand();
    bool say(const QByteArray &line);

    // moderation (moderation.cpp)
    void onKicked(const QByteArray &message);
    void onModeratorOn(const QByteArray &message);
    void onMadeModerator(const QByteArray &message);
    void onTopicSet(const QByteArray &message);
    void onFrozen(const QByteArray &message);
    void onModeratorOff(const QByteArray &message);
    void onModeratorGranted(const QByteArray &message);
    void onModeratorRefused(const QByteArray &message);
    void onNotModerator(const QByteArray &message);
    // The framed transport's own moderation news: the room's topic for a
    // newcomer, a user removed by a kick or freeze, a kick or freeze of
    // this moderator's relayed.
    void onCurrentTopic(const QByteArray &message);
    void onUserRemoved(const QByteArray &message);
    void onModerationRelayed(const QByteArray &message);
    void onNickTaken(const QByteArray &message);
    void setModeratorItems(bool on);
    // The kick and topic dialog's menu item: on the legacy port every
    // connected user has it; on the framed transport, where the server
    // refuses the others' kicks and topics, only a moderator.
    void updateModeratorMenu();
    // The moderator side of a connection just opened (after the Register): on
    // the framed transport a moderator logs in again with the password the
    // server granted before.
    void resumeModerator();

    // word game (game.cpp)
    bool isGameAnswer(const QByteArray &line) const;
    void sendGameAnswer(const QByteArray &line);
    void scoreCommand();
    void onGameStarted(const QByteArray &message);
    void onGameWon(const QByteArray &message);
    void onGameBusy(const QByteArray &message);

    ClientLink &m_link;
    ClientView &m_view;
    ClientState m_state;
    // What the online list shows; the window keeps no list of its own.
    QList<QByteArray> m_listItems;
    quint16 m_serverPort = chat::DefaultServerPort;
    std::function<QDateTime()> m_clock;
    std::function<quint32()> m_scrambleSeed;
    bool m_connecting = false;
    bool m_showingError = false;
    // The core itself is closing the connection (the user left, a kick, a
    // freeze): the close is no lost connection.
    bool m_closing = false;
    // Closing a connection on which nothing was registered (refuseRegistration).
    bool m_refusingRegistration = false;
    bool m_frozen = false;
    // The commands have the connected look.
    bool m_connectedLook = false;
    // A session has started before: the next one is set off by a rule
    // rather than wiping the view.
    bool m_hadSession = false;
    QByteArray m_connectHost;
    QByteArray m_connectAddress; // where it goes, "host:port"
    // The nicks of the who-is questions not answered yet, oldest first, with
    // when each was asked: answers come in the same order, and one that
    // never comes (the user left meanwhile) is dropped once old.
    QList<std::pair<QByteArray, QDateTime>> m_whoIsAsked;

    // The line that tells how the user at `position` was removed, shown in
    // place of "has quit" when its Left comes next.
    struct Removal
    {
        int position;
        QByteArray line;
    };
    std::optional<Removal> m_removal;
    // The framed transport's moderator logins: those awaiting an answer, the
    // granted password, whether the last connection was framed.
    ModeratorLogins m_logins;
    // Direct file transfers: offers, the components' state, arrivals.
    FileOffers m_offers{m_link, m_view, m_state};

    // The room's history and the automatic reconnect.
    int m_historyCount = 100;
    qint64 m_lastLineId = 0;
    bool m_earlierRuleShown = false;
    // This connection came back by itself: its history answer ends the
    // reconnect with one line.
    bool m_fillingGap = false;
    ReconnectPolicy m_reconnect;
    // The question about a connection in clear is open; the user said no
    // to it (until the next connection or Connect).
    bool m_askingPlain = false;
    bool m_plainRefused = false;
    std::function<void(int)> m_startReconnectTimer;
    std::function<void()> m_stopReconnectTimer;
    std::function<double()> m_jitter;
};

} // namespace client
