#pragma once

#include "serverview.h"

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QMessageBox;
class QPushButton;

namespace server {

class ModeratorPasswordDialog;
class ModeratorModeDialog;
class ServerCore;

// The server's main window "Server": the registered users in three lists
// (with two more beside them: moderator or not, and transport),
// the connection count, the host name while active, and Activate /
// Deactivate / Close. Double-clicking "User Nick" opens the password dialog,
// "User Name" the moderator-mode dialog. Object name "Form1".
class ServerWindow : public QWidget, public ServerView
{
    Q_OBJECT
public:
    explicit ServerWindow(QWidget *parent = nullptr);
    ~ServerWindow() override;

    void setCore(ServerCore *core);

    ModeratorPasswordDialog *moderatorPasswordDialog() const { return m_passwordDialog.get(); }
    ModeratorModeDialog *moderatorModeDialog() const { return m_modeDialog.get(); }

    void setUsers(const QList<UserRow> &rows) override;
    void setConnectionCount(int count) override;
    void clearConnectionCount() override;
    void setHostName(const QString &text) override;
    void reportError(const ServerError &error) override;
    void reportPasswordRefused(PasswordResult why) override;
    void logLine(const QString &text) override;
    // The framed transport's moderator password, just made and kept in
    // `file`: shown this once, in a box of its own that does not wait.
    void showNewFramedPassword(const QString &password, const QString &file);

    void onActivateClicked();
    void onDeactivateClicked();
    void onCloseClicked();
    // Asks, then forgets the room's history.
    void clearHistoryClick();
    void onNameHeadingDoubleClicked();
    void onNickHeadingDoubleClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void updateButtons();

    ServerCore *m_core = nullptr;
    QLabel *m_heading;               // Label1
    QLabel *m_connectionsLabel;      // Label2
    QLabel *m_connectionCount;       // Label3
    QLabel *m_nameHeading;           // Label4
    QLabel *m_nickHeading;           // Label5
    QLabel *m_hostHeading;           // Label6
    QLabel *m_moderatorHeading;      // Label7
    QLabel *m_transportHeading;      // Label8
    QListWidget *m_nameList;         // ListBox1
    QListWidget *m_nickList;         // ListBox2
    QListWidget *m_hostList;         // ListBox3
    QListWidget *m_moderatorList;    // ListBox4
    QListWidget *m_transportList;    // ListBox5
    QLineEdit *m_hostField;          // Edit1
    QPushButton *m_activateButton;   // Button1
    QPushButton *m_deactivateButton; // Button2
    QPushButton *m_closeButton;      // Button3
    QPushButton *m_clearHistory;
    QMessageBox *m_clearQuestion;
    // The TLS certificate's fingerprint, for the operator to read out or
    // copy; hidden when the framed port speaks no TLS.
    QLabel *FingerprintLabel;
    QLineEdit *FingerprintEdit;
    QPushButton *CopyFingerprintButton;
    // Shown with open(), never exec(): the event loop, and the chat with it,
    // goes on while a box is up.
    QMessageBox *m_errorBox;
    QMessageBox *m_messageBox;
    // One error box at a time: while it is open, further errors only raise
    // the count in its text, so a client cannot bury the operator in boxes.
    bool m_errorBoxOpen = false;
    QString m_firstError;
    int m_moreErrors = 0;
    std::unique_ptr<ModeratorPasswordDialog> m_passwordDialog;
    std::unique_ptr<ModeratorModeDialog> m_modeDialog;
};

} // namespace server
