#include "mainwindow.h"

#include "aboutdialog.h"
#include "chatview.h"
#include "clientcore.h"
#include "clienttexts.h"
#include "moderatorlogindialog.h"
#include "moderatortoolsdialog.h"
#include "sendfiledialog.h"
#include "connectdialog.h"
#include "disconnectdialog.h"
#include "exitdialog.h"
#include "changenickdialog.h"
#include "privatemessagedialog.h"
#include "startgamedialog.h"
#include "whoisdialog.h"
#include "kicktopicdialog.h"
#include "helpwindow.h"
#include "inputlineedit.h"
#include "nickcompleter.h"
#include "textcodec.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace client {

namespace {

// A picture from the desktop's icon theme (Adwaita where the desktop names
// none), or the style's own picture where the theme lacks it.
QIcon themedIcon(const QWidget *widget, const char *name, QStyle::StandardPixmap fallback)
{
    static const bool themeChosen = [] {
        if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
            QIcon::setThemeName(QStringLiteral("Adwaita"));
        return true;
    }();
    Q_UNUSED(themeChosen);
    const QIcon icon = QIcon::fromTheme(QString::fromLatin1(name));
    return icon.isNull() ? widget->style()->standardIcon(fallback) : icon;
}

} // namespace

MainWindow::MainWindow(ClientCore &core, QWidget *parent) : QMainWindow(parent), m_core(core)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(tr("Client"));

    createControls();
    createMenus();

    // The other windows, in the order the program creates them.
    m_connectDialog = new ConnectDialog(m_core, this);
    m_disconnectDialog = new DisconnectDialog(m_core, this);
    m_exitDialog = new ExitDialog(m_core, this);
    m_changeNickDialog = new ChangeNickDialog(m_core, this);
    m_privateMessageDialog = new PrivateMessageDialog(m_core, this);
    m_startGameDialog = new StartGameDialog(m_core, this);
    m_whoIsDialog = new WhoIsDialog(m_core, this);
    m_moderatorLoginDialog = new ModeratorLoginDialog(m_core, this);
    m_moderatorToolsDialog = new ModeratorToolsDialog(m_core, this);
    m_kickTopicDialog = new KickTopicDialog(m_core, this);
    m_sendFileDialog = new SendFileDialog(m_core, this);
    m_aboutDialog = new AboutDialog(this);

    wireCommands();
    wireMainWindowCommands();

    // The size the window always had, centred; it may grow to full screen.
    resize(QSize(615, 420).expandedTo(minimumSizeHint()));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    Edit1->setFocus();
}

void MainWindow::createControls()
{
    // Everything sits in layouts: the chat view and the online list take
    // whatever room the window gains, the input line spans the chat view,
    // and the rows keep the order and the captions they always had.
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("CentralWidget"));
    setCentralWidget(central);

    Panel1 = new QWidget(central);
    Panel1->setObjectName(QStringLiteral("Panel1"));

    struct ButtonSpec
    {
        QToolButton **button;
        const char *name;
        int gapBefore; // room before the button, in pixels: the toolbar's groups
        const char *hint;
        const char *themeIcon;
        QStyle::StandardPixmap glyph;
    };
    const ButtonSpec specs[] = {
        {&SpeedButton1, "SpeedButton1", 0, QT_TR_NOOP("Connect"), "network-transmit-receive-symbolic",
         QStyle::SP_MediaPlay},
        {&SpeedButton2, "SpeedButton2", 0, QT_TR_NOOP("Disconnect"), "network-offline-symbolic", QStyle::SP_MediaStop},
        {&SpeedButton3, "SpeedButton3", 24, QT_TR_NOOP("Change Nickname"), "document-edit-symbolic",
         QStyle::SP_FileDialogDetailedView},
        {&SpeedButton10, "SpeedButton10", 0, QT_TR_NOOP("Private Message"), "mail-message-new-symbolic",
         QStyle::SP_MessageBoxInformation},
        {&SpeedButton4, "SpeedButton4", 0, QT_TR_NOOP("Game"), "applications-games-symbolic",
         QStyle::SP_DialogHelpButton},
        {&SpeedButton5, "SpeedButton5", 0, QT_TR_NOOP("Who Is"), "avatar-default-symbolic",
         QStyle::SP_FileDialogInfoView},
        {&SpeedButton12, "SpeedButton12", 0, QT_TR_NOOP("Send File"), "document-send-symbolic", QStyle::SP_ArrowUp},
        {&SpeedButton6, "SpeedButton6", 42, QT_TR_NOOP("Cut"), "edit-cut-symbolic", QStyle::SP_TrashIcon},
        {&SpeedButton7, "SpeedButton7", 0, QT_TR_NOOP("Copy"), "edit-copy-symbolic", QStyle::SP_FileIcon},
        {&SpeedButton9, "SpeedButton9", 0, QT_TR_NOOP("Paste"), "edit-paste-symbolic", QStyle::SP_DialogApplyButton},
        {&SpeedButton8, "SpeedButton8", -1, QT_TR_NOOP("Help"), "help-browser-symbolic",
         QStyle::SP_TitleBarContextHelpButton},
    };
    auto *toolbar = new QHBoxLayout(Panel1);
    toolbar->setContentsMargins(2, 2, 2, 2);
    toolbar->setSpacing(1);
    for (const ButtonSpec &s : specs) {
        auto *b = new QToolButton(Panel1);
        b->setObjectName(QString::fromLatin1(s.name));
        b->setFixedSize(23, 22);
        b->setAutoRaise(true);
        b->setIcon(themedIcon(this, s.themeIcon, s.glyph));
        b->setAccessibleName(tr(s.hint));
        b->setStatusTip(tr(s.hint));
        if (s.gapBefore < 0)
            toolbar->addStretch(1); // Help stands at the far end
        else if (s.gapBefore > 0)
            toolbar->addSpacing(s.gapBefore);
        toolbar->addWidget(b);
        *s.button = b;
    }
    // Every button shows its hint as a tool tip, except "Help".
    for (QToolButton *b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton10, SpeedButton4, SpeedButton5,
                           SpeedButton12, SpeedButton6, SpeedButton7, SpeedButton9})
        b->setToolTip(b->accessibleName());
    // Connect and Disconnect are the toggle buttons of one group; each click
    // that leaves one down opens its dialog and raises it again.
    SpeedButton1->setCheckable(true);
    SpeedButton2->setCheckable(true);

    label4 = new QLabel(tr("Topic :"), central);
    label4->setObjectName(QStringLiteral("label4"));
    Label5 = new QLabel(central);
    Label5->setObjectName(QStringLiteral("Label5"));
    QFont bold = Label5->font();
    bold.setBold(true);
    Label5->setFont(bold);
    // A long topic or nick is cut at the window's edge instead of widening it.
    Label5->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Label5->setTextInteractionFlags(Qt::TextSelectableByMouse);

    SpeedButton11 = new QToolButton(central);
    SpeedButton11->setObjectName(QStringLiteral("SpeedButton11"));
    SpeedButton11->setFixedSize(23, 22);
    SpeedButton11->setAutoRaise(true);
    SpeedButton11->setIcon(themedIcon(this, "dialog-password-symbolic", QStyle::SP_ComputerIcon));

    Label2 = new QLabel(tr("Nick"), central);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    Label1 = new QLabel(tr("Online Users"), central);
    Label1->setObjectName(QStringLiteral("Label1"));

    RichEdit1 = new ChatView(central);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setContextMenuPolicy(Qt::NoContextMenu);
    RichEdit1->setMinimumSize(200, 100);
    RichEdit1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    ListBox1 = new QListWidget(central);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListBox1->setUniformItemSizes(true);
    ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    ListBox1->setMinimumSize(113, 100);
    ListBox1->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    // The picture sits under the online list, beside the input line, where
    // it covers no nick.
    Image2 = new QLabel(central);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setFixedSize(24, 16);
    Image2->setAlignment(Qt::AlignCenter);
    Image2->setPixmap(themedIcon(this, "system-users-symbolic", QStyle::SP_DriveNetIcon)
                          .pixmap(QSize(16, 16), devicePixelRatioF()));

    m_inputLine = new InputLineEdit(central);
    Edit1 = m_inputLine;
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setContextMenuPolicy(Qt::NoContextMenu);

    auto *body = new QGridLayout;
    body->setContentsMargins(21, 4, 12, 6);
    body->setHorizontalSpacing(24);
    body->setVerticalSpacing(4);
    body->addWidget(label4, 0, 0, 1, 2);
    auto *topicRow = new QHBoxLayout;
    topicRow->addWidget(Label5, 1);
    topicRow->addWidget(SpeedButton11);
    body->addLayout(topicRow, 1, 0, 1, 2);
    body->addWidget(Label2, 2, 0);
    body->addWidget(Label1, 2, 1);
    body->addWidget(RichEdit1, 3, 0);
    body->addWidget(ListBox1, 3, 1);
    body->addWidget(Edit1, 4, 0);
    body->addWidget(Image2, 4, 1, Qt::AlignCenter);
    // The chat view takes most of the width the window gains, the list some.
    body->setColumnStretch(0, 4);
    body->setColumnStretch(1, 1);
    body->setRowStretch(3, 1);

    auto *root = new QVBoxLayout(central);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(Panel1);
    root->addLayout(body, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    // Each panel is at least as wide as it always was and as wide as its
    // text needs (the date whole); the host panel takes the rest.
    const int minimumWidths[3] = {80, 200, 50};
    for (int i = 0; i < 3; ++i) {
        auto *panel = new QLabel(StatusBar1);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setMinimumWidth(minimumWidths[i]);
        StatusBar1->addWidget(panel, i == 1 ? 1 : 0);
        StatusPanels[i] = panel;
    }
    StatusPanels[1]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Which transport the connection speaks, "framed" or "legacy".
    TransportPanel = new QLabel(StatusBar1);
    TransportPanel->setObjectName(QStringLiteral("TransportPanel"));
    TransportPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    TransportPanel->setMinimumWidth(60);
    StatusBar1->addWidget(TransportPanel);
    setStatusBar(StatusBar1);
}

void MainWindow::createMenus()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    setMenuBar(MainMenu1);

    auto item = [this](QMenu *menu, const char *name, const char *caption, const QKeySequence &keys) {
        QAction *a = menu->addAction(tr(caption));
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(keys);
        return a;
    };

    FileMenu = MainMenu1->addMenu(tr("&File"));
    Connect1 = item(FileMenu, "Connect1", QT_TR_NOOP("&Connect"), QKeySequence(Qt::CTRL | Qt::Key_O));
    Disconnect1 = item(FileMenu, "Disconnect1", QT_TR_NOOP("&Disconnect"), QKeySequence(Qt::CTRL | Qt::Key_D));
    FileMenu->addSeparator();
    SaveChat1 = item(FileMenu, "SaveChat1", QT_TR_NOOP("&Save Chat"), QKeySequence(Qt::CTRL | Qt::Key_S));
    FileMenu->addSeparator();
    Exit1 = item(FileMenu, "Exit1", QT_TR_NOOP("E&xit"), QKeySequence());

    EditMenu = MainMenu1->addMenu(tr("&Edit"));
    Cut1 = item(EditMenu, "Cut1", QT_TR_NOOP("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X));
    Copy1 = item(EditMenu, "Copy1", QT_TR_NOOP("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C));
    Paste1 = item(EditMenu, "Paste1", QT_TR_NOOP("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V));

    ToolsMenu = MainMenu1->addMenu(tr("&Tools"));
    P1 = item(ToolsMenu, "P1", QT_TR_NOOP("Private &Message"), QKeySequence(Qt::CTRL | Qt::Key_M));
    Nickname1 = item(ToolsMenu, "Nickname1", QT_TR_NOOP("&Nickname"), QKeySequence(Qt::CTRL | Qt::Key_N));
    WhoIs1 = item(ToolsMenu, "WhoIs1", QT_TR_NOOP("&WhoIs"), QKeySequence(Qt::CTRL | Qt::Key_W));
    Game1 = item(ToolsMenu, "Game1", QT_TR_NOOP("&Game"), QKeySequence(Qt::CTRL | Qt::Key_G));
    Se1 = item(ToolsMenu, "Se1", QT_TR_NOOP("Send &File"), QKeySequence(Qt::CTRL | Qt::Key_F));
    ModeratorMenu1 = item(ToolsMenu, "ModeratorMenu1", QT_TR_NOOP("&Moderator Menu"),
                          QKeySequence(Qt::CTRL | Qt::Key_M));
    Modmenu1 = item(ToolsMenu, "Modmenu1", QT_TR_NOOP("Moderator Menu"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_M));
    // Enabled while a file goes out or comes in.
    CancelTransfer1 = ToolsMenu->addAction(tr("&Cancel Transfer"));
    CancelTransfer1->setObjectName(QStringLiteral("CancelTransfer1"));
    CancelTransfer1->setEnabled(false);

    // Settings of the user's own, remembered between runs.
    ToolsMenu->addSeparator();
    Timestamps1 = ToolsMenu->addAction(tr("Show &Times"));
    Timestamps1->setObjectName(QStringLiteral("Timestamps1"));
    Timestamps1->setCheckable(true);
    Notifications1 = ToolsMenu->addAction(tr("Desktop N&otifications"));
    Notifications1->setObjectName(QStringLiteral("Notifications1"));
    Notifications1->setCheckable(true);
    // Offered only where the desktop has a tray to show them.
    Notifications1->setEnabled(QSystemTrayIcon::isSystemTrayAvailable());

    Help1 = MainMenu1->addAction(tr("&Help"));
    Help1->setObjectName(QStringLiteral("Help1"));
    About1 = MainMenu1->addAction(tr("About"));
    About1->setObjectName(QStringLiteral("About1"));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Cut2 = item(PopupMenu1, "Cut2", QT_TR_NOOP("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X));
    Copy2 = item(PopupMenu1, "Copy2", QT_TR_NOOP("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C));
    Paste2 = item(PopupMenu1, "Paste2", QT_TR_NOOP("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_P));
    // The pop-up menu's keys work in the whole window at all times and are
    // looked up before the main menu's. Ctrl+X and Ctrl+C therefore belong to
    // the pop-up alone, and Ctrl+M to "Private Message", the first of its two
    // items: the main menu shows those keys but does not take them.
    addActions({Cut2, Copy2, Paste2});
    for (QAction *shown : {Cut1, Copy1, ModeratorMenu1})
        shown->setShortcutContext(Qt::WidgetShortcut);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    PrivateMessage1 = item(PopupMenu2, "PrivateMessage1", QT_TR_NOOP("Private Message"), QKeySequence());
    WhoIs2 = item(PopupMenu2, "WhoIs2", QT_TR_NOOP("Who Is"), QKeySequence());
    SendFile1 = item(PopupMenu2, "SendFile1", QT_TR_NOOP("Send File"), QKeySequence());
    Kick1 = item(PopupMenu2, "Kick1", QT_TR_NOOP("Kick"), QKeySequence());
    connect(ListBox1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu2->popup(ListBox1->viewport()->mapToGlobal(at)); });
}

void MainWindow::wireCommands()
{
    connect(SpeedButton1, &QToolButton::clicked, this, &MainWindow::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &MainWindow::SpeedButton2Click);
    connect(Connect1, &QAction::triggered, this, &MainWindow::Connect1Click);
    connect(Disconnect1, &QAction::triggered, this, &MainWindow::Disconnect1Click);
    connect(Exit1, &QAction::triggered, this, &MainWindow::Exit1Click);

    for (QAction *a : {Cut1, Cut2})
        connect(a, &QAction::triggered, this, &MainWindow::Cut1Click);
    for (QAction *a : {Copy1, Copy2})
        connect(a, &QAction::triggered, this, &MainWindow::Copy1Click);
    for (QAction *a : {Paste1, Paste2})
        connect(a, &QAction::triggered, this, &MainWindow::Paste1Click);
    connect(SpeedButton6, &QToolButton::clicked, this, &MainWindow::Cut1Click);
    connect(SpeedButton7, &QToolButton::clicked, this, &MainWindow::Copy1Click);
    connect(SpeedButton9, &QToolButton::clicked, this, &MainWindow::Paste1Click);

    // Commands that open a dialog.
    auto opens = [this](auto *sender, auto signal, Dialog d) {
        connect(sender, signal, this, [this, d] { showDialog(d); });
    };
    opens(SpeedButton3, &QToolButton::clicked, Dialog::ChangeNick);
    opens(Nickname1, &QAction::triggered, Dialog::ChangeNick);
    opens(SpeedButton10, &QToolButton::clicked, Dialog::PrivateMessage);
    opens(P1, &QAction::triggered, Dialog::PrivateMessage);
    opens(SpeedButton4, &QToolButton::clicked, Dialog::StartGame);
    opens(Game1, &QAction::triggered, Dialog::StartGame);
    opens(SpeedButton5, &QToolButton::clicked, Dialog::WhoIs);
    opens(WhoIs1, &QAction::triggered, Dialog::WhoIs);
    opens(ModeratorMenu1, &QAction::triggered, Dialog::KickTopic);
    // Kick1 puts the selected user's nick into KickTopicDialog's kick box first.
    connect(Kick1, &QAction::triggered, this, [this] {
        QList<int> lines;
        for (const QModelIndex &index : ListBox1->selectionModel()->selectedRows())
            lines.append(index.row());
        m_kickTopicDialog->fillKickNick(lines);
        showDialog(Dialog::KickTopic);
    });
    opens(Modmenu1, &QAction::triggered, Dialog::ModeratorTools);
    opens(SpeedButton11, &QToolButton::clicked, Dialog::ModeratorTools);
    opens(SpeedButton12, &QToolButton::clicked, Dialog::SendFile);
    opens(Se1, &QAction::triggered, Dialog::SendFile);
    opens(About1, &QAction::triggered, Dialog::About);
    connect(CancelTransfer1, &QAction::triggered, this, [this] { m_core.cancelTransfers(); });

    connect(Edit1, &QLineEdit::returnPressed, this, &MainWindow::Edit1KeyPress);
    // Tab completes the nicks the online list shows.
    m_inputLine->setNickSource([this] {
        QStringList nicks;
        for (int row = 0; row < ListBox1->count(); ++row)
            nicks.append(ListBox1->item(row)->text());
        return nicks;
    });
    connect(m_inputLine, &InputLineEdit::linesPasted, this, &MainWindow::pasteLines);
    connect(Timestamps1, &QAction::triggered, this, [this](bool on) {
        setTimestamps(on);
        Q_EMIT settingsChanged();
    });
    connect(Notifications1, &QAction::triggered, this, [this](bool on) {
        setTrayNotifications(on);
        Q_EMIT settingsChanged();
    });
    connect(RichEdit1, &ChatView::changed, this, &MainWindow::RichEdit1Change);
}

// ------------------------------------------------------------ handlers

void MainWindow::Connect1Click()
{
    showDialog(Dialog::Connect);
}

void MainWindow::SpeedButton1Click(bool down)
{
    if (!down)
        return;
    showDialog(Dialog::Connect);
    SpeedButton1->setChecked(false);
}

void MainWindow::Disconnect1Click()
{
    showDialog(Dialog::Disconnect);
}

void MainWindow::SpeedButton2Click(bool down)
{
    if (!down)
        return;
    showDialog(Dialog::Disconnect);
    SpeedButton2->setChecked(false);
}

void MainWindow::Exit1Click()
{
    showDialog(Dialog::Exit);
}

void MainWindow::Cut1Click()
{
    Edit1->cut();
}

void MainWindow::Copy1Click()
{
    // The chat view's selection first, then the input line's: a selection in
    // the input line wins, and an empty one leaves the clipboard as it is.
    RichEdit1->flush();
    if (RichEdit1->textCursor().hasSelection())
        RichEdit1->copy();
    if (Edit1->hasSelectedText())
        Edit1->copy();
}

void MainWindow::Paste1Click()
{
    // Several lines are not glued into one: pasteLines() asks first.
    m_inputLine->pasteClipboard();
}

void MainWindow::Edit1KeyPress()
{
    const QString text = Edit1->text();
    m_inputLine->remember(text);
    // A refused line stays to be corrected.
    if (m_core.onInputLine(text))
        Edit1->clear();
}

void MainWindow::pasteLines(const QStringList &lines, const QString &text)
{
    const QString question = tr("Send these %1 lines as %1 separate chat lines?").arg(lines.size());
    switch (askUser(BoxKind::Confirmation, question, BoxButton::Yes | BoxButton::No | BoxButton::Cancel)) {
    case BoxButton::Yes:
        // Each one a chat line of its own, in order, never a command. Text
        // the wire cannot carry is not sent at all, and what could not go
        // (no connection) stays in the input line.
        if (!m_core.canCarry(text)) {
            m_inputLine->insertAsOneLine(text);
            break;
        }
        for (qsizetype i = 0; i < lines.size(); ++i) {
            m_inputLine->remember(lines[i]);
            if (!m_core.sendChatLine(chat::toWire(lines[i]))) {
                m_inputLine->insertAsOneLine(lines.mid(i).join(u'\n'));
                break;
            }
        }
        break;
    case BoxButton::No:
        m_inputLine->insertAsOneLine(text);
        break;
    default:
        break;
    }
}

void MainWindow::setTimestamps(bool on)
{
    Timestamps1->setChecked(on);
    RichEdit1->setTimestamps(on);
}

bool MainWindow::timestamps() const
{
    return RichEdit1->timestamps();
}

void MainWindow::setTrayNotifications(bool on)
{
    Notifications1->setChecked(on);
    if (on && !m_tray && QSystemTrayIcon::isSystemTrayAvailable()) {
        m_tray = new QSystemTrayIcon(themedIcon(this, "user-available-symbolic", QStyle::SP_ComputerIcon), this);
        m_tray->setObjectName(QStringLiteral("TrayIcon"));
        m_tray->setToolTip(tr("Client"));
        // A click on the icon or its message brings the window back.
        auto bringBack = [this] {
            showNormal();
            raise();
            activateWindow();
        };
        connect(m_tray, &QSystemTrayIcon::activated, this, bringBack);
        connect(m_tray, &QSystemTrayIcon::messageClicked, this, bringBack);
    }
    if (m_tray)
        m_tray->setVisible(on);
}

bool MainWindow::trayNotifications() const
{
    return Notifications1->isChecked();
}

void MainWindow::attention(Attention what, const QByteArray &text)
{
    // The user is looking: nothing to announce.
    m_unread.setActive(isActiveWindow());
    if (!m_unread.arrived())
        return;
    updateTitle();
    QApplication::alert(this);
    if (m_tray && m_tray->isVisible()) {
        QString heading;
        switch (what) {
        case Attention::PublicLine: heading = tr("New chat line"); break;
        case Attention::PrivateMessage: heading = tr("Private message"); break;
        case Attention::Kicked: heading = tr("You were kicked"); break;
        case Attention::Frozen: heading = tr("You were frozen"); break;
        case Attention::FileOffer: heading = tr("A file is offered"); break;
        }
        m_tray->showMessage(heading, chat::fromWire(text));
    }
}

void MainWindow::updateTitle()
{
    setWindowTitle(UnreadCounter::title(tr("Client"), m_unread.count()));
}

void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange) {
        m_unread.setActive(isActiveWindow());
        updateTitle();
    }
    QMainWindow::changeEvent(event);
}

void MainWindow::RichEdit1Change()
{
    // The newest line is in view (the chat view follows it); the input line
    // keeps the focus.
    if (isEnabled())
        Edit1->setFocus();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // FormClose: leave the server, then the program ends with its main window
    // (and every dialog it owns).
    m_core.onMainWindowClose();
    event->accept();
    endProgram();
}

void MainWindow::contextMenuEvent(QContextMenuEvent *event)
{
    PopupMenu1->popup(event->globalPos());
}

// ------------------------------------------------------------ ClientView

void MainWindow::appendLine(const QByteArray &text, LineKind kind)
{
    // A chat line that names the user stands out.
    const QString shown = chat::fromWire(text);
    const bool mention = kind == LineKind::Chat && mentionsNick(shown, m_connectDialog->Edit2->text());
    RichEdit1->appendLine(shown, kind, mention);
}

void MainWindow::appendText(const QString &text, LineKind kind)
{
    RichEdit1->appendLine(text, kind);
}

void MainWindow::clearChat()
{
    RichEdit1->clearLines();
}

void MainWindow::setProgressLine(TransferDirection direction, const QByteArray &text, LineKind kind)
{
    RichEdit1->setProgressLine(direction, chat::fromWire(text), kind);
}

void MainWindow::endProgressLine(TransferDirection direction)
{
    RichEdit1->endProgressLine(direction);
}

void MainWindow::setOnlineList(const QList<QByteArray> &nicks)
{
    ListBox1->clear();
    for (const QByteArray &nick : nicks)
        ListBox1->addItem(chat::fromWire(nick));
}

void MainWindow::setOwnNickLabel(const QByteArray &nick)
{
    Label2->setText(chat::fromWire(nick));
}

void MainWindow::setTopicLabel(const QByteArray &topic)
{
    Label5->setText(chat::fromWire(topic));
}

void MainWindow::setTransportPanel(const QString &text)
{
    TransportPanel->setText(text);
}

void MainWindow::setStatusPanel(int panel, const QByteArray &text)
{
    if (panel >= 0 && panel < int(StatusPanels.size()))
        StatusPanels[panel]->setText(chat::fromWire(text));
}

QToolButton *MainWindow::button(Command c) const
{
    switch (c) {
    case Command::ConnectButton: return SpeedButton1;
    case Command::DisconnectButton: return SpeedButton2;
    case Command::ChangeNickButton: return SpeedButton3;
    case Command::GameButton: return SpeedButton4;
    case Command::WhoIsButton: return SpeedButton5;
    case Command::CutButton: return SpeedButton6;
    case Command::CopyButton: return SpeedButton7;
    case Command::HelpButton: return SpeedButton8;
    case Command::PasteButton: return SpeedButton9;
    case Command::PrivateMessageButton: return SpeedButton10;
    case Command::ModeratorToolsButton: return SpeedButton11;
    case Command::SendFileButton: return SpeedButton12;
    default: return nullptr;
    }
}

QAction *MainWindow::action(Command c) const
{
    switch (c) {
    case Command::ConnectItem: return Connect1;
    case Command::DisconnectItem: return Disconnect1;
    case Command::SaveChatItem: return SaveChat1;
    case Command::ExitItem: return Exit1;
    case Command::CutItem: return Cut1;
    case Command::CopyItem: return Copy1;
    case Command::PasteItem: return Paste1;
    case Command::PrivateMessageItem: return P1;
    case Command::ChangeNickItem: return Nickname1;
    case Command::WhoIsItem: return WhoIs1;
    case Command::GameItem: return Game1;
    case Command::SendFileItem: return Se1;
    case Command::ModeratorMenuItem: return ModeratorMenu1;
    case Command::ModeratorToolsItem: return Modmenu1;
    case Command::CancelTransferItem: return CancelTransfer1;
    case Command::HelpItem: return Help1;
    case Command::AboutItem: return About1;
    default: return nullptr;
    }
}

void MainWindow::setCommandEnabled(Command command, bool enabled)
{
    if (QToolButton *b = button(command))
        b->setEnabled(enabled);
    else if (QAction *a = action(command)) {
        a->setEnabled(enabled);
        m_itemEnabled[size_t(command)] = enabled;
        syncHiddenKey(command);
    }
}

void MainWindow::setCommandVisible(Command command, bool visible)
{
    if (QToolButton *b = button(command))
        b->setVisible(visible);
    else if (QAction *a = action(command)) {
        a->setVisible(visible);
        syncHiddenKey(command);
    }
}

QWidget *MainWindow::dialog(Dialog d) const
{
    switch (d) {
    case Dialog::Connect: return m_connectDialog;
    case Dialog::Disconnect: return m_disconnectDialog;
    case Dialog::Exit: return m_exitDialog;
    case Dialog::ChangeNick: return m_changeNickDialog;
    case Dialog::PrivateMessage: return m_privateMessageDialog;
    case Dialog::StartGame: return m_startGameDialog;
    case Dialog::WhoIs: return m_whoIsDialog;
    case Dialog::KickTopic: return m_kickTopicDialog;
    case Dialog::ModeratorLogin: return m_moderatorLoginDialog;
    case Dialog::ModeratorTools: return m_moderatorToolsDialog;
    case Dialog::SendFile: return m_sendFileDialog;
    case Dialog::About: return m_aboutDialog;
    }
    return nullptr;
}

void MainWindow::showDialog(Dialog d)
{
    // Modeless; showing an open dialog again only brings it forward.
    QWidget *w = dialog(d);
    w->show();
    w->raise();
    w->activateWindow();
}

void MainWindow::hideDialog(Dialog d)
{
    dialog(d)->hide();
}

BoxButton MainWindow::messageBox(BoxKind kind, const QByteArray &text, BoxButtons buttons)
{
    return askUser(kind, chat::fromWire(text), buttons);
}

BoxButton MainWindow::askUser(BoxKind kind, const QString &text, BoxButtons buttons)
{
    if (m_messageBoxHook)
        return m_messageBoxHook(kind, text, buttons);
    return defaultMessageBox(kind, text, buttons);
}

BoxButton MainWindow::defaultMessageBox(BoxKind kind, const QString &text, BoxButtons buttons)
{
    QMessageBox box(this);
    box.setWindowTitle(texts::ProgramTitle.translated());
    box.setText(text);
    switch (kind) {
    case BoxKind::Plain: box.setIcon(QMessageBox::NoIcon); break;
    case BoxKind::Warning: box.setIcon(QMessageBox::Warning); break;
    case BoxKind::Information: box.setIcon(QMessageBox::Information); break;
    case BoxKind::Confirmation: box.setIcon(QMessageBox::Question); break;
    case BoxKind::Error: box.setIcon(QMessageBox::Critical); break;
    }
    const std::pair<BoxButton, QMessageBox::StandardButton> map[] = {
        {BoxButton::Ok, QMessageBox::Ok},   {BoxButton::Yes, QMessageBox::Yes},
        {BoxButton::No, QMessageBox::No},   {BoxButton::Cancel, QMessageBox::Cancel},
        {BoxButton::Ignore, QMessageBox::Ignore},
    };
    BoxButton first = BoxButton::None;
    for (const auto &[ours, theirs] : map) {
        if (buttons.testFlag(ours)) {
            box.addButton(theirs);
            if (first == BoxButton::None)
                first = ours;
        }
    }
    if (first == BoxButton::None) {
        box.addButton(QMessageBox::Ok);
        first = BoxButton::Ok;
    }
    // Esc or closing the box counts as Cancel where offered, else as Ignore
    // where offered (a file offer closed unanswered is declined), else as
    // the first button.
    const BoxButton onClose = buttons.testFlag(BoxButton::Cancel)   ? BoxButton::Cancel
                              : buttons.testFlag(BoxButton::Ignore) ? BoxButton::Ignore
                                                                    : first;
    for (const auto &[ours, theirs] : map) {
        if (ours == onClose)
            box.setEscapeButton(theirs);
    }
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    for (const auto &[ours, theirs] : map) {
        if (clicked && clicked == box.button(theirs))
            return ours;
    }
    return onClose;
}

QString MainWindow::askSaveFileName(const QString &title, const QString &filter, const QString &defaultSuffix)
{
    if (m_saveFileNameHook)
        return m_saveFileNameHook(title, filter, defaultSuffix);
    QFileDialog dialog(this, title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    // The caller asks about overwriting in its own words.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

void MainWindow::freezeMainWindow()
{
    // The menus stay usable: the core has left only saving the chat, the
    // close question, help and About enabled. Nothing else can send.
    Edit1->setEnabled(false);
    ListBox1->setEnabled(false);
    for (QAction *item : {PrivateMessage1, WhoIs2, SendFile1, Kick1})
        item->setEnabled(false);
    for (Dialog d : {Dialog::Connect, Dialog::Disconnect, Dialog::ChangeNick, Dialog::PrivateMessage,
                     Dialog::StartGame, Dialog::WhoIs, Dialog::KickTopic, Dialog::ModeratorLogin,
                     Dialog::ModeratorTools, Dialog::SendFile}) {
        dialog(d)->hide();
        dialog(d)->setEnabled(false);
    }
}

void MainWindow::endProgram()
{
    if (m_endProgramHook) {
        m_endProgramHook();
        return;
    }
    // The Quit just sent is on its way out; a short grace lets the socket
    // layer hand it to the system before the event loop stops.
    hide();
    QTimer::singleShot(50, qApp, &QCoreApplication::quit);
}

QByteArray MainWindow::ownName() const
{
    return chat::toWire(m_connectDialog->Edit1->text());
}

QByteArray MainWindow::ownNick() const
{
    return chat::toWire(m_connectDialog->Edit2->text());
}

QByteArray MainWindow::serverHost() const
{
    return chat::toWire(m_connectDialog->Edit3->text());
}

void MainWindow::setOwnNick(const QByteArray &nick)
{
    m_connectDialog->setNick(chat::fromWire(nick));
}

QByteArray MainWindow::offerRecipient() const
{
    return chat::toWire(m_sendFileDialog->Edit1->text());
}

QString MainWindow::offerFilePath() const
{
    return m_sendFileDialog->Edit2->text();
}

// ------------------------------------------------------------ main window commands

void MainWindow::wireMainWindowCommands()
{
    // Menu items start enabled, as the toolkit creates them.
    m_itemEnabled.fill(true);

    // The menu items' pictures, from the same theme as the toolbar's.
    struct ItemIcon
    {
        QAction *item;
        const char *themeIcon;
        QStyle::StandardPixmap glyph;
    };
    const ItemIcon icons[] = {
        {Connect1, "network-transmit-receive-symbolic", QStyle::SP_MediaPlay},
        {Disconnect1, "network-offline-symbolic", QStyle::SP_MediaStop},
        {SaveChat1, "document-save-as-symbolic", QStyle::SP_DialogSaveButton},
        {Exit1, "application-exit-symbolic", QStyle::SP_DialogCloseButton},
        {Cut1, "edit-cut-symbolic", QStyle::SP_TrashIcon},
        {Cut2, "edit-cut-symbolic", QStyle::SP_TrashIcon},
        {Copy1, "edit-copy-symbolic", QStyle::SP_FileIcon},
        {Copy2, "edit-copy-symbolic", QStyle::SP_FileIcon},
        {Paste1, "edit-paste-symbolic", QStyle::SP_DialogApplyButton},
        {Paste2, "edit-paste-symbolic", QStyle::SP_DialogApplyButton},
        {P1, "mail-message-new-symbolic", QStyle::SP_MessageBoxInformation},
        {PrivateMessage1, "mail-message-new-symbolic", QStyle::SP_MessageBoxInformation},
        {Nickname1, "document-edit-symbolic", QStyle::SP_FileDialogDetailedView},
        {WhoIs1, "avatar-default-symbolic", QStyle::SP_FileDialogInfoView},
        {WhoIs2, "avatar-default-symbolic", QStyle::SP_FileDialogInfoView},
        {Game1, "applications-games-symbolic", QStyle::SP_DialogHelpButton},
        {Se1, "document-send-symbolic", QStyle::SP_ArrowUp},
        {SendFile1, "document-send-symbolic", QStyle::SP_ArrowUp},
        {ModeratorMenu1, "dialog-password-symbolic", QStyle::SP_ComputerIcon},
        {Modmenu1, "dialog-password-symbolic", QStyle::SP_ComputerIcon},
        {Kick1, "action-unavailable-symbolic", QStyle::SP_BrowserStop},
    };
    for (const ItemIcon &i : icons)
        i.item->setIcon(themedIcon(this, i.themeIcon, i.glyph));

    connect(SaveChat1, &QAction::triggered, this, &MainWindow::SaveChat1Click);

    // The online list: a double-click anywhere in it, and its pop-up menu.
    ListBox1->viewport()->installEventFilter(this);
    connect(PrivateMessage1, &QAction::triggered, this, &MainWindow::PrivateMessage1Click);
    connect(WhoIs2, &QAction::triggered, this, &MainWindow::WhoIs2Click);
    connect(SendFile1, &QAction::triggered, this, &MainWindow::SendFile1Click);

    // The keys of the menus come before the controls' own: Ctrl+V pastes
    // only through "&Paste", Ctrl+C copies by the window's rule.
    for (QWidget *control : {static_cast<QWidget *>(Edit1), static_cast<QWidget *>(RichEdit1),
                             static_cast<QWidget *>(ListBox1)})
        control->installEventFilter(this);

    // Help: the help window, the help contexts and F1 in each window.
    m_helpWindow = new HelpWindow(this);
    constexpr int InputLineHelpContext = 1;
    constexpr int OnlineListHelpContext = 14;
    HelpWindow::setContext(Edit1, InputLineHelpContext);
    HelpWindow::setContext(ListBox1, OnlineListHelpContext);
    HelpWindow::setContext(m_connectDialog, ConnectDialog::HelpContext);
    HelpWindow::setContext(m_changeNickDialog, ChangeNickDialog::HelpContext);
    HelpWindow::setContext(m_privateMessageDialog, PrivateMessageDialog::HelpContext);
    HelpWindow::setContext(m_startGameDialog, StartGameDialog::HelpContext);
    HelpWindow::setContext(m_whoIsDialog, WhoIsDialog::HelpContext);
    HelpWindow::setContext(m_kickTopicDialog, KickTopicDialog::HelpContext);
    HelpWindow::setContext(m_sendFileDialog, SendFileDialog::HelpContext);
    for (QWidget *window : {static_cast<QWidget *>(this), static_cast<QWidget *>(m_connectDialog),
                            static_cast<QWidget *>(m_changeNickDialog), static_cast<QWidget *>(m_privateMessageDialog),
                            static_cast<QWidget *>(m_startGameDialog), static_cast<QWidget *>(m_whoIsDialog),
                            static_cast<QWidget *>(m_kickTopicDialog), static_cast<QWidget *>(m_sendFileDialog)}) {
        auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), window);
        f1->setObjectName(QStringLiteral("HelpKey"));
        connect(f1, &QShortcut::activated, this, [this, window] { contextHelp(window); });
    }
    // The online list's pop-up menu shares the list's topic.
    PopupMenu2->installEventFilter(this);
    connect(Help1, &QAction::triggered, this, &MainWindow::Help1Click);
    connect(SpeedButton8, &QToolButton::clicked, this, &MainWindow::SpeedButton8Click);
}

QList<int> MainWindow::selectedLines() const
{
    QList<int> lines;
    for (int row = 0; row < ListBox1->count(); ++row) {
        if (ListBox1->item(row)->isSelected())
            lines.append(row);
    }
    return lines;
}

void MainWindow::SaveChat1Click()
{
    // The transcript is what the chat view shows.
    m_core.onSaveChat(RichEdit1->lines());
}

void MainWindow::ListBox1DblClick()
{
    PrivateMessage1Click();
}

void MainWindow::PrivateMessage1Click()
{
    // With no line selected the dialog opens with its nick field unchanged.
    if (const std::optional<QByteArray> nick = m_core.selectedNick(selectedLines()))
        m_privateMessageDialog->Edit1->setText(chat::fromWire(*nick));
    showDialog(Dialog::PrivateMessage);
    m_privateMessageDialog->Edit2->setFocus();
}

void MainWindow::WhoIs2Click()
{
    m_core.onListWhoIs(selectedLines());
}

void MainWindow::SendFile1Click()
{
    // With no line selected the dialog opens with its nick field unchanged.
    if (const std::optional<QByteArray> nick = m_core.selectedNick(selectedLines()))
        m_sendFileDialog->setNick(chat::fromWire(*nick));
    showDialog(Dialog::SendFile);
    m_sendFileDialog->focusFileField();
}

void MainWindow::Help1Click()
{
    m_helpWindow->setHelpFile(QString::fromLatin1(texts::HelpMenuHelpFile));
    m_helpWindow->showFinder();
}

void MainWindow::SpeedButton8Click()
{
    m_helpWindow->setHelpFile(QString::fromLatin1(texts::HelpButtonHelpFile));
    m_helpWindow->showFinder();
}

void MainWindow::contextHelp(QWidget *window)
{
    // The focused control's context, else its window's; none: no help.
    QWidget *focus = QApplication::focusWidget();
    const QWidget *from = focus && focus->window() == window ? focus : window;
    if (const int context = HelpWindow::contextOf(from))
        m_helpWindow->showContext(context);
}

bool MainWindow::isMenuKey(const QKeyEvent *event) const
{
    const QKeySequence pressed(event->keyCombination());
    for (QAction *item : {Cut2, Copy2, Paste2, Connect1, Disconnect1, SaveChat1, Cut1, Copy1, Paste1, P1, Nickname1,
                          WhoIs1, Game1, Se1, ModeratorMenu1, Modmenu1}) {
        if (!item->shortcut().isEmpty() && item->shortcut() == pressed)
            return true;
    }
    return false;
}

void MainWindow::syncHiddenKey(Command command)
{
    // The toolkit turns a hidden item's shortcut off; a stand-in on the
    // window carries it while the item is hidden but enabled.
    QAction *item = action(command);
    if (!item || item->shortcut().isEmpty())
        return;
    const bool wanted = !item->isVisible() && m_itemEnabled[size_t(command)];
    QAction *&key = m_hiddenKeys[size_t(command)];
    if (!key) {
        if (!wanted)
            return;
        key = new QAction(this);
        key->setObjectName(item->objectName() + QStringLiteral("Key"));
        key->setShortcut(item->shortcut());
        key->setShortcutContext(item->shortcutContext());
        addAction(key);
        connect(key, &QAction::triggered, item, [item] { item->trigger(); });
    }
    key->setEnabled(wanted);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == ListBox1->viewport() && type == QEvent::MouseButtonDblClick) {
        // The press before it has already selected the line under the mouse.
        ListBox1DblClick();
        return false;
    }
    if (watched == PopupMenu2 && type == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
        PopupMenu2->close();
        m_helpWindow->showContext(HelpWindow::contextOf(ListBox1));
        return true;
    }
    if ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress)
        && (watched == Edit1 || watched == RichEdit1 || watched == ListBox1)) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (isMenuKey(key)) {
            if (type == QEvent::ShortcutOverride) {
                // Not the control's: the menus look the key up.
                key->ignore();
                return true;
            }
            // A key press that got here found its item disabled: swallowed.
            key->accept();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace client
