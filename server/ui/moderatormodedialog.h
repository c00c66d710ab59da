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

    void onModeOnClicked();
    void onModeOffClicked();

private:
    ServerCore *m_core = nullptr;
    QLabel *m_heading;        // Label1
    QPushButton *m_onButton;  // BitBtn1
    QPushButton *m_offButton; // BitBtn2
};

} // namespace server
