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

    void Button1Click();
    void Button2Click();

private:
    ServerCore *m_core = nullptr;
    QLabel *Label1;
    QLabel *Label2;
    QLabel *Label3;
    QLabel *Label4;
    QLineEdit *Edit1;
    QLineEdit *Edit2;
    QLineEdit *Edit3;
    QPushButton *Button1;
    QPushButton *Button2;
};

} // namespace server
