#pragma once

#include "clientlink.h"
#include "clientstate.h"
#include "clientview.h"
#include "transferlink.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>

#include <functional>
#include <optional>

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
//   userdialogs.cpp  change nick, private message, who is, the online list, save chat
//   moderation.cpp   the moderator dialogs, notices 12-17 and "/moderator"
//   game.cpp         starting a game, notices 22-24, the game answer, "/score", "/game"
//   fileoffers.cpp   offering a file, notices 19-21, the transfer components' events
class ClientCore
{
public:
    static constexpr quint16 DefaultServerPort = 200;

    ClientCore(ClientLink &link, ClientView &view);

    ClientState &state() { return m_state; }
    const ClientState &state() const { return m_state; }

    void setServerPort(quint16 port) { m_serverPort = port; }
    quint16 serverPort() const { return m_serverPort; }
    // The clock of the "Starts at" / "Ends at" lines and the date panel.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    // ---- connection lifecycle
    // The program has started: start look of the commands, date panel.
    void onStart();
    // The registration dialog's OK: check its fields, then start connecting.
    void connectToServer();
    // The connection is open.
    void onConnected();
    // The connection closed, by either side.
    void onDisconnected();
    // A connection attempt failed or the open connection broke.
    void onSocketError(const QString &reason);
    // The disconnect question answered Yes: Quit, close, say so.
    void disconnectFromServer();
    // The close question answered Yes: Quit, close, end the program.
    void exitProgram();
    // The user closes the main window.
    void onMainWindowClose();
    // A connection attempt was started and has not ended yet.
    bool isConnecting() const { return m_connecting; }

    // ---- server notices: one read of the connection is one message
    void onNotice(const QByteArray &message);

    // ---- the input line: Enter pressed with this text
    void onEnter(const QByteArray &line);

    // ==== main window commands and user dialogs (userdialogs.cpp) ====
    // The dialogs pass their fields as wire text. Each OK returns true when
    // the request went out and the dialog was closed; false when the check
    // refused the nick (a box was shown and the dialog stays open).
    // Change the own nick.
    bool changeNick(const QByteArray &nick);
    // A private message to `nick`.
    bool sendPrivateMessage(const QByteArray &nick, const QByteArray &text);
    // Ask the server who `nick` is.
    bool whoIs(const QByteArray &nick);
    // The online list's commands act on its selected line: line i stands for
    // Nicks[i]. No selection (or a line outside the online slots): nullopt.
    std::optional<QByteArray> selectedNick(const QList<int> &selectedLines) const;
    // The list's "Who Is": WhoIs for the selected user at once, no check.
    void onListWhoIs(const QList<int> &selectedLines);
    // "Save Chat": asks for a file name and writes these chat-view lines
    // (wire text) to it, CR LF after each.
    void onSaveChat(const QList<QByteArray> &lines);
    // ==== end of main window commands and user dialogs ====

    // ---- queries for the windows
    QByteArray ownNick() const { return m_view.ownNick(); }
    // Slot of the first online nick equal to `nick` (ASCII letters compared
    // without case), or -1.
    int findOnline(QByteArrayView nick) const;
    bool isOnline(QByteArrayView nick) const { return findOnline(nick) >= 0; }
    // Nicks of the online users, slots 0..UserCount-1.
    QList<QByteArray> onlineNicks() const;

    // ==== moderator dialogs and game dialog (moderation.cpp, game.cpp) ====
    // The dialogs pass the texts of their fields as wire text; a status is
    // the radio group's item (0 "Known", 1 "Unknown", 2 "Totally Unknown")
    // or -1 while none is selected.
    // Become moderator with the typed password.
    void loginAsModerator(const QByteArray &password);
    // The kick and topic dialog: both under the own nick.
    void kick(const QByteArray &nick, const QByteArray &reason);
    void setTopic(const QByteArray &topic);
    // The moderators' dialog: kick, make moderator, freeze and topic, each
    // naming the moderator as chosen; the ghost nick.
    void kick(const QByteArray &nick, const QByteArray &reason, int status);
    void makeModerator(const QByteArray &nick, bool unknown);
    void freeze(const QByteArray &nick, int status);
    void setTopic(const QByteArray &topic, bool unknown);
    void setGhostNick(const QByteArray &nick);
    // What the kick box holds after the online list's "Kick" with these
    // lines of the online list selected (`current` when none is).
    QByteArray kickNick(const QList<int> &selectedLines, const QByteArray &current) const;
    // Start a word game with these mystery words and hint.
    void startGame(const QByteArray &mysteryWords, const QByteArray &hint);
    // Seed of the game's scrambler, taken for every game started; the time of day
    // in milliseconds unless set.
    void setScrambleSeed(std::function<quint32()> seed) { m_scrambleSeed = std::move(seed); }

private:
    std::function<quint32()> m_scrambleSeed;
    // ==== end of moderator dialogs and game dialog ====

public:
    // ==== file transfer (fileoffers.cpp) ====
    // The sending and receiving components and the Send File dialog's fields;
    // without them answers to own offers and arrivals are dropped.
    void setTransferLink(TransferLink *link) { m_transfer = link; }
    // Offer the file at `filePath` to `nick` (wire text).
    // Returns true when the offer went out and the dialog was closed.
    bool offerFile(const QByteArray &nick, const QString &filePath);
    // The sending component: connected, could not connect, a piece has gone
    // out, the last byte has gone out, the transfer ended.
    void onTransferConnect();
    void onTransferConnectionFailed(const QString &reason);
    void onTransferPacketSent(qint64 sentSoFar, qint64 total);
    void onTransferMessageSent();
    void onTransferFinished(bool ok, const QString &reason);
    // The receiving component: a whole file waits at `tempPath`; a transfer
    // broke off; the transfer port could not be opened.
    void onFileArrived(const QString &tempPath, qint64 size);
    void onReceiveFailed(const QString &reason);
    void onReceiverListenFailed(quint16 port, const QString &reason);

private:
    void saveArrival(const QString &tempPath);
    TransferLink *m_transfer = nullptr;
    bool m_transferConnected = false;
    bool m_savingArrivals = false;
    QList<QString> m_arrivals; // files that came in while one is being saved
    // ==== end of file transfer ====

private:
    // Current time and date in the user's formats, as wire text.
    QByteArray timeText() const;
    QByteArray dateText() const;
    QByteArray stamp() const; // time + " on " + date
    void applyConnectedLook(bool connected);
    // Sends Quit, closes the connection (which runs the disconnect handling
    // when it was open) and forgets the own position.
    void leave();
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
    void onWhoIsHost(const QByteArray &message);
    void onPrivateFrom(const QByteArray &message);
    void onLeft(const QByteArray &message);
    void onNickChanged(const QByteArray &message);
    // Adds a nick to the online list as its last item.
    void appendToList(const QByteArray &nick);

    // input line branches (inputline.cpp)
    void whoisCommand(const QByteArray &line);
    void nickCommand(const QByteArray &line);
    void pmCommand(const QByteArray &line);
    void quitCommand();
    void helpCommand();
    void say(const QByteArray &line);

    // moderation (moderation.cpp)
    void onKicked(const QByteArray &message);
    void onModeratorOn(const QByteArray &message);
    void onMadeModerator(const QByteArray &message);
    void onTopicSet(const QByteArray &message);
    void onFrozen(const QByteArray &message);
    void onModeratorOff(const QByteArray &message);
    void moderatorCommand();
    void setModeratorItems(bool on);

    // word game (game.cpp)
    bool isGameAnswer(const QByteArray &line) const;
    void sendGameAnswer(const QByteArray &line);
    void scoreCommand();
    void gameCommand();
    void onGameStarted(const QByteArray &message);
    void onGameWon(const QByteArray &message);
    void onGameBusy(const QByteArray &message);

    // file transfer (transfer.cpp)
    void onFileOffered(const QByteArray &message);
    void onFileAccepted(const QByteArray &message);
    void onFileDeclined(const QByteArray &message);

    ClientLink &m_link;
    ClientView &m_view;
    ClientState m_state;
    // What the online list shows; the window keeps no list of its own.
    QList<QByteArray> m_listItems;
    quint16 m_serverPort = DefaultServerPort;
    std::function<QDateTime()> m_clock;
    bool m_connecting = false;
    bool m_showingError = false;
    QByteArray m_connectHost;
};

} // namespace client
