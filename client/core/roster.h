#pragma once

#include "corecontext.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>

#include <optional>
#include <utility>

namespace client {

// Who is in the room: joins and leaves, the nick list and the own position,
// nick changes (the own one too), and who is who (the who-is questions and
// their answers). It keeps what the online list shows; the window keeps no
// list of its own. The nicks themselves are ClientState::Nicks, slots
// 0..UserCount-1.
class Roster
{
public:
    // The longest nick the registration dialog takes; "/nick" and the change
    // nickname dialog keep to it too.
    static constexpr int MaxNickLength = 15;
    // A nick is one word: the registration dialog, "/nick" and the change
    // nickname dialog refuse one that holds a space of any kind (U+0020,
    // the no-break spaces, the ideographic space, tabs and line breaks) or
    // a control character, which other users could not type after "/pm" or
    // tell apart in the list. The one place that says what a nick may not
    // hold besides its length.
    static bool hasBlank(QByteArrayView nick);

    explicit Roster(CoreContext &core);

    // Slot of the first online nick equal to `nick` (ASCII letters compared
    // without case), or -1.
    int findOnline(QByteArrayView nick) const;
    bool isOnline(QByteArrayView nick) const { return findOnline(nick) >= 0; }
    // Nicks of the online users, slots 0..UserCount-1.
    QList<QByteArray> onlineNicks() const;
    // True when `nick` is online; otherwise shows `refusal` in a box of `kind`.
    bool requireOnline(QByteArrayView nick, BoxKind kind, const QByteArray &refusal);

    // The user's commands; texts are wire text. Each returns true when the
    // request went out; false when it was refused: not connected (a red line
    // either way), or the nick.
    // Change the own nick; refused when it is empty or longer than
    // MaxNickLength, or when any online user has it, the own nick included.
    bool changeNick(const QByteArray &nick, From from);
    // Ask the server who `nick` is; `nick` must be online.
    bool whoIs(const QByteArray &nick, From from);
    // The online list's commands act on its selected line: line i stands for
    // Nicks[i]. No selection (or a line outside the slots): nullopt.
    std::optional<QByteArray> selectedNick(const QList<int> &selectedLines) const;
    // The list's "Who Is": WhoIs for the selected user at once, no check.
    void onListWhoIs(const QList<int> &selectedLines);

    // A moderator removed the user at `position`, as the framed server says
    // just before its Left: `line` is shown in place of "has quit".
    void removedBefore(int position, const QByteArray &line);
    // The connection is gone: nobody is online, no who-is answer will come.
    void clear();

    // Notices.
    void onJoined(const QByteArray &message);
    void onNickList(const QByteArray &message);
    void onPosition(const QByteArray &message);
    void onLeft(const QByteArray &message);
    void onNickChanged(const QByteArray &message);
    void onNickTaken(const QByteArray &message);
    void onWhoIsName(const QByteArray &message);
    void onWhoIsHost(const QByteArray &message);

private:
    // Adds a nick to the online list as its last item.
    void appendToList(const QByteArray &nick);
    // A who-is just sent: its answer is headed by the nick asked about.
    void askedWhoIs(const QByteArray &nick);

    CoreContext &m_core;
    // What the online list shows.
    QList<QByteArray> m_listItems;
    // The nicks of the who-is questions not answered yet, oldest first, with
    // when each was asked: answers come in the same order, and one that
    // never comes (the user left meanwhile) is dropped once old.
    QList<std::pair<QByteArray, QDateTime>> m_whoIsAsked;
    // The line that tells how the user at `position` was removed, shown in
    // place of "has quit" when its Left comes next.
    struct Removal
    {
        int position;
        QByteArray line;
    };
    std::optional<Removal> m_removal;
};

} // namespace client
