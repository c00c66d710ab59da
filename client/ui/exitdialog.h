#pragma once

#include "confirmdialog.h"

namespace client {

class ClientCore;

// Form4, "Close": Asks before ending the program: Yes sends Quit and ends it.
class ExitDialog : public ConfirmDialog
{
    Q_OBJECT
public:
    ExitDialog(ClientCore &core, QWidget *parent = nullptr);

public Q_SLOTS:
    void onYesClicked() override;

private:
    ClientCore &m_core;
};

} // namespace client
