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
        auto *e = new QLineEdit(QString::fromLatin1(name), this);
        e->setObjectName(QString::fromLatin1(name));
        e->setEchoMode(QLineEdit::Password);
        return e;
    };
    Label1 = label("Label1", texts::SetPasswordHeading);
    Label4 = label("Label4", texts::OldPassword);
    Label2 = label("Label2", texts::NewPassword);
    Label3 = label("Label3", texts::RepeatNewPassword);
    Edit3 = edit("Edit3");
    Edit1 = edit("Edit1");
    Edit2 = edit("Edit2");
    Button1 = new QPushButton(texts::ConfirmPassword, this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(texts::ClosePasswordDialog, this);
    Button2->setObjectName(QStringLiteral("Button2"));

    auto *grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0, 1, 2);
    grid->addWidget(Label4, 1, 0);
    grid->addWidget(Edit3, 1, 1);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(Edit1, 2, 1);
    grid->addWidget(Label3, 3, 0);
    grid->addWidget(Edit2, 3, 1);
    grid->addWidget(Button1, 4, 0);
    grid->addWidget(Button2, 4, 1);

    connect(Button1, &QPushButton::clicked, this, &ModeratorPasswordDialog::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &ModeratorPasswordDialog::Button2Click);
}

void ModeratorPasswordDialog::Button1Click()
{
    // Whatever the outcome, the dialog closes; a refusal reaches the server
    // window, which shows it.
    if (m_core)
        m_core->setPassword(chat::toWire(Edit3->text()), chat::toWire(Edit1->text()), chat::toWire(Edit2->text()));
    close();
}

void ModeratorPasswordDialog::Button2Click()
{
    close();
}

} // namespace server
