/*
 * Builds the Who Is dialog: a heading, a line edit for the nick, and OK and Cancel buttons. OK
 * passes the typed text, as wire text, to the core's onForm8Ok; Cancel only hides the dialog. Esc
 * keeps QDialog's own handling here.
 */
#include "form8.h"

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

Form8::Form8(ClientCore &core, QWidget *parent) : QDialog(parent), m_core(core)
{
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("Who Is?"));
    setModal(false);
    setMinimumSize(211, 148);

    Label1 = new QLabel(QStringLiteral("Who Is ?"), this);
    Label1->setFont(headingFont(Label1->font()));
    Label1->setAlignment(Qt::AlignCenter);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // With Cancel not an auto-default, Enter presses OK even while Cancel has the keyboard focus.
    BitBtn1->setDefault(true);
    BitBtn2->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    layout->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, &Form8::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Form8::BitBtn2Click);
}

void Form8::showEvent(QShowEvent *event)
{
    // Centred on the screen only at the first show; later shows leave it where the user put it.
    if (!m_placed) {
        m_placed = true;
        centreOnScreen(this);
    }
    QDialog::showEvent(event);
}

void Form8::BitBtn1Click()
{
    // The core sends WhoIs and closes the dialog; an unknown nick leaves it
    // open with its text.
    m_core.onForm8Ok(chat::toWire(Edit1->text()));
}

void Form8::BitBtn2Click()
{
    // Hiding keeps the object and the typed nick for the next time it is shown.
    hide();
}

} // namespace client
