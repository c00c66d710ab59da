#pragma once

#include <QByteArray>
#include <QList>

#include <optional>

namespace client {

// The moderator logins of the framed transport, where the server decides:
// the logins sent and waiting for the server's answers, in the order they
// went out; the password the server last granted, which a new connection
// logs in with again without asking; and whether the last connection spoke
// the framed transport (the password dialog then asks the server, never the
// copy of notices 5 and 13). ClientCore decides what the user sees.
class ModeratorLogins
{
public:
    struct Login
    {
        QByteArray password;
        // Sent again after a reconnect: its answer shows nothing.
        bool silent = false;
    };

    // A connection opened; `framed` when it speaks the framed transport.
    // Answers still awaited from the last connection will not come.
    void newSession(bool framed)
    {
        m_framedSession = framed;
        m_pending.clear();
    }
    bool framedSession() const { return m_framedSession; }

    // A login went out.
    void sent(const Login &login) { m_pending.append(login); }

    // The server granted the oldest login waiting: its password is the one
    // to log in with again. Nothing when no login waits.
    std::optional<Login> granted()
    {
        if (m_pending.isEmpty())
            return std::nullopt;
        Login login = m_pending.takeFirst();
        m_grantedPassword = login.password;
        return login;
    }
    // The server refused the oldest login waiting. A refused silent login
    // means the password changed meanwhile: it is not tried again.
    std::optional<Login> refused()
    {
        if (m_pending.isEmpty())
            return std::nullopt;
        Login login = m_pending.takeFirst();
        if (login.silent)
            m_grantedPassword.clear();
        return login;
    }

    // The password the server last granted; empty when none or when it was
    // refused since.
    const QByteArray &grantedPassword() const { return m_grantedPassword; }

private:
    QList<Login> m_pending;
    QByteArray m_grantedPassword;
    bool m_framedSession = false;
};

} // namespace client
