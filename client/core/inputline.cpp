// The input line: what happens when the user presses Enter in the main
// window's input line (Edit1).
//
// The line is tested against the commands in a fixed order and the first test
// that holds decides. A command is a whole word: the line's first word (up to
// the first blank or the end) equals the command, the ASCII letters taken
// without case, so "/q" quits but "/quiet please" does not. A line that
// starts with "/" and is no command is not sent: a red line says so, as it
// could be a private message mistyped ("/mgs bob hi"); "//text" sends
// "/text". A line that was acted on is emptied by the window; one that was
// refused (a typing mistake, no connection) stays for the user to correct.

#include "clientcore.h"

#include "catalogue.h"
#include "clienttexts.h"
#include "codes.h"
#include "message.h"
#include "textcodec.h"

namespace client {

namespace {

// The first word of the line: everything before the first blank.
QByteArray commandWord(const QByteArray &line)
{
    const qsizetype blank = line.indexOf(' ');
    return blank < 0 ? line : line.left(blank);
}

} // namespace

bool ClientCore::onInputLine(const QString &typed)
{
    if (!canCarry(typed))
        return false;
    return onEnter(chat::toWire(typed));
}

bool ClientCore::onEnter(const QByteArray &line)
{
    const QByteArray word = commandWord(line);
    auto is = [&word](QByteArrayView command) { return chat::nickEquals(word, command); };

    // "/whois nick" and "/nick newnick": what follows the command's blank.
    if (is("/whois"))
        return whoIs(chat::charsFrom(line, 8), From::InputLine);
    if (is("/nick"))
        return changeNick(chat::charsFrom(line, 7), From::InputLine);
    if (is("/pm"))
        return pmCommand(line);
    if (is("/msg"))
        return msgCommand(line);
    if (is("/moderator"))
        return moderatorCommand();
    if (is("/q")) {
        leave();
        return true;
    }
    if (is("/help")) {
        helpCommand();
        return true;
    }
    if (isGameAnswer(line)) {
        if (!requireConnected())
            return false;
        sendGameAnswer(line);
        return true;
    }
    if (is("/score")) {
        scoreCommand();
        return true;
    }
    if (is("/game")) {
        m_view.showDialog(Dialog::StartGame);
        return true;
    }
    if (line.startsWith("//"))
        return say(line.sliced(1));
    if (line.startsWith('/')) {
        m_view.appendLine(texts::unknownCommand(word), LineKind::Error);
        return false;
    }
    return say(line);
}

bool ClientCore::say(const QByteArray &line)
{
    if (!requireConnected())
        return false;
    // Shown when the server relays it back to everyone.
    m_link.send(chat::buildSay(ownNick(), line));
    return true;
}

bool ClientCore::pmCommand(const QByteArray &line)
{
    // "/pm nick! message". Like every receiver, the search for "!" covers the
    // first 255 characters only.
    const int q = chat::findSeparator(line, '!');
    if (q == 0) {
        m_view.appendLine(QByteArray(texts::PutBangAfterNick), LineKind::Error);
        return false;
    }
    // One blank after "!" is skipped, nothing else: "/pm bob!hi" says "hi".
    QByteArray text = chat::charsFrom(line, q + 1);
    if (text.startsWith(' '))
        text.remove(0, 1);
    return sendPrivateMessage(chat::chars(line, 5, q - 1), text, From::InputLine);
}

bool ClientCore::msgCommand(const QByteArray &line)
{
    // "/msg nick message": the nick is the second word, the message all
    // after the blank behind it. The same request as "/pm".
    const QByteArray rest = chat::charsFrom(line, 6);
    const qsizetype blank = rest.indexOf(' ');
    const QByteArray nick = blank < 0 ? rest : rest.left(blank);
    const QByteArray text = blank < 0 ? QByteArray() : rest.sliced(blank + 1);
    return sendPrivateMessage(nick, text, From::InputLine);
}

bool ClientCore::moderatorCommand()
{
    // Off, the command is no chat line either: it stays in the input line.
    if (!m_state.ModeratorMode) {
        m_view.appendLine(QByteArray(texts::ModeratorModeOff), LineKind::Error);
        return false;
    }
    m_view.showDialog(Dialog::ModeratorLogin);
    return true;
}

void ClientCore::helpCommand()
{
    for (const char *text : texts::HelpLines)
        m_view.appendLine(texts::wireText(text), LineKind::Info);
    for (const char *text : texts::MoreHelpLines)
        m_view.appendLine(texts::wireText(text), LineKind::Info);
}

} // namespace client
