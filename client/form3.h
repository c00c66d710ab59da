#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace client {

class ClientCore;

// "Disconnect": Asks before leaving the server: Yes sends Quit and closes the connection.
class Form3 : public QDialog
{
    Q_OBJECT
public:
    Form3(ClientCore &core, QWidget *parent = nullptr);

    QLabel *Label1;       // "Disconnect?"
    QPushButton *BitBtn1; // Yes
    QPushButton *BitBtn2; // Cancel

public Q_SLOTS:
    void BitBtn1Click();
    void BitBtn2Click();

private:
    ClientCore &m_core;
};

} // namespace client
