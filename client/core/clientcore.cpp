#include "clientcore.h"

#include <utility>

#include "catalogue.h"
#include "clienttexts.h"
#include "codes.h"
#include "hostfield.h"
#include "message.h"
#include "textcodec.h"

#include <QLocale>

namespace client {

ClientCore::ClientCore(ClientLink &link, ClientView &view)
    : m_link(link), m_view(view), m_clock([] { return QDateTime::currentDateTime(); })
{
}

// ------------------------------------------------------------ helpers

QByteArray ClientCore::timeText() const
{
    return chat::toWire(QLocale::system().toString(m_clock().time(), QLocale::LongFormat));
}

QByteArray ClientCore::dateText() const
{
    return chat::toWire(QLocale::system().toString(m_clock().date(), QLocale::ShortFormat));
}

QByteArray ClientCore::stamp() const
{
    return texts::stamp(timeText(), dateText());
}

int ClientCore::findOnline(QByteArrayView nick) const
{
    for (int i = 0; i < m_state.UserCount; ++i) {
        if (chat::nickEquals(m_state.Nicks[i], nick))
            return i;
    }
    return -1;
}

bool ClientCore::requireOnline(QByteArrayView nick, BoxKind kind, const QByteArray &refusal)
{
    if (isOnline(nick))
        return true;
    m_view.messageBox(kind, refusal, BoxButton::Ok);
    return false;
}

bool ClientCore::requireConnected()
{
    if (m_link.isConnected())
        return true;
    // Nothing typed is lost: the input line and the dialogs keep their text.
    m_view.appendLine(QByteArray(texts::NotConnected), LineKind::Error);
    return false;
}

void ClientCore::refuse(From from, const QByteArray &line, BoxKind kind, const QByteArray &boxText)
{
    // A typing mistake in the input line is told in the chat view, beside
    // the text that stays to be corrected; a dialog stays open over its box.
    if (from == From::InputLine)
        m_view.appendLine(line, LineKind::Error);
    else
        m_view.messageBox(kind, boxText, BoxButton::Ok);
}

bool ClientCore::canCarry(const QString &typed)
{
    // The Unicode layout carries any text; the legacy wire Windows-1252 only.
    if (m_link.isUnicode())
        return true;
    const QString refused = chat::unencodable(typed);
    if (refused.isEmpty())
        return true;
    m_view.appendText(texts::cannotCarry(namedCharacters(refused)), LineKind::Error);
    return false;
}

QString ClientCore::namedCharacters(const QString &characters)
{
    // Each character as itself and by its number, so that an invisible one
    // (a joiner, a variation selector) is named too.
    QStringList named;
    for (const char32_t c : characters.toUcs4())
        named.append(QString::fromUcs4(&c, 1) + QStringLiteral(" (U+")
                     + QString::number(quint32(c), 16).toUpper().rightJustified(4, u'0') + u')');
    return named.join(QStringLiteral(", "));
}

QList<QByteArray> ClientCore::onlineNicks() const
{
    return QList<QByteArray>(m_state.Nicks.begin(), m_state.Nicks.begin() + m_state.UserCount);
}

void ClientCore::numberError(const QByteArray &text)
{
    // A flood of bad messages must not pile up nested boxes: while one error
    // box is open, further conversion errors are dropped.
    if (m_showingError)
        return;
    m_showingError = true;
    m_view.messageBox(BoxKind::Error, text, BoxButton::Ok);
    m_showingError = false;
}

void ClientCore::reportRejection(const char *reason, QByteArrayView message)
{
    // Numbers that are not decimal (or out of the 100 slots) are reported as a
    // failed conversion; a missing separator drops the message silently.
    const QByteArrayView why(reason);
    if (why.startsWith("position") || why.startsWith("count")) {
        const int m = chat::markPosition(message);
        numberError(texts::wireText(QT_TRANSLATE_NOOP("ClientTexts", "Message %1 from the server dropped: %2"),
                                    {chat::chars(message, 1, m - 1), why}));
    }
}

// ------------------------------------------------------------ lifecycle

void ClientCore::applyConnectedLook(bool connected)
{
    using C = Command;
    m_view.setCommandEnabled(C::ConnectButton, !connected);
    for (C c : {C::DisconnectButton, C::ChangeNickButton, C::GameButton, C::WhoIsButton, C::CutButton,
                C::CopyButton, C::HelpButton, C::PasteButton, C::PrivateMessageButton, C::SendFileButton})
        m_view.setCommandEnabled(c, connected);
    m_view.setCommandEnabled(C::ConnectItem, !connected);
    for (C c : {C::DisconnectItem, C::GameItem, C::ChangeNickItem, C::WhoIsItem, C::PrivateMessageItem, C::CutItem, C::CopyItem, C::PasteItem,
                C::ModeratorMenuItem, C::SendFileItem})
        m_view.setCommandEnabled(c, connected);
    m_connectedLook = connected;
    if (!connected) {
        // The moderator items come back only with a new password or notice 14.
        setModeratorItems(false);
    }
    updateModeratorMenu();
}

void ClientCore::showOwnNick(const QByteArray &nick)
{
    // The nick the server knows this user by: under the topic and in the
    // status bar; empty while not connected.
    m_view.setOwnNickLabel(nick);
    m_view.setStatusPanel(2, nick);
}

bool ClientCore::hasBlank(QByteArrayView nick)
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

void ClientCore::onStart()
{
    applyConnectedLook(false);
    // Help stays available until the first disconnection.
    m_view.setCommandEnabled(Command::HelpButton, true);
    for (Command c : {Command::SaveChatItem, Command::ExitItem, Command::HelpItem, Command::AboutItem})
        m_view.setCommandEnabled(c, true);
}

void ClientCore::connectToServer(bool encodable)
{
    // A frozen user stays off the server for good.
    if (m_frozen)
        return;
    const QByteArray nick = m_view.ownNick();
    if (chat::graphemeCount(nick) > MaxNickLength || nick.isEmpty() || m_view.ownName().isEmpty()) {
        m_view.messageBox(BoxKind::Warning, QByteArray(texts::RequiredFieldMissing), BoxButton::Ok);
        return;
    }
    if (!encodable && !m_link.isUnicode()) {
        m_view.messageBox(BoxKind::Warning, QByteArray(texts::RegistrationNotEncodable), BoxButton::Ok);
        return;
    }
    if (hasBlank(nick)) {
        m_view.messageBox(BoxKind::Warning, QByteArray(texts::NickWithSpace), BoxButton::Ok);
        return;
    }
    const QByteArray host = m_view.serverHost();
    m_state.UserCount = 0;
    m_view.hideDialog(Dialog::Connect);
    // While connected there is nothing to start: the fields keep their new
    // text and the nick field serves as the own nick from now on.
    if (m_link.isConnected())
        return;
    // A Connect of the user's own ends the waiting for an automatic one.
    stopReconnecting();
    m_plainRefused = false;
    m_lastLineId = 0;
    startConnecting(host);
}

bool ClientCore::startConnecting(const QByteArray &host)
{
    // The field may name a port of its own ("chat.lan:2000").
    const std::optional<ServerAddress> address = readHostField(host, m_serverPort);
    if (!address) {
        m_connecting = false;
        m_view.appendLine(texts::wireText(QT_TRANSLATE_NOOP("ClientTexts", "Could not reach the server %1: the port "
                                                                           "after \":\" must be a number from 1 to 65535"),
                                          {host}),
                          LineKind::Error);
        return false;
    }
    if (address->host.isEmpty()) {
        m_connecting = false;
        m_view.appendLine(texts::wireText(QT_TRANSLATE_NOOP("ClientTexts", "Could not reach the server: no host name given")),
                          LineKind::Error);
        return false;
    }
    // A pending attempt is dropped by the link before the new one starts, so
    // a second OK restarts cleanly.
    m_connecting = true;
    m_connectHost = host;
    // The reports name the port too: a refused connection is often the
    // wrong one. An IPv6 address takes brackets before its port.
    const QByteArray shownHost = address->host.contains(':') ? '[' + address->host + ']' : address->host;
    m_connectAddress = shownHost + ':' + QByteArray::number(address->port);
    m_link.connectToHost(address->host, address->port);
    return true;
}

bool ClientCore::sendChatLine(const QByteArray &line)
{
    return say(line);
}

void ClientCore::onSocketError(const QString &reason)
{
    // Errors of an open connection end in the disconnect handling and are not
    // shown; only a connection that could not be made is explained.
    if (!m_connecting)
        return;
    m_connecting = false;
    // A try of the automatic reconnect leaves one line only: when the next is.
    if (m_reconnect.isActive()) {
        scheduleReconnect();
        return;
    }
    m_view.appendLine(texts::wireText(QT_TRANSLATE_NOOP("ClientTexts", "Could not reach the server %1: %2"),
                                      {m_connectAddress, chat::toWire(reason)}),
                      LineKind::Error);
}

void ClientCore::onCertificateQuestion()
{
    m_connecting = false;
}

void ClientCore::onCertificateNotTrusted(const QByteArray &server)
{
    m_view.appendLine(texts::wireText(QT_TRANSLATE_NOOP("ClientTexts", "Not connected to %1: its certificate was "
                                                                       "not trusted"),
                                      {server}),
                      LineKind::Info);
}

void ClientCore::onConnected()
{
    m_connecting = false;
    // Only now is the wire known: the framed attempt may have fallen back to
    // a server that speaks the legacy wire only, which would carry what
    // Windows-1252 lacks as "?". Nothing is registered then.
    if (!m_link.isUnicode()) {
        const QString typed = chat::fromWire(m_view.ownName()) + chat::fromWire(m_view.ownNick());
        const QString refused = chat::unencodable(typed);
        if (!refused.isEmpty())
            return refuseRegistration(refused);
    }
    // Back by itself after a loss: the view keeps what it showed, and the
    // lines missed meanwhile come below it.
    const bool afterLoss = m_reconnect.isActive();
    if (afterLoss && m_stopReconnectTimer)
        m_stopReconnectTimer();
    m_reconnect.onConnected();
    m_plainRefused = false;
    // A question about connecting in clear has no more to decide.
    if (m_askingPlain)
        m_view.withdrawQuestion();
    // Before the connected look: the Moderator Menu depends on the transport.
    m_logins.newSession(m_link.isFramed());
    m_view.setStatusPanel(0, QByteArray(texts::ConnectedTo));
    m_view.setStatusPanel(1, m_view.serverHost());
    applyConnectedLook(true);
    // What the last session showed stays; a rule sets a new session off. Back
    // after a loss it is the same session going on: the missed lines follow.
    if (m_hadSession && !afterLoss)
        m_view.appendLine(QByteArray(texts::NewSession), LineKind::Info);
    m_hadSession = true;
    // On the framed transport the server tells a newcomer the room's topic
    // (CurrentTopic); until then the last session's topic is not the room's.
    if (m_logins.framedSession())
        m_view.setTopicLabel(QByteArray());
    m_link.send(chat::buildRegister(m_view.ownNick(), m_view.ownName(), m_link.localHostName()));
    m_state.ModeratorMode = true;
    m_state.UserCount = 0;
    m_view.appendLine(texts::startsAt(stamp()), LineKind::Info);
    resumeModerator();
    askForHistory(afterLoss);
}

void ClientCore::refuseRegistration(const QString &refused)
{
    // Not a loss: no reconnect, and the view never showed this connection.
    stopReconnecting();
    m_refusingRegistration = true;
    m_link.close();
    m_refusingRegistration = false;
    m_view.messageBox(BoxKind::Warning, chat::toWire(texts::legacyCannotCarry(namedCharacters(refused))),
                      BoxButton::Ok);
    // The fields keep what was typed, to be changed there.
    m_view.showDialog(Dialog::Connect);
}

void ClientCore::onDisconnected()
{
    if (m_refusingRegistration)
        return;
    m_connecting = false;
    applyConnectedLook(false);
    showOwnNick(QByteArray());
    m_view.setStatusPanel(0, QByteArray(texts::Disconnected));
    m_view.setStatusPanel(1, QByteArray());
    m_listItems.clear();
    m_whoIsAsked.clear();
    m_view.setOnlineList(m_listItems);
    m_state.UserCount = 0;
    m_state.Score = 0;
    m_offers.dropOffers();
    m_view.appendLine(texts::endsAt(stamp()), LineKind::Info);
    // The server closed it, was stopped or went away: unlike a disconnect
    // this client asked for, that is news, and the client comes back by
    // itself. A kick or a freeze closes through m_closing too.
    if (m_closing || m_frozen) {
        m_reconnect.onEnded(m_frozen ? ReconnectPolicy::Ended::Frozen : ReconnectPolicy::Ended::UserLeft);
        return;
    }
    m_view.appendLine(QByteArray(texts::ConnectionLost), LineKind::Error);
    if (m_reconnect.onEnded(ReconnectPolicy::Ended::Lost))
        scheduleReconnect();
}

void ClientCore::sendQuitAndClose()
{
    m_link.send(chat::buildQuit(m_state.MyIndex));
    // close() writes the Quit out before closing; see ClientLink. The
    // disconnect handling runs inside it.
    m_closing = true;
    m_link.close();
    m_closing = false;
}

void ClientCore::freeze()
{
    m_frozen = true;
    for (int i = 0; i < CommandCount; ++i) {
        const Command c = Command(i);
        const bool stays = c == Command::SaveChatItem || c == Command::ExitItem || c == Command::HelpItem
                           || c == Command::AboutItem;
        m_view.setCommandEnabled(c, stays);
    }
    m_view.freezeMainWindow();
}

void ClientCore::leave()
{
    sendQuitAndClose();
    m_connecting = false;
    m_state.UserCount = 0;
    m_state.MyIndex = 0;
}

void ClientCore::disconnectFromServer()
{
    stopReconnecting();
    leave();
    m_view.hideDialog(Dialog::Disconnect);
    m_view.appendLine(QByteArray(texts::DisconnectedFromServer), LineKind::Error);
}

void ClientCore::exitProgram()
{
    stopReconnecting();
    sendQuitAndClose();
    m_view.endProgram();
}

void ClientCore::onMainWindowClose()
{
    stopReconnecting();
    sendQuitAndClose();
}

// ------------------------------------------------------------ notices

void ClientCore::onNotice(const QByteArray &message)
{
    const int m = chat::markPosition(message);
    if (m == 0)
        return; // no CodeMark: not a message of this protocol
    const std::optional<int> code = chat::readCode(message);
    if (!code) {
        // A negative number is a number all the same, just not one of ours.
        const QByteArray text = chat::chars(message, 1, m - 1);
        if (text.startsWith('-') && chat::parseDecimal(QByteArrayView(text).sliced(1)))
            return;
        numberError(texts::notAnInteger(chat::chars(message, 1, m - 1)));
        return;
    }
    using N = chat::NoticeCode;
    switch (*code) {
    case int(N::Joined): onJoined(message); break;
    case int(N::ChatLine): onChatLine(message); break;
    case int(N::NickList): onNickList(message); break;
    case int(N::Position): onPosition(message); break;
    case int(N::WhoIsName): onWhoIsName(message); break;
    case int(N::WhoIsHost): onWhoIsHost(message); break;
    case int(N::PrivateFrom): onPrivateFrom(message); break;
    case int(N::Left): onLeft(message); break;
    case int(N::NickChanged): onNickChanged(message); break;
    case int(N::Kicked): onKicked(message); break;
    case int(N::ModeratorOn): onModeratorOn(message); break;
    case int(N::MadeModerator): onMadeModerator(message); break;
    case int(N::TopicSet): onTopicSet(message); break;
    case int(N::Frozen): onFrozen(message); break;
    case int(N::ModeratorOff): onModeratorOff(message); break;
    case int(N::FileOffered): m_offers.onFileOffered(message); break;
    case int(N::FileAccepted): m_offers.onFileAccepted(message); break;
    case int(N::FileDeclined): m_offers.onFileDeclined(message); break;
    case int(N::GameStarted): onGameStarted(message); break;
    case int(N::GameWon): onGameWon(message); break;
    case int(N::GameBusy): onGameBusy(message); break;
    case int(N::ModeratorGranted): onModeratorGranted(message); break;
    case int(N::ModeratorRefused): onModeratorRefused(message); break;
    case int(N::NotModerator): onNotModerator(message); break;
    case int(N::OfferAddress): m_offers.onOfferAddress(message); break;
    case int(N::OfferSize): m_offers.onOfferSize(message); break;
    case int(N::OfferSecured): m_offers.onOfferSecured(message); break;
    case int(N::TransferKey): m_offers.onTransferKey(message); break;
    case int(N::AccepterPort): m_offers.onAccepterPort(message); break;
    case int(N::CurrentTopic): onCurrentTopic(message); break;
    case int(N::UserRemoved): onUserRemoved(message); break;
    case int(N::ModerationRelayed): onModerationRelayed(message); break;
    case int(N::EarlierLine): onEarlierLine(message); break;
    case int(N::HistoryEnd): onHistoryEnd(message); break;
    case int(N::NumberedLine): onNumberedLine(message); break;
    case int(N::NickTaken): onNickTaken(message); break;
    default: break; // 0, 1, 9, 18, 33, 34, above 38: not ours
    }
}

void ClientCore::onJoined(const QByteArray &message)
{
    const auto n = chat::readJoined(message);
    // The server has 100 slots; a further join has no slot to go to.
    if (!n || m_state.UserCount >= chat::MaxUsers)
        return;
    m_state.Nicks[m_state.UserCount] = n->nick;
    appendToList(n->nick);
    m_view.setOnlineList(m_listItems);
    m_view.appendLine(texts::joined(n->nick), LineKind::Info);
    ++m_state.UserCount;
}

void ClientCore::onChatLine(const QByteArray &message)
{
    const auto n = chat::readChatLine(message);
    if (!n)
        return;
    m_view.appendLine(n->line, LineKind::Chat);
    m_view.attention(Attention::PublicLine, n->line);
}

void ClientCore::appendToList(const QByteArray &nick)
{
    // A Left whose count ran ahead of UserCount can leave a full list behind;
    // then the list starts again from the users this client counts, so it
    // never shows more than the server's slots.
    if (m_listItems.size() >= chat::MaxUsers)
        m_listItems = onlineNicks();
    m_listItems.append(nick);
}

void ClientCore::onNickList(const QByteArray &message)
{
    const auto n = chat::readNickList(message);
    if (!n)
        return;
    // Appended to what is there: the list was emptied by the last disconnect.
    for (const QByteArray &nick : n->nicks) {
        if (m_state.UserCount >= chat::MaxUsers)
            break;
        m_state.Nicks[m_state.UserCount] = nick;
        appendToList(nick);
        ++m_state.UserCount;
    }
    m_view.setOnlineList(m_listItems);
    // The own nick is taken from the list, at the own position. The server
    // hands out "Guest" and the slot number in place of a nick in use.
    const QByteArray registered = m_view.ownNick();
    const QByteArray own = m_state.Nicks[m_state.MyIndex];
    m_view.setOwnNick(own);
    showOwnNick(own);
    if (own != registered)
        m_view.appendLine(texts::nickTaken(own), LineKind::NickChange);
}

void ClientCore::onPosition(const QByteArray &message)
{
    const auto n = chat::readPosition(message);
    if (!n) {
        reportRejection(n.reason(), message);
        return;
    }
    m_state.MyIndex = quint8(n->position);
    m_state.ModeratorPassword = n->password;
}

void ClientCore::askedWhoIs(const QByteArray &nick)
{
    // A few at most wait at once; a long list means answers went missing.
    constexpr qsizetype MostWaiting = 16;
    if (m_whoIsAsked.size() >= MostWaiting)
        m_whoIsAsked.removeFirst();
    m_whoIsAsked.append({nick, m_clock()});
}

void ClientCore::onWhoIsName(const QByteArray &message)
{
    const auto n = chat::readWhoIsName(message);
    if (!n)
        return;
    // The answer names no nick: it is the oldest question's still waiting.
    // A question without an answer for this long got none (the user had
    // left): it names no later answer.
    constexpr qint64 AnswerWithinMs = 10000;
    const QDateTime now = m_clock();
    while (!m_whoIsAsked.isEmpty() && qAbs(m_whoIsAsked.constFirst().second.msecsTo(now)) > AnswerWithinMs)
        m_whoIsAsked.removeFirst();
    if (!m_whoIsAsked.isEmpty())
        m_view.appendLine(texts::wireText(QT_TRANSLATE_NOOP("ClientTexts", "Who is %1:"), {m_whoIsAsked.takeFirst().first}),
                          LineKind::WhoIs);
    m_view.appendLine(texts::whoIsName(n->name), LineKind::WhoIs);
}

void ClientCore::onWhoIsHost(const QByteArray &message)
{
    const auto n = chat::readWhoIsHost(message);
    if (n)
        m_view.appendLine(texts::whoIsHost(n->host), LineKind::WhoIs);
}

void ClientCore::onPrivateFrom(const QByteArray &message)
{
    const auto n = chat::readPrivateFrom(message);
    if (!n)
        return;
    m_view.appendLine(texts::privateFrom(n->sender), LineKind::Private);
    m_view.appendLine(texts::privateText(n->text), LineKind::Private);
    m_view.attention(Attention::PrivateMessage, texts::privateFrom(n->sender) + " " + texts::privateText(n->text));
}

void ClientCore::onLeft(const QByteArray &message)
{
    // One user fewer whatever the count says; never below none.
    if (m_state.UserCount > 0)
        --m_state.UserCount;
    const auto n = chat::readLeft(message);
    if (!n) {
        reportRejection(n.reason(), message);
        return;
    }
    const int p = n->position; // 0..99
    const int count = n->count; // 0..100
    // A user a moderator removed, as the framed server said just before.
    const std::optional<Removal> removal = std::exchange(m_removal, std::nullopt);
    if (removal && removal->position == p)
        m_view.appendLine(removal->line, LineKind::Left);
    else
        m_view.appendLine(texts::hasQuit(m_state.Nicks[p]), LineKind::Left);
    // The users behind the leaver move down one slot.
    if (count >= p) {
        for (int k = p; k <= count && k < chat::MaxUsers - 1; ++k)
            m_state.Nicks[k] = m_state.Nicks[k + 1];
    }
    m_listItems = QList<QByteArray>(m_state.Nicks.begin(), m_state.Nicks.begin() + count);
    m_view.setOnlineList(m_listItems);
}

// The server refused our nick change: another user has that nick (the
// framed transport keeps nicks unique). The own nick goes back to the one
// the list holds, and the user is told as the registration dialog tells it.
void ClientCore::onNickTaken(const QByteArray &message)
{
    const auto n = chat::readNickTaken(message);
    if (!n || !m_link.isFramed())
        return;
    if (m_state.MyIndex < m_state.UserCount) {
        const QByteArray own = m_state.Nicks[m_state.MyIndex];
        m_view.setOwnNickLabel(own);
        m_view.setOwnNick(own);
    }
    m_view.messageBox(BoxKind::Plain, texts::nickInUseDialog(n->nick), BoxButton::Ok);
}

void ClientCore::onNickChanged(const QByteArray &message)
{
    const auto n = chat::readNickChanged(message);
    if (!n) {
        reportRejection(n.reason(), message);
        return;
    }
    m_view.appendLine(texts::nowKnownAs(m_state.Nicks[n->position], n->nick), LineKind::NickChange);
    m_state.Nicks[n->position] = n->nick;
    // The own nick field and label were set by whoever sent the change.
    m_listItems = onlineNicks();
    m_view.setOnlineList(m_listItems);
}

} // namespace client
