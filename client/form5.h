#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace client {

class ClientCore;

// "Change Nickname": a new nick for ChangeNick. The core checks that no
// online user has it (the own nick included) and closes the dialog when the
// request went out. Created hidden at start with the other windows and shown
// modeless; closing only hides it, so its field keeps its text.
class Form5 : public QDialog
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 6;

    Form5(ClientCore &core, QWidget *parent = nullptr);

    QLabel *Label1;       // "Enter New Nickname"
    QLineEdit *Edit1;     // the new nick
    QPushButton *BitBtn1; // OK, the default button
    QPushButton *BitBtn2; // Abort

public Q_SLOTS:
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent *event) override;
    // Esc does nothing here: only Abort closes the dialog.
    void keyPressEvent(QKeyEvent *event) override;

private:
    ClientCore &m_core;
    bool m_placed = false;
};

} // namespace client
