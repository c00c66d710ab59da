#include "disconnectdialog.h"

#include "clientcore.h"

namespace client {

Form3::Form3(ClientCore &core, QWidget *parent)
    : ConfirmDialog(QStringLiteral("Form3"), QStringLiteral("Disconnect"), QStringLiteral("Disconnect?"), parent),
      m_core(core)
{
}

void Form3::BitBtn1Click()
{
    m_core.disconnectFromServer();
}

} // namespace client
