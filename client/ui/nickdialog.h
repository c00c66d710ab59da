#pragma once

#include <QDialog>
#include <QSize>
#include <QStyle>

class QLabel;
class QLineEdit;
class QPushButton;

namespace client {

class ClientCore;

// A small dialog with a heading, one nick field, OK (the default button) and
// a second button that only hides it. Created hidden at start with the other
// windows and shown modeless; closing only hides it, so its field keeps its
// text. OK goes to the subclass, which hands the typed nick to the core.
class NickDialog : public QDialog
{
    Q_OBJECT
public:
    QLabel *headingLabel;      // Label1: the heading
    QLineEdit *nickField;      // Edit1: the nick
    QPushButton *okButton;     // BitBtn1: OK, the default button
    QPushButton *cancelButton; // BitBtn2: closes the dialog

public Q_SLOTS:
    virtual void onOkClicked() = 0;
    void onCancelClicked();

protected:
    struct Look
    {
        const char *name;
        QString caption;
        QSize minimumSize;
        QString heading;
        QStyle::StandardPixmap closeIcon;
        QString closeText;
    };
    NickDialog(ClientCore &core, const Look &look, QWidget *parent);

    ClientCore &m_core;
};

} // namespace client
