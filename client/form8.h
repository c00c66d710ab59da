#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace client {

class ClientCore;

// "Who Is?": a nick for WhoIs. The core checks that the nick is online and
// closes the dialog when the request went out; the answer arrives as notices.
// Created hidden at start with the other windows and shown modeless; closing
// only hides it, so its field keeps its text.
class Form8 : public QDialog
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 11;

    Form8(ClientCore &core, QWidget *parent = nullptr);

    QLabel *Label1;       // "Who Is ?"
    QLineEdit *Edit1;     // the nick
    QPushButton *BitBtn1; // OK, the default button
    QPushButton *BitBtn2; // Cancel, also Esc

public Q_SLOTS:
    void BitBtn1Click();
    void BitBtn2Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    ClientCore &m_core;
    bool m_placed = false;
};

} // namespace client
