// What is said in the room and between two users. A chat line is shown when
// the server relays it back to everyone, the own one included; a private
// message is shown on both sides at once.

#include "conversation.h"

#include "catalogue.h"
#include "clienttexts.h"
#include "roster.h"
#include "textcodec.h"

#include <QFileInfo>
#include <QSaveFile>

namespace client {

Conversation::Conversation(CoreContext &core, const Roster &roster) : m_core(core), m_roster(roster) {}

bool Conversation::say(const QByteArray &line)
{
    if (!m_core.requireConnected())
        return false;
    // Shown when the server relays it back to everyone.
    m_core.link.send(chat::buildSay(m_core.view.ownNick(), line));
    return true;
}

bool Conversation::sendPrivateMessage(const QByteArray &nick, const QByteArray &text, From from)
{
    if (!m_core.requireConnected())
        return false;
    if (!m_roster.isOnline(nick)) {
        m_core.refuse(from, texts::noSuchNick(nick), BoxKind::Plain, texts::noSuchNickDialog(nick));
        return false;
    }
    m_core.link.send(chat::buildPrivate(m_core.state.MyIndex, nick, text));
    m_core.view.appendLine(texts::messageSentTo(nick), LineKind::PrivateSent);
    m_core.view.appendText(texts::privateSent(chat::fromWire(nick), chat::fromWire(text)), LineKind::PrivateSent);
    if (from == From::Dialog)
        m_core.view.hideDialog(Dialog::PrivateMessage);
    return true;
}

void Conversation::saveChat(const QStringList &lines)
{
    ClientView &view = m_core.view;
    QString path = view.askSaveFileName(texts::SaveChatTitle.translated(), QString::fromLatin1(texts::SaveChatFilter),
                                        QString::fromLatin1(texts::SaveChatSuffix));
    if (path.isEmpty())
        return;
    // The default extension goes onto a name typed without any.
    if (!QFileInfo(path).fileName().contains(u'.'))
        path += u'.' + QString::fromLatin1(texts::SaveChatSuffix);

    if (QFileInfo::exists(path)) {
        const BoxButton answer = view.messageBox(BoxKind::Confirmation, texts::okToOverwrite(chat::toWire(path)),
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
        view.messageBox(BoxKind::Error, texts::cannotCreateFile(chat::toWire(path)), BoxButton::Ok);
    }
}

void Conversation::onChatLine(const QByteArray &message)
{
    const auto n = chat::readChatLine(message);
    if (!n)
        return;
    m_core.view.appendLine(n->line, LineKind::Chat);
    m_core.view.attention(Attention::PublicLine, n->line);
}

void Conversation::onPrivateFrom(const QByteArray &message)
{
    const auto n = chat::readPrivateFrom(message);
    if (!n)
        return;
    m_core.view.appendLine(texts::privateFrom(n->sender), LineKind::Private);
    m_core.view.appendLine(texts::privateText(n->text), LineKind::Private);
    // The notification's heading names the sender; its body is the message.
    m_core.view.attention(Attention::PrivateMessage, n->text, n->sender);
}

} // namespace client
