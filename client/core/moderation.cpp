// Moderation on the client side: the moderator dialogs (kick and topic,
// password, the moderators' own), the "/moderator" command of the input line
// and the notices 12 to 17.
//
// On the legacy port the moderator role lives in the client: the server hands
// every client the moderator password (notices Position and ModeratorOn) and
// the client checks what its user types against that copy; the server relays
// every moderation request without asking who sent it. On the framed
// transport the password never reaches the client: the password dialog sends
// what the user typed (request 25) and the server answers granted (notice 25)
// or refused (26); it keeps who is a moderator and refuses the others'
// moderation requests (27). Either way being a moderator decides whether the
// moderator items (Modmenu1, SpeedButton11) are offered and whether a kick or
// freeze aimed at this client takes effect or only warns, and the user sees
// the same boxes on both transports.
//
// Every moderation request carries an identity field that tells the server how
// to name the acting moderator: the own position ("Known"), "?" ("Unknown",
// shown as "????" or "???") or 0x60 ("Totally Unknown", shown as the lone byte
// 0xE6 on which the target shows no line).

#include "moderation.h"

#include "catalogue.h"
#include "clienttexts.h"
#include "message.h"
#include "roster.h"

#include <optional>

namespace client {

Moderation::Moderation(CoreContext &core, Roster &roster, ConnectionLife &life)
    : m_core(core), m_roster(roster), m_life(life)
{
}

void Moderation::setModeratorItems(bool on)
{
    // Modmenu1 and SpeedButton11 are always shown, hidden, enabled and
    // disabled together.
    for (Command c : {Command::ModeratorToolsItem, Command::ModeratorToolsButton}) {
        m_core.view.setCommandVisible(c, on);
        m_core.view.setCommandEnabled(c, on);
    }
    updateModeratorMenu();
}

void Moderation::updateModeratorMenu()
{
    const bool offered = !m_connectedLook || !m_logins.framedSession() || m_core.state.IsModerator;
    m_core.view.setCommandVisible(Command::ModeratorMenuItem, offered);
    m_core.view.setCommandEnabled(Command::ModeratorMenuItem, m_connectedLook && offered);
}

void Moderation::onConnectedLook(bool connected)
{
    m_connectedLook = connected;
    if (!connected) {
        // The moderator items come back only with a new password or notice 14.
        setModeratorItems(false);
    }
    updateModeratorMenu();
}

// ------------------------------------------------------------ dialogs

void Moderation::loginAsModerator(const QByteArray &password)
{
    if (m_logins.framedSession()) {
        // The server decides; its answer does what the check below does.
        // Without a connection there is nobody to ask.
        if (m_core.link.isFramed()) {
            // The password travels only inside TLS unless the user says so.
            if (!m_core.link.isEncrypted() && !confirmPasswordInClear())
                return;
            m_logins.sent({password, false});
            m_core.link.send(chat::buildModeratorLogin(password));
        } else {
            m_core.view.messageBox(BoxKind::Plain, QByteArray(texts::WrongPassword), BoxButton::Ok);
        }
        return;
    }
    // Letter case counts; the dialog stays open with the typed text otherwise.
    if (password != m_core.state.ModeratorPassword) {
        m_core.view.messageBox(BoxKind::Plain, QByteArray(texts::WrongPassword), BoxButton::Ok);
        return;
    }
    m_core.state.IsModerator = true;
    setModeratorItems(true);
    m_core.view.hideDialog(Dialog::ModeratorLogin);
    m_core.view.appendLine(QByteArray(texts::NowModerator), LineKind::Info);
}

bool Moderation::openLoginDialog()
{
    // Off, the command is no chat line either: it stays in the input line.
    if (!m_core.state.ModeratorMode) {
        m_core.view.appendLine(QByteArray(texts::ModeratorModeOff), LineKind::Error);
        return false;
    }
    m_core.view.showDialog(Dialog::ModeratorLogin);
    return true;
}

bool Moderation::confirmPasswordInClear()
{
    const QByteArray text = texts::wireText(
        QT_TRANSLATE_NOOP("ClientTexts", "This connection is not encrypted: anyone on the network can read the "
                                         "moderator password. Send it anyway?"));
    return m_core.view.messageBox(BoxKind::Danger, text, BoxButton::Yes | BoxButton::No) == BoxButton::Yes;
}

void Moderation::resume()
{
    // IsModerator outlives the connection; on the framed transport the new
    // connection must be told, with what the user typed, without asking.
    const QByteArray password = m_logins.grantedPassword();
    if (!m_logins.framedSession() || !m_core.state.IsModerator || password.isEmpty())
        return;
    // Never in clear without asking; the user may log in again and be asked.
    if (!m_core.link.isEncrypted())
        return;
    m_logins.sent({password, true});
    m_core.link.send(chat::buildModeratorLogin(password));
}

void Moderation::onModeratorGranted(const QByteArray &message)
{
    // Only the answer to a login this client sent counts.
    if (!m_core.link.isFramed() || !chat::readModeratorGranted(message))
        return;
    const std::optional<ModeratorLogins::Login> login = m_logins.granted();
    if (!login)
        return;
    // After a reconnect the role was kept all along: the server has it back,
    // and so do the moderator items, without a word.
    if (login->silent) {
        if (m_core.state.IsModerator)
            setModeratorItems(true);
        return;
    }
    m_core.state.IsModerator = true;
    setModeratorItems(true);
    m_core.view.hideDialog(Dialog::ModeratorLogin);
    m_core.view.appendLine(QByteArray(texts::NowModerator), LineKind::Info);
}

void Moderation::onModeratorRefused(const QByteArray &message)
{
    if (!m_core.link.isFramed() || !chat::readModeratorRefused(message))
        return;
    const std::optional<ModeratorLogins::Login> login = m_logins.refused();
    // A refused login sent again after a reconnect shows nothing.
    if (!login || login->silent)
        return;
    m_core.view.messageBox(BoxKind::Plain, QByteArray(texts::WrongPassword), BoxButton::Ok);
}

void Moderation::onNotModerator(const QByteArray &message)
{
    if (!m_core.link.isFramed() || !chat::readNotModerator(message))
        return;
    m_core.view.appendLine(QByteArray(texts::OnlyModerators), LineKind::Error);
}

void Moderation::onCurrentTopic(const QByteArray &message)
{
    if (!m_core.link.isFramed())
        return;
    const auto n = chat::readCurrentTopic(message);
    if (!n)
        return;
    // The topic as the room has it now, set before this user came.
    m_core.view.appendLine(texts::topicLine(n->topic), LineKind::Info);
    m_core.view.appendLine(texts::topicSetBy(n->setter), LineKind::Info);
    m_core.view.setTopicLabel(n->topic);
}

void Moderation::onUserRemoved(const QByteArray &message)
{
    if (!m_core.link.isFramed())
        return;
    const auto n = chat::readUserRemoved(message);
    if (!n || n->position >= m_core.state.UserCount)
        return;
    const QByteArray &nick = m_core.state.Nicks[n->position];
    QByteArray line;
    if (n->request == int(chat::RequestCode::Freeze))
        line = n->silent ? texts::frozenSilently(nick) : texts::wasFrozen(nick, n->moderator);
    else if (n->silent)
        line = texts::removedSilently(nick);
    else if (n->reason.isEmpty())
        line = texts::wasRemoved(nick, n->moderator);
    else
        line = texts::wasRemovedFor(nick, n->moderator, n->reason);
    m_roster.removedBefore(n->position, line);
}

void Moderation::onModerationRelayed(const QByteArray &message)
{
    if (!m_core.link.isFramed())
        return;
    const auto n = chat::readModerationRelayed(message);
    if (!n)
        return;
    m_core.view.appendLine(n->request == int(chat::RequestCode::Freeze) ? texts::freezeSent(n->nick)
                                                                    : texts::kickSent(n->nick),
                      LineKind::Info);
}

void Moderation::kick(const QByteArray &nick, const QByteArray &reason)
{
    if (!m_roster.requireOnline(nick, BoxKind::Plain, texts::kickNoSuchUser(nick)))
        return;
    // The nick goes out as typed; the server finds it without regard to case.
    m_core.link.send(chat::buildKick(chat::Identity::known(m_core.state.MyIndex), nick, reason));
}

namespace {

// The identity of a "Status" radio group's item; empty while none is selected.
std::optional<chat::Identity> statusIdentity(int status, int myIndex)
{
    switch (status) {
    case 0: return chat::Identity::known(myIndex);
    case 1: return chat::Identity::unknown();
    case 2: return chat::Identity::totallyUnknown();
    default: return std::nullopt;
    }
}

chat::Identity checkBoxIdentity(bool unknown, int myIndex)
{
    return unknown ? chat::Identity::unknown() : chat::Identity::known(myIndex);
}

} // namespace

void Moderation::kick(const QByteArray &nick, const QByteArray &reason, int status)
{
    // The nick is checked first, so a nick that is not online is reported
    // even when no status is selected.
    if (!m_roster.requireOnline(nick, BoxKind::Plain, texts::moderatorNoSuchNick(nick)))
        return;
    const std::optional<chat::Identity> who = statusIdentity(status, m_core.state.MyIndex);
    if (!who) {
        m_core.view.messageBox(BoxKind::Plain, QByteArray(texts::EnterYourStatus), BoxButton::Ok);
        return;
    }
    // A totally unknown kick carries "@" in place of the reason.
    m_core.link.send(chat::buildKick(*who, nick, reason));
}

void Moderation::makeModerator(const QByteArray &nick, bool unknown)
{
    if (!m_roster.requireOnline(nick, BoxKind::Plain, texts::moderatorNoSuchNick(nick)))
        return;
    m_core.link.send(chat::buildSetModerator(checkBoxIdentity(unknown, m_core.state.MyIndex), nick));
}

void Moderation::freeze(const QByteArray &nick, int status)
{
    if (!m_roster.requireOnline(nick, BoxKind::Plain, texts::freezeNoSuchNick(nick)))
        return;
    const std::optional<chat::Identity> who = statusIdentity(status, m_core.state.MyIndex);
    if (!who) {
        m_core.view.messageBox(BoxKind::Plain, QByteArray(texts::EnterYourStatus), BoxButton::Ok);
        return;
    }
    m_core.link.send(chat::buildFreeze(*who, nick));
}

void Moderation::setTopic(const QByteArray &topic, bool unknown)
{
    // An empty topic is a topic too.
    m_core.link.send(chat::buildSetTopic(checkBoxIdentity(unknown, m_core.state.MyIndex), topic));
}

void Moderation::setGhostNick(const QByteArray &nick)
{
    // Only the registration dialog's nick box changes: this client's own chat
    // lines take their speaker from it, while the server, every nick list and
    // every other request keep the registered nick. Nothing is sent. An
    // empty ghost nick would post as "<>": it means the own nick again, the
    // one the server holds for this user (without a connection there is
    // none to go back to, and the box stays as it is).
    if (nick.isEmpty()) {
        if (m_core.link.isConnected() && m_core.state.MyIndex < m_core.state.UserCount)
            m_core.view.setOwnNick(m_core.state.Nicks[m_core.state.MyIndex]);
        return;
    }
    m_core.view.setOwnNick(nick);
}

// ------------------------------------------------------------ notices

void Moderation::onKicked(const QByteArray &message)
{
    const auto n = chat::readKicked(message);
    if (!n)
        return;
    // A hidden kicker stays hidden in the notice too.
    m_core.view.attention(Attention::Kicked, n->silent ? QByteArray() : texts::kickedBy(n->kicker));
    if (m_core.state.IsModerator) {
        // A moderator cannot be kicked; the kicker is shown as received.
        m_core.view.messageBox(BoxKind::Warning, texts::wantToBeKicked(n->kicker), BoxButton::Ok);
        return;
    }
    // A totally unknown kicker leaves no line.
    if (!n->silent) {
        m_core.view.appendLine(texts::kickedBy(n->kicker), LineKind::Info);
        m_core.view.appendLine(n->reason, LineKind::Info);
    }
    // Quit, close (the link writes the Quit out first) and forget the own
    // position; the user may connect again at once.
    m_life.leave();
}

void Moderation::onModeratorOn(const QByteArray &message)
{
    const auto n = chat::readModeratorOn(message);
    if (!n)
        return;
    // Only "/moderator" is offered again; the moderator items need a new
    // password or notice 14. A new password while the mode is on comes the
    // same way and is no news to the user.
    const bool wasOn = m_core.state.ModeratorMode;
    m_core.state.ModeratorMode = true;
    m_core.state.ModeratorPassword = n->password;
    if (!wasOn)
        m_core.view.appendLine(QByteArray(texts::ModeratorModeOn), LineKind::Info);
}

void Moderation::onMadeModerator(const QByteArray &message)
{
    const auto n = chat::readMadeModerator(message);
    if (!n)
        return;
    // No password needed, whatever the moderator mode.
    m_core.state.IsModerator = true;
    setModeratorItems(true);
    m_core.view.appendLine(texts::setModeratorBy(n->setter), LineKind::Info);
}

void Moderation::onTopicSet(const QByteArray &message)
{
    const auto n = chat::readTopicSet(message);
    if (!n)
        return;
    m_core.view.appendLine(texts::topicLine(n->topic), LineKind::Info);
    m_core.view.appendLine(texts::topicSetBy(n->setter), LineKind::Info);
    m_core.view.setTopicLabel(n->topic);
}

void Moderation::onFrozen(const QByteArray &message)
{
    const auto n = chat::readFrozen(message);
    if (!n)
        return;
    m_core.view.attention(Attention::Frozen, n->silent ? QByteArray() : texts::frozenBy(n->freezer));
    if (m_core.state.IsModerator) {
        m_core.view.messageBox(BoxKind::Warning, texts::wantToBeFrozen(n->freezer), BoxButton::Ok);
        return;
    }
    if (!n->silent)
        m_core.view.appendLine(texts::frozenBy(n->freezer), LineKind::Info);
    // A frozen user keeps its position; the connection goes, and whatever
    // sends is disabled for good (saving the chat and leaving stay).
    const quint8 index = m_core.state.MyIndex;
    m_life.leave();
    m_core.state.MyIndex = index;
    m_life.freezeForGood();
}

void Moderation::onModeratorOff(const QByteArray &message)
{
    if (!chat::readModeratorOff(message))
        return;
    // Open moderator dialogs stay open and usable.
    if (m_core.state.IsModerator)
        m_core.view.appendLine(QByteArray(texts::ModeratorModeOffNoLonger), LineKind::Info);
    else if (m_core.state.ModeratorMode)
        m_core.view.appendLine(QByteArray(texts::ModeratorModeOff), LineKind::Info);
    m_core.state.ModeratorMode = false;
    m_core.state.IsModerator = false;
    setModeratorItems(false);
}

} // namespace client
