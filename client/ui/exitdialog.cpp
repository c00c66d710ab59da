/*
 * Confirms ending the program: Yes hands over to the core's exitProgram(), and Cancel only hides
 * the dialog.
 */
#include "exitdialog.h"

#include "clientcore.h"

namespace client {

ExitDialog::ExitDialog(ClientCore &core, QWidget *parent)
    : ConfirmDialog(QStringLiteral("Form4"), tr("Close"), tr("Are You Sure?"), parent),
      m_core(core)
{
}

void ExitDialog::onYesClicked()
{
    m_core.exitProgram();
}

} // namespace client
