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

    QLabel *Label1; // heading "Moderator Tools"
    QLabel *StatusHint; // what "Known", "Unknown" and "Totally Unknown" do

    // kick
    QLabel *Label2;              // "Kick User "
    QLineEdit *Edit1;            // nick
    NickPicker *Edit1Picker;     // picks it from the users online
    QLabel *Label3;              // "Reason"
    QLineEdit *Edit2;            // reason
    QGroupBox *RadioGroup1;      // "Status"
    QButtonGroup *RadioGroup1Items; // "Known" 0, "Unknown" 1, "Totally Unknown" 2
    QPushButton *BitBtn1;        // OK

    // set moderator
    QLabel *Label4;              // "Set Moderator To"
    QLabel *Label5;              // "Nick"
    QLineEdit *Edit3;
    NickPicker *Edit3Picker;
    QCheckBox *CheckBox2;        // "Unknown "
    QPushButton *BitBtn2;        // OK

    // freeze
    QLabel *Label6;              // "Freeze User"
    QLabel *Label7;              // "Nick"
    QLineEdit *Edit4;
    NickPicker *Edit4Picker;
    QGroupBox *RadioGroup2;      // "Status"
    QButtonGroup *RadioGroup2Items;
    QPushButton *BitBtn3;        // OK

    // set topic
    QLabel *Label8;              // "Set Topic"
    QLineEdit *Edit5;
    QCheckBox *CheckBox4;        // "Unknown "
    QPushButton *BitBtn4;        // OK

    // ghost nick
    QLabel *Label9;              // "Ghost Nick"
    QLineEdit *Edit6;
    QPushButton *BitBtn6;        // OK

    QPushButton *BitBtn5;        // Close

    // Where the nick pickers read the users online.
    void setNickSource(const std::function<QStringList()> &source);

    // The selected item of a status group, -1 while none is selected.
    static int itemIndex(const QButtonGroup *group);

public Q_SLOTS:
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void BitBtn6Click();
    void BitBtn5Click();

private:
    ClientCore &m_core;
};

} // namespace client
