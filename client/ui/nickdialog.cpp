/*
 * Builds a modeless window with a heading, one nick field and an OK/Cancel pair. It takes its
 * object name, caption, minimum size, heading, and the second button's text and icon from the Look
 * it is given. Cancel only hides the window, so the field keeps its text.
 */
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

    headingLabel = new QLabel(look.heading, this);
    headingLabel->setFont(headingFont(headingLabel->font()));
    headingLabel->setAlignment(Qt::AlignCenter);
    nickField = new QLineEdit(this);
    nickField->setObjectName(QStringLiteral("Edit1"));
    const ButtonPair pair =
        okCancelButtons(this, {tr("OK"), look.closeText, QStyle::SP_DialogOkButton, look.closeIcon, true});
    okButton = pair.ok;
    cancelButton = pair.cancel;

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(headingLabel);
    layout->addWidget(nickField);
    layout->addLayout(pair.row);
    centreOnFirstShow(this);

    connect(okButton, &QPushButton::clicked, this, &NickDialog::onOkClicked);
    connect(cancelButton, &QPushButton::clicked, this, &NickDialog::onCancelClicked);
}

void NickDialog::onCancelClicked()
{
    hide();
}

} // namespace client
