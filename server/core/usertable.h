#pragma once

#include "codes.h"
#include "framing.h"

#include <QByteArray>

#include <array>

namespace server {

// The server's 100 slots of name, nick and host. Slot n belongs to the user at
// position n; the registered users fill slots 0 .. NextSlot-1 and every slot
// behind them is kept empty, so a stale nick can never count as taken.
struct UserTable
{
    std::array<QByteArray, chat::MaxUsers> UserNames;
    std::array<QByteArray, chat::MaxUsers> UserNicks;
    std::array<QByteArray, chat::MaxUsers> UserHosts;

    void set(int slot, const QByteArray &name, const QByteArray &nick, const QByteArray &host)
    {
        UserNames[slot] = name;
        UserNicks[slot] = nick;
        UserHosts[slot] = host;
    }

    // Moves the users behind `slot` down one slot and empties the slot that
    // is left over at the end (the old `used` - 1).
    void removeSlot(int slot, int used)
    {
        for (int i = slot; i + 1 < used; ++i) {
            UserNames[i] = UserNames[i + 1];
            UserNicks[i] = UserNicks[i + 1];
            UserHosts[i] = UserHosts[i + 1];
        }
        if (used >= 1)
            set(used - 1, {}, {}, {});
    }

    void clear()
    {
        UserNames.fill({});
        UserNicks.fill({});
        UserHosts.fill({});
    }
};

// One row of the operator's user table: the three columns the users know,
// and what the server knows of the connection behind them.
struct UserRow
{
    QByteArray name;
    QByteArray nick;
    QByteArray host;
    // The server made it a moderator (a granted login, or request 8). A legacy
    // client may also have become one by checking the password itself, which
    // the server cannot see.
    bool moderator = false;
    chat::Transport transport = chat::Transport::Legacy;
    // A framed connection inside TLS.
    bool encrypted = false;
    bool operator==(const UserRow &) const = default;
};

} // namespace server
