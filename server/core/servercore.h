#pragma once

#include "catalogue.h"
#include "historystore.h"
#include "moderatorguard.h"
#include "serversettings.h"
#include "serverview.h"
#include "topicstore.h"
#include "usertable.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>
#include <utility>

namespace server {

class ServerLink;

// The server's program-wide state, under the names the protocol documents.
struct ServerState
{
    UserTable Table;
    // Open connections that hold a position (a connection refused for lack of
    // slots, or one that has quit and is being closed, holds none). Also the
    // position the next connection gets.
    int ConnectionCount = 0;
    // Registered users: slots 0 .. NextSlot-1, which are always the first
    // NextSlot positions.
    int NextSlot = 0;
    // The position of the last user who left; sent in notice 10.
    int QuitPosition = 0;
    QByteArray ModeratorPassword;
    // The password of moderator logins on the framed transport (request 25):
    // never sent to any client, and not reset by Activate.
    QByteArray FramedModeratorPassword;
    // Moderator mode as the clients were last told: on from Activate, off
    // after notice 17 until the next notice 13. A moderator login needs it on.
    bool ModeratorMode = true;
    bool GameRunning = false;
    // The topic last set, for framed newcomers (notice CurrentTopic): the
    // setter as everyone was shown it, and the topic. On activation the
    // one the topic store kept (setTopicStore); none until a topic is set
    // when there is none.
    std::optional<std::pair<QByteArray, QByteArray>> Topic;
};

// The chat server's logic: the user table, registration, leaving and the
// relay of every request. One method per event; it acts through a ServerLink
// (the connections) and a ServerView (the operator's window or console).
//
// The table always matches the connection list:
//  - every request acts for the connection it came from; position fields
//    are checked for form but never trusted;
//  - registrations take effect in position order, so the registered users
//    are always the first NextSlot positions. A Register from behind an
//    unregistered connection waits for it at most the grace; then the
//    connections still unregistered ahead of it are closed. A connection that
//    never registers is closed after the registration time-out;
//  - a connection that quits, or closes without quitting, is taken out at
//    once: the users behind it move down one slot and get their new
//    Position, then the registered users get Left.
//
// Moderation depends on the transport. Legacy connections get the legacy
// moderator password in notices 5 and 13 and check it themselves; their
// requests are relayed as they come, but to legacy members only: a Kick,
// Freeze or SetModerator that names a framed member has no effect, and a
// SetTopic reaches the legacy members alone. Framed connections never see
// a password: they log in (request 25) with a password of their own, which
// no legacy connection is ever sent; the server keeps who is a moderator,
// and it refuses Kick, SetModerator, SetTopic and Freeze from a framed
// non-moderator, and a Say whose speaker is not the sender's own nick
// (notice 27 to the sender).
class ServerCore : public QObject
{
    Q_OBJECT
public:
    ServerCore(ServerLink &link, ServerView &view, const ServerSettings &settings, QObject *parent = nullptr);
    ~ServerCore() override;

    // Socket events.
    void onConnected(int index);
    void onRequest(int index, const QByteArray &message);
    void onClosed(int index);

    // Operator actions. activate() listens and resets the game, the slot
    // counter and the moderator password; it does nothing while already
    // listening. On failure the view hears why and nothing else changes.
    bool activate(QString *error = nullptr);
    void deactivate();
    // A refused change is also reported to the view.
    PasswordResult setPassword(const QByteArray &oldPassword, const QByteArray &newPassword,
                               const QByteArray &repeat);
    // The same for the framed transport's password. Nothing is sent; the
    // moderators logged in stay. The new password goes to the keeper, whose
    // answer, when not empty, is logged.
    PasswordResult setFramedPassword(const QByteArray &oldPassword, const QByteArray &newPassword,
                                     const QByteArray &repeat);
    void setFramedPasswordKeeper(std::function<QString(const QByteArray &)> keeper)
    {
        m_framedPasswordKeeper = std::move(keeper);
    }
    void modeOn();
    void modeOff();
    // Forgets the room's history (the operator's "history clear").
    void clearHistory();

    // Where the room's public lines are kept; none (the default) keeps
    // nothing and answers every history request with no lines. The store
    // must outlive the core.
    void setHistory(HistoryStore *history);
    bool hasHistory() const { return m_history != nullptr; }
    // Where the room's topic is kept across restarts; the kept one is the
    // room's topic from now and on each activation. The store must outlive
    // the core.
    void setTopicStore(TopicStore *topics);

    const ServerState &state() const { return m_state; }
    // Whether the server holds the connection at `index` for a moderator.
    bool isModerator(int index) const;
    // Milliseconds of a monotonic clock, for the login lock-out and the
    // refusal log's pace; tests set their own.
    void setClock(std::function<qint64()> msNow) { m_clock = std::move(msNow); }
    QList<UserRow> users() const;
    bool isActive() const;
    // The fingerprint of the server's TLS certificate, for the operator to
    // read out; empty when the framed port speaks no TLS.
    QString certificateFingerprint() const;

    // Closes connections whose registration time-out or grace has run out.
    // Runs from the core's timer; public so that tests can drive it.
    void checkDeadlines();

private:
    struct Peer
    {
        enum class State { Waiting, Pending, Registered, Gone };
        State state = State::Waiting;
        // Waiting: the registration time-out; Pending: the end of the grace.
        QDeadlineTimer deadline{QDeadlineTimer::Forever};
        bool closeRequested = false;
        chat::RegisterRequest request; // Pending: the Register that waits
        QList<QByteArray> held;        // Pending: requests sent after it
        qsizetype heldBytes = 0;
        bool framed = false;
        bool moderator = false;
        // The login lock-out and the refusal log's pace.
        ModeratorGuard guard;
        // History (framed only): the number of the room's latest line when
        // the connection registered (later lines reach it live), and whether
        // it asked for history, after which its live lines carry numbers.
        qint64 joinedAtLine = 0;
        bool numberedLines = false;
        // A kick or freeze was sent to this connection: if it leaves before
        // `until`, the framed users learn it was removed (UserRemoved)
        // rather than that it quit.
        struct Removal
        {
            chat::RequestCode request;
            QByteArray moderator; // as the target was shown it
            QByteArray reason;
            qint64 until;
        };
        std::optional<Removal> removal;
        // The size the connection told for its next offer (request 38).
        std::optional<qint64> offerSize;
        // Its next offer can be bound by a secret (request 40).
        bool securedOffer = false;
    };

    bool isLive(int index) const { return m_peers[index].state != Peer::State::Gone; }
    int slotOf(int index) const;
    int indexOfSlot(int slot) const;
    int findNick(QByteArrayView nick) const;
    QByteArray nickOf(int index) const;

    void sendTo(int index, const QByteArray &message, int gapMs = 0);
    void toEveryone(const QByteArray &message);
    // A public line: kept in the history, then to everyone; connections that
    // asked for history get it with its number.
    void toEveryoneKept(const QByteArray &notice, chat::NoticeCode kind, QByteArrayView sender,
                        QByteArrayView text);
    void toRegistered(const QByteArray &message, int except = -1, int gapMs = 0);
    void toNick(QByteArrayView nick, const QByteArray &notice);

    void handleRegister(int index, const QByteArray &message);
    void registerAt(int index, const chat::RegisterRequest &request);
    void promotePending();
    void handleQuit(int index, const QByteArray &message);
    void removePeer(int index, const char *how);
    // A kick or freeze sent to the user at `slot`: remembered for its
    // leaving, and confirmed to a framed moderator.
    void noteRemoval(int index, int slot, chat::RequestCode request, const QByteArray &moderator,
                     const QByteArray &reason);
    void relay(int index, chat::RequestCode code, const QByteArray &message);
    template <typename Request>
    void handleRead(int index, const chat::Read<Request> &request);
    // One handler per relayed request, for the connection at `index`.
    void handle(int index, const chat::SayRequest &r);
    void handle(int index, const chat::WhoIsRequest &r);
    void handle(int index, const chat::PrivateRequest &r);
    void handle(int index, const chat::ChangeNickRequest &r);
    void handle(int index, const chat::KickRequest &r);
    void handle(int index, const chat::SetModeratorRequest &r);
    void handle(int index, const chat::SetTopicRequest &r);
    void handle(int index, const chat::FreezeRequest &r);
    void handle(int index, const chat::OfferFileRequest &r);
    void handle(int index, const chat::AcceptFileRequest &r);
    void handle(int index, const chat::DeclineFileRequest &r);
    void handle(int index, const chat::StartGameRequest &r);
    void handle(int index, const chat::CorrectAnswerRequest &r);
    void handle(int index, const chat::ModeratorLoginRequest &r);
    void handle(int index, const chat::HistoryRequest &r);
    void handle(int index, const chat::FileSizeRequest &r);
    void handle(int index, const chat::SecuredOfferRequest &r);
    void handle(int index, const chat::TransferSecretRequest &r);
    void handle(int index, const chat::ReceivingPortRequest &r);
    // A request that only a moderator may send, from a framed connection that
    // is not one: not relayed, notice 27 to the sender.
    void refuseNonModerator(int index, chat::RequestCode code);
    // A moderation request of a legacy connection that names a framed
    // member: true, and logged, when it must have no effect.
    bool legacyOverFramed(int index, int target, chat::RequestCode code);
    // One line for the operator, at most one per connection per minute.
    void logRefusal(int index, const QString &text);
    QByteArray passwordFor(int index) const;
    void announceModeratorOn();
    QByteArray shownAs(int index, const chat::Identity &who, const char *hidden) const;
    QByteArray withOwnPosition(const QByteArray &payload, int index) const;

    void requestClose(int index, const QString &why);
    void armTimer();
    void refreshUsers();
    void rejectRequest(int index, const char *reason);
    void log(const QString &text);
    // The kept topic, if the store has one, becomes the room's.
    void restoreTopic();
    QString positionText(int index) const;
    QString whoText(int index) const;

    ServerLink &m_link;
    ServerView &m_view;
    ServerSettings m_settings;
    ServerState m_state;
    QList<Peer> m_peers; // mirrors the link's connection list, index by index
    QTimer m_timer;
    std::function<qint64()> m_clock;
    HistoryStore *m_history = nullptr;
    std::function<QString(const QByteArray &)> m_framedPasswordKeeper;
    TopicStore *m_topics = nullptr;
};

// Log text for wire bytes: control characters are shown as \xNN, so that a
// nick cannot break or forge a log line.
QString printable(QByteArrayView wire);

} // namespace server
