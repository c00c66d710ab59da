/*
 * Builds the Send File form: a nick, a file path and a Browse button, with both texts handed to
 * the core's offers on OK. The path can be typed, chosen through Browse, or chosen by
 * double-clicking the path field, which the dialog's own event filter turns into a browse. A hook
 * set by tests replaces the file dialog. Cancel only hides the window, so both texts stay between
 * showings.
 */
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
    // Only the starting size is set; how small the dialog may become is left to the layout.
    resize(240, 228);

    sendingToLabel = new QLabel(tr("Sending File To"), this);
    sendingToLabel->setObjectName(QStringLiteral("Label1"));
    sendingToLabel->setFont(headingFont(sendingToLabel->font()));
    nickLabel = new QLabel(tr("Nick"), this);
    nickLabel->setObjectName(QStringLiteral("Label2"));
    nickField = new QLineEdit(this);
    nickField->setObjectName(QStringLiteral("Edit1"));
    nickLabel->setBuddy(nickField);
    fileLabel = new QLabel(tr("File Name :"), this);
    fileLabel->setObjectName(QStringLiteral("Label3"));
    fileField = new QLineEdit(this);
    fileField->setObjectName(QStringLiteral("Edit2"));
    fileLabel->setBuddy(fileField);
    // Installing the filter lets the dialog catch double-clicks on the path field; see
    // eventFilter.
    fileField->installEventFilter(this);
    browseButton = new QPushButton(tr("&Browse..."), this);
    browseButton->setObjectName(QStringLiteral("Button1"));
    // Without this, Browse would become the default button while it has focus, and Enter would
    // browse instead of pressing OK.
    browseButton->setAutoDefault(false);
    const ButtonPair pair = okCancelButtons(this, {tr("OK"), tr("Cancel")});
    okButton = pair.ok;
    cancelButton = pair.cancel;

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sendingToLabel);
    layout->addWidget(nickLabel);
    layout->addWidget(nickField);
    layout->addWidget(fileLabel);
    layout->addWidget(fileField);
    auto *browse = new QHBoxLayout;
    browse->addStretch();
    browse->addWidget(browseButton);
    layout->addLayout(browse);
    // The stretch keeps the OK/Cancel row at the bottom when the dialog is taller than its
    // contents.
    layout->addStretch();
    layout->addLayout(pair.row);

    connect(okButton, &QPushButton::clicked, this, &SendFileDialog::onOkClicked);
    connect(cancelButton, &QPushButton::clicked, this, &SendFileDialog::onCancelClicked);
    connect(browseButton, &QPushButton::clicked, this, &SendFileDialog::onBrowseClicked);
}

void SendFileDialog::showEvent(QShowEvent *event)
{
    // Opened at a fixed place on the screen, not centred.
    move(227, 123);
    QDialog::showEvent(event);
}

bool SendFileDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == fileField && event->type() == QEvent::MouseButtonDblClick) {
        onFileFieldDoubleClicked();
        // Returning true stops the line edit from also selecting the word under the mouse.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void SendFileDialog::setNick(const QString &nick)
{
    nickField->setText(nick);
}

void SendFileDialog::focusFileField()
{
    fileField->setFocus();
}

// Only the nick goes through canCarry and toWire; the file path is passed on as the QString typed.
void SendFileDialog::onOkClicked()
{
    // The core checks the fields, offers the file and closes the dialog; a
    // refused check leaves it open with its text.
    if (m_core.canCarry(nickField->text()))
        m_core.offers().offerFile(chat::toWire(nickField->text()), fileField->text());
}

void SendFileDialog::onCancelClicked()
{
    hide();
}

void SendFileDialog::onBrowseClicked()
{
    QString path;
    if (m_openFileHook) {
        path = m_openFileHook();
    } else {
        // OpenDialog1: no title, no filter.
        QFileDialog dialog(this);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // Checking selectedFiles as well means an accepted dialog with no file still leaves path
        // empty.
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            path = dialog.selectedFiles().constFirst();
    }
    // A cancelled dialog leaves the field as it was.
    if (!path.isEmpty())
        fileField->setText(QDir::toNativeSeparators(path));
}

void SendFileDialog::onFileFieldDoubleClicked()
{
    onBrowseClicked();
}

} // namespace client
