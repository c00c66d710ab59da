#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace client {

class ClientCore;
class NickPicker;

// Form9, "Kick and Topic" for every connected user: kick a user (with a reason) and
// set the topic, both under the user's own nick. Created hidden at start with
// the other windows and shown modeless; it stays open after sending and
// closing only hides it, so its fields keep their text.
class KickTopicDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 12;

    KickTopicDialog(ClientCore &core, QWidget *parent = nullptr);

    QLabel *headingLabel;       // Label1: heading "Kick and Topic"
    QLabel *kickLabel;          // Label2: "Kick User"
    QLabel *reasonLabel;        // Label3: "Reason :"
    QLabel *topicLabel;         // Label4: "Set Topic"
    QLineEdit *kickNickField;   // Edit1: nick to kick
    NickPicker *kickNickPicker; // Edit1Picker: picks it from the users online
    QLineEdit *reasonField;     // Edit3: reason
    QLineEdit *topicField;      // Edit2: topic
    QPushButton *kickButton;    // BitBtn1: OK: kick
    QPushButton *topicButton;   // BitBtn2: OK: topic
    QPushButton *closeButton;   // BitBtn3: Close

    // The online list's "Kick": the selected line's nick goes into the kick
    // box (which keeps its text when no line is selected).
    void fillKickNick(const QList<int> &selectedLines);
    // Where the nick picker reads the users online.
    void setNickSource(const std::function<QStringList()> &source);

public Q_SLOTS:
    void onKickClicked();
    void onTopicClicked();
    void onCloseClicked();

private:
    ClientCore &m_core;
};

} // namespace client
