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

    nameLabel = new QLabel(tr("Enter Your Name :"), this);
    nickLabel = new QLabel(tr("NickName :"), this);
    nickLimitLabel = new QLabel(tr("(14 Character Max)"), this);
    QFont small = nickLimitLabel->font();
    small.setPointSizeF(small.pointSizeF() * 0.8);
    nickLimitLabel->setFont(small);
    hostLabel = new QLabel(tr("Host Name :"), this);
    nameField = new QLineEdit(this);
    nickField = new QLineEdit(this);
    hostField = new QLineEdit(this);
    nameField->setObjectName(QStringLiteral("Edit1"));
    nickField->setObjectName(QStringLiteral("Edit2"));
    hostField->setObjectName(QStringLiteral("Edit3"));
    // The host may carry the server's port.
    hostField->setPlaceholderText(tr("host or host:port"));
    nickField->setValidator(new CharacterLimit(ClientCore::MaxNickLength, nickField));
    const ButtonPair pair = okCancelButtons(this, {tr("OK"), tr("Cancel")});
    okButton = pair.ok;
    cancelButton = pair.cancel;

    auto *fields = new QGridLayout;
    fields->addWidget(nameLabel, 0, 0);
    fields->addWidget(nameField, 0, 1);
    fields->addWidget(nickLabel, 1, 0);
    fields->addWidget(nickField, 1, 1);
    fields->addWidget(nickLimitLabel, 2, 0);
    fields->addWidget(hostLabel, 3, 0);
    fields->addWidget(hostField, 3, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(pair.row);

    connect(okButton, &QPushButton::clicked, this, &ConnectDialog::onOkClicked);
    connect(cancelButton, &QPushButton::clicked, this, &ConnectDialog::onCancelClicked);
}

void ConnectDialog::setNick(const QString &nick)
{
    nickField->setText(nick);
}

void ConnectDialog::onOkClicked()
{
    // The core sees wire bytes only; whether the typed text fits the legacy
    // wire is seen here (the core asks only when it may end up there).
    m_core.connectToServer(chat::unencodable(nameField->text()).isEmpty() && chat::unencodable(nickField->text()).isEmpty());
}

void ConnectDialog::onCancelClicked()
{
    hide();
}

} // namespace client
