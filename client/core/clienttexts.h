#pragma once

// Kept word for word, odd spellings included, as the client's users know them: do not "fix" them.
// The texts of this client's own (marked "ours" below) say what the old
// program left unsaid; they may be worded better when need be.
//
// The texts the client shows in its chat view, its message boxes and its file
// dialogs, as wire text (Windows-1252 bytes) where they go through the core,
// and the help files it names. Texts of the client's own (the reasons of
// failed connections and transfers, the game's limits) stay where they are
// used.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace client::texts {

// ---- the program
inline constexpr char ProgramTitle[] = "Zem Chatting"; // title of every message box
inline constexpr char StartupHelpFile[] = "C:\\My Documents\\ZemChat\\Help\\Help.hlp";
inline constexpr char HelpButtonHelpFile[] = "C:\\My Documents\\ZemChat\\Help\\help.hlp";
inline constexpr char HelpMenuHelpFile[] = "C:\\My Documents\\ZemCHat\\Help\\help.hlp";

// ---- connection
inline constexpr char RequiredFieldMissing[] = "Required field missing";
inline constexpr char ConnectedTo[] = "Connected to"; // status panel
inline constexpr char Disconnected[] = "Disconnected"; // status panel
inline constexpr char DisconnectedFromServer[] = "Disconnected from server";
inline QByteArray startsAt(const QByteArray &stamp) { return "Starts at " + stamp; }
inline QByteArray endsAt(const QByteArray &stamp) { return "Ends at " + stamp; }
// The stamp of those lines: time + " on " + date.
inline QByteArray stamp(const QByteArray &time, const QByteArray &date) { return time + " on " + date; }
// A number that is not decimal, as a failed conversion names it.
inline QByteArray notAnInteger(const QByteArray &text) { return "'" + text + "' is not a valid integer value"; }
// ours: the registration dialog refuses what the wire cannot carry.
inline constexpr char RegistrationNotEncodable[] =
    "Name and nick can hold only Windows-1252 characters (Western European letters)";
// ours: the connection ended without the user asking for it.
inline constexpr char ConnectionLost[] = "Connection to the server lost";
// ours: the server gave this client another nick than the one it registered.
inline QByteArray nickTaken(const QByteArray &nick) { return "Your nick was taken; you are now " + nick; }
// ours: a command that would send while there is no connection. The dash
// is Windows-1252's em dash.
inline constexpr char NotConnected[] = "Not connected \x97 the line was not sent";
// ours: text that Windows-1252 cannot carry; `named` lists the characters.
inline QString cannotCarry(const QString &named)
{
    return QStringLiteral("Not sent: the chat cannot carry ") + named
           + QStringLiteral(" (Windows-1252 characters only)");
}

// ---- notices
inline QByteArray joined(const QByteArray &nick) { return nick + " has join the chatroom"; }
inline QByteArray whoIsName(const QByteArray &name) { return "Nama User : " + name; }
inline QByteArray whoIsHost(const QByteArray &host) { return "Local Host : " + host; }
inline QByteArray privateFrom(const QByteArray &sender) { return "Private Message From " + sender; }
inline QByteArray privateText(const QByteArray &text) { return "\" " + text + " \""; }
inline QByteArray hasQuit(const QByteArray &nick) { return nick + " has quit"; }
inline QByteArray nowKnownAs(const QByteArray &oldNick, const QByteArray &newNick)
{
    return oldNick + " is now known as \" " + newNick + " \"";
}

// ---- input line
inline constexpr char PutBangAfterNick[] = "You have to put character ! after nickname";
inline constexpr const char *HelpLines[] = {
    "Keyboard commands :",
    "/nick nick_baru (Change nick)",
    "/pm nick_dituju! pesan (Private message)",
    "/whois nick (User Identity)",
    "/game (Activate Word Game)",
    "/moderator (Accesing password window)*",
    "/score (Check your score)",
    "/q (Quit)",
};
// ours: the lines "/help" adds for the commands the list above lacks.
inline constexpr const char *MoreHelpLines[] = {
    "/msg nick message (Private message)",
    "//text (Send a line that starts with /)",
};
// ours: a line that starts with "/" and is no command is not sent.
inline QByteArray unknownCommand(const QByteArray &word) { return "Unknown command " + word + " \x97 type /help"; }
// ours: a new nick follows the registration dialog's rule.
inline constexpr char NickLengthRule[] = "A nick has 1 to 15 characters";

// ---- nickname, private message, who is: the slash command's box, then the
// dialog's
inline QByteArray nickInUse(const QByteArray &nick) { return "Nick " + nick + " is currently used"; }
inline QByteArray nickInUseDialog(const QByteArray &nick) { return "Nick \" " + nick + " \" is currently used"; }
inline QByteArray noSuchNick(const QByteArray &nick) { return "Nick " + nick + " does not exist"; }
inline QByteArray noSuchNickDialog(const QByteArray &nick) { return "Nick  \"" + nick + " \" does not exist"; }
inline QByteArray noSuchUser(const QByteArray &nick) { return "User " + nick + " does not exist"; }
inline QByteArray noSuchUserDialog(const QByteArray &nick) { return "User \"" + nick + " \" does not exist"; }
inline QByteArray messageSentTo(const QByteArray &nick) { return "Message Sent to " + nick; }

// ---- save chat
inline constexpr char SaveChatTitle[] = "Save Chat ";
inline constexpr char SaveChatFilter[] = "*.txt";
inline constexpr char SaveChatSuffix[] = "txt";
inline QByteArray okToOverwrite(const QByteArray &path) { return "OK to overwrite " + path; }
inline QByteArray cannotCreateFile(const QByteArray &path) { return "Cannot create file " + path; }

// ---- moderation
inline constexpr char WrongPassword[] = "Password anda salah";
inline constexpr char EnterYourStatus[] = "Enter your status";
// The kick and topic dialog, then the moderators' dialog, then its freeze.
inline QByteArray kickNoSuchUser(const QByteArray &nick) { return "User \"" + nick + "\" does not exist"; }
inline QByteArray moderatorNoSuchNick(const QByteArray &nick) { return "Nick \"" + nick + "\" does not exist"; }
inline QByteArray freezeNoSuchNick(const QByteArray &nick) { return "Tidak ada nick " + nick; }
inline QByteArray wantToBeKicked(const QByteArray &kicker) { return "You want to be kicked by " + kicker; }
inline QByteArray kickedBy(const QByteArray &kicker) { return "Anda di kick oleh " + kicker; }
inline QByteArray wantToBeFrozen(const QByteArray &freezer) { return "You want to be frozen by " + freezer; }
inline QByteArray frozenBy(const QByteArray &freezer) { return "Anda di Frezze oleh " + freezer; }
inline QByteArray setModeratorBy(const QByteArray &setter) { return "You were set moderator by " + setter; }
inline QByteArray topicLine(const QByteArray &topic) { return "Topic :" + topic; }
inline QByteArray topicSetBy(const QByteArray &setter) { return "Set by :" + setter; }
// ours: the moderator role and mode as they change.
inline constexpr char NowModerator[] = "You are now a moderator";
inline constexpr char ModeratorModeOn[] = "Moderator mode is on: type /moderator to become a moderator";
inline constexpr char ModeratorModeOff[] = "Moderator mode is off";
inline constexpr char ModeratorModeOffNoLonger[] = "Moderator mode is off: you are no longer a moderator";
// The framed server refused a moderator's request from a user it does not
// hold for one (our own wording).
inline constexpr char OnlyModerators[] = "Only moderators can do that";

// ---- word game
inline constexpr char MissingFieldRequired[] = "Missing Field Required";
inline constexpr char GameStarted[] = "Word Game Started";
inline constexpr char Question[] = "Question : ";
inline QByteArray hint(const QByteArray &hint) { return "Hint : " + hint; }
inline QByteArray startedBy(const QByteArray &nick) { return "by : " + nick; }
inline QByteArray correctAnswer(const QByteArray &answer) { return "Correct Answer : " + answer; }
inline QByteArray winner(const QByteArray &nick) { return "Winner : " + nick; }
inline constexpr char GameBusy[] = "Sorry, another Word Game is in session,";
inline constexpr char TryAgainLater[] = "please try again later...";
inline QByteArray yourScore(const QByteArray &score) { return "Your Score : " + score; }

// ---- file transfer
inline constexpr char PleaseEnterFilename[] = "Please enter filename";
inline QByteArray offerNoSuchUser(const QByteArray &nick) { return "User  \"" + nick + " \" does not exist"; }
inline QByteArray waitingFor(const QByteArray &nick) { return "Waiting for user " + nick + " to acknowledge"; }
inline QByteArray wantsToSendFile(const QByteArray &nick, const QByteArray &fileName)
{
    return nick + " wants to send you file " + fileName;
}
inline constexpr char RequestAcknowledged[] = "Request acknowledge, sending file";
inline QByteArray declined(const QByteArray &nick) { return "User " + nick + " has declined your request"; }
inline constexpr char TransferConnected[] = "connected";
inline constexpr char ConnectionFailed[] = "Connection Failed";
inline constexpr char FilesSent[] = "Files Sent";
inline constexpr char SaveFileTitle[] = "Save Fife As";
inline constexpr char SaveFileFilter[] = "*.*";
inline constexpr char FileReceived[] = "File Received";
// ours: "File Received" with the path the file was written to.
inline QString fileReceivedAt(const QString &path) { return QString::fromLatin1(FileReceived) + QStringLiteral(": ") + path; }
// ours: the Send File dialog's checks of the file before an offer leaves.
inline QByteArray noSuchFile(const QByteArray &path) { return "File " + path + " does not exist"; }
inline QByteArray isAFolder(const QByteArray &path) { return path + " is a folder; choose a file"; }
inline QByteArray cannotReadFile(const QByteArray &path) { return "File " + path + " cannot be read"; }
inline QByteArray fileTooLarge(const QByteArray &path)
{
    return "File " + path + " is larger than 2147483647 bytes and cannot be sent";
}
// ours: the receiver let a file it had accepted go unsaved.
inline QByteArray notSavedByReceiver(const QByteArray &nick)
{
    return "The file sent to " + nick + " was not saved by the receiver";
}
// One line per piece sent: "16383 bytes  of 40000 bytes  sent".
inline QByteArray progress(const QByteArray &sentSoFar, const QByteArray &total)
{
    return sentSoFar + " bytes  of " + total + " bytes  sent";
}

} // namespace client::texts
