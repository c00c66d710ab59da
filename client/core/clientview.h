#pragma once

#include <QByteArray>
#include <QFlags>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace client {

// What a line of the chat view is, one kind per use; the chat view gives
// each kind its colour.
enum class LineKind {
    Chat,         // a chat line as the server relayed it
    Info,         // news of the session: start and end, joins, help, score,
                  // moderation, the file transfer's steps
    Error,        // something failed or ended: no connection, disconnected,
                  // a transfer broke off
    Left,         // a user quit
    WhoIs,        // the answer to Who Is
    Private,      // a private message to this user
    PrivateSent,  // a private message this user sent
    NickChange,   // a user's new nick
    Game,         // a word game started: heading, hint, starter
    GameQuestion, // the scrambled question of a word game
    GameWon,      // the answer and the winner of a word game
    Progress,     // the sending component's lines: no colour of their own,
                  // they keep the colour of the line before
    Earlier,      // the room's history shown on joining: muted, dated
};

// Toolbar buttons and menu items of the main window that the core enables,
// disables, shows or hides. Each is named for its command; the comment gives
// the control's object name.
enum class Command {
    ConnectButton,         // SpeedButton1
    DisconnectButton,      // SpeedButton2
    ChangeNickButton,      // SpeedButton3
    GameButton,            // SpeedButton4
    WhoIsButton,           // SpeedButton5
    CutButton,             // SpeedButton6
    CopyButton,            // SpeedButton7
    HelpButton,            // SpeedButton8
    PasteButton,           // SpeedButton9
    PrivateMessageButton,  // SpeedButton10
    ModeratorToolsButton,  // SpeedButton11
    SendFileButton,        // SpeedButton12
    ConnectItem,           // Connect1
    DisconnectItem,        // Disconnect1
    SaveChatItem,          // SaveChat1
    ExitItem,              // Exit1
    CutItem,               // Cut1
    CopyItem,              // Copy1
    PasteItem,             // Paste1
    PrivateMessageItem,    // P1
    ChangeNickItem,        // Nickname1
    WhoIsItem,             // WhoIs1
    GameItem,              // Game1
    SendFileItem,          // Se1
    ModeratorMenuItem,     // ModeratorMenu1: the kick and topic dialog
    ModeratorToolsItem,    // Modmenu1: the moderators' own dialog
    CancelTransferItem,    // CancelTransfer1: ends the running file transfers
    HelpItem,              // Help1
    AboutItem,             // About1
};
inline constexpr int CommandCount = int(Command::AboutItem) + 1;

// The dialogs, all created at start and shown modeless. The comment gives the
// window's object name and title.
enum class Dialog {
    Connect,         // Form2, "Connection and Registration"
    Disconnect,      // Form3, "Disconnect"
    Exit,            // Form4, "Close"
    ChangeNick,      // Form5, "Change Nickname"
    PrivateMessage,  // Form6, "Private Message"
    StartGame,       // Form7, "Game"
    WhoIs,           // Form8, "Who Is?"
    KickTopic,       // Form9, "Moderator Menu" for every user
    ModeratorLogin,  // Form10, "Password"
    ModeratorTools,  // Form11, "Moderator Menu" of the moderators
    SendFile,        // Form12, "Send File"
    About,           // AboutBox, "About"
};

// Events that should reach the user while the main window is in the
// background: the window raises the desktop's attention and counts them.
enum class Attention {
    PublicLine,     // a chat line arrived
    PrivateMessage, // a private message to this user
    Kicked,         // a moderator kicked this user
    Frozen,         // a moderator froze this user
    FileOffer,      // someone offers this user a file
};

// The two transfers a client can run at once: one file going out, one
// coming in.
enum class TransferDirection { Sending, Receiving };

// Kinds of message box: the toolkit's plain box, and message dialogs of the
// warning, information, confirmation and error types. Danger is a warning
// whose safe answer, No, is the default and what Esc gives.
enum class BoxKind { Plain, Warning, Information, Confirmation, Error, Danger };

enum class BoxButton : unsigned {
    None = 0,
    Ok = 0x1,
    Cancel = 0x2,
    Yes = 0x4,
    No = 0x8,
    Ignore = 0x10,
};
Q_DECLARE_FLAGS(BoxButtons, BoxButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(BoxButtons)

// What the client core asks of its windows. Text parameters are wire text
// (UTF-8, as the core holds it); the windows turn them into QString at their
// edge (chat::fromWire).
class ClientView
{
public:
    virtual ~ClientView() = default;

    // The chat view: add a line of this kind at the end.
    virtual void appendLine(const QByteArray &text, LineKind kind) = 0;
    // A line of this program's own whose text is better handed over as it
    // is (a local file's path, the characters the legacy wire cannot carry):
    // Unicode text.
    virtual void appendText(const QString &text, LineKind kind) = 0;
    // The progress line of a transfer: the first call after
    // endProgressLine() adds `text` as a line of `kind`; the next ones
    // rewrite that same line in place, wherever it stands by then.
    virtual void setProgressLine(TransferDirection direction, const QByteArray &text, LineKind kind) = 0;
    // The transfer ended: its line stays as it reads, and the next transfer
    // gets a line of its own.
    virtual void endProgressLine(TransferDirection direction) = 0;

    // The online-users list, whole, in position order.
    virtual void setOnlineList(const QList<QByteArray> &nicks) = 0;
    // Label2, the own nick under the topic.
    virtual void setOwnNickLabel(const QByteArray &nick) = 0;
    // Label5, the topic.
    virtual void setTopicLabel(const QByteArray &topic) = 0;
    // Status bar panel 0 (connection state), 1 (host) or 2 (the own nick).
    virtual void setStatusPanel(int panel, const QByteArray &text) = 0;

    virtual void setCommandEnabled(Command command, bool enabled) = 0;
    virtual void setCommandVisible(Command command, bool visible) = 0;

    virtual void showDialog(Dialog dialog) = 0;
    virtual void hideDialog(Dialog dialog) = 0;

    // Shows a box and waits for the user's answer; returns the button pressed
    // (Esc and the window's own close button count as Cancel when offered,
    // else as Ignore when offered, else as the first button).
    virtual BoxButton messageBox(BoxKind kind, const QByteArray &text, BoxButtons buttons) = 0;
    // Events have answered the question the latest messageBox() still
    // shows: it closes as Esc would close it.
    virtual void withdrawQuestion() {}
    // Asks for the name of a file to write; empty when the user cancels.
    // `proposed`, when given, is the path the dialog starts with: its folder
    // open and its name in the name field.
    virtual QString askSaveFileName(const QString &title, const QString &filter, const QString &defaultSuffix,
                                    const QString &proposed = QString()) = 0;

    // A file offered to this user, in `text` (wire text): shown until
    // hideFileOffer() or the next showFileOffer(), without taking the
    // keyboard from where the user types, and with nothing that a key
    // pressed for something else could answer. The user's answer goes to
    // FileOffers::answer().
    virtual void showFileOffer(const QByteArray &text) = 0;
    virtual void hideFileOffer() = 0;

    // Something the user should notice arrived; `text` says what and
    // `from` who it comes from where one user does (both wire text). The
    // windows decide how to tell (the title's count, the desktop's
    // attention, a notification); by default nothing.
    virtual void attention(Attention what, const QByteArray &text, const QByteArray &from = {})
    {
        Q_UNUSED(what);
        Q_UNUSED(text);
        Q_UNUSED(from);
    }

    // A frozen user, for good: everything that would send (the input line,
    // the online list, the dialogs that send) is disabled and those dialogs
    // are closed. The menu items and toolbar buttons follow the commands the
    // core disables; saving the chat and leaving the program stay.
    virtual void freezeMainWindow() = 0;
    // Ends the program (the close confirmation).
    virtual void endProgram() = 0;

    // What the registration dialog holds: the own name, the own nick (its
    // nick field is the own nick for as long as the program runs) and the
    // server's host.
    virtual QByteArray ownName() const = 0;
    virtual QByteArray ownNick() const = 0;
    virtual QByteArray serverHost() const = 0;
    virtual void setOwnNick(const QByteArray &nick) = 0;
    // The Send File dialog's nick field (wire text) and file field, as they
    // read now. They are the offering side's only memory of an offer: read
    // again, as they read then, when the answer comes.
    virtual QByteArray offerRecipient() const = 0;
    virtual QString offerFilePath() const = 0;
};

} // namespace client
