#include "kicktopicdialog.h"

#include "clientcore.h"
#include "dialoglook.h"
#include "nickpicker.h"
#include "textcodec.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <optional>

namespace client {

namespace {

QPushButton *okButton(QWidget *parent, const char *name)
{
    auto *b = dialogButton(parent, name, QStyle::SP_DialogOkButton, KickTopicDialog::tr("OK"));
    // Two OK buttons: Enter in a box must not pick one of them by guess.
    b->setAutoDefault(false);
    return b;
}

} // namespace

KickTopicDialog::KickTopicDialog(ClientCore &core, QWidget *parent) : QDialog(parent), m_core(core)
{
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(tr("Kick and Topic"));
    setModal(false);

    Label1 = new QLabel(tr("Kick and Topic"), this);
    Label1->setFont(headingFont(Label1->font()));
    Label1->setAlignment(Qt::AlignCenter);
    Label2 = new QLabel(tr("Kick User"), this);
    Label3 = new QLabel(tr("Reason :"), this);
    Label4 = new QLabel(tr("Set Topic"), this);
    Edit1 = new QLineEdit(this);
    Edit3 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit3->setObjectName(QStringLiteral("Edit3"));
    BitBtn1 = okButton(this, "BitBtn1");
    BitBtn2 = okButton(this, "BitBtn2");
    BitBtn3 = dialogButton(this, "BitBtn3", QStyle::SP_DialogCloseButton, tr("Close"));
    BitBtn3->setAutoDefault(false);

    Edit1Picker = new NickPicker(Edit1, this);

    auto *fields = new QGridLayout;
    fields->addWidget(Label2, 0, 0);
    auto *kickNick = new QHBoxLayout;
    kickNick->setSpacing(2);
    kickNick->addWidget(Edit1, 1);
    kickNick->addWidget(Edit1Picker);
    fields->addLayout(kickNick, 0, 1);
    fields->addWidget(Label3, 1, 0);
    fields->addWidget(Edit3, 1, 1);
    fields->addWidget(BitBtn1, 1, 2);
    fields->addWidget(Label4, 2, 0);
    fields->addWidget(Edit2, 2, 1);
    fields->addWidget(BitBtn2, 2, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn3);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, &KickTopicDialog::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &KickTopicDialog::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &KickTopicDialog::BitBtn3Click);
}

void KickTopicDialog::setNickSource(const std::function<QStringList()> &source)
{
    Edit1Picker->setSource(source);
}

void KickTopicDialog::fillKickNick(const QList<int> &selectedLines)
{
    if (const std::optional<QByteArray> nick = m_core.roster().selectedNick(selectedLines))
        Edit1->setText(chat::fromWire(*nick));
}

void KickTopicDialog::BitBtn1Click()
{
    m_core.moderation().kick(chat::toWire(Edit1->text()), chat::toWire(Edit3->text()));
}

void KickTopicDialog::BitBtn2Click()
{
    // Under the own position, as the kick.
    m_core.moderation().setTopic(chat::toWire(Edit2->text()), false);
}

void KickTopicDialog::BitBtn3Click()
{
    hide();
}

} // namespace client
