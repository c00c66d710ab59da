#include "moderatortoolsdialog.h"

#include "clientcore.h"
#include "dialoglook.h"
#include "nickpicker.h"
#include "textcodec.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace client {

namespace {

QLineEdit *edit(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

QPushButton *okButton(QWidget *parent, const char *name)
{
    auto *b = dialogButton(parent, name, QStyle::SP_DialogOkButton, ModeratorToolsDialog::tr("OK"));
    // Five OK buttons: Enter in a box must not pick one of them by guess.
    b->setAutoDefault(false);
    return b;
}

// A "Status" group: "Known", "Unknown", "Totally Unknown" in this order, none
// selected at first.
QGroupBox *statusGroup(QWidget *parent, const char *name, QButtonGroup *&items)
{
    auto *box = new QGroupBox(ModeratorToolsDialog::tr("Status"), parent);
    box->setObjectName(QString::fromLatin1(name));
    items = new QButtonGroup(box);
    items->setExclusive(true);
    auto *layout = new QVBoxLayout(box);
    const QString captions[] = {ModeratorToolsDialog::tr("Known"), ModeratorToolsDialog::tr("Unknown"),
                                ModeratorToolsDialog::tr("Totally Unknown")};
    for (int i = 0; i < 3; ++i) {
        auto *radio = new QRadioButton(captions[i], box);
        items->addButton(radio, i);
        layout->addWidget(radio);
    }
    return box;
}

QCheckBox *unknownBox(QWidget *parent, const char *name)
{
    auto *c = new QCheckBox(ModeratorToolsDialog::tr("Unknown "), parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

// A nick field with its picker at its right.
QHBoxLayout *withPicker(QLineEdit *field, NickPicker *picker)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(2);
    row->addWidget(field, 1);
    row->addWidget(picker);
    return row;
}

QGroupBox *group(QWidget *parent)
{
    return new QGroupBox(parent);
}

} // namespace

ModeratorToolsDialog::ModeratorToolsDialog(ClientCore &core, QWidget *parent) : QDialog(parent), m_core(core)
{
    setObjectName(QStringLiteral("Form11"));
    setWindowTitle(tr("Moderator Tools"));
    setModal(false);

    Label1 = new QLabel(tr("Moderator Tools"), this);
    Label1->setFont(headingFont(Label1->font()));
    Label1->setAlignment(Qt::AlignCenter);
    // What the choices of how the moderator is named do.
    StatusHint = new QLabel(tr("Known names you by your nick, Unknown by question marks, Totally Unknown "
                               "not at all: the user you kick or freeze is not told by whom."),
                            this);
    StatusHint->setObjectName(QStringLiteral("StatusHint"));
    StatusHint->setWordWrap(true);

    // kick
    QGroupBox *kick = group(this);
    Label2 = new QLabel(tr("Kick User "), kick);
    Edit1 = edit(kick, "Edit1");
    Label3 = new QLabel(tr("Reason"), kick);
    Edit2 = edit(kick, "Edit2");
    RadioGroup1 = statusGroup(kick, "RadioGroup1", RadioGroup1Items);
    BitBtn1 = okButton(kick, "BitBtn1");
    auto *kickLayout = new QGridLayout(kick);
    kickLayout->addWidget(Label2, 0, 0);
    Edit1Picker = new NickPicker(Edit1, kick);
    kickLayout->addLayout(withPicker(Edit1, Edit1Picker), 0, 1);
    kickLayout->addWidget(Label3, 1, 0);
    kickLayout->addWidget(Edit2, 1, 1);
    kickLayout->addWidget(RadioGroup1, 0, 2, 3, 1);
    kickLayout->addWidget(BitBtn1, 2, 1);

    // set moderator
    QGroupBox *moderator = group(this);
    Label4 = new QLabel(tr("Set Moderator To"), moderator);
    Label5 = new QLabel(tr("Nick"), moderator);
    Edit3 = edit(moderator, "Edit3");
    CheckBox2 = unknownBox(moderator, "CheckBox2");
    BitBtn2 = okButton(moderator, "BitBtn2");
    auto *moderatorLayout = new QGridLayout(moderator);
    moderatorLayout->addWidget(Label4, 0, 0, 1, 2);
    moderatorLayout->addWidget(Label5, 1, 0);
    Edit3Picker = new NickPicker(Edit3, moderator);
    moderatorLayout->addLayout(withPicker(Edit3, Edit3Picker), 1, 1);
    moderatorLayout->addWidget(CheckBox2, 1, 2);
    moderatorLayout->addWidget(BitBtn2, 2, 1);

    // freeze
    QGroupBox *freeze = group(this);
    Label6 = new QLabel(tr("Freeze User"), freeze);
    Label7 = new QLabel(tr("Nick"), freeze);
    Edit4 = edit(freeze, "Edit4");
    RadioGroup2 = statusGroup(freeze, "RadioGroup2", RadioGroup2Items);
    BitBtn3 = okButton(freeze, "BitBtn3");
    auto *freezeLayout = new QGridLayout(freeze);
    freezeLayout->addWidget(Label6, 0, 0, 1, 2);
    freezeLayout->addWidget(Label7, 1, 0);
    Edit4Picker = new NickPicker(Edit4, freeze);
    freezeLayout->addLayout(withPicker(Edit4, Edit4Picker), 1, 1);
    freezeLayout->addWidget(RadioGroup2, 0, 2, 3, 1);
    freezeLayout->addWidget(BitBtn3, 2, 1);

    // set topic
    QGroupBox *topic = group(this);
    Label8 = new QLabel(tr("Set Topic"), topic);
    Edit5 = edit(topic, "Edit5");
    CheckBox4 = unknownBox(topic, "CheckBox4");
    BitBtn4 = okButton(topic, "BitBtn4");
    auto *topicLayout = new QGridLayout(topic);
    topicLayout->addWidget(Label8, 0, 0);
    topicLayout->addWidget(Edit5, 0, 1);
    topicLayout->addWidget(CheckBox4, 0, 2);
    topicLayout->addWidget(BitBtn4, 1, 1);

    // ghost nick
    QGroupBox *ghost = group(this);
    Label9 = new QLabel(tr("Ghost Nick"), ghost);
    Edit6 = edit(ghost, "Edit6");
    BitBtn6 = okButton(ghost, "BitBtn6");
    auto *ghostLayout = new QGridLayout(ghost);
    ghostLayout->addWidget(Label9, 0, 0);
    ghostLayout->addWidget(Edit6, 0, 1);
    ghostLayout->addWidget(BitBtn6, 0, 2);

    BitBtn5 = dialogButton(this, "BitBtn5", QStyle::SP_DialogCloseButton, tr("Close"));
    BitBtn5->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn5);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(StatusHint);
    for (QGroupBox *g : {kick, moderator, freeze, topic, ghost})
        layout->addWidget(g);
    layout->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, &ModeratorToolsDialog::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &ModeratorToolsDialog::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &ModeratorToolsDialog::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &ModeratorToolsDialog::BitBtn4Click);
    connect(BitBtn6, &QPushButton::clicked, this, &ModeratorToolsDialog::BitBtn6Click);
    connect(BitBtn5, &QPushButton::clicked, this, &ModeratorToolsDialog::BitBtn5Click);
}

void ModeratorToolsDialog::setNickSource(const std::function<QStringList()> &source)
{
    for (NickPicker *picker : {Edit1Picker, Edit3Picker, Edit4Picker})
        picker->setSource(source);
}

int ModeratorToolsDialog::itemIndex(const QButtonGroup *group)
{
    return group->checkedId(); // -1 while none is checked
}

void ModeratorToolsDialog::BitBtn1Click()
{
    m_core.moderation().kick(chat::toWire(Edit1->text()), chat::toWire(Edit2->text()), itemIndex(RadioGroup1Items));
}

void ModeratorToolsDialog::BitBtn2Click()
{
    m_core.moderation().makeModerator(chat::toWire(Edit3->text()), CheckBox2->isChecked());
}

void ModeratorToolsDialog::BitBtn3Click()
{
    m_core.moderation().freeze(chat::toWire(Edit4->text()), itemIndex(RadioGroup2Items));
}

void ModeratorToolsDialog::BitBtn4Click()
{
    m_core.moderation().setTopic(chat::toWire(Edit5->text()), CheckBox4->isChecked());
}

void ModeratorToolsDialog::BitBtn6Click()
{
    m_core.moderation().setGhostNick(chat::toWire(Edit6->text()));
}

void ModeratorToolsDialog::BitBtn5Click()
{
    hide();
}

} // namespace client
