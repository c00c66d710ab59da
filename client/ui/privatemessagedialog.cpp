/*
 * Lays out the modeless private-message form and passes the nick and the message to the core on
 * OK. Cancel only hides the window, so both texts are still there at the next opening.
 */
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

    recipientLabel = new QLabel(tr("Private Message To:"), this);
    messageLabel = new QLabel(tr("Message :"), this);
    recipientField = new QLineEdit(this);
    messageField = new QLineEdit(this);
    recipientField->setObjectName(QStringLiteral("Edit1"));
    messageField->setObjectName(QStringLiteral("Edit2"));
    recipientLabel->setBuddy(recipientField);
    messageLabel->setBuddy(messageField);
    // okCancelButtons returns the two buttons together with the row that holds them; that row is
    // added last, below the message field.
    const ButtonPair pair = okCancelButtons(this, {tr("OK"), tr("Cancel")});
    okButton = pair.ok;
    cancelButton = pair.cancel;

    auto *to = new QHBoxLayout;
    to->addWidget(recipientLabel);
    // Stretch factor 1 gives the nick field all the spare width in its row beside the label.
    to->addWidget(recipientField, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(to);
    layout->addWidget(messageLabel);
    layout->addWidget(messageField); // the full width of the dialog
    layout->addLayout(pair.row);
    centreOnFirstShow(this);

    connect(okButton, &QPushButton::clicked, this, &PrivateMessageDialog::onOkClicked);
    connect(cancelButton, &QPushButton::clicked, this, &PrivateMessageDialog::onCancelClicked);
}

// canCarry is asked once about the nick and the message joined together, so one call covers both
// texts before each is converted with toWire on its own.
void PrivateMessageDialog::onOkClicked()
{
    // The core sends Private, notes it in the chat view and closes the
    // dialog; an unknown nick leaves it open with its text.
    if (m_core.canCarry(recipientField->text() + messageField->text()))
        m_core.conversation().sendPrivateMessage(chat::toWire(recipientField->text()), chat::toWire(messageField->text()),
                                  ClientCore::From::Dialog);
}

void PrivateMessageDialog::onCancelClicked()
{
    hide();
}

} // namespace client
