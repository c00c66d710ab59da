// The input line: what happens when the user presses Enter in the main
// window's input line.
//
// The line is tested against the commands of the table in their order and
// the first that holds decides. A command is a whole word: the line's first
// word (up to the first blank or the end) equals the command, the ASCII
// letters taken without case, so "/q" quits but "/quiet please" does not.
// What follows the word is read as the command's row says, counted from the
// word's own length. A line that starts with "/" and is no command is not
// sent: a red line says so, as it could be a private message mistyped
// ("/mgs bob hi"); "//text" sends "/text". A line that was acted on is
// emptied by the window; one that was refused (a typing mistake, no
// connection) stays for the user to correct.

#include "inputcommands.h"

#include "clienttexts.h"
#include "conversation.h"
#include "message.h"
#include "moderation.h"
#include "roster.h"
#include "textcodec.h"
#include "wordgame.h"

namespace client {

namespace {

// The first word of the line: everything before the first blank.
QByteArray commandWord(const QByteArray &line)
{
    const qsizetype blank = line.indexOf(' ');
    return blank < 0 ? line : line.left(blank);
}

} // namespace

InputCommands::InputCommands(CoreContext &core, Roster &roster, Conversation &conversation, Moderation &moderation,
                             WordGame &game, ConnectionLife &life)
    : m_core(core), m_conversation(conversation), m_game(game)
{
    using A = Argument;
    m_commands = {
        {"/whois", A::Rest, [&roster](const Arguments &a) { return roster.whoIs(a.first, From::InputLine); }},
        {"/nick", A::Rest, [&roster](const Arguments &a) { return roster.changeNick(a.first, From::InputLine); }},
        {"/pm", A::NickBang,
         [&conversation](const Arguments &a) {
             return conversation.sendPrivateMessage(a.first, a.text, From::InputLine);
         }},
        {"/msg", A::NickBlank,
         [&conversation](const Arguments &a) {
             return conversation.sendPrivateMessage(a.first, a.text, From::InputLine);
         }},
        {"/moderator", A::None, [&moderation](const Arguments &) { return moderation.openLoginDialog(); }},
        {"/q", A::None,
         [&life](const Arguments &) {
             life.leave();
             return true;
         }},
        {"/help", A::None,
         [&core](const Arguments &) {
             for (const char *text : texts::HelpLines)
                 core.view.appendLine(texts::wireText(text), LineKind::Info);
             for (const char *text : texts::MoreHelpLines)
                 core.view.appendLine(texts::wireText(text), LineKind::Info);
             return true;
         }},
        // The answer of a running game, before the commands below: a game
        // whose answer is "/score" is won by typing it.
        {{}, A::Line,
         [&core, &game](const Arguments &a) {
             if (!core.requireConnected())
                 return false;
             game.sendAnswer(a.first);
             return true;
         }},
        {"/score", A::None,
         [&game](const Arguments &) {
             game.showScore();
             return true;
         }},
        {"/game", A::None,
         [&core](const Arguments &) {
             core.view.showDialog(Dialog::StartGame);
             return true;
         }},
    };
}

bool InputCommands::onInputLine(const QString &typed)
{
    if (!m_core.canCarry(typed))
        return false;
    return onEnter(chat::toWire(typed));
}

bool InputCommands::onEnter(const QByteArray &line)
{
    const QByteArray word = commandWord(line);
    for (const Command &command : m_commands) {
        const bool taken = command.word.isEmpty() ? m_game.isAnswer(line) : chat::nickEquals(word, command.word);
        if (!taken)
            continue;
        // 1-based: the first character after the command word's blank.
        const int after = int(command.word.size()) + 2;
        Arguments arguments;
        switch (command.argument) {
        case Argument::None: break;
        case Argument::Rest: arguments.first = chat::charsFrom(line, after); break;
        case Argument::NickBang: {
            // Like every receiver, the search for "!" covers the first 255
            // characters only.
            const int bang = chat::findSeparator(line, '!');
            if (bang == 0) {
                m_core.view.appendLine(QByteArray(texts::PutBangAfterNick), LineKind::Error);
                return false;
            }
            arguments.first = chat::chars(line, after, bang - 1);
            // One blank after "!" is skipped, nothing else: "/pm bob!hi" says "hi".
            arguments.text = chat::charsFrom(line, bang + 1);
            if (arguments.text.startsWith(' '))
                arguments.text.remove(0, 1);
            break;
        }
        case Argument::NickBlank: {
            const QByteArray rest = chat::charsFrom(line, after);
            const qsizetype blank = rest.indexOf(' ');
            arguments.first = blank < 0 ? rest : rest.left(blank);
            arguments.text = blank < 0 ? QByteArray() : rest.sliced(blank + 1);
            break;
        }
        case Argument::Line: arguments.first = line; break;
        }
        return command.run(arguments);
    }
    if (line.startsWith("//"))
        return m_conversation.say(line.sliced(1));
    if (line.startsWith('/')) {
        m_core.view.appendLine(texts::unknownCommand(word), LineKind::Error);
        return false;
    }
    return m_conversation.say(line);
}

} // namespace client
