#include "connectdialog.h"

#include "clientcore.h"
#include "dialoglook.h"
#include "textcodec.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace client {

ConnectDialog::ConnectDialog(ClientCore &core, QWidget *parent) : QDialog(parent), m_core(core)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(tr("Connection and Registration"));
    setModal(false);

    Label1 = new QLabel(tr("Enter Your Name :"), this);
    Label2 = new QLabel(tr("NickName :"), this);
    Label3 = new QLabel(tr("(14 Character Max)"), this);
    QFont small = Label3->font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    Label3->setFont(small);
    Label4 = new QLabel(tr("Host Name :"), this);
    Edit1 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    Edit3 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit3->setObjectName(QStringLiteral("Edit3"));
    // The host may carry the server's port.
    Edit3->setPlaceholderText(tr("host or host:port"));
    Edit2->setMaxLength(ClientCore::MaxNickLength);
    // Back to the limit once an edit has brought a longer nick within it.
    connect(Edit2, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (text.size() <= ClientCore::MaxNickLength)
            Edit2->setMaxLength(ClientCore::MaxNickLength);
    });
    const ButtonPair pair = okCancelButtons(this, {tr("OK"), tr("Cancel")});
    BitBtn1 = pair.ok;
    BitBtn2 = pair.cancel;

    auto *fields = new QGridLayout;
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(Edit1, 0, 1);
    fields->addWidget(Label2, 1, 0);
    fields->addWidget(Edit2, 1, 1);
    fields->addWidget(Label3, 2, 0);
    fields->addWidget(Label4, 3, 0);
    fields->addWidget(Edit3, 3, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(pair.row);

    connect(BitBtn1, &QPushButton::clicked, this, &ConnectDialog::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &ConnectDialog::BitBtn2Click);
}

void ConnectDialog::setNick(const QString &nick)
{
    Edit2->setMaxLength(std::max<int>(ClientCore::MaxNickLength, int(nick.size())));
    Edit2->setText(nick);
}

void ConnectDialog::BitBtn1Click()
{
    // The core sees wire bytes only; whether the typed text fits them is
    // seen here.
    m_core.connectToServer(chat::unencodable(Edit1->text()).isEmpty() && chat::unencodable(Edit2->text()).isEmpty());
}

void ConnectDialog::BitBtn2Click()
{
    hide();
}

} // namespace client
