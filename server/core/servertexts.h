#pragma once

#include "codes.h"
#include "serverview.h"

#include <QLatin1String>
#include <QString>

// Every text the server program shows its operator, in one place: the
// window's captions and boxes, and the console's error lines.
namespace server::texts {

// Kept word for word, typos and spacing included, as users know them: do not
// correct them.
inline constexpr QLatin1String WindowTitle("Server");
inline constexpr QLatin1String Heading("Server");
inline constexpr QLatin1String UserNameHeading("User Name");
inline constexpr QLatin1String UserNickHeading("User Nick");
inline constexpr QLatin1String UserHostHeading("User Local Host");
inline constexpr QLatin1String ActiveConnection("Active Connection");
inline constexpr QLatin1String NoConnectionsYet("0 ");
inline constexpr QLatin1String ConnectionCountSuffix("  Connection(S)");
inline constexpr QLatin1String Activate("&Activate");
inline constexpr QLatin1String Deactivate("&Deactivate");
inline constexpr QLatin1String Close("&Close");

inline constexpr QLatin1String PasswordDialogTitle("Password");
inline constexpr QLatin1String SetPasswordHeading("Set Password For Moderator");
inline constexpr QLatin1String OldPassword("Old Password");
inline constexpr QLatin1String NewPassword("New Password");
inline constexpr QLatin1String RepeatNewPassword("Re-enter New Password");
inline constexpr QLatin1String ConfirmPassword("Button1");
inline constexpr QLatin1String ClosePasswordDialog("Button2");
inline constexpr QLatin1String WrongOldPassword("Password Salah");
inline constexpr QLatin1String PasswordMismatch(" Password missmatch");

inline constexpr QLatin1String ModeDialogTitle("Form3");
inline constexpr QLatin1String SetModeratorMode("Set Moderator Mode ");
inline constexpr QLatin1String ModeOn("On");
inline constexpr QLatin1String ModeOff("Off");

// "12  Connection(S)".
inline QString connectionCount(int count)
{
    return QString::number(count) + ConnectionCountSuffix;
}

inline QString passwordRefused(PasswordResult why)
{
    return why == PasswordResult::WrongOld ? QString(WrongOldPassword) : QString(PasswordMismatch);
}

// The program's own wording from here on.

inline constexpr QLatin1String ModeratorHeading("Moderator");
inline constexpr QLatin1String TransportHeading("Transport");

// The moderator column: "yes" when the server made the user a moderator. A
// legacy client checks the password itself, so for one that the server has
// not made a moderator the answer is not known.
inline QString moderatorText(const UserRow &row)
{
    if (row.moderator)
        return QStringLiteral("yes");
    return row.transport == chat::Transport::Framed ? QStringLiteral("no") : QStringLiteral("unknown");
}

inline QString transportText(chat::Transport transport)
{
    return transport == chat::Transport::Framed ? QStringLiteral("framed") : QStringLiteral("legacy");
}

inline QString error(const ServerError &e)
{
    switch (e.kind) {
    case ServerError::Kind::ListenFailed:
        return e.detail;
    case ServerError::Kind::ConnectionRefused:
        return QStringLiteral("Connection refused: all %1 places are taken").arg(chat::MaxUsers);
    case ServerError::Kind::RequestDropped:
        return QStringLiteral("Request from position %1 dropped: %2").arg(QString::number(e.position), e.detail);
    }
    return e.detail;
}

// The text of an error box that `more` further errors have reached while it
// was open.
inline QString withMoreErrors(const QString &first, int more)
{
    return first
           + (more == 1 ? QStringLiteral(" (1 more error)") : QStringLiteral(" (%1 more errors)").arg(more));
}

} // namespace server::texts
