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

void WhoIsDialog::BitBtn1Click()
{
    // The core sends WhoIs and closes the dialog; an unknown nick leaves it
    // open with its text.
    if (m_core.canCarry(Edit1->text()))
        m_core.roster().whoIs(chat::toWire(Edit1->text()), ClientCore::From::Dialog);
}

} // namespace client
