#pragma once

#include "corecontext.h"

#include <QByteArray>
#include <QStringList>

namespace client {

class Roster;

// What is said: chat lines to the room and from it, private messages both
// ways, and saving the chat view to a file.
class Conversation
{
public:
    Conversation(CoreContext &core, const Roster &roster);

    // A chat line to the room, sent as it is whatever it starts with (the
    // input line's plain text, and each line of a pasted text the user chose
    // to send line by line). False, with the red line, while not connected.
    bool say(const QByteArray &line);
    // A private message to `nick`, who must be online; texts are wire text.
    // True when it went out.
    bool sendPrivateMessage(const QByteArray &nick, const QByteArray &text, From from);
    // "Save Chat": asks for a file name and writes these chat-view lines, as
    // the view shows them, to it in UTF-8, CR LF after each.
    void saveChat(const QStringList &lines);

    // Notices.
    void onChatLine(const QByteArray &message);
    void onPrivateFrom(const QByteArray &message);

private:
    CoreContext &m_core;
    const Roster &m_roster;
};

} // namespace client
