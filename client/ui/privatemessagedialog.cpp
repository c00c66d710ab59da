#include "privatemessagedialog.h"

#include "clientcore.h"
#include "dialoglook.h"
#include "textcodec.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace client {

PrivateMessageDialog::PrivateMessageDialog(ClientCore &core, QWidget *parent) : QDialog(parent), m_core(core)
{
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(tr("Private Message"));
    setModal(false);
    setMinimumSize(281, 148);

    Label1 = new QLabel(tr("Private Message To:"), this);
    Label2 = new QLabel(tr("Message :"), this);
    Edit1 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Label1->setBuddy(Edit1);
    Label2->setBuddy(Edit2);
    const ButtonPair pair = okCancelButtons(this, {tr("OK"), tr("Cancel")});
    BitBtn1 = pair.ok;
    BitBtn2 = pair.cancel;

    auto *to = new QHBoxLayout;
    to->addWidget(Label1);
    to->addWidget(Edit1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(to);
    layout->addWidget(Label2);
    layout->addWidget(Edit2); // the full width of the dialog
    layout->addLayout(pair.row);
    centreOnFirstShow(this);

    connect(BitBtn1, &QPushButton::clicked, this, &PrivateMessageDialog::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &PrivateMessageDialog::BitBtn2Click);
}

void PrivateMessageDialog::BitBtn1Click()
{
    // The core sends Private, notes it in the chat view and closes the
    // dialog; an unknown nick leaves it open with its text.
    if (m_core.canCarry(Edit1->text() + Edit2->text()))
        m_core.conversation().sendPrivateMessage(chat::toWire(Edit1->text()), chat::toWire(Edit2->text()),
                                  ClientCore::From::Dialog);
}

void PrivateMessageDialog::BitBtn2Click()
{
    hide();
}

} // namespace client
