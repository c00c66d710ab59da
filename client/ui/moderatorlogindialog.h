#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace client {

class ClientCore;

// Form10, "Password": the moderator password. The core compares it with the copy the
// server sent and closes the dialog only when it matches. Created hidden at
// start with the other windows and shown modeless; closing only hides it, so
// its field keeps its text.
class ModeratorLoginDialog : public QDialog
{
    Q_OBJECT
public:
    ModeratorLoginDialog(ClientCore &core, QWidget *parent = nullptr);

    QLabel *passwordLabel;     // Label1: "Enter Password :"
    QLineEdit *passwordField;  // Edit1: the password, shown as "*"
    QPushButton *okButton;     // BitBtn1: OK
    QPushButton *cancelButton; // BitBtn2: Cancel

public Q_SLOTS:
    void onOkClicked();
    void onCancelClicked();

private:
    ClientCore &m_core;
};

} // namespace client
