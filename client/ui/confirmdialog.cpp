#include "confirmdialog.h"

#include "dialoglook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace client {

ConfirmDialog::ConfirmDialog(const QString &name, const QString &caption, const QString &question, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(name);
    setWindowTitle(caption);
    setModal(false);

    Label1 = new QLabel(question, this);
    Label1->setAlignment(Qt::AlignCenter);
    const ButtonPair pair =
        okCancelButtons(this, {tr("&Yes"), tr("Cancel"), QStyle::SP_DialogYesButton, QStyle::SP_DialogCancelButton, true});
    BitBtn1 = pair.ok;
    BitBtn2 = pair.cancel;

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(pair.row);

    // Yes goes to the subclass's handler through the virtual call.
    connect(BitBtn1, &QPushButton::clicked, this, &ConfirmDialog::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &ConfirmDialog::BitBtn2Click);
}

void ConfirmDialog::BitBtn2Click()
{
    hide();
}

} // namespace client
