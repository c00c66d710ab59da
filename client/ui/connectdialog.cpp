#include "connectdialog.h"

#include "clientcore.h"
#include "dialoglook.h"
#include "foundrooms.h"
#include "textcodec.h"

#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QTreeView>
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

// The list's look of a FoundRooms row: a lock before the name of a room that
// speaks TLS, and a warning on one whose announced certificate differs from
// the one trusted for it.
class RoomListLook : public QIdentityProxyModel
{
public:
    RoomListLook(std::function<QString(const QString &)> *lookup, QObject *parent)
        : QIdentityProxyModel(parent), m_lookup(lookup)
    {
    }

    bool marked(const QModelIndex &index) const
    {
        const QString announced = QIdentityProxyModel::data(index, FoundRooms::FingerprintRole).toString();
        if (announced.isEmpty() || !*m_lookup)
            return false;
        const QString trusted = (*m_lookup)(QIdentityProxyModel::data(index, FoundRooms::ServerKeyRole).toString());
        return !trusted.isEmpty() && trusted != announced;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == ConnectDialog::MarkedRole)
            return marked(index);
        const bool tls = QIdentityProxyModel::data(index, FoundRooms::TlsRole).toBool();
        if (role == Qt::DisplayRole && index.column() == FoundRooms::NameColumn) {
            QString name = QIdentityProxyModel::data(index, role).toString();
            if (tls)
                name.prepend(QStringLiteral("\U0001F512 "));
            if (marked(index))
                name.prepend(QStringLiteral("\u26A0 "));
            return name;
        }
        if (role == Qt::ToolTipRole) {
            if (marked(index))
                return ConnectDialog::tr("Not the certificate trusted for this server: the room may not be the one "
                                         "you know");
            return tls ? ConnectDialog::tr("Encrypted (TLS)") : ConnectDialog::tr("Not encrypted");
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    std::function<QString(const QString &)> *m_lookup;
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
    roomsLabel = new QLabel(tr("Rooms found on the LAN:"), this);
    roomList = new QTreeView(this);
    roomList->setObjectName(QStringLiteral("roomList"));
    roomList->setRootIsDecorated(false);
    roomList->setUniformRowHeights(true);
    roomList->setSelectionBehavior(QAbstractItemView::SelectRows);
    roomList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    roomList->setMinimumHeight(roomList->fontMetrics().height() * 6);
    roomsLabel->setBuddy(roomList);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(roomsLabel);
    layout->addWidget(roomList);
    layout->addLayout(pair.row);

    connect(roomList, &QTreeView::doubleClicked, this, &ConnectDialog::onRoomActivated);
    connect(okButton, &QPushButton::clicked, this, &ConnectDialog::onOkClicked);
    connect(cancelButton, &QPushButton::clicked, this, &ConnectDialog::onCancelClicked);
}

void ConnectDialog::setNick(const QString &nick)
{
    nickField->setText(nick);
}

void ConnectDialog::setRooms(QAbstractItemModel *rooms)
{
    auto *look = new RoomListLook(&m_trustLookup, this);
    look->setSourceModel(rooms);
    roomList->setModel(look);
    // The room's name takes what the address and the count leave.
    roomList->header()->setSectionResizeMode(FoundRooms::NameColumn, QHeaderView::Stretch);
    roomList->header()->setSectionResizeMode(FoundRooms::HostColumn, QHeaderView::ResizeToContents);
    roomList->header()->setSectionResizeMode(FoundRooms::UsersColumn, QHeaderView::ResizeToContents);
    roomList->header()->setStretchLastSection(false);
}

void ConnectDialog::setTrustLookup(std::function<QString(const QString &)> lookup)
{
    m_trustLookup = std::move(lookup);
}

void ConnectDialog::chooseRoom(const QModelIndex &index)
{
    m_chosenAddress = index.data(FoundRooms::AddressRole).toString();
    m_chosenFramedPort = quint16(index.data(FoundRooms::FramedPortRole).toUInt());
    hostField->setText(m_chosenAddress);
}

void ConnectDialog::onRoomActivated(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    chooseRoom(index);
    onOkClicked();
}

void ConnectDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Q_EMIT shownChanged(true);
}

void ConnectDialog::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    Q_EMIT shownChanged(false);
}

void ConnectDialog::onOkClicked()
{
    // Enter in the list (which passes it on to OK) means the room chosen there.
    if (roomList->hasFocus() && roomList->currentIndex().isValid())
        chooseRoom(roomList->currentIndex());
    Q_EMIT framedPortChosen(hostField->text() == m_chosenAddress ? m_chosenFramedPort : quint16(0));
    // The core sees wire bytes only; whether the typed text fits the legacy
    // wire is seen here (the core asks only when it may end up there).
    m_core.connectToServer(chat::unencodable(nameField->text()).isEmpty() && chat::unencodable(nickField->text()).isEmpty());
}

void ConnectDialog::onCancelClicked()
{
    hide();
}

} // namespace client
