#include "sendfiledialog.h"

#include "clientcore.h"
#include "dialoglook.h"
#include "textcodec.h"

#include <QEvent>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace client {

SendFileDialog::SendFileDialog(ClientCore &core, QWidget *parent) : QDialog(parent), m_core(core)
{
    setObjectName(QStringLiteral("Form12"));
    setWindowTitle(tr("Send File"));
    setModal(false);
    resize(240, 228);

    Label1 = new QLabel(tr("Sending File To"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(headingFont(Label1->font()));
    Label2 = new QLabel(tr("Nick"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Label2->setBuddy(Edit1);
    Label3 = new QLabel(tr("File Name :"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Label3->setBuddy(Edit2);
    Edit2->installEventFilter(this);
    Button1 = new QPushButton(tr("&Browse..."), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    const ButtonPair pair = okCancelButtons(this, {tr("OK"), tr("Cancel")});
    BitBtn1 = pair.ok;
    BitBtn2 = pair.cancel;

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(Edit1);
    layout->addWidget(Label3);
    layout->addWidget(Edit2);
    auto *browse = new QHBoxLayout;
    browse->addStretch();
    browse->addWidget(Button1);
    layout->addLayout(browse);
    layout->addStretch();
    layout->addLayout(pair.row);

    connect(BitBtn1, &QPushButton::clicked, this, &SendFileDialog::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &SendFileDialog::BitBtn2Click);
    connect(Button1, &QPushButton::clicked, this, &SendFileDialog::Button1Click);
}

void SendFileDialog::showEvent(QShowEvent *event)
{
    // Opened at a fixed place on the screen, not centred.
    move(227, 123);
    QDialog::showEvent(event);
}

bool SendFileDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit2 && event->type() == QEvent::MouseButtonDblClick) {
        Edit2DblClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void SendFileDialog::setNick(const QString &nick)
{
    Edit1->setText(nick);
}

void SendFileDialog::focusFileField()
{
    Edit2->setFocus();
}

void SendFileDialog::BitBtn1Click()
{
    // The core checks the fields, offers the file and closes the dialog; a
    // refused check leaves it open with its text.
    if (m_core.canCarry(Edit1->text()))
        m_core.offers().offerFile(chat::toWire(Edit1->text()), Edit2->text());
}

void SendFileDialog::BitBtn2Click()
{
    hide();
}

void SendFileDialog::Button1Click()
{
    QString path;
    if (m_openFileHook) {
        path = m_openFileHook();
    } else {
        // OpenDialog1: no title, no filter.
        QFileDialog dialog(this);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            path = dialog.selectedFiles().constFirst();
    }
    // A cancelled dialog leaves the field as it was.
    if (!path.isEmpty())
        Edit2->setText(QDir::toNativeSeparators(path));
}

void SendFileDialog::Edit2DblClick()
{
    Button1Click();
}

} // namespace client
