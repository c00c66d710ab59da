/*
 * Builds a top-level window with old, new and repeated password fields. On confirm it passes all
 * three, each converted with chat::toWire, to the server core's setPassword(). The widgets are
 * made once and the window is only closed, never cleared, so typed text is still there at the next
 * opening.
 */
#include "moderatorpassworddialog.h"

#include "servercore.h"
#include "servertexts.h"
#include "textcodec.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace server {

ModeratorPasswordDialog::ModeratorPasswordDialog(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(texts::PasswordDialogTitle);

    const auto label = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    // Each edit starts out holding its own name, shown as stars.
    const auto edit = [this](const char *name) {
        // The starting text is the object name itself, not an empty string.
        auto *e = new QLineEdit(QString::fromLatin1(name), this);
        e->setObjectName(QString::fromLatin1(name));
        e->setEchoMode(QLineEdit::Password);
        return e;
    };
    m_heading = label("Label1", texts::SetPasswordHeading);
    m_oldPasswordLabel = label("Label4", texts::OldPassword);
    m_newPasswordLabel = label("Label2", texts::NewPassword);
    m_repeatPasswordLabel = label("Label3", texts::RepeatNewPassword);
    // Object names follow the header: Edit3 is the old password, Edit1 the new one, Edit2 the
    // repeat.
    m_oldPasswordField = edit("Edit3");
    m_newPasswordField = edit("Edit1");
    m_repeatPasswordField = edit("Edit2");
    m_confirmButton = new QPushButton(texts::ConfirmPassword, this);
    m_confirmButton->setObjectName(QStringLiteral("Button1"));
    m_closeButton = new QPushButton(texts::ClosePasswordDialog, this);
    m_closeButton->setObjectName(QStringLiteral("Button2"));

    // Labels sit in column 0 and fields in column 1, while the heading spans both columns.
    auto *grid = new QGridLayout(this);
    grid->addWidget(m_heading, 0, 0, 1, 2);
    grid->addWidget(m_oldPasswordLabel, 1, 0);
    grid->addWidget(m_oldPasswordField, 1, 1);
    grid->addWidget(m_newPasswordLabel, 2, 0);
    grid->addWidget(m_newPasswordField, 2, 1);
    grid->addWidget(m_repeatPasswordLabel, 3, 0);
    grid->addWidget(m_repeatPasswordField, 3, 1);
    grid->addWidget(m_confirmButton, 4, 0);
    grid->addWidget(m_closeButton, 4, 1);

    connect(m_confirmButton, &QPushButton::clicked, this, &ModeratorPasswordDialog::onConfirmClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &ModeratorPasswordDialog::onCloseClicked);
}

void ModeratorPasswordDialog::onConfirmClicked()
{
    // Whatever the outcome, the dialog closes; a refusal reaches the server
    // window, which shows it.
    if (m_core)
        m_core->setPassword(chat::toWire(m_oldPasswordField->text()), chat::toWire(m_newPasswordField->text()), chat::toWire(m_repeatPasswordField->text()));
    close();
}

void ModeratorPasswordDialog::onCloseClicked()
{
    // Closes without sending anything; the fields keep what was typed.
    close();
}

} // namespace server
