#pragma once

#include <QByteArray>
#include <QFlags>
#include <QList>
#include <QString>
#include <QtGlobal>

namespace client {

// Colours of chat-view lines, 0x00BBGGRR as the toolkit's colour type orders
// them (0xFF0000 is blue). DefaultColour is the view's own text colour.
namespace Colour {
inline constexpr quint32 Default = 0x20000000;
// Not a colour: the line keeps the colour the view has at that moment (the
// colour of the last line appended in a colour of its own).
inline constexpr quint32 Current = 0x40000000;
inline constexpr quint32 Blue = 0xFF0000;
inline constexpr quint32 Red = 0x0000FF;
inline constexpr quint32 Magenta = 0xC802F2;
inline constexpr quint32 Crimson = 0x5E24F4;
inline constexpr quint32 DarkBlue = 0x950416;
} // namespace Colour

// Toolbar buttons and menu items of the main window that the core enables,
// disables, shows or hides. Named as the window names them.
enum class Command {
    SpeedButton1,  // Connect
    SpeedButton2,  // Disconnect
    SpeedButton3,  // Change Nickname
    SpeedButton4,  // Game
    SpeedButton5,  // Who Is
    SpeedButton6,  // Cut
    SpeedButton7,  // Copy
    SpeedButton8,  // Help
    SpeedButton9,  // Paste
    SpeedButton10, // Private Message
    SpeedButton11, // moderator button
    SpeedButton12, // Send File
    Connect1,
    Disconnect1,
    SaveChat1,
    Exit1,
    Cut1,
    Copy1,
    Paste1,
    P1,
    Nickname1,
    WhoIs1,
    Game1,
    Se1,
    ModeratorMenu1,
    Modmenu1,
    Help1,
    About1,
};
inline constexpr int CommandCount = int(Command::About1) + 1;

// The dialogs, all created at start and shown modeless.
enum class Dialog {
    Form2,   // Connection and Registration
    Form3,   // Disconnect
    Form4,   // Close
    Form5,   // Change Nickname
    Form6,   // Private Message
    Form7,   // Game
    Form8,   // Who Is?
    Form9,   // Moderator Menu
    Form10,  // Password
    Form11,  // Moderator Menu (moderators only)
    Form12,  // Send File
    AboutBox,
};

// Kinds of message box: the toolkit's plain box, and message dialogs of the
// warning, information, confirmation and error types.
enum class BoxKind { Plain, Warning, Information, Confirmation, Error };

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
// (Windows-1252 bytes); the windows turn them into Unicode at their edge.
class ClientView
{
public:
    virtual ~ClientView() = default;

    // The chat view: add a line at the end in a colour (0x00BBGGRR, or
    // Colour::Default); empty it.
    virtual void appendLine(const QByteArray &text, quint32 colour) = 0;
    virtual void clearChat() = 0;

    // The online-users list, whole, in position order.
    virtual void setOnlineList(const QList<QByteArray> &nicks) = 0;
    // Label2, the own nick under the topic.
    virtual void setOwnNickLabel(const QByteArray &nick) = 0;
    // Label5, the topic.
    virtual void setTopicLabel(const QByteArray &topic) = 0;
    // Status bar panel 0 (connection state), 1 (host) or 2 (date).
    virtual void setStatusPanel(int panel, const QByteArray &text) = 0;

    virtual void setCommandEnabled(Command command, bool enabled) = 0;
    virtual void setCommandVisible(Command command, bool visible) = 0;

    virtual void showDialog(Dialog dialog) = 0;
    virtual void hideDialog(Dialog dialog) = 0;

    // Shows a box and waits for the user's answer; returns the button pressed
    // (the window's own close button counts as Cancel when offered, else as
    // the first button).
    virtual BoxButton messageBox(BoxKind kind, const QByteArray &text, BoxButtons buttons) = 0;
    // Asks for the name of a file to write; empty when the user cancels.
    virtual QString askSaveFileName(const QString &title, const QString &filter,
                                    const QString &defaultSuffix) = 0;

    // Disables the whole main window for good (a frozen user).
    virtual void disableMainWindow() = 0;
    // Ends the program (the close confirmation).
    virtual void endProgram() = 0;

    // The registration dialog's fields. The nick field is the own nick.
    virtual QByteArray form2Name() const = 0;
    virtual QByteArray form2Nick() const = 0;
    virtual QByteArray form2Host() const = 0;
    virtual void setForm2Nick(const QByteArray &nick) = 0;
};

} // namespace client
