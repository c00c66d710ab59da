#include "servercore.h"

#include "serverlink.h"
#include "serverview.h"
#include "textcodec.h"

#include <QElapsedTimer>

#include <algorithm>
#include <memory>
#include <utility>

namespace server {

namespace {

// Requests a connection sends while its Register waits for the ones ahead of
// it are kept and handled once it is registered; beyond this many they are
// dropped, so a waiting connection cannot grow the server's memory.
constexpr int MaxHeldRequests = 64;
constexpr qsizetype MaxHeldBytes = 64 * 1024;

// The pauses the protocol keeps between consecutive notices to one
// connection; they are gaps in that connection's queue, never a sleep.
constexpr int NickListGapMs = 100;
constexpr int WhoIsHostGapMs = 10;
// A leaver's Left follows the new Positions of the users behind it straight
// away; without a pause a client reads both in one read and loses the Left.
// (A leaving client used to wait 50 ms before closing, which kept them apart.)
constexpr int LeftGapMs = 50;

// A user who leaves this soon after a kick or freeze reached it was removed
// by it; a moderator who only got the warning and quits later just quit.
constexpr qint64 RemovalWindowMs = 10 * 1000;

// Compares in a time that does not depend on where the texts differ.
bool samePassword(QByteArrayView a, QByteArrayView b)
{
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    const qsizetype n = std::max(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char x = i < a.size() ? a[i] : 0;
        const char y = i < b.size() ? b[i] : 0;
        diff |= static_cast<unsigned char>(x ^ y);
    }
    return diff == 0;
}

// Requests that only a moderator may send on the framed transport.
bool needsModerator(chat::RequestCode code)
{
    using chat::RequestCode;
    return code == RequestCode::Kick || code == RequestCode::SetModerator || code == RequestCode::SetTopic
           || code == RequestCode::Freeze;
}

QString requestName(chat::RequestCode code)
{
    using chat::RequestCode;
    switch (code) {
    case RequestCode::Say: return QStringLiteral("Say");
    case RequestCode::Kick: return QStringLiteral("Kick");
    case RequestCode::SetModerator: return QStringLiteral("SetModerator");
    case RequestCode::SetTopic: return QStringLiteral("SetTopic");
    case RequestCode::Freeze: return QStringLiteral("Freeze");
    default: return ServerCore::tr("request %1").arg(int(code));
    }
}

} // namespace

QString printable(QByteArrayView wire)
{
    // A field may run to the end of a long read; the log shows its start.
    constexpr qsizetype MaxShown = 200;
    const bool cut = wire.size() > MaxShown;
    QString text = chat::fromWire(cut ? wire.first(MaxShown) : wire);
    QString out;
    out.reserve(text.size());
    for (const QChar c : std::as_const(text)) {
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F))
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    if (cut)
        out += QStringLiteral("...");
    return out;
}

ServerCore::ServerCore(ServerLink &link, ServerView &view, const ServerSettings &settings, QObject *parent)
    : QObject(parent), m_link(link), m_view(view), m_settings(settings)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ServerCore::checkDeadlines);
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    m_clock = [started] { return started->elapsed(); };
    m_state.FramedModeratorPassword = m_settings.FramedModeratorPassword;
}

ServerCore::~ServerCore()
{
    // The store may write (and log) once more when it goes.
    if (m_history)
        m_history->setLogger({});
}

// ---------------------------------------------------------------- lookups

int ServerCore::slotOf(int index) const
{
    int slot = 0;
    for (int i = 0; i < index && i < m_peers.size(); ++i)
        if (isLive(i))
            ++slot;
    return slot;
}

int ServerCore::indexOfSlot(int slot) const
{
    for (int i = 0; i < m_peers.size(); ++i) {
        if (!isLive(i))
            continue;
        if (slot == 0)
            return i;
        --slot;
    }
    return -1;
}

// The search stops at the registered users: a nick nobody has names no one.
// A nick with "?" that nobody has may be a legacy user's view of one: it
// names the one user whose nick the legacy wire shows so, and nobody when
// two or more show so.
int ServerCore::findNick(QByteArrayView nick) const
{
    for (int slot = 0; slot < m_state.NextSlot; ++slot)
        if (chat::nickEquals(m_state.Table.UserNicks[slot], nick))
            return slot;
    if (!nick.contains('?'))
        return -1;
    const QString wanted = chat::nickKey(nick);
    int found = -1;
    for (int slot = 0; slot < m_state.NextSlot; ++slot) {
        const QString shown = chat::fromWindows1252(chat::toWindows1252(chat::fromWire(m_state.Table.UserNicks[slot])));
        if (shown.toCaseFolded() != wanted)
            continue;
        if (found >= 0)
            return -1;
        found = slot;
    }
    return found;
}

QByteArray ServerCore::nickOf(int index) const
{
    return m_state.Table.UserNicks[slotOf(index)];
}

QList<UserRow> ServerCore::users() const
{
    QList<UserRow> rows;
    rows.reserve(m_state.NextSlot);
    const UserTable &t = m_state.Table;
    // The registered users are the first NextSlot live connections.
    int slot = 0;
    for (int i = 0; i < m_peers.size() && slot < m_state.NextSlot; ++i) {
        if (!isLive(i))
            continue;
        const Peer &peer = m_peers[i];
        rows.append({t.UserNames[slot], t.UserNicks[slot], t.UserHosts[slot], peer.moderator,
                     peer.framed ? chat::Transport::Framed : chat::Transport::Legacy,
                     peer.framed && m_link.isEncrypted(i)});
        ++slot;
    }
    return rows;
}

bool ServerCore::isModerator(int index) const
{
    return index >= 0 && index < m_peers.size() && isLive(index) && m_peers[index].moderator;
}

QString ServerCore::certificateFingerprint() const
{
    return m_link.certificateFingerprint();
}

bool ServerCore::isActive() const
{
    return m_link.isListening();
}

QString ServerCore::positionText(int index) const
{
    return tr("position %1").arg(slotOf(index));
}

// "position 2 (ann)": a registered user's position and nick.
QString ServerCore::whoText(int index) const
{
    if (m_peers[index].state != Peer::State::Registered)
        return positionText(index);
    return tr("position %1 (%2)").arg(slotOf(index)).arg(printable(nickOf(index)));
}

// The moderator password travels only to legacy connections, whose clients
// check it themselves; a framed connection gets an empty field.
QByteArray ServerCore::passwordFor(int index) const
{
    return m_peers[index].framed ? QByteArray() : m_state.ModeratorPassword;
}

// ---------------------------------------------------------------- sending

void ServerCore::sendTo(int index, const QByteArray &message, int gapMs)
{
    m_link.send(index, message, gapMs);
}

// Every connection that holds a position, in position order.
void ServerCore::toEveryone(const QByteArray &message)
{
    for (int i = 0; i < m_peers.size(); ++i)
        if (isLive(i))
            sendTo(i, message);
}

void ServerCore::toEveryoneKept(const QByteArray &notice, chat::NoticeCode kind, QByteArrayView sender,
                                QByteArrayView text)
{
    if (!m_history)
        return toEveryone(notice);
    const qint64 id = m_history->append(kind, historyText(sender), historyText(text));
    QByteArray numbered;
    for (int i = 0; i < m_peers.size(); ++i) {
        if (!isLive(i))
            continue;
        if (!m_peers[i].numberedLines) {
            sendTo(i, notice);
            continue;
        }
        if (numbered.isEmpty())
            numbered = chat::buildNumberedLine(id, notice);
        sendTo(i, numbered);
    }
}

// The registered users only: notices that edit a nick list go to the
// connections that hold one. A connection still waiting gets the list whole
// in its NickList, with every change already in it.
void ServerCore::toRegistered(const QByteArray &message, int except, int gapMs)
{
    for (int i = 0; i < m_peers.size(); ++i)
        if (i != except && m_peers[i].state == Peer::State::Registered)
            sendTo(i, message, gapMs);
}

// ---------------------------------------------------------------- events

void ServerCore::onConnected(int index)
{
    // The socket layer appends new connections; fill in anything we missed so
    // that indexes keep matching.
    if (index < m_peers.size())
        return;
    Peer gone;
    gone.state = Peer::State::Gone;
    while (m_peers.size() < index)
        m_peers.append(gone);

    if (m_state.ConnectionCount >= chat::MaxUsers) {
        m_peers.append(gone);
        m_link.close(index);
        m_view.reportError({ServerError::Kind::ConnectionRefused, -1, {}});
        return;
    }

    Peer peer;
    peer.deadline = QDeadlineTimer(m_settings.registrationTimeoutMs);
    peer.framed = m_link.transport(index) == chat::Transport::Framed;
    m_peers.append(peer);
    const int position = m_state.ConnectionCount;
    m_view.setConnectionCount(position + 1);
    sendTo(index, chat::buildPosition(position, passwordFor(index)));
    m_state.ConnectionCount = position + 1;
    log(tr("connection opened at position %1; connections: %2").arg(position).arg(position + 1));
    armTimer();
}

void ServerCore::onRequest(int index, const QByteArray &message)
{
    if (index < 0 || index >= m_peers.size())
        return;
    Peer &peer = m_peers[index];
    if (peer.state == Peer::State::Gone || peer.closeRequested)
        return;

    // Codes that are not requests (0, 11, above 16, not decimal, no CodeMark)
    // are ignored without a word; the framed transport has one more.
    const auto code = chat::readRequestCode(message, peer.framed);
    if (!code)
        return;

    switch (*code) {
    case chat::RequestCode::Register:
        handleRegister(index, message);
        return;
    case chat::RequestCode::Quit:
        handleQuit(index, message);
        return;
    default:
        break;
    }

    switch (peer.state) {
    case Peer::State::Registered:
        relay(index, *code, message);
        return;
    case Peer::State::Pending:
        if (peer.held.size() < MaxHeldRequests && peer.heldBytes + message.size() <= MaxHeldBytes) {
            peer.held.append(message);
            peer.heldBytes += message.size();
        }
        return;
    default:
        // Not in the table yet: it has no nick to speak with.
        return;
    }
}

void ServerCore::onClosed(int index)
{
    if (index < 0 || index >= m_peers.size())
        return;
    if (isLive(index))
        removePeer(index, QT_TR_NOOP("closed"));
    m_peers.removeAt(index);
    armTimer();
}

// ---------------------------------------------------------------- Register

void ServerCore::handleRegister(int index, const QByteArray &message)
{
    Peer &peer = m_peers[index];
    if (peer.state != Peer::State::Waiting) {
        log(tr("second Register from %1 ignored").arg(positionText(index)));
        return;
    }
    const auto request = chat::readRegister(message);
    if (!request) {
        rejectRequest(index, request.reason());
        return;
    }
    if (slotOf(index) == m_state.NextSlot) {
        registerAt(index, *request);
        promotePending();
        return;
    }
    // Someone ahead has not registered yet: wait for it, but not for long.
    peer.state = Peer::State::Pending;
    peer.request = *request;
    peer.deadline = QDeadlineTimer(m_settings.registrationGraceMs);
    armTimer();
}

void ServerCore::registerAt(int index, const chat::RegisterRequest &request)
{
    const int slot = m_state.NextSlot;
    UserTable &table = m_state.Table;

    // Duplicate rule: a nick that a registered user already has (in any
    // letter case), or an empty one, becomes "Guest" and the slot number.
    bool taken = request.nick.isEmpty();
    for (int i = 0; i < slot && !taken; ++i)
        taken = chat::nickEquals(table.UserNicks[i], request.nick);
    const QByteArray nick = taken ? QByteArrayLiteral("Guest") + chat::decimal(slot) : request.nick;

    table.set(slot, request.name, nick, request.host);
    m_link.setNick(index, nick);
    Peer &peer = m_peers[index];
    peer.state = Peer::State::Registered;
    peer.deadline = QDeadlineTimer(QDeadlineTimer::Forever);
    peer.joinedAtLine = m_history ? m_history->lastId() : 0;
    m_state.NextSlot = slot + 1;
    refreshUsers();
    log(tr("registered at position %1: nick %2, name %3, host %4")
            .arg(slot)
            .arg(printable(nick), printable(request.name), printable(request.host)));

    toRegistered(chat::buildJoined(nick), index);
    QList<QByteArray> nicks(table.UserNicks.begin(), table.UserNicks.begin() + m_state.NextSlot);
    sendTo(index, chat::buildNickList(nicks), NickListGapMs);
    // The server keeps the topic for framed newcomers; a legacy client hears
    // of one only when it is set, as ever.
    if (peer.framed && m_state.Topic)
        sendTo(index, chat::buildCurrentTopic(m_state.Topic->first, m_state.Topic->second));

    // What it sent while it waited, in the order it sent it.
    const QList<QByteArray> held = std::exchange(peer.held, {});
    peer.heldBytes = 0;
    for (const QByteArray &message : held)
        onRequest(index, message);
}

// Registers, in position order, every waiting Register whose turn has come.
void ServerCore::promotePending()
{
    for (;;) {
        const int index = indexOfSlot(m_state.NextSlot);
        if (index < 0 || m_peers[index].state != Peer::State::Pending)
            return;
        const chat::RegisterRequest request = m_peers[index].request;
        registerAt(index, request);
    }
}

// ---------------------------------------------------------------- leaving

void ServerCore::handleQuit(int index, const QByteArray &message)
{
    // The position field must be well formed, but it is the connection that
    // leaves, whatever position it names.
    const auto request = chat::readQuit(message);
    if (!request) {
        rejectRequest(index, request.reason());
        return;
    }
    removePeer(index, QT_TR_NOOP("quit"));
    // The client closes as well; closing here keeps the table and the
    // connection list the same even if it does not.
    m_link.close(index);
    armTimer();
}

// Takes the connection at `index` out of the table: the users behind it move
// down one slot and get their new Position, and when it was registered the
// registered users get Left. The entry stays (as Gone) until the socket layer
// reports the close, so that indexes keep matching the connection list.
void ServerCore::removePeer(int index, const char *how)
{
    Peer &peer = m_peers[index];
    const bool wasRegistered = peer.state == Peer::State::Registered;
    const int slot = slotOf(index);
    peer.state = Peer::State::Gone;
    peer.held.clear();
    peer.heldBytes = 0;
    peer.deadline = QDeadlineTimer(QDeadlineTimer::Forever);
    m_state.ConnectionCount -= 1;

    if (wasRegistered) {
        m_state.Table.removeSlot(slot, m_state.NextSlot);
        m_state.NextSlot -= 1;
        m_state.QuitPosition = slot;
    }

    int position = slot;
    for (int i = index + 1; i < m_peers.size(); ++i) {
        if (!isLive(i))
            continue;
        sendTo(i, chat::buildPosition(position, passwordFor(i)));
        ++position;
    }
    m_view.setConnectionCount(m_state.ConnectionCount);

    if (wasRegistered) {
        refreshUsers();
        // A kicked or frozen user's leaving, as such, for the framed users;
        // the Left that follows still takes it out of their lists.
        if (peer.removal && m_clock() <= peer.removal->until) {
            const QByteArray removed = chat::buildUserRemoved(peer.removal->request, slot, peer.removal->moderator,
                                                              peer.removal->reason);
            for (int i = 0; i < m_peers.size(); ++i)
                if (m_peers[i].framed && m_peers[i].state == Peer::State::Registered)
                    sendTo(i, removed);
        }
        // The count is the users that remain in everyone's nick list.
        toRegistered(chat::buildLeft(slot, m_state.NextSlot), -1, LeftGapMs);
        if (m_state.NextSlot == 0)
            m_state.GameRunning = false;
    }
    log(tr("position %1 %2; connections: %3")
            .arg(slot)
            .arg(tr(how))
            .arg(m_state.ConnectionCount));

    // A waiting Register may have been waiting for this one.
    promotePending();
}

// ---------------------------------------------------------------- relay

// Notices 22 and 23 carry the request's payload, whose first field is the
// sender's position; it is replaced by the position of the connection that
// sent it, so that nobody can start or win a game as another user.
QByteArray ServerCore::withOwnPosition(const QByteArray &payload, int index) const
{
    const int sep = chat::findByte(payload, chat::SepSection);
    if (sep == 0)
        return payload;
    return chat::decimal(slotOf(index)) + chat::charsFrom(payload, sep);
}

// The nick that a moderator request shows for its sender: its own, or the
// stand-in for a hidden moderator.
QByteArray ServerCore::shownAs(int index, const chat::Identity &who, const char *hidden) const
{
    switch (who.kind) {
    case chat::Identity::Kind::Known:
        return nickOf(index);
    case chat::Identity::Kind::Unknown:
        return QByteArray(hidden);
    case chat::Identity::Kind::TotallyUnknown:
        return chat::TotallyHidden;
    }
    return {};
}

// The user a request names by nick. A nick nobody has names no one, and
// nothing is sent.
void ServerCore::toNick(QByteArrayView nick, const QByteArray &notice)
{
    const int slot = findNick(nick);
    if (slot >= 0)
        sendTo(indexOfSlot(slot), notice);
}

// A request that does not read is dropped and reported; one that reads goes
// to its handler.
template <typename Request>
void ServerCore::handleRead(int index, const chat::Read<Request> &request)
{
    if (!request)
        return rejectRequest(index, request.reason());
    handle(index, *request);
}

void ServerCore::relay(int index, chat::RequestCode code, const QByteArray &message)
{
    using chat::RequestCode;
    if (needsModerator(code) && m_peers[index].framed && !m_peers[index].moderator)
        return refuseNonModerator(index, code);
    switch (code) {
    case RequestCode::Say: return handleRead(index, chat::readSay(message));
    case RequestCode::WhoIs: return handleRead(index, chat::readWhoIs(message));
    case RequestCode::Private: return handleRead(index, chat::readPrivate(message));
    case RequestCode::ChangeNick: return handleRead(index, chat::readChangeNick(message));
    case RequestCode::Kick: return handleRead(index, chat::readKick(message));
    case RequestCode::SetModerator: return handleRead(index, chat::readSetModerator(message));
    case RequestCode::SetTopic: return handleRead(index, chat::readSetTopic(message));
    case RequestCode::Freeze: return handleRead(index, chat::readFreeze(message));
    case RequestCode::OfferFile: return handleRead(index, chat::readOfferFile(message));
    case RequestCode::AcceptFile: return handleRead(index, chat::readAcceptFile(message));
    case RequestCode::DeclineFile: return handleRead(index, chat::readDeclineFile(message));
    case RequestCode::StartGame: return handleRead(index, chat::readStartGame(message));
    case RequestCode::CorrectAnswer: return handleRead(index, chat::readCorrectAnswer(message));
    case RequestCode::ModeratorLogin: return handleRead(index, chat::readModeratorLogin(message));
    case RequestCode::History: return handleRead(index, chat::readHistory(message));
    case RequestCode::FileSize: return handleRead(index, chat::readFileSize(message));
    case RequestCode::SecuredOffer: return handleRead(index, chat::readSecuredOffer(message));
    case RequestCode::TransferSecret: return handleRead(index, chat::readTransferSecret(message));
    case RequestCode::ReceivingPort: return handleRead(index, chat::readReceivingPort(message));
    case RequestCode::Register:
    case RequestCode::Quit:
        return; // handled before the relay
    }
}

void ServerCore::handle(int index, const chat::SayRequest &r)
{
    // On the framed transport only a moderator may speak under another name
    // (the ghost nick); everybody else's line must carry the own nick.
    const Peer &peer = m_peers[index];
    if (peer.framed && !peer.moderator) {
        const QByteArray speaker = "<" + nickOf(index) + "> ";
        if (!r.payload.startsWith(speaker))
            return refuseNonModerator(index, chat::RequestCode::Say);
    }
    toEveryoneKept(chat::buildChatLine(r.payload), chat::NoticeCode::ChatLine, nickOf(index), r.payload);
}

// The answer goes to the asker, whatever position the request names.
void ServerCore::handle(int index, const chat::WhoIsRequest &r)
{
    const int slot = findNick(r.nick);
    if (slot < 0)
        return;
    sendTo(index, chat::buildWhoIsName(m_state.Table.UserNames[slot]));
    sendTo(index, chat::buildWhoIsHost(m_state.Table.UserHosts[slot]), WhoIsHostGapMs);
}

void ServerCore::handle(int index, const chat::PrivateRequest &r)
{
    toNick(r.nick, chat::buildPrivateFrom(nickOf(index), r.text));
}

void ServerCore::handle(int index, const chat::ChangeNickRequest &r)
{
    const int slot = slotOf(index);
    // The framed transport keeps nicks unique: a nick another user has is
    // refused to its sender (its own in other letters is a change).
    if (m_peers[index].framed) {
        for (int other = 0; other < m_state.NextSlot; ++other) {
            if (other != slot && chat::nickEquals(m_state.Table.UserNicks[other], r.nick)) {
                sendTo(index, chat::buildNickTaken(r.nick));
                log(tr("position %1 may not be known as %2: the nick is in use").arg(slot).arg(printable(r.nick)));
                return;
            }
        }
    }
    m_state.Table.UserNicks[slot] = r.nick;
    m_link.setNick(index, r.nick);
    refreshUsers();
    log(tr("position %1 is now known as %2").arg(slot).arg(printable(r.nick)));
    toRegistered(chat::buildNickChanged(slot, r.nick));
}

void ServerCore::handle(int index, const chat::KickRequest &r)
{
    const QByteArray reason = r.who.kind == chat::Identity::Kind::TotallyUnknown ? chat::TotallyHidden : r.reason;
    const QByteArray kicker = shownAs(index, r.who, chat::HiddenKicker);
    const int slot = findNick(r.nick);
    if (slot < 0 || legacyOverFramed(index, indexOfSlot(slot), chat::RequestCode::Kick))
        return;
    sendTo(indexOfSlot(slot), chat::buildKicked(kicker, reason));
    noteRemoval(index, slot, chat::RequestCode::Kick, kicker, reason);
}

void ServerCore::noteRemoval(int index, int slot, chat::RequestCode request, const QByteArray &moderator,
                             const QByteArray &reason)
{
    const int target = indexOfSlot(slot);
    Peer &peer = m_peers[target];
    // A framed moderator only shows the warning and stays; anybody else is
    // expected to leave now.
    if (peer.framed && peer.moderator)
        peer.removal.reset();
    else
        peer.removal = Peer::Removal{request, moderator, reason, m_clock() + RemovalWindowMs};
    if (m_peers[index].framed)
        sendTo(index, chat::buildModerationRelayed(request, m_state.Table.UserNicks[slot]));
}

// The named user becomes a moderator in the server's eyes too, as it does in
// its client's: its own requests are relayed from now on. A legacy
// connection makes no framed member a moderator.
void ServerCore::handle(int index, const chat::SetModeratorRequest &r)
{
    const int slot = findNick(r.nick);
    if (slot < 0)
        return;
    const int target = indexOfSlot(slot);
    if (legacyOverFramed(index, target, chat::RequestCode::SetModerator))
        return;
    sendTo(target, chat::buildMadeModerator(shownAs(index, r.who, chat::HiddenModerator)));
    if (m_peers[target].moderator)
        return;
    m_peers[target].moderator = true;
    refreshUsers();
    log(tr("%1 made moderator by %2").arg(whoText(target), whoText(index)));
}

void ServerCore::handle(int index, const chat::SetTopicRequest &r)
{
    const QByteArray setter = shownAs(index, r.who, chat::HiddenModerator);
    // A legacy connection's topic is the legacy members' alone: it is not
    // the room's topic, nor kept in its history.
    if (!m_peers[index].framed) {
        const QByteArray notice = chat::buildTopicSet(setter, r.topic);
        for (int i = 0; i < m_peers.size(); ++i)
            if (m_peers[i].state == Peer::State::Registered && !m_peers[i].framed)
                sendTo(i, notice);
        return;
    }
    m_state.Topic = std::pair{setter, r.topic};
    QString error;
    if (m_topics && !m_topics->save(KeptTopic{historyText(setter), historyText(r.topic)}, &error))
        log(error);
    toEveryoneKept(chat::buildTopicSet(setter, r.topic), chat::NoticeCode::TopicSet, setter, r.topic);
}

void ServerCore::handle(int index, const chat::FreezeRequest &r)
{
    const QByteArray freezer = shownAs(index, r.who, chat::HiddenModerator);
    const int slot = findNick(r.nick);
    if (slot < 0 || legacyOverFramed(index, indexOfSlot(slot), chat::RequestCode::Freeze))
        return;
    sendTo(indexOfSlot(slot), chat::buildFrozen(freezer));
    noteRemoval(index, slot, chat::RequestCode::Freeze, freezer, QByteArray());
}

void ServerCore::handle(int index, const chat::OfferFileRequest &r)
{
    // A size told serves this offer only, whether it reaches anyone or not.
    const std::optional<qint64> size = std::exchange(m_peers[index].offerSize, std::nullopt);
    const bool secured = std::exchange(m_peers[index].securedOffer, false);
    const int slot = findNick(r.nick);
    if (slot < 0)
        return;
    const int to = indexOfSlot(slot);
    // A framed receiver first learns where the file will come from, so that
    // its client lets in that address only. An offerer on this machine
    // (loopback) reaches the receiver from the address the receiver reached
    // us at.
    if (m_peers[to].framed) {
        QByteArray from = m_link.peerAddress(index);
        if (from.startsWith("127."))
            from = m_link.localAddress(to);
        if (!from.isEmpty())
            sendTo(to, chat::buildOfferAddress(from));
        // ... and how large the file is, where its sender said.
        if (size)
            sendTo(to, chat::buildOfferSize(*size));
        // ... and that its transfer can be bound to it, inside TLS when the
        // offerer is on TLS too.
        if (secured)
            sendTo(to, chat::buildOfferSecured(m_link.isEncrypted(index)));
    }
    sendTo(to, chat::buildFileOffered(nickOf(index), r.fileName));
}

// Kept for the sender's next offer only.
void ServerCore::handle(int index, const chat::FileSizeRequest &r)
{
    m_peers[index].offerSize = r.size;
}

// Likewise.
void ServerCore::handle(int index, const chat::SecuredOfferRequest &)
{
    m_peers[index].securedOffer = true;
}

// The accepter's secret reaches the offerer just before the acceptance, on
// the framed transport only; the server keeps nothing of it.
void ServerCore::handle(int index, const chat::TransferSecretRequest &r)
{
    const int slot = findNick(r.nick);
    if (slot < 0)
        return;
    const int to = indexOfSlot(slot);
    if (m_peers[to].framed)
        sendTo(to, chat::buildTransferKey(nickOf(index), r.secret, r.fingerprint));
}

// Likewise the port the accepter receives on.
void ServerCore::handle(int index, const chat::ReceivingPortRequest &r)
{
    const int slot = findNick(r.nick);
    if (slot < 0)
        return;
    const int to = indexOfSlot(slot);
    if (m_peers[to].framed)
        sendTo(to, chat::buildAccepterPort(nickOf(index), r.port));
}

void ServerCore::handle(int index, const chat::AcceptFileRequest &r)
{
    toNick(r.nick, chat::buildFileAccepted(nickOf(index), r.address));
}

void ServerCore::handle(int, const chat::DeclineFileRequest &r)
{
    toNick(r.nick, chat::buildFileDeclined());
}

// A second game is refused to its starter only; the running one goes on.
void ServerCore::handle(int index, const chat::StartGameRequest &r)
{
    if (m_state.GameRunning) {
        if (!r.position)
            return rejectRequest(index, "position is not a decimal number from 0 to 99");
        sendTo(index, chat::buildGameBusy());
    } else {
        toEveryone(chat::buildGameStarted(withOwnPosition(r.payload, index)));
    }
    m_state.GameRunning = true;
}

// Any win ends the game here; the clients compare the answer.
void ServerCore::handle(int index, const chat::CorrectAnswerRequest &r)
{
    // The history names the winner by nick: positions change.
    const int sep = chat::findByte(r.payload, chat::SepSection);
    const QByteArray answer = sep == 0 ? QByteArray() : chat::charsFrom(r.payload, sep + 1);
    toEveryoneKept(chat::buildGameWon(withOwnPosition(r.payload, index)), chat::NoticeCode::GameWon, nickOf(index),
                   answer);
    m_state.GameRunning = false;
}

// The room's lines from before this connection registered (later ones reached
// it live), at most as many as asked, after the line the client has. A
// number beyond the room's latest comes from another history (a new file):
// the client gets the latest lines instead. From now on its live lines carry
// their numbers.
void ServerCore::handle(int index, const chat::HistoryRequest &r)
{
    Peer &peer = m_peers[index];
    if (!m_history) {
        sendTo(index, chat::buildHistoryEnd(0, 0));
        return;
    }
    const qint64 after = r.after > m_history->lastId() ? 0 : r.after;
    const QList<HistoryLine> lines = m_history->lines(after, peer.joinedAtLine, r.count);
    for (const HistoryLine &line : lines) {
        QByteArray payload = coreText(line.text);
        if (line.kind != chat::NoticeCode::ChatLine)
            payload = coreText(line.sender) + chat::SepSection + payload;
        sendTo(index, chat::buildEarlierLine(line.id, line.timeMs / 1000, line.kind, payload));
    }
    sendTo(index, chat::buildHistoryEnd(int(lines.size()), m_history->lastId()));
    peer.numberedLines = true;
}

void ServerCore::setHistory(HistoryStore *history)
{
    m_history = history;
    if (m_history)
        m_history->setLogger([this](const QString &text) { log(text); });
}

void ServerCore::setTopicStore(TopicStore *topics)
{
    m_topics = topics;
}

void ServerCore::restoreTopic()
{
    if (!m_topics)
        return;
    QString error;
    if (const std::optional<KeptTopic> kept = m_topics->load(&error))
        m_state.Topic = std::pair{coreText(kept->setter), coreText(kept->topic)};
    else if (!error.isEmpty())
        log(error);
}

void ServerCore::clearHistory()
{
    if (!m_history) {
        log(tr("history is off; nothing to clear"));
        return;
    }
    m_history->clear();
    log(tr("history cleared"));
}

// A framed connection asks to be a moderator. Every login is answered, once:
// granted only for the right password while moderator mode is on and the
// connection is not locked out after too many wrong ones.
void ServerCore::handle(int index, const chat::ModeratorLoginRequest &r)
{
    Peer &peer = m_peers[index];
    const qint64 now = m_clock();
    if (peer.guard.lockedOut(now)) {
        // Already logged when the lock began.
        sendTo(index, chat::buildModeratorRefused());
        return;
    }
    if (!m_state.ModeratorMode) {
        sendTo(index, chat::buildModeratorRefused());
        logRefusal(index, tr("moderator login refused: moderator mode is off"));
        return;
    }
    if (!isPasswordText(r.password)) {
        sendTo(index, chat::buildModeratorRefused());
        logRefusal(index, tr("moderator login refused: empty, too long or holding control characters"));
        return;
    }
    if (!samePassword(r.password, m_state.FramedModeratorPassword)) {
        sendTo(index, chat::buildModeratorRefused());
        if (!peer.guard.wrongLogin(now)) {
            logRefusal(index, tr("moderator login refused: wrong password"));
            return;
        }
        log(tr("%1: %2 wrong moderator passwords; its logins are refused for %3 s")
                .arg(whoText(index))
                .arg(ModeratorGuard::MaxWrongLogins)
                .arg(ModeratorGuard::LockoutMs / 1000));
        return;
    }
    peer.guard.loginGranted();
    sendTo(index, chat::buildModeratorGranted());
    if (peer.moderator)
        return;
    peer.moderator = true;
    refreshUsers();
    log(tr("%1 logged in as moderator").arg(whoText(index)));
}

// The legacy password is sent to every legacy connection, so a legacy
// moderator proves nothing to the framed members: they obey only moderators
// of their own transport.
bool ServerCore::legacyOverFramed(int index, int target, chat::RequestCode code)
{
    if (m_peers[index].framed || !m_peers[target].framed)
        return false;
    logRefusal(index, tr("%1 from a legacy connection to a framed member dropped").arg(requestName(code)));
    return true;
}

void ServerCore::refuseNonModerator(int index, chat::RequestCode code)
{
    sendTo(index, chat::buildNotModerator(code));
    logRefusal(index, tr("%1 refused: not a moderator").arg(requestName(code)));
}

// A connection that floods refused requests leaves one line a minute, which
// says how many went unlogged before it.
void ServerCore::logRefusal(int index, const QString &text)
{
    const std::optional<int> unlogged = m_peers[index].guard.refusalToLog(m_clock());
    if (!unlogged)
        return;
    QString line = whoText(index) + QStringLiteral(": ") + text;
    if (*unlogged > 0)
        line += tr(" (%1 more refusals since the last line)").arg(*unlogged);
    log(line);
}

// ---------------------------------------------------------------- time-outs

void ServerCore::requestClose(int index, const QString &why)
{
    m_peers[index].closeRequested = true;
    log(tr("closing the connection at %1: %2").arg(positionText(index), why));
    m_link.close(index);
}

void ServerCore::checkDeadlines()
{
    for (int i = 0; i < m_peers.size(); ++i) {
        Peer &peer = m_peers[i];
        if (peer.state == Peer::State::Gone || peer.closeRequested || !peer.deadline.hasExpired())
            continue;
        if (peer.state == Peer::State::Waiting) {
            requestClose(i, tr("registration time-out: no Register within %1 ms").arg(m_settings.registrationTimeoutMs));
        } else if (peer.state == Peer::State::Pending) {
            peer.deadline = QDeadlineTimer(QDeadlineTimer::Forever);
            for (int j = 0; j < i; ++j) {
                if (m_peers[j].state == Peer::State::Waiting && !m_peers[j].closeRequested)
                    requestClose(j, tr("registration grace: it held up a Register behind it for %1 ms")
                                        .arg(m_settings.registrationGraceMs));
            }
        }
    }
    armTimer();
}

void ServerCore::armTimer()
{
    qint64 next = -1;
    for (const Peer &peer : std::as_const(m_peers)) {
        if (peer.state == Peer::State::Gone || peer.closeRequested || peer.deadline.isForever())
            continue;
        const qint64 left = peer.deadline.remainingTime();
        if (next < 0 || left < next)
            next = left;
    }
    if (next < 0)
        m_timer.stop();
    else
        m_timer.start(int(std::min<qint64>(next, 24 * 3600 * 1000)));
}

// ---------------------------------------------------------------- operator

bool ServerCore::activate(QString *error)
{
    if (m_link.isListening())
        return true;
    QString reason;
    if (!m_link.listen(&reason)) {
        m_view.reportError({ServerError::Kind::ListenFailed, -1, reason});
        if (error)
            *error = reason;
        return false;
    }
    m_view.setHostName(m_link.hostName());
    m_state.GameRunning = false;
    m_state.NextSlot = 0;
    m_state.ModeratorPassword = m_settings.InitialModeratorPassword;
    m_state.ModeratorMode = true;
    m_state.Topic.reset();
    restoreTopic();
    return true;
}

void ServerCore::deactivate()
{
    m_link.stop();
    m_peers.clear();
    m_timer.stop();
    m_view.setHostName(QString());
    // No connection is left, so no user is: the table empties with them.
    m_state.Table.clear();
    m_state.NextSlot = 0;
    refreshUsers();
    m_view.clearConnectionCount();
    m_state.ConnectionCount = 0;
    m_state.GameRunning = false;
    m_state.Topic.reset();
    log(tr("deactivated"));
}

PasswordResult ServerCore::setPassword(const QByteArray &oldPassword, const QByteArray &newPassword,
                                       const QByteArray &repeat)
{
    if (oldPassword != m_state.ModeratorPassword) {
        m_view.reportPasswordRefused(PasswordResult::WrongOld);
        return PasswordResult::WrongOld;
    }
    if (newPassword != repeat) {
        m_view.reportPasswordRefused(PasswordResult::Mismatch);
        return PasswordResult::Mismatch;
    }
    // Every legacy client is sent this one.
    if (!newPassword.isEmpty() && newPassword == m_state.FramedModeratorPassword) {
        m_view.reportPasswordRefused(PasswordResult::SameAsOther);
        return PasswordResult::SameAsOther;
    }
    m_state.ModeratorPassword = newPassword;
    log(tr("moderator password changed"));
    announceModeratorOn();
    return PasswordResult::Changed;
}

PasswordResult ServerCore::setFramedPassword(const QByteArray &oldPassword, const QByteArray &newPassword,
                                             const QByteArray &repeat)
{
    const auto refused = [this](PasswordResult why) {
        m_view.reportPasswordRefused(why);
        return why;
    };
    if (!samePassword(oldPassword, m_state.FramedModeratorPassword))
        return refused(PasswordResult::WrongOld);
    if (newPassword != repeat)
        return refused(PasswordResult::Mismatch);
    if (!isPasswordText(newPassword))
        return refused(PasswordResult::NotPasswordText);
    if (newPassword == m_state.ModeratorPassword || newPassword == m_settings.InitialModeratorPassword)
        return refused(PasswordResult::SameAsOther);
    m_state.FramedModeratorPassword = newPassword;
    // Kept before it is said to be changed.
    const QString note = m_framedPasswordKeeper ? m_framedPasswordKeeper(newPassword) : QString();
    log(tr("framed moderator password changed"));
    if (!note.isEmpty())
        log(note);
    return PasswordResult::Changed;
}

// Notice 13 to everyone, each with the password its transport may carry; the
// clients turn moderator mode on with it, and so does the server.
void ServerCore::announceModeratorOn()
{
    m_state.ModeratorMode = true;
    for (int i = 0; i < m_peers.size(); ++i)
        if (isLive(i))
            sendTo(i, chat::buildModeratorOn(passwordFor(i)));
}

void ServerCore::modeOn()
{
    log(tr("moderator mode on"));
    announceModeratorOn();
}

// Every client drops its moderator role on notice 17; the server forgets its
// moderators with them.
void ServerCore::modeOff()
{
    log(tr("moderator mode off"));
    m_state.ModeratorMode = false;
    bool changed = false;
    for (Peer &peer : m_peers)
        changed = std::exchange(peer.moderator, false) || changed;
    if (changed)
        refreshUsers();
    toEveryone(chat::buildModeratorOff());
}

// ---------------------------------------------------------------- the view

void ServerCore::refreshUsers()
{
    m_view.setUsers(users());
}

void ServerCore::rejectRequest(int index, const char *reason)
{
    m_view.reportError({ServerError::Kind::RequestDropped, slotOf(index), QString::fromLatin1(reason)});
}

void ServerCore::log(const QString &text)
{
    m_view.logLine(text);
}

} // namespace server
