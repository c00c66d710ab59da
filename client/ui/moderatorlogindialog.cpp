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

    Label1 = new QLabel(tr("Enter Password :"), this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setEchoMode(QLineEdit::Password);
    // Every typed character shows as "*" whatever the style's own mask.
    Edit1->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    const ButtonPair pair = okCancelButtons(this, {tr("OK"), tr("Cancel")});
    BitBtn1 = pair.ok;
    BitBtn2 = pair.cancel;

    auto *field = new QHBoxLayout;
    field->addWidget(Label1);
    field->addWidget(Edit1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(field);
    layout->addLayout(pair.row);

    connect(BitBtn1, &QPushButton::clicked, this, &ModeratorLoginDialog::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &ModeratorLoginDialog::BitBtn2Click);
}

void ModeratorLoginDialog::BitBtn1Click()
{
    m_core.moderation().loginAsModerator(chat::toWire(Edit1->text()));
}

void ModeratorLoginDialog::BitBtn2Click()
{
    hide();
}

} // namespace client
