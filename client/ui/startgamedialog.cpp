/*
 * Lays out the modeless Game form as a two-row grid of labels and fields, with OK and Cancel
 * beneath. OK hands both texts, converted with toWire, to the core's game, and Cancel only hides
 * the window.
 */
#include "startgamedialog.h"

#include "clientcore.h"
#include "dialoglook.h"
#include "textcodec.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace client {

StartGameDialog::StartGameDialog(ClientCore &core, QWidget *parent) : QDialog(parent), m_core(core)
{
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(tr("Game"));
    setModal(false);

    wordsLabel = new QLabel(tr("Mystery Words :"), this);
    hintLabel = new QLabel(tr("Hint:"), this);
    wordsField = new QLineEdit(this);
    hintField = new QLineEdit(this);
    wordsField->setObjectName(QStringLiteral("Edit1"));
    hintField->setObjectName(QStringLiteral("Edit2"));
    // Only the words field gets a minimum width; the hint field shares the same grid column, so it
    // comes out just as wide.
    wordsField->setMinimumWidth(220);
    const ButtonPair pair = okCancelButtons(this, {tr("OK"), tr("Cancel")});
    okButton = pair.ok;
    cancelButton = pair.cancel;

    auto *fields = new QGridLayout;
    fields->addWidget(wordsLabel, 0, 0);
    fields->addWidget(wordsField, 0, 1);
    fields->addWidget(hintLabel, 1, 0);
    fields->addWidget(hintField, 1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(pair.row);
    // Centred on the screen the first time; later showings keep the place
    // the user left it at.
    centreOnFirstShow(this);

    connect(okButton, &QPushButton::clicked, this, &StartGameDialog::onOkClicked);
    connect(cancelButton, &QPushButton::clicked, this, &StartGameDialog::onCancelClicked);
}

// Nothing is checked here: both texts go to startGame as typed, even when empty, and the dialog
// stays open until the core closes it.
void StartGameDialog::onOkClicked()
{
    // The core closes the dialog when the game was sent.
    m_core.game().startGame(chat::toWire(wordsField->text()), chat::toWire(hintField->text()));
}

void StartGameDialog::onCancelClicked()
{
    hide();
}

} // namespace client
