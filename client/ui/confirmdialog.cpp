#include "confirmdialog.h"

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
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogYesButton), tr("&Yes"), this);
    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), tr("Cancel"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn1->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(buttons);

    // Yes goes to the subclass's handler through the virtual call.
    connect(BitBtn1, &QPushButton::clicked, this, &ConfirmDialog::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &ConfirmDialog::BitBtn2Click);
}

void ConfirmDialog::BitBtn2Click()
{
    hide();
}

} // namespace client
