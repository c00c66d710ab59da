#pragma once

#include "clientcore.h"
#include "clientoptions.h"
#include "clientview.h"
#include "clientsocketlink.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QStatusBar;
class QToolButton;
class QWidget;

namespace chat {
class ClientSocket;
}

namespace client {

class AboutBox;
class ChatView;
class Form2;
class Form3;
class Form4;
class Form5;
class Form6;
class Form7;
class Form8;
class Form9;
class Form10;
class Form11;
class Form12;
class TransferController;
class HelpWindow;

// The main window "Client". It only draws and forwards: every user action and
// socket event goes to the ClientCore, and the core acts back through the
// ClientView methods below. It owns the connection (ClientSocket1) and every
// dialog, which are created with it, hidden, and go with it.
class Form1 : public QMainWindow, public ClientView
{
    Q_OBJECT
public:
    explicit Form1(const ClientOptions &options = {}, QWidget *parent = nullptr);
    ~Form1() override;

    ClientCore &core() { return m_core; }
    chat::ClientSocket &socket() { return *ClientSocket1; }

    Form2 *form2() const { return m_form2; }
    Form3 *form3() const { return m_form3; }
    Form4 *form4() const { return m_form4; }
    Form5 *form5() const { return m_form5; }
    Form6 *form6() const { return m_form6; }
    Form7 *form7() const { return m_form7; }
    Form8 *form8() const { return m_form8; }
    Form9 *form9() const { return m_form9; }
    Form10 *form10() const { return m_form10; }
    Form11 *form11() const { return m_form11; }
    Form12 *form12() const { return m_form12; }
    // The file-transfer components (NMStrm1, NMStrmServ1) and their wiring.
    TransferController *transfer() const { return m_transfer; }
    AboutBox *aboutBox() const { return m_aboutBox; }
    HelpWindow *helpWindow() const { return m_helpWindow; }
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

    // Controls, named as the window's design names them.
    QWidget *Panel1;
    QToolButton *SpeedButton1;  // Connect
    QToolButton *SpeedButton2;  // Disconnect
    QToolButton *SpeedButton3;  // Change Nickname
    QToolButton *SpeedButton4;  // Game
    QToolButton *SpeedButton5;  // Who Is
    QToolButton *SpeedButton6;  // Cut
    QToolButton *SpeedButton7;  // Copy
    QToolButton *SpeedButton8;  // Help
    QToolButton *SpeedButton9;  // Paste
    QToolButton *SpeedButton10; // Private Message
    QToolButton *SpeedButton11; // moderator button
    QToolButton *SpeedButton12; // Send File
    QLabel *label4;             // "Topic :"
    QLabel *Label5;             // the topic
    QLabel *Label2;             // the own nick
    QLabel *Label1;             // "Online Users"
    ChatView *RichEdit1;        // the chat view
    QListWidget *ListBox1;      // the online users
    QLabel *Image2;
    QLineEdit *Edit1;           // the input line
    QStatusBar *StatusBar1;
    std::array<QLabel *, 3> StatusPanels; // connection state, host, date

    QMenuBar *MainMenu1;
    QMenu *FileMenu;
    QMenu *EditMenu;
    QMenu *ToolsMenu;
    QAction *Connect1;
    QAction *Disconnect1;
    QAction *SaveChat1;
    QAction *Exit1;
    QAction *Cut1;
    QAction *Copy1;
    QAction *Paste1;
    QAction *P1;
    QAction *Nickname1;
    QAction *WhoIs1;
    QAction *Game1;
    QAction *Se1;
    QAction *ModeratorMenu1;
    QAction *Modmenu1;
    QAction *Help1;
    QAction *About1;

    QMenu *PopupMenu1;
    QAction *Cut2;
    QAction *Copy2;
    QAction *Paste2;
    QMenu *PopupMenu2;
    QAction *PrivateMessage1;
    QAction *WhoIs2;
    QAction *SendFile1;
    QAction *Kick1;

    // ---- ClientView
    void appendLine(const QByteArray &text, quint32 colour) override;
    void clearChat() override;
    void setOnlineList(const QList<QByteArray> &nicks) override;
    void setOwnNickLabel(const QByteArray &nick) override;
    void setTopicLabel(const QByteArray &topic) override;
    void setStatusPanel(int panel, const QByteArray &text) override;
    void setCommandEnabled(Command command, bool enabled) override;
    void setCommandVisible(Command command, bool visible) override;
    void showDialog(Dialog dialog) override;
    void hideDialog(Dialog dialog) override;
    BoxButton messageBox(BoxKind kind, const QByteArray &text, BoxButtons buttons) override;
    QString askSaveFileName(const QString &title, const QString &filter, const QString &defaultSuffix) override;
    void disableMainWindow() override;
    void endProgram() override;
    QByteArray ownName() const override;
    QByteArray ownNick() const override;
    QByteArray serverHost() const override;
    void setOwnNick(const QByteArray &nick) override;

public Q_SLOTS:
    void Connect1Click();
    void SpeedButton1Click(bool down);
    void Disconnect1Click();
    void SpeedButton2Click(bool down);
    void Exit1Click();
    void Cut1Click();
    void Copy1Click();
    void Paste1Click();
    void Edit1KeyPress();
    void RichEdit1Change();
    void ClientSocket1Connect();
    void ClientSocket1Read(const QByteArray &message);
    void ClientSocket1Disconnect();
    void ClientSocket1Error(const QString &reason);

    // ==== main window commands: save chat, help, the online list ====
public Q_SLOTS:
    void SaveChat1Click();
    void ListBox1DblClick();
    void PrivateMessage1Click();
    void WhoIs2Click();
    void SendFile1Click();
    void Help1Click();
    void SpeedButton8Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void wireMainWindowCommands();
    // Lines of the online list that are selected.
    QList<int> selectedLines() const;
    // F1: the topic of the focused control's or the window's help context.
    void contextHelp(QWidget *window);
    // Keys of the menus take precedence over the controls' own keys.
    bool isMenuKey(const QKeyEvent *event) const;
    // A hidden menu item keeps its shortcut while it is enabled.
    void syncHiddenKey(Command command);

    HelpWindow *m_helpWindow = nullptr;
    std::array<bool, CommandCount> m_itemEnabled{};
    std::array<QAction *, CommandCount> m_hiddenKeys{};
    // ==== end of main window commands ====

protected:
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void createControls();
    void createMenus();
    void wireCommands();
    BoxButton defaultMessageBox(BoxKind kind, const QString &text, BoxButtons buttons);

    chat::ClientSocket *ClientSocket1;
    SocketLink m_link;
    ClientCore m_core;
    ClientOptions m_options;

    Form2 *m_form2 = nullptr;
    Form3 *m_form3 = nullptr;
    Form4 *m_form4 = nullptr;
    Form5 *m_form5 = nullptr;
    Form6 *m_form6 = nullptr;
    Form7 *m_form7 = nullptr;
    Form8 *m_form8 = nullptr;
    Form9 *m_form9 = nullptr;
    Form10 *m_form10 = nullptr;
    Form11 *m_form11 = nullptr;
    Form12 *m_form12 = nullptr;
    AboutBox *m_aboutBox = nullptr;
    TransferController *m_transfer = nullptr;

    MessageBoxHook m_messageBoxHook;
    SaveFileNameHook m_saveFileNameHook;
    std::function<void()> m_endProgramHook;
};

} // namespace client
