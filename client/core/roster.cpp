// Who is in the room. The server keeps its users in 100 slots and tells
// every client of a join (appended at the end), the whole list on arrival,
// and a leave by position and count: the users behind the leaver move down
// one slot. The client's Nicks follow the same slots.
//
// The change nickname and who-is dialogs check a typed nick against the
// online users with the letters a to z taken without case, but always send
// the nick as it was typed.

#include "roster.h"

#include "catalogue.h"
#include "clienttexts.h"
#include "codes.h"
#include "message.h"
#include "textcodec.h"

#include <utility>

namespace client {

Roster::Roster(CoreContext &core) : m_core(core) {}

bool Roster::hasBlank(QByteArrayView nick)
{
    // Characters, not bytes: in UTF-8 the byte 0xA0 is part of "à", "Р",
    // "你" and many more, and only U+00A0 is the no-break space.
    const QString text = chat::fromWire(nick);
    for (const char32_t c : text.toUcs4()) {
        if (QChar::isSpace(c) || QChar::category(c) == QChar::Other_Control)
            return true;
    }
    return false;
}

int Roster::findOnline(QByteArrayView nick) const
{
    const ClientState &state = m_core.state;
    for (int i = 0; i < state.UserCount; ++i) {
        if (chat::nickEquals(state.Nicks[i], nick))
            return i;
    }
    return -1;
}

QList<QByteArray> Roster::onlineNicks() const
{
    const ClientState &state = m_core.state;
    return QList<QByteArray>(state.Nicks.begin(), state.Nicks.begin() + state.UserCount);
}

bool Roster::requireOnline(QByteArrayView nick, BoxKind kind, const QByteArray &refusal)
{
    if (isOnline(nick))
        return true;
    m_core.view.messageBox(kind, refusal, BoxButton::Ok);
    return false;
}

// ------------------------------------------------------------ commands

bool Roster::changeNick(const QByteArray &nick, From from)
{
    if (!m_core.requireConnected())
        return false;
    // The registration dialog's rule: not empty, at most MaxNickLength
    // user-perceived characters.
    if (nick.isEmpty() || chat::graphemeCount(nick) > MaxNickLength) {
        m_core.refuse(from, QByteArray(texts::NickLengthRule), BoxKind::Plain, QByteArray(texts::NickLengthRule));
        return false;
    }
    if (hasBlank(nick)) {
        m_core.refuse(from, QByteArray(texts::NickWithSpace), BoxKind::Plain, QByteArray(texts::NickWithSpace));
        return false;
    }
    // The own current nick counts as used too, in any letter case.
    if (isOnline(nick)) {
        m_core.refuse(from, texts::nickInUse(nick), BoxKind::Plain, texts::nickInUseDialog(nick));
        return false;
    }
    // The list follows when NickChanged comes back from the server.
    m_core.showOwnNick(nick);
    m_core.view.setOwnNick(nick);
    m_core.link.send(chat::buildChangeNick(m_core.state.MyIndex, nick));
    if (from == From::Dialog)
        m_core.view.hideDialog(Dialog::ChangeNick);
    return true;
}

bool Roster::whoIs(const QByteArray &nick, From from)
{
    if (!m_core.requireConnected())
        return false;
    if (!isOnline(nick)) {
        m_core.refuse(from, texts::noSuchUser(nick), BoxKind::Plain, texts::noSuchUserDialog(nick));
        return false;
    }
    m_core.link.send(chat::buildWhoIs(m_core.state.MyIndex, nick));
    askedWhoIs(nick);
    if (from == From::Dialog)
        m_core.view.hideDialog(Dialog::WhoIs);
    return true;
}

std::optional<QByteArray> Roster::selectedNick(const QList<int> &selectedLines) const
{
    // The list is single-selection; should several lines come in, the last
    // one visited wins, as each visit overwrites the one before.
    std::optional<QByteArray> nick;
    for (int line : selectedLines) {
        if (line >= 0 && line < int(m_core.state.Nicks.size()))
            nick = m_core.state.Nicks[line];
    }
    return nick;
}

void Roster::onListWhoIs(const QList<int> &selectedLines)
{
    // The nick comes from the list itself: no check against the online users.
    if (const std::optional<QByteArray> nick = selectedNick(selectedLines)) {
        m_core.link.send(chat::buildWhoIs(m_core.state.MyIndex, *nick));
        askedWhoIs(*nick);
    }
}

void Roster::askedWhoIs(const QByteArray &nick)
{
    // A few at most wait at once; a long list means answers went missing.
    constexpr qsizetype MostWaiting = 16;
    if (m_whoIsAsked.size() >= MostWaiting)
        m_whoIsAsked.removeFirst();
    m_whoIsAsked.append({nick, m_core.clock()});
}

void Roster::removedBefore(int position, const QByteArray &line)
{
    m_removal = Removal{position, line};
}

void Roster::clear()
{
    m_listItems.clear();
    m_whoIsAsked.clear();
    m_core.view.setOnlineList(m_listItems);
}

// ------------------------------------------------------------ notices

void Roster::onJoined(const QByteArray &message)
{
    ClientState &state = m_core.state;
    const auto n = chat::readJoined(message);
    // The server has 100 slots; a further join has no slot to go to.
    if (!n || state.UserCount >= chat::MaxUsers)
        return;
    state.Nicks[state.UserCount] = n->nick;
    appendToList(n->nick);
    m_core.view.setOnlineList(m_listItems);
    m_core.view.appendLine(texts::joined(n->nick), LineKind::Info);
    ++state.UserCount;
}

void Roster::appendToList(const QByteArray &nick)
{
    // A Left whose count ran ahead of UserCount can leave a full list behind;
    // then the list starts again from the users this client counts, so it
    // never shows more than the server's slots.
    if (m_listItems.size() >= chat::MaxUsers)
        m_listItems = onlineNicks();
    m_listItems.append(nick);
}

void Roster::onNickList(const QByteArray &message)
{
    ClientState &state = m_core.state;
    const auto n = chat::readNickList(message);
    if (!n)
        return;
    // Appended to what is there: the list was emptied by the last disconnect.
    for (const QByteArray &nick : n->nicks) {
        if (state.UserCount >= chat::MaxUsers)
            break;
        state.Nicks[state.UserCount] = nick;
        appendToList(nick);
        ++state.UserCount;
    }
    m_core.view.setOnlineList(m_listItems);
    // The own nick is taken from the list, at the own position. The server
    // hands out "Guest" and the slot number in place of a nick in use.
    const QByteArray registered = m_core.view.ownNick();
    const QByteArray own = state.Nicks[state.MyIndex];
    m_core.view.setOwnNick(own);
    m_core.showOwnNick(own);
    if (own != registered)
        m_core.view.appendLine(texts::nickTaken(own), LineKind::NickChange);
}

void Roster::onPosition(const QByteArray &message)
{
    const auto n = chat::readPosition(message);
    if (!n) {
        m_core.reportRejection(n.reason(), message);
        return;
    }
    m_core.state.MyIndex = quint8(n->position);
    m_core.state.ModeratorPassword = n->password;
}

void Roster::onWhoIsName(const QByteArray &message)
{
    const auto n = chat::readWhoIsName(message);
    if (!n)
        return;
    // The answer names no nick: it is the oldest question's still waiting.
    // A question without an answer for this long got none (the user had
    // left): it names no later answer.
    constexpr qint64 AnswerWithinMs = 10000;
    const QDateTime now = m_core.clock();
    while (!m_whoIsAsked.isEmpty() && qAbs(m_whoIsAsked.constFirst().second.msecsTo(now)) > AnswerWithinMs)
        m_whoIsAsked.removeFirst();
    if (!m_whoIsAsked.isEmpty())
        m_core.view.appendLine(
            texts::wireText(QT_TRANSLATE_NOOP("ClientTexts", "Who is %1:"), {m_whoIsAsked.takeFirst().first}),
            LineKind::WhoIs);
    m_core.view.appendLine(texts::whoIsName(n->name), LineKind::WhoIs);
}

void Roster::onWhoIsHost(const QByteArray &message)
{
    const auto n = chat::readWhoIsHost(message);
    if (n)
        m_core.view.appendLine(texts::whoIsHost(n->host), LineKind::WhoIs);
}

void Roster::onLeft(const QByteArray &message)
{
    ClientState &state = m_core.state;
    // One user fewer whatever the count says; never below none.
    if (state.UserCount > 0)
        --state.UserCount;
    const auto n = chat::readLeft(message);
    if (!n) {
        m_core.reportRejection(n.reason(), message);
        return;
    }
    const int p = n->position; // 0..99
    const int count = n->count; // 0..100
    // A user a moderator removed, as the framed server said just before.
    const std::optional<Removal> removal = std::exchange(m_removal, std::nullopt);
    if (removal && removal->position == p)
        m_core.view.appendLine(removal->line, LineKind::Left);
    else
        m_core.view.appendLine(texts::hasQuit(state.Nicks[p]), LineKind::Left);
    // The users behind the leaver move down one slot.
    if (count >= p) {
        for (int k = p; k <= count && k < chat::MaxUsers - 1; ++k)
            state.Nicks[k] = state.Nicks[k + 1];
    }
    m_listItems = QList<QByteArray>(state.Nicks.begin(), state.Nicks.begin() + count);
    m_core.view.setOnlineList(m_listItems);
}

// The server refused our nick change: another user has that nick (the
// framed transport keeps nicks unique). The own nick goes back to the one
// the list holds, and the user is told as the registration dialog tells it.
void Roster::onNickTaken(const QByteArray &message)
{
    const ClientState &state = m_core.state;
    const auto n = chat::readNickTaken(message);
    if (!n || !m_core.link.isFramed())
        return;
    if (state.MyIndex < state.UserCount) {
        const QByteArray own = state.Nicks[state.MyIndex];
        m_core.view.setOwnNickLabel(own);
        m_core.view.setOwnNick(own);
    }
    m_core.view.messageBox(BoxKind::Plain, texts::nickInUseDialog(n->nick), BoxButton::Ok);
}

void Roster::onNickChanged(const QByteArray &message)
{
    ClientState &state = m_core.state;
    const auto n = chat::readNickChanged(message);
    if (!n) {
        m_core.reportRejection(n.reason(), message);
        return;
    }
    m_core.view.appendLine(texts::nowKnownAs(state.Nicks[n->position], n->nick), LineKind::NickChange);
    state.Nicks[n->position] = n->nick;
    // The own nick field and label were set by whoever sent the change.
    m_listItems = onlineNicks();
    m_core.view.setOnlineList(m_listItems);
}

} // namespace client
