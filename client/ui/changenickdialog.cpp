#include "changenickdialog.h"

#include "clientcore.h"
#include "textcodec.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace client {

ChangeNickDialog::ChangeNickDialog(ClientCore &core, QWidget *parent)
    : NickDialog(core,
                 {"Form5", tr("Change Nickname"), QSize(203, 132), tr("Enter New Nickname"),
                  QStyle::SP_DialogAbortButton, tr("Abort")},
                 parent)
{
}

void ChangeNickDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ChangeNickDialog::onOkClicked()
{
    // The core sets the own nick, sends ChangeNick and closes the dialog; a
    // nick in use leaves it open with its text.
    if (m_core.canCarry(nickField->text()))
        m_core.roster().changeNick(chat::toWire(nickField->text()), ClientCore::From::Dialog);
}

} // namespace client
