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

#include <QValidator>

#include <algorithm>

namespace client {

namespace {

// Holds a field to a number of user-perceived characters, as maxLength
// holds it to UTF-16 units: "👍🏽" is one character, not four units. A longer
// text that is already there (a remembered nick) stays until an edit.
class CharacterLimit : public QValidator
{
public:
    CharacterLimit(int limit, QLineEdit *edit) : QValidator(edit), m_limit(limit), m_edit(edit) {}
    State validate(QString &input, int &) const override
    {
        const qsizetype count = chat::graphemeCount(chat::toWire(input));
        if (count <= m_limit)
            return Acceptable;
        // An edit that makes an over-long text shorter is let through.
        return count < chat::graphemeCount(chat::toWire(m_edit->text())) ? Intermediate : Invalid;
    }

private:
    int m_limit;
    QLineEdit *m_edit;
};

} // namespace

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
    Edit2->setValidator(new CharacterLimit(ClientCore::MaxNickLength, Edit2));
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
    Edit2->setText(nick);
}

void ConnectDialog::BitBtn1Click()
{
    // The core sees wire bytes only; whether the typed text fits the legacy
    // wire is seen here (the core asks only when it may end up there).
    m_core.connectToServer(chat::unencodable(Edit1->text()).isEmpty() && chat::unencodable(Edit2->text()).isEmpty());
}

void ConnectDialog::BitBtn2Click()
{
    hide();
}

} // namespace client
