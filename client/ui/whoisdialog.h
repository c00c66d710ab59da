#pragma once

#include "nickdialog.h"

namespace client {

// Form8, "Who Is?": a nick for WhoIs. The core checks that the nick is online and
// closes the dialog when the request went out; the answer arrives as notices.
// Cancel also answers Esc.
class WhoIsDialog : public NickDialog
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 11;

    WhoIsDialog(ClientCore &core, QWidget *parent = nullptr);

public Q_SLOTS:
    void onOkClicked() override;
};

} // namespace client
