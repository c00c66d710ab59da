/*
 * Confirms leaving the server: Yes asks the core to disconnect, and Cancel only hides the dialog.
 */
#include "disconnectdialog.h"

#include "clientcore.h"

namespace client {

DisconnectDialog::DisconnectDialog(ClientCore &core, QWidget *parent)
    : ConfirmDialog(QStringLiteral("Form3"), tr("Disconnect"), tr("Disconnect?"), parent),
      m_core(core)
{
}

void DisconnectDialog::onYesClicked()
{
    m_core.disconnectFromServer();
}

} // namespace client
