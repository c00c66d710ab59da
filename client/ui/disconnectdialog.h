#pragma once

#include "confirmdialog.h"

namespace client {

class ClientCore;

// Form3, "Disconnect": Asks before leaving the server: Yes sends Quit and closes the connection.
class DisconnectDialog : public ConfirmDialog
{
    Q_OBJECT
public:
    DisconnectDialog(ClientCore &core, QWidget *parent = nullptr);

public Q_SLOTS:
    void onYesClicked() override;

private:
    ClientCore &m_core;
};

} // namespace client
