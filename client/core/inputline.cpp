// The input line: what happens when the user presses Enter in the main
// window's input line (Edit1).
//
// The line is tested against the commands in a fixed order and the first test
// that holds decides. The tests compare prefixes of fixed lengths with the
// ASCII letters taken without case, so "/quit" is "/q" and "/nickname x" is
// "/nick"; "/score" takes eight characters and so matches only the whole line.
// The window empties the line afterwards, whatever the branch did.

#include "clientcore.h"

#include "catalogue.h"
#include "codes.h"
#include "message.h"

namespace client {

namespace {

// Characters 1..n of the line equal `word`, letters compared without case.
bool startsWithCommand(const QByteArray &line, int n, QByteArrayView word)
{
    return chat::nickEquals(chat::chars(line, 1, n), word);
}

} // namespace

void ClientCore::onEnter(const QByteArray &line)
{
    if (startsWithCommand(line, 6, "/whois"))
        whoisCommand(line);
    else if (startsWithCommand(line, 5, "/nick"))
        nickCommand(line);
    else if (startsWithCommand(line, 3, "/pm"))
        pmCommand(line);
    else if (startsWithCommand(line, 10, "/moderator")) {
        if (m_state.ModeratorMode)
            moderatorCommand();
        else
            say(line);
    } else if (startsWithCommand(line, 2, "/q"))
        quitCommand();
    else if (startsWithCommand(line, 5, "/help"))
        helpCommand();
    else if (isGameAnswer(line))
        sendGameAnswer(line);
    else if (startsWithCommand(line, 8, "/score"))
        scoreCommand();
    else if (startsWithCommand(line, 5, "/game"))
        gameCommand();
    else
        say(line);
}

void ClientCore::say(const QByteArray &line)
{
    // Shown when the server relays it back to everyone.
    m_link.send(chat::buildSay(ownNick(), line));
}

void ClientCore::whoisCommand(const QByteArray &line)
{
    // "/whois nick": character 7 is taken to be the blank.
    const QByteArray nick = chat::charsFrom(line, 8);
    if (!isOnline(nick)) {
        m_view.messageBox(BoxKind::Warning, "User " + nick + " does not exist", BoxButton::Ok);
        return;
    }
    m_link.send(chat::buildWhoIs(m_state.MyIndex, nick));
}

void ClientCore::nickCommand(const QByteArray &line)
{
    // "/nick newnick": character 6 is taken to be the blank.
    const QByteArray nick = chat::charsFrom(line, 7);
    if (isOnline(nick)) {
        m_view.messageBox(BoxKind::Information, "Nick " + nick + " is currently used", BoxButton::Ok);
        return;
    }
    m_view.setOwnNickLabel(nick);
    m_view.setOwnNick(nick);
    m_link.send(chat::buildChangeNick(m_state.MyIndex, nick));
}

void ClientCore::pmCommand(const QByteArray &line)
{
    // "/pm nick! message". Like every receiver, the search for "!" covers the
    // first 255 characters only.
    const int q = chat::findSeparator(line, chat::SepBang);
    if (q == 0) {
        m_view.messageBox(BoxKind::Information, QByteArray("You have to put character ! after nickname"),
                          BoxButton::Ok);
        return;
    }
    const QByteArray nick = chat::chars(line, 5, q - 1);
    if (!isOnline(nick)) {
        m_view.messageBox(BoxKind::Warning, "Nick " + nick + " does not exist", BoxButton::Ok);
        return;
    }
    // The character right after "!" is taken to be the blank and dropped.
    const QByteArray text = chat::charsFrom(line, q + 2);
    m_link.send(chat::buildPrivate(m_state.MyIndex, nick, text));
    m_view.appendLine("Message Sent to " + nick, LineKind::PrivateSent);
}

void ClientCore::quitCommand()
{
    leave();
}

void ClientCore::helpCommand()
{
    static const char *const lines[] = {
        "Keyboard commands :",
        "/nick nick_baru (Change nick)",
        "/pm nick_dituju! pesan (Private message)",
        "/whois nick (User Identity)",
        "/game (Activate Word Game)",
        "/moderator (Accesing password window)*",
        "/score (Check your score)",
        "/q (Quit)",
    };
    for (const char *text : lines)
        m_view.appendLine(QByteArray(text), LineKind::Info);
}

} // namespace client
