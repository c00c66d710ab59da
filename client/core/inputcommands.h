#pragma once

#include "corecontext.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <vector>

namespace client {

class Conversation;
class Moderation;
class Roster;
class WordGame;

// The input line: what happens when the user presses Enter in the main
// window's input line. One table of commands, each a row of its command
// word, the rule for what follows the word, and the role that handles it.
class InputCommands
{
public:
    InputCommands(CoreContext &core, Roster &roster, Conversation &conversation, Moderation &moderation,
                  WordGame &game, ConnectionLife &life);

    // Enter pressed with this text. Returns true when the line was acted on
    // and the input line is to be emptied; false when it was refused (a red
    // line says why) and stays for the user to correct.
    bool onInputLine(const QString &typed);
    // The same for text that is wire text already.
    bool onEnter(const QByteArray &line);

private:
    // What follows a command word, and how it is read.
    enum class Argument {
        None,      // nothing is read: "/q", "/help"
        Rest,      // all after the word's blank: "/nick newnick"
        NickBang,  // "nick! text": the nick up to "!", one blank after it skipped
        NickBlank, // "nick text": the nick is the next word, the text all after its blank
        Line,      // the whole line, as typed
    };
    struct Arguments
    {
        QByteArray first; // the nick, or all that Rest and Line read
        QByteArray text;
    };
    using Handler = std::function<bool(const Arguments &)>;
    struct Command
    {
        // The command word; empty in the row of the word game's answer,
        // which a whole line equal to the running game's answer takes.
        QByteArrayView word;
        Argument argument;
        Handler run;
    };

    CoreContext &m_core;
    Conversation &m_conversation;
    WordGame &m_game;
    std::vector<Command> m_commands;
};

} // namespace client
