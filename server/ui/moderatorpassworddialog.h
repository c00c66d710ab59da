#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace server {

class ServerCore;

// "Password": sets the moderator password. The edits keep their text
// between openings. Object name "Form2".
class ModeratorPasswordDialog : public QWidget
{
    Q_OBJECT
public:
    explicit ModeratorPasswordDialog(QWidget *parent = nullptr);
    void setCore(ServerCore *core) { m_core = core; }

    void onConfirmClicked();
    void onCloseClicked();

private:
    ServerCore *m_core = nullptr;
    QLabel *m_heading;                // Label1
    QLabel *m_newPasswordLabel;       // Label2
    QLabel *m_repeatPasswordLabel;    // Label3
    QLabel *m_oldPasswordLabel;       // Label4
    QLineEdit *m_newPasswordField;    // Edit1
    QLineEdit *m_repeatPasswordField; // Edit2
    QLineEdit *m_oldPasswordField;    // Edit3
    QPushButton *m_confirmButton;     // Button1
    QPushButton *m_closeButton;       // Button2
};

} // namespace server
