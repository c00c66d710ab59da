/*
 * Builds a modeless dialog with a grid of three rows: the nick to kick with its nick picker, the
 * reason with the kick OK button, and the topic with the topic OK button. A Close button sits
 * below the grid. Each OK button converts its field text to wire bytes and sends it straight to
 * the core's moderation object; no field is ever cleared. fillKickNick() lets the online list
 * prefill the nick from the roster's selection, and setNickSource() passes the list of online
 * nicks on to the picker.
 */
#include "kicktopicdialog.h"

#include "clientcore.h"
#include "dialoglook.h"
#include "nickpicker.h"
#include "textcodec.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <optional>

namespace client {

namespace {

QPushButton *okButton(QWidget *parent, const char *name)
{
    auto *b = dialogButton(parent, name, QStyle::SP_DialogOkButton, KickTopicDialog::tr("OK"));
    // Two OK buttons: Enter in a box must not pick one of them by guess.
    b->setAutoDefault(false);
    return b;
}

} // namespace

KickTopicDialog::KickTopicDialog(ClientCore &core, QWidget *parent) : QDialog(parent), m_core(core)
{
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(tr("Kick and Topic"));
    setModal(false);

    headingLabel = new QLabel(tr("Kick and Topic"), this);
    headingLabel->setFont(headingFont(headingLabel->font()));
    headingLabel->setAlignment(Qt::AlignCenter);
    kickLabel = new QLabel(tr("Kick User"), this);
    reasonLabel = new QLabel(tr("Reason :"), this);
    topicLabel = new QLabel(tr("Set Topic"), this);
    kickNickField = new QLineEdit(this);
    reasonField = new QLineEdit(this);
    topicField = new QLineEdit(this);
    kickNickField->setObjectName(QStringLiteral("Edit1"));
    // The object names do not follow the row order: the topic field is Edit2 and the reason field
    // is Edit3.
    topicField->setObjectName(QStringLiteral("Edit2"));
    reasonField->setObjectName(QStringLiteral("Edit3"));
    kickButton = okButton(this, "BitBtn1");
    topicButton = okButton(this, "BitBtn2");
    closeButton = dialogButton(this, "BitBtn3", QStyle::SP_DialogCloseButton, tr("Close"));
    // With all three buttons non-default, Enter in a field presses no button at all.
    closeButton->setAutoDefault(false);

    kickNickPicker = new NickPicker(kickNickField, this);

    auto *fields = new QGridLayout;
    fields->addWidget(kickLabel, 0, 0);
    auto *kickNick = new QHBoxLayout;
    kickNick->setSpacing(2);
    // A stretch of 1 gives the spare width to the field, while the picker keeps its own size.
    kickNick->addWidget(kickNickField, 1);
    kickNick->addWidget(kickNickPicker);
    fields->addLayout(kickNick, 0, 1);
    fields->addWidget(reasonLabel, 1, 0);
    fields->addWidget(reasonField, 1, 1);
    // The kick OK button stands on the reason row, so one click sends the nick and the reason
    // together.
    fields->addWidget(kickButton, 1, 2);
    fields->addWidget(topicLabel, 2, 0);
    fields->addWidget(topicField, 2, 1);
    fields->addWidget(topicButton, 2, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(headingLabel);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    connect(kickButton, &QPushButton::clicked, this, &KickTopicDialog::onKickClicked);
    connect(topicButton, &QPushButton::clicked, this, &KickTopicDialog::onTopicClicked);
    connect(closeButton, &QPushButton::clicked, this, &KickTopicDialog::onCloseClicked);
}

void KickTopicDialog::setNickSource(const std::function<QStringList()> &source)
{
    kickNickPicker->setSource(source);
}

void KickTopicDialog::fillKickNick(const QList<int> &selectedLines)
{
    // When the roster finds no selected nick, the field keeps its current text.
    if (const std::optional<QByteArray> nick = m_core.roster().selectedNick(selectedLines))
        kickNickField->setText(chat::fromWire(*nick));
}

void KickTopicDialog::onKickClicked()
{
    // The fields are passed on as they are, even when empty; any checking is left to the
    // moderation object.
    m_core.moderation().kick(chat::toWire(kickNickField->text()), chat::toWire(reasonField->text()));
}

void KickTopicDialog::onTopicClicked()
{
    // Under the own position, as the kick.
    m_core.moderation().setTopic(chat::toWire(topicField->text()), false);
}

void KickTopicDialog::onCloseClicked()
{
    // Hiding keeps the dialog and its fields' text for the next time it is shown.
    hide();
}

} // namespace client
