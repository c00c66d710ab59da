#pragma once

#include "codes.h"
#include "serverview.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>

// Every text the server program shows its operator, in one place: the
// window's captions and boxes, and the console's error lines.
//
// The words written here are the source language. Each is shown through
// QCoreApplication::translate in the context "ServerTexts", so the program's
// translation (translations/chatserver_*.ts), when one is installed, words it
// instead; lupdate finds them by their QT_TRANSLATE_NOOP marks.
namespace server::texts {

inline constexpr char Context[] = "ServerTexts";

// A text as the operator sees it: QString(text) is its words in the language
// the program runs in.
struct Text
{
    const char *source;
    QString translated() const { return QCoreApplication::translate(Context, source); }
    operator QString() const { return translated(); }
};

// Kept word for word, typos and spacing included, as users know them: do not
// correct them (the translations word them anew).
inline constexpr Text WindowTitle{QT_TRANSLATE_NOOP("ServerTexts", "Server")};
inline constexpr Text Heading{QT_TRANSLATE_NOOP("ServerTexts", "Server")};
inline constexpr Text UserNameHeading{QT_TRANSLATE_NOOP("ServerTexts", "User Name")};
inline constexpr Text UserNickHeading{QT_TRANSLATE_NOOP("ServerTexts", "User Nick")};
inline constexpr Text UserHostHeading{QT_TRANSLATE_NOOP("ServerTexts", "User Local Host")};
inline constexpr Text ActiveConnection{QT_TRANSLATE_NOOP("ServerTexts", "Active Connection")};
inline constexpr Text NoConnectionsYet{QT_TRANSLATE_NOOP("ServerTexts", "0 ")};
inline constexpr Text Activate{QT_TRANSLATE_NOOP("ServerTexts", "&Activate")};
inline constexpr Text Deactivate{QT_TRANSLATE_NOOP("ServerTexts", "&Deactivate")};
inline constexpr Text Close{QT_TRANSLATE_NOOP("ServerTexts", "&Close")};
// The room's history: the window's button and the question before it acts.
inline constexpr Text ClearHistory{QT_TRANSLATE_NOOP("ServerTexts", "Clear &History")};
inline constexpr Text ClearHistoryQuestion{
    QT_TRANSLATE_NOOP("ServerTexts", "Forget every line of the room's history? Clients that join later see none of it.")};

inline constexpr Text PasswordDialogTitle{QT_TRANSLATE_NOOP("ServerTexts", "Password")};
inline constexpr Text SetPasswordHeading{QT_TRANSLATE_NOOP("ServerTexts", "Set Password For Moderator")};
inline constexpr Text OldPassword{QT_TRANSLATE_NOOP("ServerTexts", "Old Password")};
inline constexpr Text NewPassword{QT_TRANSLATE_NOOP("ServerTexts", "New Password")};
inline constexpr Text RepeatNewPassword{QT_TRANSLATE_NOOP("ServerTexts", "Re-enter New Password")};
// The password dialog's two buttons: the first sets the new password, the
// second closes the dialog.
inline constexpr Text ConfirmPassword{QT_TRANSLATE_NOOP("ServerTexts", "Button1")};
inline constexpr Text ClosePasswordDialog{QT_TRANSLATE_NOOP("ServerTexts", "Button2")};
inline constexpr Text WrongOldPassword{QT_TRANSLATE_NOOP("ServerTexts", "Password Salah")};
inline constexpr Text PasswordMismatch{QT_TRANSLATE_NOOP("ServerTexts", " Password missmatch")};

inline constexpr Text ModeDialogTitle{QT_TRANSLATE_NOOP("ServerTexts", "Form3")};
inline constexpr Text SetModeratorMode{QT_TRANSLATE_NOOP("ServerTexts", "Set Moderator Mode ")};
inline constexpr Text ModeOn{QT_TRANSLATE_NOOP("ServerTexts", "On")};
inline constexpr Text ModeOff{QT_TRANSLATE_NOOP("ServerTexts", "Off")};

// "12  Connection(S)". A translation words the number's plural forms.
inline QString connectionCount(int count)
{
    const int n = std::max(count, 0);
    return QCoreApplication::translate("ServerTexts", "%n  Connection(S)", nullptr, n);
}

inline QString passwordRefused(PasswordResult why)
{
    switch (why) {
    case PasswordResult::WrongOld: return WrongOldPassword;
    case PasswordResult::Mismatch: return PasswordMismatch;
    case PasswordResult::SameAsOther:
        return QCoreApplication::translate("ServerTexts", "The legacy and the framed moderator passwords must "
                                                          "differ: every legacy client is sent the legacy one");
    case PasswordResult::NotPasswordText:
        return QCoreApplication::translate("ServerTexts", "A moderator password has 1 to 255 characters and no "
                                                          "control characters");
    case PasswordResult::Changed: break;
    }
    return QString();
}

// The program's own wording from here on.

inline constexpr Text ModeratorHeading{QT_TRANSLATE_NOOP("ServerTexts", "Moderator")};
inline constexpr Text TransportHeading{QT_TRANSLATE_NOOP("ServerTexts", "Transport")};

// The moderator column: "yes" when the server made the user a moderator. A
// legacy client checks the password itself, so for one that the server has
// not made a moderator the answer is not known.
inline QString moderatorText(const UserRow &row)
{
    if (row.moderator)
        return QCoreApplication::translate("ServerTexts", "yes");
    return row.transport == chat::Transport::Framed ? QCoreApplication::translate("ServerTexts", "no")
                                                    : QCoreApplication::translate("ServerTexts", "unknown");
}

// The transports' names, as the options and the client's status bar name
// them, in every language; a framed connection inside TLS is "framed
// encrypted".
inline QString transportText(chat::Transport transport, bool encrypted = false)
{
    if (transport != chat::Transport::Framed)
        return QStringLiteral("legacy");
    return encrypted ? QStringLiteral("framed encrypted") : QStringLiteral("framed");
}

inline QString transportText(const UserRow &row)
{
    return transportText(row.transport, row.encrypted);
}

inline QString error(const ServerError &e)
{
    switch (e.kind) {
    case ServerError::Kind::ListenFailed:
        return e.detail;
    case ServerError::Kind::ConnectionRefused:
        return QCoreApplication::translate("ServerTexts", "Connection refused: all %1 places are taken").arg(chat::MaxUsers);
    case ServerError::Kind::RequestDropped:
        return QCoreApplication::translate("ServerTexts", "Request from position %1 dropped: %2")
            .arg(QString::number(e.position), e.detail);
    }
    return e.detail;
}

// The text of an error box that `more` further errors have reached while it
// was open.
inline QString withMoreErrors(const QString &first, int more)
{
    return first
           + (more == 1 ? QCoreApplication::translate("ServerTexts", " (1 more error)")
                        : QCoreApplication::translate("ServerTexts", " (%1 more errors)").arg(more));
}

} // namespace server::texts
