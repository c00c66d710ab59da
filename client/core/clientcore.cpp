#include "clientcore.h"

#include <utility>

#include "catalogue.h"
#include "clienttexts.h"
#include "codes.h"
#include "hostfield.h"
#include "message.h"
#include "textcodec.h"

namespace client {

namespace {

using Handler = std::function<void(const QByteArray &)>;

// A route to one role's handler.
template <class Role>
Handler to(Role &role, void (Role::*handle)(const QByteArray &))
{
    return [&role, handle](const QByteArray &message) { (role.*handle)(message); };
}

} // namespace

ClientCore::ClientCore(ClientLink &link, ClientView &view) : m_link(link), m_view(view)
{
    using N = chat::NoticeCode;
    // Codes 0, 1, 9, 18, 33, 34 and those above the last are not ours.
    const std::pair<N, Handler> routes[] = {
        {N::Joined, to(m_roster, &Roster::onJoined)},
        {N::NickList, to(m_roster, &Roster::onNickList)},
        {N::Position, to(m_roster, &Roster::onPosition)},
        {N::Left, to(m_roster, &Roster::onLeft)},
        {N::NickChanged, to(m_roster, &Roster::onNickChanged)},
        {N::NickTaken, to(m_roster, &Roster::onNickTaken)},
        {N::WhoIsName, to(m_roster, &Roster::onWhoIsName)},
        {N::WhoIsHost, to(m_roster, &Roster::onWhoIsHost)},
        {N::ChatLine, to(m_conversation, &Conversation::onChatLine)},
        {N::PrivateFrom, to(m_conversation, &Conversation::onPrivateFrom)},
        {N::Kicked, to(m_moderation, &Moderation::onKicked)},
        {N::ModeratorOn, to(m_moderation, &Moderation::onModeratorOn)},
        {N::MadeModerator, to(m_moderation, &Moderation::onMadeModerator)},
        {N::TopicSet, to(m_moderation, &Moderation::onTopicSet)},
        {N::Frozen, to(m_moderation, &Moderation::onFrozen)},
        {N::ModeratorOff, to(m_moderation, &Moderation::onModeratorOff)},
        {N::ModeratorGranted, to(m_moderation, &Moderation::onModeratorGranted)},
        {N::ModeratorRefused, to(m_moderation, &Moderation::onModeratorRefused)},
        {N::NotModerator, to(m_moderation, &Moderation::onNotModerator)},
        {N::CurrentTopic, to(m_moderation, &Moderation::onCurrentTopic)},
        {N::UserRemoved, to(m_moderation, &Moderation::onUserRemoved)},
        {N::ModerationRelayed, to(m_moderation, &Moderation::onModerationRelayed)},
        {N::FileOffered, to(m_offers, &FileOffers::onFileOffered)},
        {N::FileAccepted, to(m_offers, &FileOffers::onFileAccepted)},
        {N::FileDeclined, to(m_offers, &FileOffers::onFileDeclined)},
        {N::OfferAddress, to(m_offers, &FileOffers::onOfferAddress)},
        {N::OfferSize, to(m_offers, &FileOffers::onOfferSize)},
        {N::OfferSecured, to(m_offers, &FileOffers::onOfferSecured)},
        {N::TransferKey, to(m_offers, &FileOffers::onTransferKey)},
        {N::AccepterPort, to(m_offers, &FileOffers::onAccepterPort)},
        {N::GameStarted, to(m_game, &WordGame::onGameStarted)},
        {N::GameWon, to(m_game, &WordGame::onGameWon)},
        {N::GameBusy, to(m_game, &WordGame::onGameBusy)},
        {N::EarlierLine, to(m_history, &RoomHistory::onEarlierLine)},
        {N::HistoryEnd, to(m_history, &RoomHistory::onHistoryEnd)},
        // A live line with its number: the history keeps the number, and the
        // line it carries takes its own route.
        {N::NumberedLine,
         [this](const QByteArray &message) {
             if (const std::optional<QByteArray> notice = m_history.onNumberedLine(message))
                 onNotice(*notice);
         }},
    };
    for (const auto &[code, handler] : routes)
        m_routes.insert(int(code), handler);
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
    m_moderation.onConnectedLook(connected);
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
    if (chat::graphemeCount(nick) > Roster::MaxNickLength || nick.isEmpty() || m_view.ownName().isEmpty()) {
        m_view.messageBox(BoxKind::Warning, QByteArray(texts::RequiredFieldMissing), BoxButton::Ok);
        return;
    }
    if (!encodable && !m_link.isUnicode()) {
        m_view.messageBox(BoxKind::Warning, QByteArray(texts::RegistrationNotEncodable), BoxButton::Ok);
        return;
    }
    if (Roster::hasBlank(nick)) {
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
    m_trust.forgetRefusal();
    m_history.forgetLastLine();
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

void ClientCore::onSocketError(const QString &reason)
{
    // Errors of an open connection end in the disconnect handling and are not
    // shown; only a connection that could not be made is explained.
    if (!m_connecting)
        return;
    m_connecting = false;
    // A try of the automatic reconnect leaves one line only: when the next is.
    if (m_reconnect.isActive()) {
        m_reconnect.schedule();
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
    const bool afterLoss = m_reconnect.onConnected();
    m_trust.onConnected();
    // Before the connected look: the Moderator Menu depends on the transport.
    m_moderation.newSession(m_link.isFramed());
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
    if (m_moderation.framedSession())
        m_view.setTopicLabel(QByteArray());
    m_link.send(chat::buildRegister(m_view.ownNick(), m_view.ownName(), m_link.localHostName()));
    m_state.ModeratorMode = true;
    m_state.UserCount = 0;
    m_view.appendLine(texts::startsAt(m_context.stamp()), LineKind::Info);
    m_moderation.resume();
    m_history.ask(afterLoss);
}

void ClientCore::refuseRegistration(const QString &refused)
{
    // Not a loss: no reconnect, and the view never showed this connection.
    stopReconnecting();
    m_refusingRegistration = true;
    m_link.close();
    m_refusingRegistration = false;
    m_view.messageBox(BoxKind::Warning, chat::toWire(texts::legacyCannotCarry(CoreContext::namedCharacters(refused))),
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
    m_context.showOwnNick(QByteArray());
    m_view.setStatusPanel(0, QByteArray(texts::Disconnected));
    m_view.setStatusPanel(1, QByteArray());
    m_roster.clear();
    m_state.UserCount = 0;
    m_state.Score = 0;
    m_offers.dropOffers();
    m_view.appendLine(texts::endsAt(m_context.stamp()), LineKind::Info);
    // The server closed it, was stopped or went away: unlike a disconnect
    // this client asked for, that is news, and the client comes back by
    // itself. A kick or a freeze closes through m_closing too.
    if (m_closing || m_frozen) {
        m_reconnect.onEnded(m_frozen ? ReconnectPolicy::Ended::Frozen : ReconnectPolicy::Ended::UserLeft);
        return;
    }
    m_view.appendLine(QByteArray(texts::ConnectionLost), LineKind::Error);
    if (m_reconnect.onEnded(ReconnectPolicy::Ended::Lost))
        m_reconnect.schedule();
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

void ClientCore::freezeForGood()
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

// ------------------------------------------------------------ the automatic reconnect's tries

void ClientCore::onReconnectTimer()
{
    if (!m_reconnect.isActive() || m_link.isConnected() || m_frozen)
        return;
    if (!startConnecting(m_connectHost))
        m_reconnect.giveUp();
}

void ClientCore::connectInClear()
{
    // After a loss this is the same session going on: the lines missed
    // meanwhile fill the gap, and nothing shown before comes again.
    if (!m_reconnect.isActive()) {
        connectToServer();
        return;
    }
    m_reconnect.cancelTimer();
    if (!startConnecting(m_connectHost))
        m_reconnect.giveUp();
}

void ClientCore::stopReconnecting()
{
    if (m_reconnect.stop() && !m_link.isConnected())
        m_connecting = false;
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
        m_context.numberError(texts::notAnInteger(chat::chars(message, 1, m - 1)));
        return;
    }
    if (const auto route = m_routes.constFind(*code); route != m_routes.cend())
        (*route)(message);
}

} // namespace client
