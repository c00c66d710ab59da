#pragma once

#include <QDialog>

#include <functional>

class QAbstractItemModel;
class QLabel;
class QTreeView;
class QLineEdit;
class QPushButton;

namespace client {

class ClientCore;

// Form2, "Connection and Registration": name, nick and server host. Its nick field
// Edit2 is the client's own nick for as long as the program runs: chat lines
// and Register read it, the nick list and the nick commands write it.
//
// Below the fields, the rooms found on the LAN (a FoundRooms model, live):
// name, host, users, a lock when the room speaks TLS, and a warning on a
// room whose announced certificate is not the one trusted for it. A
// double-click, or Enter while the list has the focus, connects to the room
// chosen; typing an address and OK works as ever.
class ConnectDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 5;

    ConnectDialog(ClientCore &core, QWidget *parent = nullptr);

    QLabel *nameLabel;         // Label1: "Enter Your Name :"
    QLabel *nickLabel;         // Label2: "NickName :"
    QLabel *nickLimitLabel;    // Label3: "(14 Character Max)"
    QLabel *hostLabel;         // Label4: "Host Name :"
    QLineEdit *nameField;      // Edit1: name
    QLineEdit *nickField;      // Edit2: nick
    QLineEdit *hostField;      // Edit3: host
    QPushButton *okButton;     // BitBtn1: OK
    QPushButton *cancelButton; // BitBtn2: Cancel
    QLabel *roomsLabel;        // "Rooms found on the LAN:"
    QTreeView *roomList;       // the rooms found

    // A FoundRooms role of the list's rows: the announced certificate
    // differs from the one trusted for that server.
    static constexpr int MarkedRole = Qt::UserRole + 100;

    // The rooms to list (a FoundRooms model, which must outlive the dialog).
    void setRooms(QAbstractItemModel *rooms);
    // The certificate trusted for a server ("host:port" of its framed port),
    // empty when none is.
    void setTrustLookup(std::function<QString(const QString &server)> lookup);

    // Puts the own nick into Edit2. The field stops the user's typing at
    // the registration's longest nick, but a longer nick the program sets
    // (a ghost nick) stays whole until the user edits it.
    void setNick(const QString &nick);

Q_SIGNALS:
    // Before each connection OK starts: the framed port of the room chosen
    // from the list, or 0 for an address typed (the program's own choice).
    void framedPortChosen(quint16 port);
    // The dialog was shown or hidden: the finder asks while it is shown.
    void shownChanged(bool shown);

public Q_SLOTS:
    void onOkClicked();
    void onCancelClicked();
    // Connects to the room at `index` of the list.
    void onRoomActivated(const QModelIndex &index);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // Puts the room's address into the host field.
    void chooseRoom(const QModelIndex &index);

    ClientCore &m_core;
    std::function<QString(const QString &)> m_trustLookup;
    // The host field's text and framed port of the room chosen last.
    QString m_chosenAddress;
    quint16 m_chosenFramedPort = 0;
};

} // namespace client
