/*
 * Lays out five group boxes, one per moderator action, each with its own fields and OK button,
 * plus a Close button, in a modeless window. Each OK slot reads only its own box's widgets. It
 * converts the text with chat::toWire and passes it, with the status choice or the "Unknown "
 * check state, to the matching call on the core's moderation object. The nick fields of kick, set
 * moderator and freeze each get a NickPicker, and all three read the list the owner supplies
 * through setNickSource.
 */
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

// The parent owns the edit, so Qt deletes it with the dialog; the name becomes its object name.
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
    // The ids 0, 1 and 2 that itemIndex reads back belong to this button group, not the box. It is
    // handed out through items so the caller keeps a pointer to it. Because the group is
    // exclusive, a radio cannot be unchecked by clicking it again, so -1 can only appear before
    // the first choice.
    items = new QButtonGroup(box);
    items->setExclusive(true);
    auto *layout = new QVBoxLayout(box);
    const QString captions[] = {ModeratorToolsDialog::tr("Known"), ModeratorToolsDialog::tr("Unknown"),
                                ModeratorToolsDialog::tr("Totally Unknown")};
    for (int i = 0; i < 3; ++i) {
        auto *radio = new QRadioButton(captions[i], box);
        // The id given here is the number the kick and freeze calls receive.
        items->addButton(radio, i);
        layout->addWidget(radio);
    }
    return box;
}

QCheckBox *unknownBox(QWidget *parent, const char *name)
{
    // The trailing space in the caption is kept as it is; the set moderator and topic boxes both
    // use this helper.
    auto *c = new QCheckBox(ModeratorToolsDialog::tr("Unknown "), parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

// A nick field with its picker at its right.
QHBoxLayout *withPicker(QLineEdit *field, NickPicker *picker)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(2);
    // Stretch factor 1 gives the field all the spare width, so the picker keeps its own size
    // beside it.
    row->addWidget(field, 1);
    row->addWidget(picker);
    return row;
}

// An untitled box: each section's heading is a label inside it, not the box title.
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

    headingLabel = new QLabel(tr("Moderator Tools"), this);
    headingLabel->setFont(headingFont(headingLabel->font()));
    headingLabel->setAlignment(Qt::AlignCenter);
    // What the choices of how the moderator is named do.
    StatusHint = new QLabel(tr("Known names you by your nick, Unknown by question marks, Totally Unknown "
                               "not at all: the user you kick or freeze is not told by whom."),
                            this);
    StatusHint->setObjectName(QStringLiteral("StatusHint"));
    StatusHint->setWordWrap(true);

    // kick
    QGroupBox *kick = group(this);
    kickLabel = new QLabel(tr("Kick User "), kick);
    kickNickField = edit(kick, "Edit1");
    reasonLabel = new QLabel(tr("Reason"), kick);
    reasonField = edit(kick, "Edit2");
    kickStatusGroup = statusGroup(kick, "RadioGroup1", kickStatusItems);
    kickButton = okButton(kick, "BitBtn1");
    // Grid: the nick is in row 0 and the reason in row 1, with OK under the reason field in row 2.
    // The status box runs down column 2 across all three rows.
    auto *kickLayout = new QGridLayout(kick);
    kickLayout->addWidget(kickLabel, 0, 0);
    kickNickPicker = new NickPicker(kickNickField, kick);
    kickLayout->addLayout(withPicker(kickNickField, kickNickPicker), 0, 1);
    kickLayout->addWidget(reasonLabel, 1, 0);
    kickLayout->addWidget(reasonField, 1, 1);
    kickLayout->addWidget(kickStatusGroup, 0, 2, 3, 1);
    kickLayout->addWidget(kickButton, 2, 1);

    // set moderator
    QGroupBox *moderator = group(this);
    setModeratorLabel = new QLabel(tr("Set Moderator To"), moderator);
    moderatorNickLabel = new QLabel(tr("Nick"), moderator);
    moderatorNickField = edit(moderator, "Edit3");
    // The "Unknown " box sits to the right of the nick row and becomes the boolean sent with
    // makeModerator.
    moderatorUnknownBox = unknownBox(moderator, "CheckBox2");
    setModeratorButton = okButton(moderator, "BitBtn2");
    auto *moderatorLayout = new QGridLayout(moderator);
    moderatorLayout->addWidget(setModeratorLabel, 0, 0, 1, 2);
    moderatorLayout->addWidget(moderatorNickLabel, 1, 0);
    moderatorNickPicker = new NickPicker(moderatorNickField, moderator);
    moderatorLayout->addLayout(withPicker(moderatorNickField, moderatorNickPicker), 1, 1);
    moderatorLayout->addWidget(moderatorUnknownBox, 1, 2);
    moderatorLayout->addWidget(setModeratorButton, 2, 1);

    // freeze
    QGroupBox *freeze = group(this);
    freezeLabel = new QLabel(tr("Freeze User"), freeze);
    freezeNickLabel = new QLabel(tr("Nick"), freeze);
    freezeNickField = edit(freeze, "Edit4");
    freezeStatusGroup = statusGroup(freeze, "RadioGroup2", freezeStatusItems);
    freezeButton = okButton(freeze, "BitBtn3");
    auto *freezeLayout = new QGridLayout(freeze);
    freezeLayout->addWidget(freezeLabel, 0, 0, 1, 2);
    freezeLayout->addWidget(freezeNickLabel, 1, 0);
    freezeNickPicker = new NickPicker(freezeNickField, freeze);
    freezeLayout->addLayout(withPicker(freezeNickField, freezeNickPicker), 1, 1);
    freezeLayout->addWidget(freezeStatusGroup, 0, 2, 3, 1);
    freezeLayout->addWidget(freezeButton, 2, 1);

    // set topic
    QGroupBox *topic = group(this);
    topicLabel = new QLabel(tr("Set Topic"), topic);
    topicField = edit(topic, "Edit5");
    topicUnknownBox = unknownBox(topic, "CheckBox4");
    topicButton = okButton(topic, "BitBtn4");
    auto *topicLayout = new QGridLayout(topic);
    topicLayout->addWidget(topicLabel, 0, 0);
    topicLayout->addWidget(topicField, 0, 1);
    topicLayout->addWidget(topicUnknownBox, 0, 2);
    topicLayout->addWidget(topicButton, 1, 1);

    // ghost nick
    QGroupBox *ghost = group(this);
    ghostNickLabel = new QLabel(tr("Ghost Nick"), ghost);
    ghostNickField = edit(ghost, "Edit6");
    // The ghost nick row has no picker, so setNickSource never reaches it.
    ghostNickButton = okButton(ghost, "BitBtn6");
    auto *ghostLayout = new QGridLayout(ghost);
    ghostLayout->addWidget(ghostNickLabel, 0, 0);
    ghostLayout->addWidget(ghostNickField, 0, 1);
    ghostLayout->addWidget(ghostNickButton, 0, 2);

    closeButton = dialogButton(this, "BitBtn5", QStyle::SP_DialogCloseButton, tr("Close"));
    // Close also opts out of auto-default, so it never becomes the button that Enter triggers by
    // default.
    closeButton->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(headingLabel);
    layout->addWidget(StatusHint);
    // The sections stack top to bottom in this order, below the heading and the hint.
    for (QGroupBox *g : {kick, moderator, freeze, topic, ghost})
        layout->addWidget(g);
    layout->addLayout(buttons);

    connect(kickButton, &QPushButton::clicked, this, &ModeratorToolsDialog::onKickClicked);
    connect(setModeratorButton, &QPushButton::clicked, this, &ModeratorToolsDialog::onSetModeratorClicked);
    connect(freezeButton, &QPushButton::clicked, this, &ModeratorToolsDialog::onFreezeClicked);
    connect(topicButton, &QPushButton::clicked, this, &ModeratorToolsDialog::onTopicClicked);
    connect(ghostNickButton, &QPushButton::clicked, this, &ModeratorToolsDialog::onGhostNickClicked);
    connect(closeButton, &QPushButton::clicked, this, &ModeratorToolsDialog::onCloseClicked);
}

void ModeratorToolsDialog::setNickSource(const std::function<QStringList()> &source)
{
    // The same source goes to the three pickers. The topic and ghost nick fields take free text
    // without one.
    for (NickPicker *picker : {kickNickPicker, moderatorNickPicker, freezeNickPicker})
        picker->setSource(source);
}

int ModeratorToolsDialog::itemIndex(const QButtonGroup *group)
{
    return group->checkedId(); // -1 while none is checked
}

void ModeratorToolsDialog::onKickClicked()
{
    // With no status chosen, kick receives -1. Nick and reason are sent as typed, including when
    // they are empty.
    m_core.moderation().kick(chat::toWire(kickNickField->text()), chat::toWire(reasonField->text()), itemIndex(kickStatusItems));
}

void ModeratorToolsDialog::onSetModeratorClicked()
{
    m_core.moderation().makeModerator(chat::toWire(moderatorNickField->text()), moderatorUnknownBox->isChecked());
}

void ModeratorToolsDialog::onFreezeClicked()
{
    // Works like kick without a reason. Fields are not cleared after sending, so the same action
    // can be repeated with one click.
    m_core.moderation().freeze(chat::toWire(freezeNickField->text()), itemIndex(freezeStatusItems));
}

void ModeratorToolsDialog::onTopicClicked()
{
    m_core.moderation().setTopic(chat::toWire(topicField->text()), topicUnknownBox->isChecked());
}

void ModeratorToolsDialog::onGhostNickClicked()
{
    m_core.moderation().setGhostNick(chat::toWire(ghostNickField->text()));
}

void ModeratorToolsDialog::onCloseClicked()
{
    // Hide rather than delete, so the texts, check boxes and status choices survive until the next
    // show.
    hide();
}

} // namespace client
