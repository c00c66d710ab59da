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
#include "clienttexts.h"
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
    // "/whois nick" and "/nick newnick": the character after the command word
    // is taken to be the blank.
    if (startsWithCommand(line, 6, "/whois"))
        whoIs(chat::charsFrom(line, 8), From::InputLine);
    else if (startsWithCommand(line, 5, "/nick"))
        changeNick(chat::charsFrom(line, 7), From::InputLine);
    else if (startsWithCommand(line, 3, "/pm"))
        pmCommand(line);
    else if (startsWithCommand(line, 10, "/moderator") && m_state.ModeratorMode)
        m_view.showDialog(Dialog::ModeratorLogin);
    else if (startsWithCommand(line, 10, "/moderator"))
        say(line);
    else if (startsWithCommand(line, 2, "/q"))
        leave();
    else if (startsWithCommand(line, 5, "/help"))
        helpCommand();
    else if (isGameAnswer(line))
        sendGameAnswer(line);
    else if (startsWithCommand(line, 8, "/score"))
        scoreCommand();
    else if (startsWithCommand(line, 5, "/game"))
        m_view.showDialog(Dialog::StartGame);
    else
        say(line);
}

void ClientCore::say(const QByteArray &line)
{
    // Shown when the server relays it back to everyone.
    m_link.send(chat::buildSay(ownNick(), line));
}

void ClientCore::pmCommand(const QByteArray &line)
{
    // "/pm nick! message". Like every receiver, the search for "!" covers the
    // first 255 characters only.
    const int q = chat::findSeparator(line, chat::SepBang);
    if (q == 0) {
        m_view.messageBox(BoxKind::Information, QByteArray(texts::PutBangAfterNick),
                          BoxButton::Ok);
        return;
    }
    // The character right after "!" is taken to be the blank and dropped.
    sendPrivateMessage(chat::chars(line, 5, q - 1), chat::charsFrom(line, q + 2), From::InputLine);
}

void ClientCore::helpCommand()
{
    for (const char *text : texts::HelpLines)
        m_view.appendLine(QByteArray(text), LineKind::Info);
}

} // namespace client
