/*
 * Builds the server's main window. It has five parallel user lists, a host field, a certificate
 * fingerprint row shown only when the core has a fingerprint, a connection count and the command
 * buttons. setCore() passes the core to the window and to both dialogs; without a core, the button
 * handlers only refresh the buttons. The core feeds the window through setUsers(),
 * setConnectionCount(), reportError() and the other setters. A double-click on the name heading
 * opens the moderator mode dialog, and one on the nick heading opens the password dialog.
 */
#include "serverwindow.h"

#include "moderatorpassworddialog.h"
#include "moderatormodedialog.h"
#include "servercore.h"
#include "servertexts.h"
#include "textcodec.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace server {

namespace {

// Sets the object name and returns the same pointer, so a widget is created, named and stored in
// one expression.
template <typename T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

ServerWindow::ServerWindow(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(texts::WindowTitle);
    resize(544, 345);

    m_heading = named(new QLabel(texts::Heading, this), "Label1");
    QFont big = m_heading->font();
    // The heading uses twice the default point size, in bold.
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    m_heading->setFont(big);
    m_nameHeading = named(new QLabel(texts::UserNameHeading, this), "Label4");
    m_nickHeading = named(new QLabel(texts::UserNickHeading, this), "Label5");
    m_hostHeading = named(new QLabel(texts::UserHostHeading, this), "Label6");
    m_moderatorHeading = named(new QLabel(texts::ModeratorHeading, this), "Label7");
    m_transportHeading = named(new QLabel(texts::TransportHeading, this), "Label8");
    m_nameList = named(new QListWidget(this), "ListBox1");
    m_nickList = named(new QListWidget(this), "ListBox2");
    m_hostList = named(new QListWidget(this), "ListBox3");
    m_moderatorList = named(new QListWidget(this), "ListBox4");
    m_transportList = named(new QListWidget(this), "ListBox5");
    m_hostField = named(new QLineEdit(this), "Edit1");
    m_hostField->setReadOnly(true);
    m_connectionsLabel = named(new QLabel(texts::ActiveConnection, this), "Label2");
    m_connectionCount = named(new QLabel(texts::NoConnectionsYet, this), "Label3");
    m_activateButton = named(new QPushButton(texts::Activate, this), "Button1");
    m_deactivateButton = named(new QPushButton(texts::Deactivate, this), "Button2");
    m_closeButton = named(new QPushButton(texts::Close, this), "Button3");
    m_clearHistory = named(new QPushButton(texts::ClearHistory, this), "ClearHistoryButton");

    auto *grid = new QGridLayout;
    grid->addWidget(m_hostField, 0, 0);
    grid->addWidget(m_nameHeading, 1, 0);
    grid->addWidget(m_nickHeading, 1, 1);
    grid->addWidget(m_hostHeading, 1, 2);
    grid->addWidget(m_nameList, 2, 0);
    grid->addWidget(m_nickList, 2, 1);
    grid->addWidget(m_hostList, 2, 2);
    // What the server knows of each user's connection, narrow, at the right.
    grid->addWidget(m_moderatorHeading, 1, 3);
    grid->addWidget(m_transportHeading, 1, 4);
    grid->addWidget(m_moderatorList, 2, 3);
    grid->addWidget(m_transportList, 2, 4);
    // The name, nick and host columns get three times the stretch of the narrow moderator and
    // transport columns.
    for (int column = 0; column < 3; ++column)
        grid->setColumnStretch(column, 3);
    for (int column = 3; column < 5; ++column)
        grid->setColumnStretch(column, 1);

    FingerprintLabel = named(new QLabel(tr("Certificate fingerprint:"), this), "FingerprintLabel");
    FingerprintEdit = named(new QLineEdit(this), "FingerprintEdit");
    FingerprintEdit->setReadOnly(true);
    // Long: 71 characters, all of them to be read.
    FingerprintEdit->setMinimumWidth(FingerprintEdit->fontMetrics().horizontalAdvance(QString(71, QLatin1Char('0'))) + 12);
    CopyFingerprintButton = named(new QPushButton(tr("&Copy"), this), "CopyFingerprintButton");
    CopyFingerprintButton->setToolTip(tr("Copy the fingerprint, for the users to compare with what their "
                                         "client shows"));
    connect(CopyFingerprintButton, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(FingerprintEdit->text()); });
    auto *fingerprint = new QHBoxLayout;
    fingerprint->addWidget(FingerprintLabel);
    fingerprint->addWidget(FingerprintEdit, 1);
    fingerprint->addWidget(CopyFingerprintButton);
    // The row stays hidden until setCore() finds a fingerprint.
    for (QWidget *w : {static_cast<QWidget *>(FingerprintLabel), static_cast<QWidget *>(FingerprintEdit),
                       static_cast<QWidget *>(CopyFingerprintButton)})
        w->setVisible(false);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_connectionsLabel);
    bottom->addWidget(m_connectionCount);
    bottom->addStretch();
    bottom->addWidget(m_clearHistory);
    bottom->addWidget(m_activateButton);
    bottom->addWidget(m_deactivateButton);
    bottom->addWidget(m_closeButton);

    auto *column = new QVBoxLayout(this);
    column->addWidget(m_heading);
    column->addLayout(grid);
    column->addLayout(fingerprint);
    column->addLayout(bottom);

    // The headings answer double-clicks.
    m_nameHeading->installEventFilter(this);
    // This window is the filter for both headings. eventFilter() turns a double-click on either
    // one into a dialog and consumes the event.
    m_nickHeading->installEventFilter(this);

    m_errorBox = new QMessageBox(QMessageBox::Critical, texts::WindowTitle, QString(), QMessageBox::Ok, this);
    m_errorBox->setObjectName(QStringLiteral("ErrorBox"));
    // Non-modal, so the main window stays usable while an error is shown.
    m_errorBox->setWindowModality(Qt::NonModal);
    // Closing the box resets the count, so the next error starts a fresh box instead of adding to
    // the old count.
    connect(m_errorBox, &QMessageBox::finished, this, [this] {
        m_errorBoxOpen = false;
        m_moreErrors = 0;
        m_firstError.clear();
    });
    m_messageBox = new QMessageBox(QMessageBox::NoIcon, texts::WindowTitle, QString(), QMessageBox::Ok, this);
    m_messageBox->setObjectName(QStringLiteral("MessageBox"));
    m_messageBox->setWindowModality(Qt::NonModal);

    m_clearQuestion = new QMessageBox(QMessageBox::Question, texts::WindowTitle, texts::ClearHistoryQuestion,
                                      QMessageBox::Yes | QMessageBox::No, this);
    m_clearQuestion->setObjectName(QStringLiteral("ClearHistoryQuestion"));
    // No is the default, so pressing Enter does not clear the history.
    m_clearQuestion->setDefaultButton(QMessageBox::No);
    m_clearQuestion->setWindowModality(Qt::NonModal);
    // open() returns at once and the answer arrives here. The history is cleared only on Yes, and
    // only with a core.
    connect(m_clearQuestion, &QMessageBox::finished, this, [this](int result) {
        if (result == QMessageBox::Yes && m_core)
            m_core->clearHistory();
    });

    // The dialogs have no parent. They are separate top-level windows owned by the unique_ptrs and
    // destroyed with this window.
    m_passwordDialog = std::make_unique<ModeratorPasswordDialog>();
    m_modeDialog = std::make_unique<ModeratorModeDialog>();

    connect(m_activateButton, &QPushButton::clicked, this, &ServerWindow::onActivateClicked);
    connect(m_deactivateButton, &QPushButton::clicked, this, &ServerWindow::onDeactivateClicked);
    connect(m_closeButton, &QPushButton::clicked, this, &ServerWindow::onCloseClicked);
    connect(m_clearHistory, &QPushButton::clicked, this, &ServerWindow::clearHistoryClick);
}

ServerWindow::~ServerWindow() = default;

void ServerWindow::setCore(ServerCore *core)
{
    m_core = core;
    m_passwordDialog->setCore(core);
    m_modeDialog->setCore(core);
    // A null core empties the fingerprint, which hides its row.
    const QString fingerprint = core ? core->certificateFingerprint() : QString();
    FingerprintEdit->setText(fingerprint);
    for (QWidget *w : {static_cast<QWidget *>(FingerprintLabel), static_cast<QWidget *>(FingerprintEdit),
                       static_cast<QWidget *>(CopyFingerprintButton)})
        w->setVisible(!fingerprint.isEmpty());
    updateButtons();
}

void ServerWindow::updateButtons()
{
    // Activate again while listening would restart slot numbering under the
    // users' feet, so it is offered only while the server is stopped.
    m_activateButton->setEnabled(m_core && !m_core->isActive());
    // Clear history is enabled only when the core reports that it has a history.
    m_clearHistory->setEnabled(m_core && m_core->hasHistory());
}

void ServerWindow::onActivateClicked()
{
    if (m_core)
        m_core->activate();
    // This runs after the core call, so the buttons show what activate() left behind. Activate
    // stays enabled if the server did not start.
    updateButtons();
}

void ServerWindow::onDeactivateClicked()
{
    if (m_core)
        m_core->deactivate();
    updateButtons();
}

void ServerWindow::onCloseClicked()
{
    close();
}

void ServerWindow::clearHistoryClick()
{
    // open() shows the question without blocking; the finished handler set in the constructor acts
    // on the answer.
    m_clearQuestion->open();
}

void ServerWindow::onNameHeadingDoubleClicked()
{
    // show() followed by raise() brings an already open dialog to the front instead of opening a
    // second one.
    m_modeDialog->show();
    m_modeDialog->raise();
}

void ServerWindow::onNickHeadingDoubleClicked()
{
    m_passwordDialog->show();
    m_passwordDialog->raise();
}

bool ServerWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only double-clicks on the two headings are taken; every other event passes on unchanged.
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == m_nameHeading) {
            onNameHeadingDoubleClicked();
            return true;
        }
        if (watched == m_nickHeading) {
            onNickHeadingDoubleClicked();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ServerWindow::closeEvent(QCloseEvent *event)
{
    // Closing the main window ends the program, dialogs included.
    m_passwordDialog->close();
    m_modeDialog->close();
    event->accept();
    // quit() ends the event loop even though the dialogs are separate top-level windows.
    QCoreApplication::quit();
}

void ServerWindow::setUsers(const QList<UserRow> &rows)
{
    // The lists are rebuilt from scratch each time, and row i of every list is the same user.
    m_nameList->clear();
    m_nickList->clear();
    m_hostList->clear();
    m_moderatorList->clear();
    m_transportList->clear();
    for (const UserRow &row : rows) {
        m_nameList->addItem(chat::fromWire(row.name));
        m_nickList->addItem(chat::fromWire(row.nick));
        m_hostList->addItem(chat::fromWire(row.host));
        m_moderatorList->addItem(texts::moderatorText(row));
        m_transportList->addItem(texts::transportText(row));
    }
}

void ServerWindow::setConnectionCount(int count)
{
    m_connectionCount->setText(texts::connectionCount(count));
}

void ServerWindow::clearConnectionCount()
{
    // Leaves the label blank instead of showing a count.
    m_connectionCount->clear();
}

void ServerWindow::setHostName(const QString &text)
{
    m_hostField->setText(text);
}

void ServerWindow::reportError(const ServerError &error)
{
    // While the box is up, later errors keep the first message and raise a count. For example, the
    // third error shows the first message with a count of 2 more.
    if (m_errorBoxOpen) {
        ++m_moreErrors;
        m_errorBox->setText(texts::withMoreErrors(m_firstError, m_moreErrors));
        return;
    }
    m_errorBoxOpen = true;
    m_firstError = texts::error(error);
    m_moreErrors = 0;
    m_errorBox->setText(m_firstError);
    // open() does not block; the finished handler resets the counters once the user closes the
    // box.
    m_errorBox->open();
}

// A plain message box with an OK button.
void ServerWindow::reportPasswordRefused(PasswordResult why)
{
    m_messageBox->setText(texts::passwordRefused(why));
    // A new refusal replaces the text of a box that is already up instead of opening another one.
    if (!m_messageBox->isVisible())
        m_messageBox->open();
}

void ServerWindow::showNewFramedPassword(const QString &password, const QString &file)
{
    // Each call makes a new box that is deleted on close, so every password shown gets its own
    // window.
    auto *box = new QMessageBox(QMessageBox::Information, texts::WindowTitle,
                                tr("Moderators on the framed transport log in with this password:\n\n%1\n\n"
                                   "It is kept in %2, readable by the server's user only, and shown this once. "
                                   "The legacy port's password is another, which every legacy client is sent.")
                                    .arg(password, file),
                                QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("FramedPasswordBox"));
    // Plain text keeps the password from being read as markup, and it can be selected with the
    // mouse for copying.
    box->setTextFormat(Qt::PlainText);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    box->setWindowModality(Qt::NonModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // show(), not open(): the window stays usable while the box is up.
    box->show();
}

// Log lines from the core are dropped here.
void ServerWindow::logLine(const QString &)
{
    // The window shows its state in its lists and boxes; it keeps no log.
}

} // namespace server
