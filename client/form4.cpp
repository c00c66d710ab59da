/*
 * Builds the Close confirmation dialog: a centred question over Yes and Cancel buttons. Yes hands
 * the decision to the core through onCloseConfirmed; Cancel only hides the dialog, which stays
 * alive to be shown again.
 */
#include "form4.h"

#include "clientcore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace client {

Form4::Form4(ClientCore &core, QWidget *parent) : QDialog(parent), m_core(core)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Close"));
    setModal(false);

    Label1 = new QLabel(QStringLiteral("Are You Sure?"), this);
    Label1->setAlignment(Qt::AlignCenter);
    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogYesButton), QStringLiteral("&Yes"), this);
    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // Yes is the default button, so Enter in the dialog confirms.
    BitBtn1->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, &Form4::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Form4::BitBtn2Click);
}

void Form4::BitBtn1Click()
{
    m_core.onCloseConfirmed();
}

void Form4::BitBtn2Click()
{
    // Only hidden, not closed or deleted: the same dialog object is shown again next time.
    hide();
}

} // namespace client
