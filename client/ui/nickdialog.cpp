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
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), tr("OK"), this);
    BitBtn2 = new QPushButton(style()->standardIcon(look.closeIcon), look.closeText, this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn1->setDefault(true);
    BitBtn2->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Edit1);
    layout->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, &NickDialog::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &NickDialog::BitBtn2Click);
}

void NickDialog::showEvent(QShowEvent *event)
{
    if (!m_placed) {
        m_placed = true;
        centreOnScreen(this);
    }
    QDialog::showEvent(event);
}

void NickDialog::BitBtn2Click()
{
    hide();
}

} // namespace client
