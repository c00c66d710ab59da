#pragma once

// A ServerCore wired to the tests' fakes of its ports, playing the socket
// layer, and, for every connection, a model of what a client learns from the
// notices it gets: its last Position, whether its NickList came, and the nick
// list it keeps from NickList, Joined, Left and NickChanged. check() compares
// all of it with the core's table.

#include "fuzzsupport.h"

#include "catalogue.h"
#include "codes.h"
#include "fakeserverports.h"
#include "framing.h"
#include "message.h"
#include "servercore.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace fuzz {

class ServerHarness
{
public:
    // The socket layer takes more connections than the table has slots; the
    // core must refuse the extra ones cleanly.
    static constexpr int MaxConnections = 120;

    struct Conn
    {
        int lastPosition = -1;
        bool registered = false;  // its NickList came
        bool nicksValid = true;   // false when a nick in its NickList held 0xA7
        bool closeAsked = false;  // the core asked the socket layer to close it
        QList<QByteArray> nicks;
        // The stream of a framed connection, as the socket layer reassembles
        // it; made on the first framed bytes.
        std::optional<chat::FrameReader> frames;
    };

    explicit ServerHarness(const server::ServerSettings &settings = quickSettings())
        : m_core(m_link, m_view, settings)
    {
        // Every notice reaches its client's model as it is sent, while the
        // core's state is the one it was sent from.
        m_link.onSend = [this](int index, const QByteArray &message, int gapMs) {
            FUZZ_CHECK(gapMs >= 0, QByteArray::number(gapMs));
            delivered(index, message);
        };
        m_link.onClose = [this](int index) {
            FUZZ_CHECK(index >= 0 && index < count(),
                       "close of connection " + QByteArray::number(index) + " of " + QByteArray::number(count()));
            m_conns[index].closeAsked = true;
        };
        QString error;
        m_core.activate(&error);
        FUZZ_CHECK(m_core.isActive(), error.toUtf8());
    }

    static server::ServerSettings quickSettings()
    {
        server::ServerSettings s;
        s.InitialModeratorPassword = "mirvok";
        return s;
    }

    server::ServerCore &core() { return m_core; }
    int count() const { return int(m_conns.size()); }
    const Conn &conn(int i) const { return m_conns[i]; }
    bool closesPending() const
    {
        for (const Conn &c : m_conns)
            if (c.closeAsked)
                return true;
        return false;
    }

    // A connection opens: the socket layer lists it last, then tells the core.
    bool connect()
    {
        if (count() >= MaxConnections)
            return false;
        m_conns.append(Conn{});
        m_link.connections = count();
        m_core.onConnected(count() - 1);
        return true;
    }

    // Connection i closes: the core hears of it while it is still listed,
    // then the ones behind it move down.
    void close(int i)
    {
        if (i < 0 || i >= count())
            return;
        m_closing = i;
        m_core.onClosed(i);
        m_closing = -1;
        m_conns.removeAt(i);
        m_link.connections = count();
    }

    // Carries out every close the core asked for, as the event loop would.
    void drainCloses()
    {
        for (int guard = 0; guard < 10 * MaxConnections; ++guard) {
            int i = 0;
            while (i < count() && !m_conns[i].closeAsked)
                ++i;
            if (i == count())
                return;
            close(i);
        }
        FUZZ_CHECK(false, "closes keep coming");
    }

    void read(int i, const QByteArray &message)
    {
        if (i < 0 || i >= count())
            return;
        m_core.onRequest(i, message);
    }

    // Bytes of one read arrive on framed connection i: every whole frame
    // reaches the core as one request, in order; a broken stream has the
    // connection closed, as the socket layer does.
    void readFramed(int i, const QByteArray &bytes)
    {
        if (i < 0 || i >= count())
            return;
        if (!m_conns[i].frames)
            m_conns[i].frames.emplace(chat::FrameReader::Start::Hello);
        QList<QByteArray> messages;
        const bool ok = m_conns[i].frames->feed(bytes, &messages);
        for (const QByteArray &message : messages) {
            FUZZ_CHECK(!message.isEmpty() && message.size() <= chat::framing::MaxMessageSize,
                       "frame of " + QByteArray::number(message.size()) + " bytes");
            m_core.onRequest(i, message);
        }
        if (!ok)
            m_conns[i].closeAsked = true;
    }

    void deactivate()
    {
        m_core.deactivate();
        m_conns.clear();
        QString error;
        m_core.activate(&error);
    }

    // A client whose Register the test sends at once: connect, Register.
    void join(const QByteArray &nick, const QByteArray &name = "Some One", const QByteArray &host = "pc")
    {
        connect();
        read(count() - 1, chat::buildRegister(nick, name, host));
    }

    // Invariants that hold after every event. What the fakes recorded is
    // dropped afterwards: the models have taken it in already.
    void check()
    {
        verify();
        m_link.forget();
        m_view.forget();
    }

private:
    void verify() const
    {
        const server::ServerState &s = m_core.state();
        FUZZ_CHECK(0 <= s.NextSlot && s.NextSlot <= s.ConnectionCount,
                   "NextSlot " + QByteArray::number(s.NextSlot) + " ConnectionCount "
                       + QByteArray::number(s.ConnectionCount));
        FUZZ_CHECK(s.ConnectionCount <= count() && s.ConnectionCount <= chat::MaxUsers,
                   "ConnectionCount " + QByteArray::number(s.ConnectionCount) + " listed "
                       + QByteArray::number(count()));
        const QList<server::UserRow> users = m_core.users();
        FUZZ_CHECK(users.size() == s.NextSlot, QByteArray::number(users.size()));
        FUZZ_CHECK(m_view.rows == users, "the window's lists differ from the table");
        for (int slot = s.NextSlot; slot < chat::MaxUsers; ++slot)
            FUZZ_CHECK(s.Table.UserNicks[slot].isEmpty() && s.Table.UserNames[slot].isEmpty()
                           && s.Table.UserHosts[slot].isEmpty(),
                       "slot " + QByteArray::number(slot) + " behind the users is not empty: "
                           + shown(s.Table.UserNicks[slot]));

        if (closesPending())
            return;
        // Settled: every listed connection holds a position, the registered
        // ones come first, and every client's picture matches the table.
        FUZZ_CHECK(s.ConnectionCount == count(),
                   "ConnectionCount " + QByteArray::number(s.ConnectionCount) + " but "
                       + QByteArray::number(count()) + " connections");
        const QList<QByteArray> tableNicks(s.Table.UserNicks.begin(), s.Table.UserNicks.begin() + s.NextSlot);
        for (int i = 0; i < count(); ++i) {
            const Conn &c = m_conns[i];
            FUZZ_CHECK(c.lastPosition == i,
                       "connection " + QByteArray::number(i) + " was last told position "
                           + QByteArray::number(c.lastPosition));
            FUZZ_CHECK(c.registered == (i < s.NextSlot),
                       "connection " + QByteArray::number(i) + (c.registered ? " has" : " has no")
                           + " nick list, NextSlot " + QByteArray::number(s.NextSlot));
            if (c.registered && c.nicksValid)
                FUZZ_CHECK(c.nicks == tableNicks,
                           "connection " + QByteArray::number(i) + " keeps " + QByteArray::number(c.nicks.size())
                               + " nicks, the table " + QByteArray::number(tableNicks.size()) + ": "
                               + shown(c.nicks.join('|')) + " / " + shown(tableNicks.join('|')));
        }
        if (m_view.connectionCount)
            FUZZ_CHECK(*m_view.connectionCount == s.ConnectionCount,
                       "the count shows " + QByteArray::number(*m_view.connectionCount) + ", ConnectionCount "
                           + QByteArray::number(s.ConnectionCount));
    }

    static int numberIn(QByteArrayView text)
    {
        const auto n = chat::parseDecimal(text);
        return n ? *n : -1;
    }

    // What connection `index` makes of a notice, as a client would.
    void delivered(int index, const QByteArray &message)
    {
        FUZZ_CHECK(index >= 0 && index < count(),
                   "send to connection " + QByteArray::number(index) + " of " + QByteArray::number(count()) + ": "
                       + shown(message));
        Conn &c = m_conns[index];
        const int mark = int(message.indexOf(chat::CodeMark));
        FUZZ_CHECK(mark > 0, "notice without a code: " + shown(message));
        const int code = numberIn(QByteArrayView(message).first(mark));
        FUZZ_CHECK(chat::isNoticeCode(code), "not a notice: " + shown(message));
        const QByteArray payload = message.mid(mark + 1);
        const server::ServerState &s = m_core.state();

        switch (chat::NoticeCode(code)) {
        case chat::NoticeCode::Position: {
            const int sep = int(payload.indexOf(chat::SepSection));
            FUZZ_CHECK(sep > 0, shown(message));
            c.lastPosition = numberIn(payload.first(sep));
            FUZZ_CHECK(c.lastPosition >= 0 && c.lastPosition < chat::MaxUsers, shown(message));
            FUZZ_CHECK(payload.mid(sep + 1) == s.ModeratorPassword, shown(message));
            break;
        }
        case chat::NoticeCode::NickList: {
            FUZZ_CHECK(!c.registered, "a second NickList to connection " + QByteArray::number(index));
            FUZZ_CHECK(payload.endsWith(chat::SepSection) || payload.isEmpty(), shown(message));
            c.registered = true;
            c.nicks = payload.split(chat::SepSection);
            c.nicks.removeLast();
            c.nicksValid = true;
            for (int slot = 0; slot < s.NextSlot; ++slot)
                if (s.Table.UserNicks[slot].contains(chat::SepSection))
                    c.nicksValid = false;
            break;
        }
        case chat::NoticeCode::Joined:
            FUZZ_CHECK(c.registered, "Joined before the NickList to connection " + QByteArray::number(index));
            FUZZ_CHECK(index != m_closing, "Joined to a closing connection");
            c.nicks.append(payload);
            break;
        case chat::NoticeCode::Left: {
            FUZZ_CHECK(c.registered, "Left before the NickList to connection " + QByteArray::number(index));
            const int sep = int(payload.indexOf(chat::SepSection));
            FUZZ_CHECK(sep > 0, shown(message));
            const int position = numberIn(payload.first(sep));
            const int remaining = numberIn(payload.mid(sep + 1));
            if (c.nicksValid) {
                FUZZ_CHECK(position >= 0 && position < c.nicks.size(),
                           "Left for position " + QByteArray::number(position) + " with "
                               + QByteArray::number(c.nicks.size()) + " nicks kept");
                c.nicks.removeAt(position);
                FUZZ_CHECK(remaining == c.nicks.size(),
                           "Left says " + QByteArray::number(remaining) + " remain, the client keeps "
                               + QByteArray::number(c.nicks.size()));
            }
            break;
        }
        case chat::NoticeCode::NickChanged: {
            FUZZ_CHECK(c.registered, "NickChanged before the NickList to connection " + QByteArray::number(index));
            FUZZ_CHECK(payload.startsWith(chat::CodeMark), shown(message));
            const int sep = int(payload.indexOf(chat::SepSection));
            FUZZ_CHECK(sep > 1, shown(message));
            const int position = numberIn(payload.mid(1, sep - 1));
            if (c.nicksValid) {
                FUZZ_CHECK(position >= 0 && position < c.nicks.size(),
                           "NickChanged for position " + QByteArray::number(position) + " with "
                               + QByteArray::number(c.nicks.size()) + " nicks kept");
                c.nicks[position] = payload.mid(sep + 1);
            }
            break;
        }
        default:
            break;
        }
    }

    FakeLink m_link;
    FakeView m_view;
    server::ServerCore m_core;
    QList<Conn> m_conns;
    int m_closing = -1;
};

} // namespace fuzz
