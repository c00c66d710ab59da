#include "startgamedialog.h"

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

StartGameDialog::StartGameDialog(ClientCore &core, QWidget *parent) : QDialog(parent), m_core(core)
{
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(tr("Game"));
    setModal(false);

    Label1 = new QLabel(tr("Mystery Words :"), this);
    Label2 = new QLabel(tr("Hint:"), this);
    Edit1 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit1->setMinimumWidth(220);
    const ButtonPair pair = okCancelButtons(this, {tr("OK"), tr("Cancel")});
    BitBtn1 = pair.ok;
    BitBtn2 = pair.cancel;

    auto *fields = new QGridLayout;
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(Edit1, 0, 1);
    fields->addWidget(Label2, 1, 0);
    fields->addWidget(Edit2, 1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(pair.row);
    // Centred on the screen the first time; later showings keep the place
    // the user left it at.
    centreOnFirstShow(this);

    connect(BitBtn1, &QPushButton::clicked, this, &StartGameDialog::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &StartGameDialog::BitBtn2Click);
}

void StartGameDialog::BitBtn1Click()
{
    // The core closes the dialog when the game was sent.
    m_core.game().startGame(chat::toWire(Edit1->text()), chat::toWire(Edit2->text()));
}

void StartGameDialog::BitBtn2Click()
{
    hide();
}

} // namespace client
