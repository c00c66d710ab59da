#include "exitdialog.h"

#include "clientcore.h"

namespace client {

Form4::Form4(ClientCore &core, QWidget *parent)
    : ConfirmDialog(QStringLiteral("Form4"), QStringLiteral("Close"), QStringLiteral("Are You Sure?"), parent),
      m_core(core)
{
}

void Form4::BitBtn1Click()
{
    m_core.exitProgram();
}

} // namespace client
