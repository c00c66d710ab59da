/*
 * Builds a small top-level window with a heading and On and Off buttons. Each button forwards to
 * the server core's modeOn() or modeOff() and then closes the window. The object names match the
 * ones noted in the header.
 */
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

    m_heading = new QLabel(texts::SetModeratorMode, this);
    m_heading->setObjectName(QStringLiteral("Label1"));
    m_onButton = new QPushButton(texts::ModeOn, this);
    m_onButton->setObjectName(QStringLiteral("BitBtn1"));
    m_offButton = new QPushButton(texts::ModeOff, this);
    m_offButton->setObjectName(QStringLiteral("BitBtn2"));

    auto *column = new QVBoxLayout(this);
    column->addWidget(m_heading);
    auto *row = new QHBoxLayout;
    row->addWidget(m_onButton);
    row->addWidget(m_offButton);
    column->addLayout(row);
    // SetFixedSize holds the window at the size its contents ask for, so it cannot be resized.
    column->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_onButton, &QPushButton::clicked, this, &ModeratorModeDialog::onModeOnClicked);
    connect(m_offButton, &QPushButton::clicked, this, &ModeratorModeDialog::onModeOffClicked);
}

void ModeratorModeDialog::onModeOnClicked()
{
    // Without a core, the button only closes the window.
    if (m_core)
        m_core->modeOn();
    close();
}

void ModeratorModeDialog::onModeOffClicked()
{
    if (m_core)
        m_core->modeOff();
    close();
}

} // namespace server
