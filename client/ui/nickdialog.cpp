#include "nickdialog.h"

#include "dialoglook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace client {

NickDialog::NickDialog(ClientCore &core, const Look &look, QWidget *parent) : QDialog(parent), m_core(core)
{
    setObjectName(QString::fromLatin1(look.name));
    setWindowTitle(look.caption);
    setModal(false);
    setMinimumSize(look.minimumSize);

    Label1 = new QLabel(look.heading, this);
    Label1->setFont(headingFont(Label1->font()));
    Label1->setAlignment(Qt::AlignCenter);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    const ButtonPair pair =
        okCancelButtons(this, {tr("OK"), look.closeText, QStyle::SP_DialogOkButton, look.closeIcon, true});
    BitBtn1 = pair.ok;
    BitBtn2 = pair.cancel;

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    layout->addLayout(pair.row);
    centreOnFirstShow(this);

    connect(BitBtn1, &QPushButton::clicked, this, &NickDialog::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &NickDialog::BitBtn2Click);
}

void NickDialog::BitBtn2Click()
{
    hide();
}

} // namespace client
