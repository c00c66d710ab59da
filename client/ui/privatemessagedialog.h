#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace client {

class ClientCore;

// Form6, "Private Message": a nick and a message for Private. The core checks that
// the nick is online and closes the dialog when the message went out; the
// message field keeps its text. Created hidden at start with the other windows
// and shown modeless; closing only hides it.
class PrivateMessageDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 8;

    PrivateMessageDialog(ClientCore &core, QWidget *parent = nullptr);

    QLabel *recipientLabel;    // Label1: "Private Message To:"
    QLabel *messageLabel;      // Label2: "Message :"
    QLineEdit *recipientField; // Edit1: the recipient's nick
    QLineEdit *messageField;   // Edit2: the message
    QPushButton *okButton;     // BitBtn1: OK, the default button
    QPushButton *cancelButton; // BitBtn2: Cancel, also Esc

public Q_SLOTS:
    void onOkClicked();
    void onCancelClicked();

private:
    ClientCore &m_core;
};

} // namespace client
