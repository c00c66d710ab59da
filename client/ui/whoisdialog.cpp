#include "whoisdialog.h"

#include "clientcore.h"
#include "textcodec.h"

#include <QLineEdit>

namespace client {

WhoIsDialog::WhoIsDialog(ClientCore &core, QWidget *parent)
    : NickDialog(core,
                 {"Form8", tr("Who Is?"), QSize(211, 148), tr("Who Is ?"),
                  QStyle::SP_DialogCancelButton, tr("Cancel")},
                 parent)
{
}

void WhoIsDialog::onOkClicked()
{
    // The core sends WhoIs and closes the dialog; an unknown nick leaves it
    // open with its text.
    if (m_core.canCarry(nickField->text()))
        m_core.roster().whoIs(chat::toWire(nickField->text()), ClientCore::From::Dialog);
}

} // namespace client
