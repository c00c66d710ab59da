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

    QLabel *Label1;    // "Enter Your Name :"
    QLabel *Label2;    // "NickName :"
    QLabel *Label3;    // "(14 Character Max)"
    QLabel *Label4;    // "Host Name :"
    QLineEdit *Edit1;  // name
    QLineEdit *Edit2;  // nick
    QLineEdit *Edit3;  // host
    QPushButton *BitBtn1; // OK
    QPushButton *BitBtn2; // Cancel

    // Puts the own nick into Edit2. The field stops the user's typing at
    // the registration's longest nick, but a longer nick the program sets
    // (a ghost nick) stays whole until the user edits it.
    void setNick(const QString &nick);

public Q_SLOTS:
    void BitBtn1Click();
    void BitBtn2Click();

private:
    ClientCore &m_core;
};

} // namespace client
