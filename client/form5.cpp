/*
 * Builds the Change Nickname dialog: a heading, one line edit for the new nick, and OK and Abort
 * buttons. OK passes the typed text, converted to wire text, to the core's onForm5Ok; Abort only
 * hides the dialog. The first show centres it on the screen, later shows leave it where it was,
 * and a plain Esc is swallowed so the typed text survives.
 */
#include "form5.h"

#include "clientcore.h"
#include "dialoglook.h"
#include "textcodec.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace client {

Form5::Form5(ClientCore &core, QWidget *parent) : QDialog(parent), m_core(core)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Change Nickname"));
    setModal(false);
    setMinimumSize(203, 132);

    Label1 = new QLabel(QStringLiteral("Enter New Nickname"), this);
    Label1->setFont(headingFont(Label1->font()));
    Label1->setAlignment(Qt::AlignCenter);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("OK"), this);
    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogAbortButton), QStringLiteral("Abort"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // With OK the default and Abort not an auto-default, Enter presses OK even while Abort has the
    // keyboard focus.
    BitBtn1->setDefault(true);
    BitBtn2->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    layout->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, &Form5::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Form5::BitBtn2Click);
}

void Form5::showEvent(QShowEvent *event)
{
    // m_placed limits the centring to the first show, so a user who moved the dialog finds it
    // there again.
    if (!m_placed) {
        m_placed = true;
        centreOnScreen(this);
    }
    QDialog::showEvent(event);
}

void Form5::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Form5::BitBtn1Click()
{
    // The core sets the own nick, sends ChangeNick and closes the dialog; a
    // nick in use leaves it open with its text.
    m_core.onForm5Ok(chat::toWire(Edit1->text()));
}

void Form5::BitBtn2Click()
{
    hide();
}

} // namespace client
