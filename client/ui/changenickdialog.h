#pragma once

#include "nickdialog.h"

namespace client {

// Form5, "Change Nickname": a new nick for ChangeNick. The core checks that no
// online user has it (the own nick included) and closes the dialog when the
// request went out.
class ChangeNickDialog : public NickDialog
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 6;

    ChangeNickDialog(ClientCore &core, QWidget *parent = nullptr);

public Q_SLOTS:
    void onOkClicked() override;

protected:
    // Esc does nothing here: only Abort closes the dialog.
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace client
