/*
 * Builds the Yes/Cancel question dialog that subclasses share: a centred question above the button
 * row, with Yes going to the subclass's handler and Cancel only hiding the dialog.
 */
#include "confirmdialog.h"

#include "dialoglook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace client {

ConfirmDialog::ConfirmDialog(const QString &name, const QString &caption, const QString &question, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(name);
    setWindowTitle(caption);
    setModal(false);

    questionLabel = new QLabel(question, this);
    questionLabel->setAlignment(Qt::AlignCenter);
    // The last field spreads both buttons across the whole row, and Yes is made the default
    // button, so Enter presses it.
    const ButtonPair pair =
        okCancelButtons(this, {tr("&Yes"), tr("Cancel"), QStyle::SP_DialogYesButton, QStyle::SP_DialogCancelButton, true});
    yesButton = pair.ok;
    cancelButton = pair.cancel;

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(questionLabel);
    layout->addLayout(pair.row);

    // Yes goes to the subclass's handler through the virtual call.
    connect(yesButton, &QPushButton::clicked, this, &ConfirmDialog::onYesClicked);
    connect(cancelButton, &QPushButton::clicked, this, &ConfirmDialog::onCancelClicked);
}

void ConfirmDialog::onCancelClicked()
{
    hide();
}

} // namespace client
