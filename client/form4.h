#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace client {

class ClientCore;

// "Close": Asks before ending the program: Yes sends Quit and ends it.
class Form4 : public QDialog
{
    Q_OBJECT
public:
    Form4(ClientCore &core, QWidget *parent = nullptr);

    QLabel *Label1;       // "Are You Sure?"
    QPushButton *BitBtn1; // Yes
    QPushButton *BitBtn2; // Cancel

public Q_SLOTS:
    void BitBtn1Click();
    void BitBtn2Click();

private:
    ClientCore &m_core;
};

} // namespace client
