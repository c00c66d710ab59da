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

    Label1 = named(new QLabel(texts::Heading, this), "Label1");
    QFont big = Label1->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    Label1->setFont(big);
    Label4 = named(new QLabel(texts::UserNameHeading, this), "Label4");
    Label5 = named(new QLabel(texts::UserNickHeading, this), "Label5");
    Label6 = named(new QLabel(texts::UserHostHeading, this), "Label6");
    Label7 = named(new QLabel(texts::ModeratorHeading, this), "Label7");
    Label8 = named(new QLabel(texts::TransportHeading, this), "Label8");
    ListBox1 = named(new QListWidget(this), "ListBox1");
    ListBox2 = named(new QListWidget(this), "ListBox2");
    ListBox3 = named(new QListWidget(this), "ListBox3");
    ListBox4 = named(new QListWidget(this), "ListBox4");
    ListBox5 = named(new QListWidget(this), "ListBox5");
    Edit1 = named(new QLineEdit(this), "Edit1");
    Edit1->setReadOnly(true);
    Label2 = named(new QLabel(texts::ActiveConnection, this), "Label2");
    Label3 = named(new QLabel(texts::NoConnectionsYet, this), "Label3");
    Button1 = named(new QPushButton(texts::Activate, this), "Button1");
    Button2 = named(new QPushButton(texts::Deactivate, this), "Button2");
    Button3 = named(new QPushButton(texts::Close, this), "Button3");
    m_clearHistory = named(new QPushButton(texts::ClearHistory, this), "ClearHistoryButton");

    auto *grid = new QGridLayout;
    grid->addWidget(Edit1, 0, 0);
    grid->addWidget(Label4, 1, 0);
    grid->addWidget(Label5, 1, 1);
    grid->addWidget(Label6, 1, 2);
    grid->addWidget(ListBox1, 2, 0);
    grid->addWidget(ListBox2, 2, 1);
    grid->addWidget(ListBox3, 2, 2);
    // What the server knows of each user's connection, narrow, at the right.
    grid->addWidget(Label7, 1, 3);
    grid->addWidget(Label8, 1, 4);
    grid->addWidget(ListBox4, 2, 3);
    grid->addWidget(ListBox5, 2, 4);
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
    for (QWidget *w : {static_cast<QWidget *>(FingerprintLabel), static_cast<QWidget *>(FingerprintEdit),
                       static_cast<QWidget *>(CopyFingerprintButton)})
        w->setVisible(false);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Label2);
    bottom->addWidget(Label3);
    bottom->addStretch();
    bottom->addWidget(m_clearHistory);
    bottom->addWidget(Button1);
    bottom->addWidget(Button2);
    bottom->addWidget(Button3);

    auto *column = new QVBoxLayout(this);
    column->addWidget(Label1);
    column->addLayout(grid);
    column->addLayout(fingerprint);
    column->addLayout(bottom);

    // The headings answer double-clicks.
    Label4->installEventFilter(this);
    Label5->installEventFilter(this);

    m_errorBox = new QMessageBox(QMessageBox::Critical, texts::WindowTitle, QString(), QMessageBox::Ok, this);
    m_errorBox->setObjectName(QStringLiteral("ErrorBox"));
    m_errorBox->setWindowModality(Qt::NonModal);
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
    m_clearQuestion->setDefaultButton(QMessageBox::No);
    m_clearQuestion->setWindowModality(Qt::NonModal);
    connect(m_clearQuestion, &QMessageBox::finished, this, [this](int result) {
        if (result == QMessageBox::Yes && m_core)
            m_core->clearHistory();
    });

    m_passwordDialog = std::make_unique<ModeratorPasswordDialog>();
    m_modeDialog = std::make_unique<ModeratorModeDialog>();

    connect(Button1, &QPushButton::clicked, this, &ServerWindow::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &ServerWindow::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &ServerWindow::Button3Click);
    connect(m_clearHistory, &QPushButton::clicked, this, &ServerWindow::clearHistoryClick);
}

ServerWindow::~ServerWindow() = default;

void ServerWindow::setCore(ServerCore *core)
{
    m_core = core;
    m_passwordDialog->setCore(core);
    m_modeDialog->setCore(core);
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
    Button1->setEnabled(m_core && !m_core->isActive());
    m_clearHistory->setEnabled(m_core && m_core->hasHistory());
}

void ServerWindow::Button1Click()
{
    if (m_core)
        m_core->activate();
    updateButtons();
}

void ServerWindow::Button2Click()
{
    if (m_core)
        m_core->deactivate();
    updateButtons();
}

void ServerWindow::Button3Click()
{
    close();
}

void ServerWindow::clearHistoryClick()
{
    m_clearQuestion->open();
}

void ServerWindow::Label4DblClick()
{
    m_modeDialog->show();
    m_modeDialog->raise();
}

void ServerWindow::Label5DblClick()
{
    m_passwordDialog->show();
    m_passwordDialog->raise();
}

bool ServerWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == Label4) {
            Label4DblClick();
            return true;
        }
        if (watched == Label5) {
            Label5DblClick();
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
    QCoreApplication::quit();
}

void ServerWindow::setUsers(const QList<UserRow> &rows)
{
    ListBox1->clear();
    ListBox2->clear();
    ListBox3->clear();
    ListBox4->clear();
    ListBox5->clear();
    for (const UserRow &row : rows) {
        ListBox1->addItem(chat::fromWire(row.name));
        ListBox2->addItem(chat::fromWire(row.nick));
        ListBox3->addItem(chat::fromWire(row.host));
        ListBox4->addItem(texts::moderatorText(row));
        ListBox5->addItem(texts::transportText(row));
    }
}

void ServerWindow::setConnectionCount(int count)
{
    Label3->setText(texts::connectionCount(count));
}

void ServerWindow::clearConnectionCount()
{
    Label3->clear();
}

void ServerWindow::setHostName(const QString &text)
{
    Edit1->setText(text);
}

void ServerWindow::reportError(const ServerError &error)
{
    if (m_errorBoxOpen) {
        ++m_moreErrors;
        m_errorBox->setText(texts::withMoreErrors(m_firstError, m_moreErrors));
        return;
    }
    m_errorBoxOpen = true;
    m_firstError = texts::error(error);
    m_moreErrors = 0;
    m_errorBox->setText(m_firstError);
    m_errorBox->open();
}

// A plain message box with an OK button.
void ServerWindow::reportPasswordRefused(PasswordResult why)
{
    m_messageBox->setText(texts::passwordRefused(why));
    if (!m_messageBox->isVisible())
        m_messageBox->open();
}

void ServerWindow::showNewFramedPassword(const QString &password, const QString &file)
{
    auto *box = new QMessageBox(QMessageBox::Information, texts::WindowTitle,
                                tr("Moderators on the framed transport log in with this password:\n\n%1\n\n"
                                   "It is kept in %2, readable by the server's user only, and shown this once. "
                                   "The legacy port's password is another, which every legacy client is sent.")
                                    .arg(password, file),
                                QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("FramedPasswordBox"));
    box->setTextFormat(Qt::PlainText);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    box->setWindowModality(Qt::NonModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // show(), not open(): the window stays usable while the box is up.
    box->show();
}

void ServerWindow::logLine(const QString &)
{
    // The window shows its state in its lists and boxes; it keeps no log.
}

} // namespace server
