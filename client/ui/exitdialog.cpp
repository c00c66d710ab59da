#include "exitdialog.h"

#include "clientcore.h"

namespace client {

ExitDialog::ExitDialog(ClientCore &core, QWidget *parent)
    : ConfirmDialog(QStringLiteral("Form4"), tr("Close"), tr("Are You Sure?"), parent),
      m_core(core)
{
}

void ExitDialog::BitBtn1Click()
{
    m_core.exitProgram();
}

} // namespace client
