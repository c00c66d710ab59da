/*
 * Builds a modeless password window with one masked field and an OK/Cancel pair, and hands the
 * typed password to the core's moderation object when OK is pressed. OK leaves the window as it
 * is. Cancel only hides it, so the field keeps its text for the next time it is shown.
 */
#include "moderatorlogindialog.h"

#include "clientcore.h"
#include "dialoglook.h"
#include "textcodec.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace client {

ModeratorLoginDialog::ModeratorLoginDialog(ClientCore &core, QWidget *parent) : QDialog(parent), m_core(core)
{
    setObjectName(QStringLiteral("Form10"));
    setWindowTitle(tr("Password"));
    setModal(false);

    passwordLabel = new QLabel(tr("Enter Password :"), this);
    passwordField = new QLineEdit(this);
    passwordField->setObjectName(QStringLiteral("Edit1"));
    passwordField->setEchoMode(QLineEdit::Password);
    // Every typed character shows as "*" whatever the style's own mask.
    passwordField->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    const ButtonPair pair = okCancelButtons(this, {tr("OK"), tr("Cancel")});
    okButton = pair.ok;
    cancelButton = pair.cancel;

    auto *field = new QHBoxLayout;
    field->addWidget(passwordLabel);
    field->addWidget(passwordField);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(field);
    layout->addLayout(pair.row);

    connect(okButton, &QPushButton::clicked, this, &ModeratorLoginDialog::onOkClicked);
    connect(cancelButton, &QPushButton::clicked, this, &ModeratorLoginDialog::onCancelClicked);
}

void ModeratorLoginDialog::onOkClicked()
{
    // The text passes through chat::toWire before the moderation call. This slot neither clears
    // the field nor hides the window, whatever the call does with it.
    m_core.moderation().loginAsModerator(chat::toWire(passwordField->text()));
}

void ModeratorLoginDialog::onCancelClicked()
{
    hide();
}

} // namespace client
