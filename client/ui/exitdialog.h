#pragma once

#include "confirmdialog.h"

namespace client {

class ClientCore;

// "Close": Asks before ending the program: Yes sends Quit and ends it.
class Form4 : public ConfirmDialog
{
    Q_OBJECT
public:
    Form4(ClientCore &core, QWidget *parent = nullptr);

public Q_SLOTS:
    void BitBtn1Click() override;

private:
    ClientCore &m_core;
};

} // namespace client
