#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace client {

class ClientCore;

// Form12, "Send File": the nick of the recipient and the full path of the file to
// offer. The core checks both on OK, sends the offer and closes the dialog.
// Created hidden at start with the other windows and shown modeless; closing
// only hides it, so both fields keep their text: they are the only memory of
// the offer, read again when the answer arrives.
class SendFileDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 10;

    SendFileDialog(ClientCore &core, QWidget *parent = nullptr);

    QLabel *sendingToLabel;    // Label1: "Sending File To"
    QLabel *nickLabel;         // Label2: "Nick"
    QLineEdit *nickField;      // Edit1: the recipient's nick
    QLabel *fileLabel;         // Label3: "File Name :"
    QLineEdit *fileField;      // Edit2: the full path of the file; a double-click browses
    QPushButton *browseButton; // Button1: "&Browse..."
    QPushButton *okButton;     // BitBtn1: OK, the default button
    QPushButton *cancelButton; // BitBtn2: Cancel, also Esc

    // The online list's "Send File": the selected user's nick, then the focus
    // into the file field.
    void setNick(const QString &nick);
    void focusFileField();

    // OpenDialog1 goes through this hook when set, so that tests can pick a
    // file without a modal dialog; an empty answer is a cancel.
    void setOpenFileHook(std::function<QString()> hook) { m_openFileHook = std::move(hook); }

public Q_SLOTS:
    void onOkClicked();
    void onCancelClicked();
    void onBrowseClicked();
    void onFileFieldDoubleClicked();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ClientCore &m_core;
    std::function<QString()> m_openFileHook;
};

} // namespace client
