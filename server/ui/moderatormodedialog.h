#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace server {

class ServerCore;

// Moderator mode: "On" and "Off" tell every client. Object name "Form3".
class ModeratorModeDialog : public QWidget
{
    Q_OBJECT
public:
    explicit ModeratorModeDialog(QWidget *parent = nullptr);
    void setCore(ServerCore *core) { m_core = core; }

    void BitBtn1Click();
    void BitBtn2Click();

private:
    ServerCore *m_core = nullptr;
    QLabel *Label1;
    QPushButton *BitBtn1;
    QPushButton *BitBtn2;
};

} // namespace server
