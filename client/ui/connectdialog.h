#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace client {

class ClientCore;

// Form2, "Connection and Registration": name, nick and server host. Its nick field
// Edit2 is the client's own nick for as long as the program runs: chat lines
// and Register read it, the nick list and the nick commands write it.
class ConnectDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 5;

    ConnectDialog(ClientCore &core, QWidget *parent = nullptr);

    QLabel *nameLabel;         // Label1: "Enter Your Name :"
    QLabel *nickLabel;         // Label2: "NickName :"
    QLabel *nickLimitLabel;    // Label3: "(14 Character Max)"
    QLabel *hostLabel;         // Label4: "Host Name :"
    QLineEdit *nameField;      // Edit1: name
    QLineEdit *nickField;      // Edit2: nick
    QLineEdit *hostField;      // Edit3: host
    QPushButton *okButton;     // BitBtn1: OK
    QPushButton *cancelButton; // BitBtn2: Cancel

    // Puts the own nick into Edit2. The field stops the user's typing at
    // the registration's longest nick, but a longer nick the program sets
    // (a ghost nick) stays whole until the user edits it.
    void setNick(const QString &nick);

public Q_SLOTS:
    void onOkClicked();
    void onCancelClicked();

private:
    ClientCore &m_core;
};

} // namespace client
