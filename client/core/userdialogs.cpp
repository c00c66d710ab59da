// The main window's own commands and its small dialogs: change the
// nickname, send a private message, ask who a nick is, send a file (whose
// offer FileOffers then carries); the commands of the online-users list, and
// saving the chat.
//
// The dialogs check a typed nick against the online users with the letters
// a to z taken without case, but always send the nick as it was typed.
// Nothing is sent while there is no connection: a red line says so and the
// text stays where it was typed.

#include "clientcore.h"

#include "catalogue.h"
#include "clienttexts.h"
#include "textcodec.h"

#include <QFileInfo>
#include <QSaveFile>

namespace client {

bool ClientCore::changeNick(const QByteArray &nick, From from)
{
    if (!requireConnected())
        return false;
    // The registration dialog's rule: not empty, at most MaxNickLength
    // user-perceived characters.
    if (nick.isEmpty() || chat::graphemeCount(nick) > MaxNickLength) {
        refuse(from, QByteArray(texts::NickLengthRule), BoxKind::Plain, QByteArray(texts::NickLengthRule));
        return false;
    }
    if (hasBlank(nick)) {
        refuse(from, QByteArray(texts::NickWithSpace), BoxKind::Plain, QByteArray(texts::NickWithSpace));
        return false;
    }
    // The own current nick counts as used too, in any letter case.
    if (isOnline(nick)) {
        refuse(from, texts::nickInUse(nick), BoxKind::Plain, texts::nickInUseDialog(nick));
        return false;
    }
    // The list follows when NickChanged comes back from the server.
    showOwnNick(nick);
    m_view.setOwnNick(nick);
    m_link.send(chat::buildChangeNick(m_state.MyIndex, nick));
    if (from == From::Dialog)
        m_view.hideDialog(Dialog::ChangeNick);
    return true;
}

bool ClientCore::sendPrivateMessage(const QByteArray &nick, const QByteArray &text, From from)
{
    if (!requireConnected())
        return false;
    if (!isOnline(nick)) {
        refuse(from, texts::noSuchNick(nick), BoxKind::Plain, texts::noSuchNickDialog(nick));
        return false;
    }
    m_link.send(chat::buildPrivate(m_state.MyIndex, nick, text));
    m_view.appendLine(texts::messageSentTo(nick), LineKind::PrivateSent);
    m_view.appendText(texts::privateSent(chat::fromWire(nick), chat::fromWire(text)), LineKind::PrivateSent);
    if (from == From::Dialog)
        m_view.hideDialog(Dialog::PrivateMessage);
    return true;
}

bool ClientCore::whoIs(const QByteArray &nick, From from)
{
    if (!requireConnected())
        return false;
    if (!isOnline(nick)) {
        refuse(from, texts::noSuchUser(nick), BoxKind::Plain, texts::noSuchUserDialog(nick));
        return false;
    }
    m_link.send(chat::buildWhoIs(m_state.MyIndex, nick));
    askedWhoIs(nick);
    if (from == From::Dialog)
        m_view.hideDialog(Dialog::WhoIs);
    return true;
}

std::optional<QByteArray> ClientCore::selectedNick(const QList<int> &selectedLines) const
{
    // The list is single-selection; should several lines come in, the last
    // one visited wins, as each visit overwrites the one before.
    std::optional<QByteArray> nick;
    for (int line : selectedLines) {
        if (line >= 0 && line < int(m_state.Nicks.size()))
            nick = m_state.Nicks[line];
    }
    return nick;
}

void ClientCore::onListWhoIs(const QList<int> &selectedLines)
{
    // The nick comes from the list itself: no check against the online users.
    if (const std::optional<QByteArray> nick = selectedNick(selectedLines)) {
        m_link.send(chat::buildWhoIs(m_state.MyIndex, *nick));
        askedWhoIs(*nick);
    }
}

void ClientCore::onSaveChat(const QStringList &lines)
{
    QString path = m_view.askSaveFileName(texts::SaveChatTitle.translated(),
                                          QString::fromLatin1(texts::SaveChatFilter),
                                          QString::fromLatin1(texts::SaveChatSuffix));
    if (path.isEmpty())
        return;
    // The default extension goes onto a name typed without any.
    if (!QFileInfo(path).fileName().contains(u'.'))
        path += u'.' + QString::fromLatin1(texts::SaveChatSuffix);

    if (QFileInfo::exists(path)) {
        const BoxButton answer = m_view.messageBox(BoxKind::Confirmation, texts::okToOverwrite(chat::toWire(path)),
                                                   BoxButton::Yes | BoxButton::No | BoxButton::Cancel);
        if (answer != BoxButton::Yes)
            return;
    }

    // The transcript is what the view shows, in UTF-8 (no byte order mark),
    // which every editor reads. A line break inside a line is shown as a
    // blank by the chat view and saved the same way, so that each chat-view
    // line stays one line of the file.
    QByteArray text;
    for (const QString &line : lines) {
        QString shown = line;
        shown.replace(u'\r', u' ').replace(u'\n', u' ');
        text += shown.toUtf8() + "\r\n";
    }
    // Written beside the target and renamed over it at the end: a failed
    // write leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        file.cancelWriting();
        m_view.messageBox(BoxKind::Error, texts::cannotCreateFile(chat::toWire(path)), BoxButton::Ok);
    }
}

bool ClientCore::offerFile(const QByteArray &nick, const QString &filePath)
{
    // The file is checked first, connected or not; the nick only means
    // something while connected.
    if (!m_offers.checkFile(filePath))
        return false;
    if (!requireConnected())
        return false;
    if (!isOnline(nick)) {
        m_view.messageBox(BoxKind::Plain, texts::offerNoSuchUser(nick), BoxButton::Ok);
        return false;
    }
    m_offers.offer(nick, filePath);
    return true;
}

} // namespace client
