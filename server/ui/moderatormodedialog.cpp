#include "moderatormodedialog.h"

#include "servercore.h"
#include "servertexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace server {

ModeratorModeDialog::ModeratorModeDialog(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(texts::ModeDialogTitle);

    Label1 = new QLabel(texts::SetModeratorMode, this);
    Label1->setObjectName(QStringLiteral("Label1"));
    BitBtn1 = new QPushButton(texts::ModeOn, this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(texts::ModeOff, this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));

    auto *column = new QVBoxLayout(this);
    column->addWidget(Label1);
    auto *row = new QHBoxLayout;
    row->addWidget(BitBtn1);
    row->addWidget(BitBtn2);
    column->addLayout(row);
    column->setSizeConstraint(QLayout::SetFixedSize);

    connect(BitBtn1, &QPushButton::clicked, this, &ModeratorModeDialog::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &ModeratorModeDialog::BitBtn2Click);
}

void ModeratorModeDialog::BitBtn1Click()
{
    if (m_core)
        m_core->modeOn();
    close();
}

void ModeratorModeDialog::BitBtn2Click()
{
    if (m_core)
        m_core->modeOff();
    close();
}

} // namespace server
