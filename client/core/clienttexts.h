#pragma once

// Kept word for word, odd spellings included, as the client's users know them: do not "fix" them.
// They are the source language: each is marked for lupdate
// (QT_TRANSLATE_NOOP, context "ClientTexts") and shown in the language the
// program runs in (translatedtext.h); the translations word them anew.
// The texts of this client's own (marked "ours" below) say what the old
// program left unsaid; they may be worded better when need be.
//
// The texts the client shows in its chat view, its message boxes and its file
// dialogs, as text of the cores (UTF-8) where they go through the core,
// and the help files it names. Texts of the client's own (the reasons of
// failed connections and transfers, the game's limits) stay where they are
// used.

#include "translatedtext.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QLocale>
#include <QString>

namespace client::texts {

// ---- the program
inline constexpr Text ProgramTitle{QT_TRANSLATE_NOOP("ClientTexts", "Zem Chatting")}; // title of every message box
inline constexpr char StartupHelpFile[] = "C:\\My Documents\\ZemChat\\Help\\Help.hlp";
inline constexpr char HelpButtonHelpFile[] = "C:\\My Documents\\ZemChat\\Help\\help.hlp";
inline constexpr char HelpMenuHelpFile[] = "C:\\My Documents\\ZemCHat\\Help\\help.hlp";

// ---- connection
inline constexpr Text RequiredFieldMissing{QT_TRANSLATE_NOOP("ClientTexts", "Required field missing")};
inline constexpr Text ConnectedTo{QT_TRANSLATE_NOOP("ClientTexts", "Connected to")}; // status panel
inline constexpr Text Disconnected{QT_TRANSLATE_NOOP("ClientTexts", "Disconnected")}; // status panel
inline constexpr Text DisconnectedFromServer{QT_TRANSLATE_NOOP("ClientTexts", "Disconnected from server")};
inline QByteArray startsAt(const QByteArray &stamp)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "Starts at %1"), {stamp});
}
inline QByteArray endsAt(const QByteArray &stamp)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "Ends at %1"), {stamp});
}
// The stamp of those lines: time + " on " + date.
inline QByteArray stamp(const QByteArray &time, const QByteArray &date)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "%1 on %2"), {time, date});
}
// A number that is not decimal, as a failed conversion names it.
inline QByteArray notAnInteger(const QByteArray &text)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "'%1' is not a valid integer value"), {text});
}
// ours: the registration dialog refuses what the wire cannot carry.
inline constexpr Text RegistrationNotEncodable{
    QT_TRANSLATE_NOOP("ClientTexts", "Name and nick can hold only Windows-1252 characters (Western European letters)")};
// ours: the rule between the lines of one session and the next; the chat
// view keeps what was there when the user connects again.
inline constexpr Text NewSession{QT_TRANSLATE_NOOP("ClientTexts", "———————— new session ————————")};
// ours: the connection ended without the user asking for it.
inline constexpr Text ConnectionLost{QT_TRANSLATE_NOOP("ClientTexts", "Connection to the server lost")};
// ours: the automatic reconnect and the room's history.
inline QByteArray reconnectingIn(int seconds)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "Reconnecting in %1 s"), {QByteArray::number(seconds)});
}
inline QByteArray reconnectedWithMissed(int lines)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "Reconnected \u2014 %1 lines you missed are above"),
                    {QByteArray::number(lines)});
}
inline constexpr Text Reconnected{QT_TRANSLATE_NOOP("ClientTexts", "Reconnected")};
// The rule above the room's earlier lines.
inline constexpr Text EarlierRule{QT_TRANSLATE_NOOP("ClientTexts", "\u2014\u2014\u2014 earlier \u2014\u2014\u2014")};
// An earlier line: its date and time, then the line as it was shown.
inline QByteArray earlierLine(const QByteArray &when, const QByteArray &line)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "[%1] %2"), {when, line});
}
// ours: the server gave this client another nick than the one it registered.
inline QByteArray nickTaken(const QByteArray &nick)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "Your nick was taken; you are now %1"), {nick});
}
// ours: a command that would send while there is no connection.
inline constexpr Text NotConnected{QT_TRANSLATE_NOOP("ClientTexts", "Not connected — the line was not sent")};
// ours: text that Windows-1252 cannot carry; `named` lists the characters.
inline QString cannotCarry(const QString &named)
{
    return translated(QT_TRANSLATE_NOOP("ClientTexts", "Not sent: the chat cannot carry %1 (Windows-1252 characters only)"))
        .arg(named);
}

// ours: the server reached speaks the legacy wire only, which cannot carry
// these characters of the name or nick; nothing was registered.
inline QString legacyCannotCarry(const QString &named)
{
    return translated(QT_TRANSLATE_NOOP("ClientTexts", "This server takes Windows-1252 characters only (Western "
                                                       "European letters): the name and nick cannot hold %1"))
        .arg(named);
}

// ---- notices
inline QByteArray joined(const QByteArray &nick)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "%1 has join the chatroom"), {nick});
}
inline QByteArray whoIsName(const QByteArray &name)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "Nama User : %1"), {name});
}
inline QByteArray whoIsHost(const QByteArray &host)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "Local Host : %1"), {host});
}
inline QByteArray privateFrom(const QByteArray &sender)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "Private Message From %1"), {sender});
}
inline QByteArray privateText(const QByteArray &text)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "\" %1 \""), {text});
}
inline QByteArray hasQuit(const QByteArray &nick)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "%1 has quit"), {nick});
}
inline QByteArray nowKnownAs(const QByteArray &oldNick, const QByteArray &newNick)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "%1 is now known as \" %2 \""), {oldNick, newNick});
}

// ---- input line
inline constexpr Text PutBangAfterNick{QT_TRANSLATE_NOOP("ClientTexts", "You have to put character ! after nickname")};
inline constexpr const char *HelpLines[] = {
    QT_TRANSLATE_NOOP("ClientTexts", "Keyboard commands :"),
    QT_TRANSLATE_NOOP("ClientTexts", "/nick nick_baru (Change nick)"),
    QT_TRANSLATE_NOOP("ClientTexts", "/pm nick_dituju! pesan (Private message)"),
    QT_TRANSLATE_NOOP("ClientTexts", "/whois nick (User Identity)"),
    QT_TRANSLATE_NOOP("ClientTexts", "/game (Activate Word Game)"),
    QT_TRANSLATE_NOOP("ClientTexts", "/moderator (Accesing password window)*"),
    QT_TRANSLATE_NOOP("ClientTexts", "/score (Check your score)"),
    QT_TRANSLATE_NOOP("ClientTexts", "/q (Quit)"),
};
// ours: the lines "/help" adds for the commands the list above lacks.
inline constexpr const char *MoreHelpLines[] = {
    QT_TRANSLATE_NOOP("ClientTexts", "/msg nick message (Private message)"),
    QT_TRANSLATE_NOOP("ClientTexts", "//text (Send a line that starts with /)"),
};
// ours: a line that starts with "/" and is no command is not sent.
inline QByteArray unknownCommand(const QByteArray &word)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "Unknown command %1 — type /help"), {word});
}
// ours: a new nick follows the registration dialog's rule.
inline constexpr Text NickLengthRule{QT_TRANSLATE_NOOP("ClientTexts", "A nick has 1 to 15 characters")};
// ours: a nick is one word (ClientCore::hasBlank).
inline constexpr Text NickWithSpace{QT_TRANSLATE_NOOP("ClientTexts", "A nick cannot hold a space")};

// ---- nickname, private message, who is: the slash command's box, then the
// dialog's
inline QByteArray nickInUse(const QByteArray &nick)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "Nick %1 is currently used"), {nick});
}
inline QByteArray nickInUseDialog(const QByteArray &nick)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "Nick \" %1 \" is currently used"), {nick});
}
inline QByteArray noSuchNick(const QByteArray &nick)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "Nick %1 does not exist"), {nick});
}
inline QByteArray noSuchNickDialog(const QByteArray &nick)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "Nick  \"%1 \" does not exist"), {nick});
}
inline QByteArray noSuchUser(const QByteArray &nick)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "User %1 does not exist"), {nick});
}
inline QByteArray noSuchUserDialog(const QByteArray &nick)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "User \"%1 \" does not exist"), {nick});
}
inline QByteArray messageSentTo(const QByteArray &nick)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "Message Sent to %1"), {nick});
}
// ours: the private message itself, as its sender sent it.
inline QString privateSent(const QString &nick, const QString &text)
{
    return translated(QT_TRANSLATE_NOOP("ClientTexts", "→ %1: %2")).arg(nick, text);
}

// ---- save chat
inline constexpr Text SaveChatTitle{QT_TRANSLATE_NOOP("ClientTexts", "Save Chat ")};
inline constexpr char SaveChatFilter[] = "*.txt";
inline constexpr char SaveChatSuffix[] = "txt";
inline QByteArray okToOverwrite(const QByteArray &path)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "OK to overwrite %1"), {path});
}
inline QByteArray cannotCreateFile(const QByteArray &path)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "Cannot create file %1"), {path});
}

// ---- moderation
inline constexpr Text WrongPassword{QT_TRANSLATE_NOOP("ClientTexts", "Password anda salah")};
inline constexpr Text EnterYourStatus{QT_TRANSLATE_NOOP("ClientTexts", "Enter your status")};
// The kick and topic dialog, then the moderators' dialog, then its freeze.
inline QByteArray kickNoSuchUser(const QByteArray &nick)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "User \"%1\" does not exist"), {nick});
}
inline QByteArray moderatorNoSuchNick(const QByteArray &nick)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "Nick \"%1\" does not exist"), {nick});
}
inline QByteArray freezeNoSuchNick(const QByteArray &nick)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "Tidak ada nick %1"), {nick});
}
inline QByteArray wantToBeKicked(const QByteArray &kicker)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "You want to be kicked by %1"), {kicker});
}
inline QByteArray kickedBy(const QByteArray &kicker)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "Anda di kick oleh %1"), {kicker});
}
inline QByteArray wantToBeFrozen(const QByteArray &freezer)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "You want to be frozen by %1"), {freezer});
}
inline QByteArray frozenBy(const QByteArray &freezer)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "Anda di Frezze oleh %1"), {freezer});
}
inline QByteArray setModeratorBy(const QByteArray &setter)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "You were set moderator by %1"), {setter});
}
inline QByteArray topicLine(const QByteArray &topic)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "Topic :%1"), {topic});
}
inline QByteArray topicSetBy(const QByteArray &setter)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "Set by :%1"), {setter});
}
// ours: the moderator role and mode as they change.
inline constexpr Text NowModerator{QT_TRANSLATE_NOOP("ClientTexts", "You are now a moderator")};
inline constexpr Text ModeratorModeOn{QT_TRANSLATE_NOOP("ClientTexts", "Moderator mode is on: type /moderator to become a moderator")};
inline constexpr Text ModeratorModeOff{QT_TRANSLATE_NOOP("ClientTexts", "Moderator mode is off")};
inline constexpr Text ModeratorModeOffNoLonger{QT_TRANSLATE_NOOP("ClientTexts", "Moderator mode is off: you are no longer a moderator")};
// ours, on the framed transport: how a user left that a moderator kicked
// or froze (in place of "has quit"), and the moderator's confirmation.
inline QByteArray wasRemovedFor(const QByteArray &nick, const QByteArray &moderator, const QByteArray &reason)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "%1 was removed by %2: %3"), {nick, moderator, reason});
}
inline QByteArray wasRemoved(const QByteArray &nick, const QByteArray &moderator)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "%1 was removed by %2"), {nick, moderator});
}
inline QByteArray removedSilently(const QByteArray &nick)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "%1 was removed by a moderator"), {nick});
}
inline QByteArray wasFrozen(const QByteArray &nick, const QByteArray &moderator)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "%1 was frozen by %2"), {nick, moderator});
}
inline QByteArray frozenSilently(const QByteArray &nick)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "%1 was frozen by a moderator"), {nick});
}
inline QByteArray kickSent(const QByteArray &nick)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "Kick sent to %1"), {nick});
}
inline QByteArray freezeSent(const QByteArray &nick)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "Freeze sent to %1"), {nick});
}
// The framed server refused a moderator's request from a user it does not
// hold for one (our own wording).
inline constexpr Text OnlyModerators{QT_TRANSLATE_NOOP("ClientTexts", "Only moderators can do that")};

// ---- word game
inline constexpr Text MissingFieldRequired{QT_TRANSLATE_NOOP("ClientTexts", "Missing Field Required")};
inline constexpr Text GameStarted{QT_TRANSLATE_NOOP("ClientTexts", "Word Game Started")};
inline constexpr Text Question{QT_TRANSLATE_NOOP("ClientTexts", "Question : ")};
inline QByteArray hint(const QByteArray &hint)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "Hint : %1"), {hint});
}
inline QByteArray startedBy(const QByteArray &nick)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "by : %1"), {nick});
}
inline QByteArray correctAnswer(const QByteArray &answer)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "Correct Answer : %1"), {answer});
}
inline QByteArray winner(const QByteArray &nick)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "Winner : %1"), {nick});
}
inline constexpr Text GameBusy{QT_TRANSLATE_NOOP("ClientTexts", "Sorry, another Word Game is in session,")};
inline constexpr Text TryAgainLater{QT_TRANSLATE_NOOP("ClientTexts", "please try again later...")};
inline QByteArray yourScore(const QByteArray &score)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "Your Score : %1"), {score});
}

// ---- file transfer
inline constexpr Text PleaseEnterFilename{QT_TRANSLATE_NOOP("ClientTexts", "Please enter filename")};
inline QByteArray offerNoSuchUser(const QByteArray &nick)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "User  \"%1 \" does not exist"), {nick});
}
inline QByteArray waitingFor(const QByteArray &nick)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "Waiting for user %1 to acknowledge"), {nick});
}
inline QByteArray wantsToSendFile(const QByteArray &nick, const QByteArray &fileName)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "%1 wants to send you file %2"), {nick, fileName});
}
// ours: the offer with the file's size, where the sender told it.
inline QByteArray wantsToSendFileOfSize(const QByteArray &nick, const QByteArray &fileName, const QByteArray &size)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "%1 wants to send you file %2 (%3)"), {nick, fileName, size});
}
// A size in bytes as the user's locale words it ("20.0 MB").
inline QByteArray dataSize(qint64 bytes)
{
    return chat::toWire(QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat));
}
inline constexpr Text RequestAcknowledged{QT_TRANSLATE_NOOP("ClientTexts", "Request acknowledge, sending file")};
inline QByteArray declined(const QByteArray &nick)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "User %1 has declined your request"), {nick});
}
inline constexpr Text TransferConnected{QT_TRANSLATE_NOOP("ClientTexts", "connected")};
inline constexpr Text ConnectionFailed{QT_TRANSLATE_NOOP("ClientTexts", "Connection Failed")};
inline constexpr Text FilesSent{QT_TRANSLATE_NOOP("ClientTexts", "Files Sent")};
inline constexpr Text SaveFileTitle{QT_TRANSLATE_NOOP("ClientTexts", "Save Fife As")};
inline constexpr char SaveFileFilter[] = "*.*";
inline constexpr Text FileReceived{QT_TRANSLATE_NOOP("ClientTexts", "File Received")};
// ours: "File Received" with the path the file was written to.
inline QString fileReceivedAt(const QString &path)
{
    return translated(QT_TRANSLATE_NOOP("ClientTexts", "File Received: %1")).arg(path);
}
// ours: the Send File dialog's checks of the file before an offer leaves.
inline QByteArray noSuchFile(const QByteArray &path)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "File %1 does not exist"), {path});
}
inline QByteArray isAFolder(const QByteArray &path)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "%1 is a folder; choose a file"), {path});
}
inline QByteArray cannotReadFile(const QByteArray &path)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "File %1 cannot be read"), {path});
}
inline QByteArray fileTooLarge(const QByteArray &path)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "File %1 is larger than 2147483647 bytes and cannot be sent"), {path});
}
// ours: the receiver let a file it had accepted go unsaved.
inline QByteArray notSavedByReceiver(const QByteArray &nick)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "The file sent to %1 was not saved by the receiver"), {nick});
}
// One line per piece sent: "16383 bytes  of 40000 bytes  sent".
inline QByteArray progress(const QByteArray &sentSoFar, const QByteArray &total)
{
    return wireText(QT_TRANSLATE_NOOP("ClientTexts", "%1 bytes  of %2 bytes  sent"), {sentSoFar, total});
}

} // namespace client::texts
