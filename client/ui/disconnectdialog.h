#pragma once

#include "confirmdialog.h"

namespace client {

class ClientCore;

// "Disconnect": Asks before leaving the server: Yes sends Quit and closes the connection.
class Form3 : public ConfirmDialog
{
    Q_OBJECT
public:
    Form3(ClientCore &core, QWidget *parent = nullptr);

public Q_SLOTS:
    void BitBtn1Click() override;

private:
    ClientCore &m_core;
};

} // namespace client
