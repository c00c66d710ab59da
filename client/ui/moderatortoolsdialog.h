#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace client {

class ClientCore;
class NickPicker;

// Form11, "Moderator Tools" of the moderators: kick, set moderator, freeze and topic,
// each with the choice of how the moderator is named to the others, and the
// ghost nick. Reached through Modmenu1 and SpeedButton11 only. Created hidden
// at start with the other windows and shown modeless; it stays open after
// sending (and after moderator mode ends) and closing only hides it, so its
// fields keep their text.
class ModeratorToolsDialog : public QDialog
{
    Q_OBJECT
public:
    ModeratorToolsDialog(ClientCore &core, QWidget *parent = nullptr);

    QLabel *headingLabel; // Label1: heading "Moderator Tools"
    QLabel *StatusHint;   // what "Known", "Unknown" and "Totally Unknown" do

    // kick
    QLabel *kickLabel;             // Label2: "Kick User "
    QLineEdit *kickNickField;      // Edit1: nick
    NickPicker *kickNickPicker;    // Edit1Picker: picks it from the users online
    QLabel *reasonLabel;           // Label3: "Reason"
    QLineEdit *reasonField;        // Edit2: reason
    QGroupBox *kickStatusGroup;    // RadioGroup1: "Status"
    QButtonGroup *kickStatusItems; // RadioGroup1Items: "Known" 0, "Unknown" 1, "Totally Unknown" 2
    QPushButton *kickButton;       // BitBtn1: OK

    // set moderator
    QLabel *setModeratorLabel;       // Label4: "Set Moderator To"
    QLabel *moderatorNickLabel;      // Label5: "Nick"
    QLineEdit *moderatorNickField;   // Edit3
    NickPicker *moderatorNickPicker; // Edit3Picker
    QCheckBox *moderatorUnknownBox;  // CheckBox2: "Unknown "
    QPushButton *setModeratorButton; // BitBtn2: OK

    // freeze
    QLabel *freezeLabel;             // Label6: "Freeze User"
    QLabel *freezeNickLabel;         // Label7: "Nick"
    QLineEdit *freezeNickField;      // Edit4
    NickPicker *freezeNickPicker;    // Edit4Picker
    QGroupBox *freezeStatusGroup;    // RadioGroup2: "Status"
    QButtonGroup *freezeStatusItems; // RadioGroup2Items
    QPushButton *freezeButton;       // BitBtn3: OK

    // set topic
    QLabel *topicLabel;         // Label8: "Set Topic"
    QLineEdit *topicField;      // Edit5
    QCheckBox *topicUnknownBox; // CheckBox4: "Unknown "
    QPushButton *topicButton;   // BitBtn4: OK

    // ghost nick
    QLabel *ghostNickLabel;       // Label9: "Ghost Nick"
    QLineEdit *ghostNickField;    // Edit6
    QPushButton *ghostNickButton; // BitBtn6: OK

    QPushButton *closeButton; // BitBtn5: Close

    // Where the nick pickers read the users online.
    void setNickSource(const std::function<QStringList()> &source);

    // The selected item of a status group, -1 while none is selected.
    static int itemIndex(const QButtonGroup *group);

public Q_SLOTS:
    void onKickClicked();
    void onSetModeratorClicked();
    void onFreezeClicked();
    void onTopicClicked();
    void onGhostNickClicked();
    void onCloseClicked();

private:
    ClientCore &m_core;
};

} // namespace client
