#pragma once

#include "clientview.h"
#include "inputlineedit.h"
#include "onlinelist.h"
#include "statusbar.h"
#include "unreadcounter.h"

#include <QFont>
#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <vector>

class QAction;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QMessageBox;
class QSystemTrayIcon;
class QToolButton;
class QWidget;

namespace client {

class AboutDialog;
class ChatView;
class ConnectDialog;
class DisconnectDialog;
class ExitDialog;
class ChangeNickDialog;
class PrivateMessageDialog;
class StartGameDialog;
class WhoIsDialog;
class KickTopicDialog;
class ModeratorLoginDialog;
class ModeratorToolsDialog;
class SendFileDialog;
class ClientCore;
class DesktopNotifier;
class FileOfferBar;
class FindBar;
class HelpWindow;

// Form1, the main window "Client". It only draws and forwards: every user
// action goes to the ClientCore, and the core acts back through the ClientView
// methods below. It owns every dialog, which are created with it, hidden, and
// go with it; the connection and the transfer components belong to the
// ClientSession that builds it.
//
// Every command of the window (each toolbar button and menu item) is one row
// of the table of commands at the top of mainwindow.cpp: its place, object
// name, caption, keys, picture, the Command the core names it by, and its slot
// or the dialog it opens. Adding a command is a row there plus its slot here.
// The online list and the status bar are panes of their own (OnlineList,
// StatusBar), as are the chat view (ChatView) and the input line.
//
// The window keeps a reference to its core from the start but calls it only
// once the user acts, so that the session can build the core after the window
// (the core needs the window as its view).
class MainWindow : public QMainWindow, public ClientView
{
    Q_OBJECT
public:
    explicit MainWindow(ClientCore &core, QWidget *parent = nullptr);

    ConnectDialog *connectDialog() const { return m_connectDialog; }
    DisconnectDialog *disconnectDialog() const { return m_disconnectDialog; }
    ExitDialog *exitDialog() const { return m_exitDialog; }
    ChangeNickDialog *changeNickDialog() const { return m_changeNickDialog; }
    PrivateMessageDialog *privateMessageDialog() const { return m_privateMessageDialog; }
    StartGameDialog *startGameDialog() const { return m_startGameDialog; }
    WhoIsDialog *whoIsDialog() const { return m_whoIsDialog; }
    KickTopicDialog *kickTopicDialog() const { return m_kickTopicDialog; }
    ModeratorLoginDialog *moderatorLoginDialog() const { return m_moderatorLoginDialog; }
    ModeratorToolsDialog *moderatorToolsDialog() const { return m_moderatorToolsDialog; }
    SendFileDialog *sendFileDialog() const { return m_sendFileDialog; }
    AboutDialog *aboutDialog() const { return m_aboutDialog; }
    HelpWindow *helpWindow() const { return m_helpWindow; }
    FileOfferBar *fileOfferBar() const { return m_fileOfferBar; }
    FindBar *findBar() const { return m_findBar; }
    QWidget *dialog(Dialog d) const;
    // The toolbar button or the menu item behind a command.
    QToolButton *button(Command c) const;
    QAction *action(Command c) const;

    // Message boxes, file dialogs and the end of the program go through these
    // hooks when set, so that tests can answer them without a modal loop.
    using MessageBoxHook = std::function<BoxButton(BoxKind, const QString &, BoxButtons)>;
    using SaveFileNameHook = std::function<QString(const QString &, const QString &, const QString &)>;
    void setMessageBoxHook(MessageBoxHook hook) { m_messageBoxHook = std::move(hook); }
    void setSaveFileNameHook(SaveFileNameHook hook) { m_saveFileNameHook = std::move(hook); }
    void setEndProgramHook(std::function<void()> hook) { m_endProgramHook = std::move(hook); }

    // Controls, named for their role; each comment gives the control's object
    // name. The buttons and menu items are made from the table of commands,
    // which fills these members.
    QWidget *toolbarPanel;             // Panel1
    QToolButton *connectButton;        // SpeedButton1: Connect
    QToolButton *disconnectButton;     // SpeedButton2: Disconnect
    QToolButton *changeNickButton;     // SpeedButton3: Change Nickname
    QToolButton *gameButton;           // SpeedButton4: Game
    QToolButton *whoIsButton;          // SpeedButton5: Who Is
    QToolButton *cutButton;            // SpeedButton6: Cut
    QToolButton *copyButton;           // SpeedButton7: Copy
    QToolButton *helpButton;           // SpeedButton8: Help
    QToolButton *pasteButton;          // SpeedButton9: Paste
    QToolButton *privateMessageButton; // SpeedButton10: Private Message
    QToolButton *moderatorToolsButton; // SpeedButton11: moderator button
    QToolButton *sendFileButton;       // SpeedButton12: Send File
    QLabel *topicCaption;              // label4: "Topic :"
    QLabel *topicLabel;                // Label5: the topic
    QLabel *ownNickLabel;              // Label2: the own nick
    QLabel *onlineCaption;             // Label1: "Online Users"
    ChatView *chatView;                // RichEdit1: the chat view
    OnlineList *onlineList;            // ListBox1: the online users
    QLabel *onlinePicture;             // Image2
    StatusBar *statusPane;             // StatusBar1
    std::array<QLabel *, 3> StatusPanels; // connection state, host, own nick
    QLabel *TransportPanel;               // the transport in use, empty while disconnected

    // Shows the transport the connection speaks; the session knows it, the
    // core does not.
    void setTransportPanel(const QString &text);
    // Whether the connection is encrypted: a lock and "encrypted" with
    // `details` (TLS version, cipher, fingerprint) as its tooltip, or "not
    // encrypted" in the warning colour; nothing while not connected.
    void setSecurityPanel(bool connected, bool encrypted, const QString &details);

    QMenuBar *mainMenu; // MainMenu1
    QMenu *FileMenu;
    QMenu *EditMenu;
    QMenu *ViewMenu;
    QMenu *ToolsMenu;
    QAction *connectItem;        // Connect1
    QAction *disconnectItem;     // Disconnect1
    QAction *saveChatItem;       // SaveChat1
    QAction *exitItem;           // Exit1
    QAction *cutItem;            // Cut1
    QAction *copyItem;           // Copy1
    QAction *pasteItem;          // Paste1
    QAction *findItem;           // Find1: the find bar over the chat view
    QAction *zoomInItem;         // ZoomIn1: larger text in the chat view and the input line
    QAction *zoomOutItem;        // ZoomOut1: smaller text
    QAction *zoomResetItem;      // ZoomReset1: the usual size
    QAction *privateMessageItem; // P1
    QAction *changeNickItem;     // Nickname1
    QAction *whoIsItem;          // WhoIs1
    QAction *gameItem;           // Game1
    QAction *sendFileItem;       // Se1
    QAction *kickTopicItem;      // ModeratorMenu1
    QAction *moderatorToolsItem; // Modmenu1
    QAction *timestampsItem;     // Timestamps1: "Show Times": each new line begins with its time
    QAction *notificationsItem;  // Notifications1: "Desktop Notifications"
    QAction *cancelTransferItem; // CancelTransfer1: ends the running file transfers
    QAction *helpItem;           // Help1
    QAction *aboutItem;          // About1

    QMenu *editPopup;                // PopupMenu1
    QAction *popupCutItem;           // Cut2
    QAction *popupCopyItem;          // Copy2
    QAction *popupPasteItem;         // Paste2
    QMenu *listPopup;                // PopupMenu2
    QAction *listPrivateMessageItem; // PrivateMessage1
    QAction *listWhoIsItem;          // WhoIs2
    QAction *listSendFileItem;       // SendFile1
    QAction *listKickItem;           // Kick1

    // The input line (Edit1) with its history and nick completion.
    InputLineEdit *inputLine() const { return m_inputLine; }

    // The user's settings of the window, remembered by the session. Each
    // setter updates its menu item; the user's changes emit settingsChanged.
    void setTimestamps(bool on);
    bool timestamps() const;
    // Notifications of what is meant for this user while the window is in
    // the background: through the desktop's notification service, else the
    // tray, where there is one.
    void setDesktopNotifications(bool on);
    bool desktopNotifications() const;
    // The size of the text in the chat view and the input line, in steps of
    // a tenth of the usual size from MinZoom to MaxZoom (0: the usual size).
    static constexpr int MinZoom = -4;
    static constexpr int MaxZoom = 10;
    void setZoom(int steps);
    int zoom() const { return m_zoom; }
    // What arrived while the window was in the background.
    int unreadCount() const { return m_unread.count(); }

    // A text of several lines was pasted: asks once whether to send each
    // line as a chat line of its own; otherwise the text goes into the input
    // line as one line (No) or not at all (Cancel).
    void pasteLines(const QStringList &lines, const QString &text);

    // What the core asks of the window (ClientView).
    void appendLine(const QByteArray &text, LineKind kind) override;
    void appendText(const QString &text, LineKind kind) override;
    void setProgressLine(TransferDirection direction, const QByteArray &text, LineKind kind) override;
    void endProgressLine(TransferDirection direction) override;
    void setOnlineList(const QList<QByteArray> &nicks) override;
    void setOwnNickLabel(const QByteArray &nick) override;
    void setTopicLabel(const QByteArray &topic) override;
    void setStatusPanel(int panel, const QByteArray &text) override;
    void setCommandEnabled(Command command, bool enabled) override;
    void setCommandVisible(Command command, bool visible) override;
    void showDialog(Dialog dialog) override;
    void hideDialog(Dialog dialog) override;
    BoxButton messageBox(BoxKind kind, const QByteArray &text, BoxButtons buttons) override;
    void withdrawQuestion() override;
    QString askSaveFileName(const QString &title, const QString &filter, const QString &defaultSuffix,
                            const QString &proposed = QString()) override;
    void freezeMainWindow() override;
    void endProgram() override;
    void attention(Attention what, const QByteArray &text, const QByteArray &from) override;
    void showFileOffer(const QByteArray &text) override;
    void hideFileOffer() override;
    QByteArray ownName() const override;
    QByteArray ownNick() const override;
    QByteArray serverHost() const override;
    void setOwnNick(const QByteArray &nick) override;
    QByteArray offerRecipient() const override;
    QString offerFilePath() const override;

public Q_SLOTS:
    // The commands' slots; the table in mainwindow.cpp connects each control
    // to its own. Commands that only open a dialog name it there instead.
    void onConnectTriggered();
    void onConnectClicked();
    void onDisconnectTriggered();
    void onDisconnectClicked();
    void onExitTriggered();
    void onSaveChatTriggered();
    void onCutTriggered();
    void onCopyTriggered();
    void onPasteTriggered();
    void onFindTriggered();
    void onZoomInTriggered();
    void onZoomOutTriggered();
    void onZoomResetTriggered();
    void onCancelTransferTriggered();
    void onTimestampsTriggered();
    void onNotificationsTriggered();
    void onHelpTriggered();
    void onHelpClicked();
    void onListPrivateMessageTriggered();
    void onListWhoIsTriggered();
    void onListSendFileTriggered();
    void onListKickTriggered();
    void onOnlineListDoubleClicked();
    void onInputKeyPress();
    void onChatViewChanged();

Q_SIGNALS:
    // The user changed a setting from the menu.
    void settingsChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // One row of the table of commands (mainwindow.cpp).
    struct CommandRow;
    using CommandTable = std::vector<CommandRow>;
    static const CommandTable &commandTable();

    void createControls();
    // The buttons of one place of the table (a Place), into that row.
    void createButtons(int place, QWidget *parent, QHBoxLayout *row);
    void createMenus();
    void wireControls();
    void wireHelp();
    // F1: the topic of the focused control's or the window's help context.
    void contextHelp(QWidget *window);
    // Keys of the menus take precedence over the controls' own keys.
    bool isMenuKey(const QKeyEvent *event) const;
    // A hidden menu item keeps its shortcut while it is enabled.
    void syncHiddenKey(Command command);
    BoxButton defaultMessageBox(BoxKind kind, const QString &text, BoxButtons buttons);
    BoxButton askUser(BoxKind kind, const QString &text, BoxButtons buttons);
    void updateTitle();
    // A notification the desktop's service could not show, in the tray.
    void showInTray(const QString &summary, const QString &body);
    // Back in front of the user, as it was before it was minimized.
    void bringForward();
    // The user changed the zoom: set, and remembered when it changed.
    void userZoom(int steps);

    ClientCore &m_core;

    // The controls behind each command the core names, and the menu items
    // that have keys; filled from the table.
    std::array<QToolButton *, CommandCount> m_buttons{};
    std::array<QAction *, CommandCount> m_items{};
    QList<QAction *> m_keyedItems;
    std::array<bool, CommandCount> m_itemEnabled{};
    std::array<QAction *, CommandCount> m_hiddenKeys{};
    HelpWindow *m_helpWindow = nullptr;

    ConnectDialog *m_connectDialog = nullptr;
    DisconnectDialog *m_disconnectDialog = nullptr;
    ExitDialog *m_exitDialog = nullptr;
    ChangeNickDialog *m_changeNickDialog = nullptr;
    PrivateMessageDialog *m_privateMessageDialog = nullptr;
    StartGameDialog *m_startGameDialog = nullptr;
    WhoIsDialog *m_whoIsDialog = nullptr;
    KickTopicDialog *m_kickTopicDialog = nullptr;
    ModeratorLoginDialog *m_moderatorLoginDialog = nullptr;
    ModeratorToolsDialog *m_moderatorToolsDialog = nullptr;
    SendFileDialog *m_sendFileDialog = nullptr;
    AboutDialog *m_aboutDialog = nullptr;

    InputLineEdit *m_inputLine = nullptr;
    UnreadCounter m_unread;
    // The file offer waiting for the user's answer, above the input line.
    FileOfferBar *m_fileOfferBar = nullptr;
    FindBar *m_findBar = nullptr;
    int m_zoom = 0;
    QFont m_chatFont;  // the chat view's and the input line's usual fonts
    QFont m_inputFont;
    // The title names the own nick and the server while connected.
    QString m_titleNick;
    QString m_titleHost;
    DesktopNotifier *m_notifier = nullptr;
    QSystemTrayIcon *m_tray = nullptr;

    MessageBoxHook m_messageBoxHook;
    // The innermost message box open, for withdrawQuestion().
    QPointer<QMessageBox> m_openBox;
    SaveFileNameHook m_saveFileNameHook;
    std::function<void()> m_endProgramHook;
};

} // namespace client
