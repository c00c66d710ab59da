#include "mainwindow.h"

#include "aboutdialog.h"
#include "chatview.h"
#include "fileofferbar.h"
#include "findbar.h"
#include "clientcore.h"
#include "clienttexts.h"
#include "moderatorlogindialog.h"
#include "moderatortoolsdialog.h"
#include "sendfiledialog.h"
#include "connectdialog.h"
#include "desktopnotifier.h"
#include "dialoglook.h"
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
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSpacerItem>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>
#include <utility>

namespace client {

namespace {

// A picture from the desktop's icon theme (Adwaita where the desktop names
// none), or the style's own glyph where the theme lacks it.
struct Picture
{
    const char *themeIcon = nullptr; // none: the control has no picture
    QStyle::StandardPixmap glyph = QStyle::SP_CustomBase;
};

QIcon themedIcon(const QWidget *widget, const Picture &picture)
{
    static const bool themeChosen = [] {
        if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
            QIcon::setThemeName(QStringLiteral("Adwaita"));
        return true;
    }();
    Q_UNUSED(themeChosen);
    const QIcon icon = QIcon::fromTheme(QString::fromLatin1(picture.themeIcon));
    return icon.isNull() ? widget->style()->standardIcon(picture.glyph) : icon;
}

// The commands' pictures; a command shown in several places shows the same.
constexpr Picture ConnectPicture{"network-transmit-receive-symbolic", QStyle::SP_MediaPlay};
constexpr Picture DisconnectPicture{"network-offline-symbolic", QStyle::SP_MediaStop};
constexpr Picture SaveChatPicture{"document-save-as-symbolic", QStyle::SP_DialogSaveButton};
constexpr Picture ExitPicture{"application-exit-symbolic", QStyle::SP_DialogCloseButton};
constexpr Picture ChangeNickPicture{"document-edit-symbolic", QStyle::SP_FileDialogDetailedView};
constexpr Picture PrivateMessagePicture{"mail-message-new-symbolic", QStyle::SP_MessageBoxInformation};
constexpr Picture GamePicture{"applications-games-symbolic", QStyle::SP_DialogHelpButton};
constexpr Picture WhoIsPicture{"avatar-default-symbolic", QStyle::SP_FileDialogInfoView};
constexpr Picture SendFilePicture{"document-send-symbolic", QStyle::SP_ArrowUp};
constexpr Picture CutPicture{"edit-cut-symbolic", QStyle::SP_TrashIcon};
constexpr Picture CopyPicture{"edit-copy-symbolic", QStyle::SP_FileIcon};
constexpr Picture PastePicture{"edit-paste-symbolic", QStyle::SP_DialogApplyButton};
constexpr Picture FindPicture{"edit-find-symbolic", QStyle::SP_FileDialogContentsView};
constexpr Picture HelpPicture{"help-browser-symbolic", QStyle::SP_TitleBarContextHelpButton};
constexpr Picture ModeratorPicture{"dialog-password-symbolic", QStyle::SP_ComputerIcon};
constexpr Picture KickPicture{"action-unavailable-symbolic", QStyle::SP_BrowserStop};
constexpr Picture OnlinePicture{"system-users-symbolic", QStyle::SP_DriveNetIcon};
constexpr Picture TrayPicture{"user-available-symbolic", QStyle::SP_ComputerIcon};

// Where a command's control stands: a toolbar button, the button beside the
// topic, or an item of a menu (the menu bar's own items, the input line's and
// chat view's pop-up menu, the online list's pop-up menu).
enum class Place { Toolbar, TopicRow, FileMenu, EditMenu, ViewMenu, ToolsMenu, MenuBar, EditPopup, ListPopup };

// How a command's control looks and behaves beyond its row's plain fields.
enum Trait {
    Toggle = 0x1,          // a button that stays down, or a menu item with a check mark
    NoToolTip = 0x2,       // a button whose hint is not shown as a tool tip
    SeparatorBefore = 0x4, // a menu item after a line
    ShownKeyOnly = 0x8,    // a menu item that shows its key, which the pop-up menu takes
    StartsDisabled = 0x10, // enabled only once the core says so
    SmallGap = 0x20,       // toolbar groups: room before the button
    LargeGap = 0x40,
    FarEnd = 0x80,         // a button at the toolbar's far end
};

} // namespace

// One row per control of a command: where it stands, its object name, its
// caption (the menu item's text, the button's hint), its keys and picture,
// the Command the core names it by, the member that holds it, and what it
// does: a slot, or the dialog it opens.
struct MainWindow::CommandRow
{
    Place place;
    const char *name;
    const char *caption = nullptr;
    const char *keys = nullptr; // QKeySequence's portable text
    Picture picture = {};
    std::optional<Command> command = {};
    QToolButton *MainWindow::*button = nullptr;
    QAction *MainWindow::*item = nullptr;
    void (MainWindow::*slot)() = nullptr;
    std::optional<Dialog> opens = {};
    unsigned traits = 0;
};

const MainWindow::CommandTable &MainWindow::commandTable()
{
    using C = Command;
    using D = Dialog;
    using W = MainWindow;
    // In the order the controls stand; a menu's items in the menu's order.
    // The captions are the window's own texts (its translation context).
    static const CommandTable rows = {
        // The toolbar.
        {Place::Toolbar, "SpeedButton1", QT_TRANSLATE_NOOP("client::MainWindow", "Connect"), {}, ConnectPicture, C::ConnectButton,
         &W::connectButton, {}, &W::onConnectClicked, {}, Toggle},
        {Place::Toolbar, "SpeedButton2", QT_TRANSLATE_NOOP("client::MainWindow", "Disconnect"), {}, DisconnectPicture, C::DisconnectButton,
         &W::disconnectButton, {}, &W::onDisconnectClicked, {}, Toggle},
        {Place::Toolbar, "SpeedButton3", QT_TRANSLATE_NOOP("client::MainWindow", "Change Nickname"), {}, ChangeNickPicture, C::ChangeNickButton,
         &W::changeNickButton, {}, {}, D::ChangeNick, SmallGap},
        {Place::Toolbar, "SpeedButton10", QT_TRANSLATE_NOOP("client::MainWindow", "Private Message"), {}, PrivateMessagePicture,
         C::PrivateMessageButton, &W::privateMessageButton, {}, {}, D::PrivateMessage},
        {Place::Toolbar, "SpeedButton4", QT_TRANSLATE_NOOP("client::MainWindow", "Game"), {}, GamePicture, C::GameButton, &W::gameButton, {}, {},
         D::StartGame},
        {Place::Toolbar, "SpeedButton5", QT_TRANSLATE_NOOP("client::MainWindow", "Who Is"), {}, WhoIsPicture, C::WhoIsButton, &W::whoIsButton, {},
         {}, D::WhoIs},
        {Place::Toolbar, "SpeedButton12", QT_TRANSLATE_NOOP("client::MainWindow", "Send File"), {}, SendFilePicture, C::SendFileButton,
         &W::sendFileButton, {}, {}, D::SendFile},
        {Place::Toolbar, "SpeedButton6", QT_TRANSLATE_NOOP("client::MainWindow", "Cut"), {}, CutPicture, C::CutButton, &W::cutButton, {},
         &W::onCutTriggered, {}, LargeGap},
        {Place::Toolbar, "SpeedButton7", QT_TRANSLATE_NOOP("client::MainWindow", "Copy"), {}, CopyPicture, C::CopyButton, &W::copyButton, {},
         &W::onCopyTriggered},
        {Place::Toolbar, "SpeedButton9", QT_TRANSLATE_NOOP("client::MainWindow", "Paste"), {}, PastePicture, C::PasteButton, &W::pasteButton, {},
         &W::onPasteTriggered},
        {Place::Toolbar, "SpeedButton8", QT_TRANSLATE_NOOP("client::MainWindow", "Help"), {}, HelpPicture, C::HelpButton, &W::helpButton, {},
         &W::onHelpClicked, {}, FarEnd | NoToolTip},
        // Beside the topic: the moderators' own dialog.
        {Place::TopicRow, "SpeedButton11", {}, {}, ModeratorPicture, C::ModeratorToolsButton, &W::moderatorToolsButton, {},
         {}, D::ModeratorTools},

        // The menu bar.
        {Place::FileMenu, "Connect1", QT_TRANSLATE_NOOP("client::MainWindow", "&Connect"), "Ctrl+O", ConnectPicture, C::ConnectItem, {},
         &W::connectItem, &W::onConnectTriggered},
        {Place::FileMenu, "Disconnect1", QT_TRANSLATE_NOOP("client::MainWindow", "&Disconnect"), "Ctrl+D", DisconnectPicture, C::DisconnectItem,
         {}, &W::disconnectItem, &W::onDisconnectTriggered},
        {Place::FileMenu, "SaveChat1", QT_TRANSLATE_NOOP("client::MainWindow", "&Save Chat"), "Ctrl+S", SaveChatPicture, C::SaveChatItem, {},
         &W::saveChatItem, &W::onSaveChatTriggered, {}, SeparatorBefore},
        {Place::FileMenu, "Exit1", QT_TRANSLATE_NOOP("client::MainWindow", "E&xit"), {}, ExitPicture, C::ExitItem, {}, &W::exitItem, &W::onExitTriggered,
         {}, SeparatorBefore},
        {Place::EditMenu, "Cut1", QT_TRANSLATE_NOOP("client::MainWindow", "Cu&t"), "Ctrl+X", CutPicture, C::CutItem, {}, &W::cutItem, &W::onCutTriggered,
         {}, ShownKeyOnly},
        {Place::EditMenu, "Copy1", QT_TRANSLATE_NOOP("client::MainWindow", "&Copy"), "Ctrl+C", CopyPicture, C::CopyItem, {}, &W::copyItem,
         &W::onCopyTriggered, {}, ShownKeyOnly},
        {Place::EditMenu, "Paste1", QT_TRANSLATE_NOOP("client::MainWindow", "&Paste"), "Ctrl+V", PastePicture, C::PasteItem, {}, &W::pasteItem,
         &W::onPasteTriggered},
        // Ctrl+F finds, as in every browser and chat program; Send File
        // keeps its letter with Shift.
        {Place::EditMenu, "Find1", QT_TRANSLATE_NOOP("client::MainWindow", "&Find"), "Ctrl+F", FindPicture, {}, {}, &W::findItem,
         &W::onFindTriggered, {}, SeparatorBefore},
        // The size of the chat's text, remembered. Ctrl+= zooms in too, for
        // keyboards where + needs Shift.
        {Place::ViewMenu, "ZoomIn1", QT_TRANSLATE_NOOP("client::MainWindow", "Zoom &In"), "Ctrl++", {}, {}, {}, &W::zoomInItem,
         &W::onZoomInTriggered},
        {Place::ViewMenu, "ZoomOut1", QT_TRANSLATE_NOOP("client::MainWindow", "Zoom &Out"), "Ctrl+-", {}, {}, {}, &W::zoomOutItem,
         &W::onZoomOutTriggered},
        {Place::ViewMenu, "ZoomReset1", QT_TRANSLATE_NOOP("client::MainWindow", "&Normal Size"), "Ctrl+0", {}, {}, {},
         &W::zoomResetItem, &W::onZoomResetTriggered},
        {Place::ToolsMenu, "P1", QT_TRANSLATE_NOOP("client::MainWindow", "Private &Message"), "Ctrl+M", PrivateMessagePicture,
         C::PrivateMessageItem, {}, &W::privateMessageItem, {}, D::PrivateMessage},
        {Place::ToolsMenu, "Nickname1", QT_TRANSLATE_NOOP("client::MainWindow", "&Nickname"), "Ctrl+N", ChangeNickPicture, C::ChangeNickItem, {},
         &W::changeNickItem, {}, D::ChangeNick},
        {Place::ToolsMenu, "WhoIs1", QT_TRANSLATE_NOOP("client::MainWindow", "&WhoIs"), "Ctrl+W", WhoIsPicture, C::WhoIsItem, {}, &W::whoIsItem, {},
         D::WhoIs},
        {Place::ToolsMenu, "Game1", QT_TRANSLATE_NOOP("client::MainWindow", "&Game"), "Ctrl+G", GamePicture, C::GameItem, {}, &W::gameItem, {},
         D::StartGame},
        {Place::ToolsMenu, "Se1", QT_TRANSLATE_NOOP("client::MainWindow", "Send &File"), "Ctrl+Shift+F", SendFilePicture, C::SendFileItem, {}, &W::sendFileItem,
         {}, D::SendFile},
        // One key each: Ctrl+M is Private Message's, the kick and topic
        // dialog has Ctrl+Shift+M, the moderators' own Ctrl+Alt+M. Each
        // item is named as its dialog is.
        {Place::ToolsMenu, "ModeratorMenu1", QT_TRANSLATE_NOOP("client::MainWindow", "&Kick and Topic"), "Ctrl+Shift+M", ModeratorPicture,
         C::ModeratorMenuItem, {}, &W::kickTopicItem, {}, D::KickTopic, 0},
        {Place::ToolsMenu, "Modmenu1", QT_TRANSLATE_NOOP("client::MainWindow", "Mo&derator Tools"), "Ctrl+Alt+M", ModeratorPicture,
         C::ModeratorToolsItem, {}, &W::moderatorToolsItem, {}, D::ModeratorTools},
        // Enabled while a file goes out or comes in.
        {Place::ToolsMenu, "CancelTransfer1", QT_TRANSLATE_NOOP("client::MainWindow", "&Cancel Transfer"), {}, {}, C::CancelTransferItem, {},
         &W::cancelTransferItem, &W::onCancelTransferTriggered, {}, StartsDisabled},
        // Settings of the user's own, remembered between runs.
        {Place::ToolsMenu, "Timestamps1", QT_TRANSLATE_NOOP("client::MainWindow", "Show &Times"), {}, {}, {}, {}, &W::timestampsItem,
         &W::onTimestampsTriggered, {}, SeparatorBefore | Toggle},
        {Place::ToolsMenu, "Notifications1", QT_TRANSLATE_NOOP("client::MainWindow", "Desktop N&otifications"), {}, {}, {}, {},
         &W::notificationsItem, &W::onNotificationsTriggered, {}, Toggle},
        {Place::MenuBar, "Help1", QT_TRANSLATE_NOOP("client::MainWindow", "&Help"), {}, {}, C::HelpItem, {}, &W::helpItem, &W::onHelpTriggered},
        {Place::MenuBar, "About1", QT_TRANSLATE_NOOP("client::MainWindow", "About"), {}, {}, C::AboutItem, {}, &W::aboutItem, {}, D::About},

        // The pop-up menu of the input line and the chat view. Its keys work
        // in the whole window at all times and are looked up before the main
        // menu's: Ctrl+X and Ctrl+C belong to it alone.
        {Place::EditPopup, "Cut2", QT_TRANSLATE_NOOP("client::MainWindow", "Cu&t"), "Ctrl+X", CutPicture, {}, {}, &W::popupCutItem, &W::onCutTriggered},
        {Place::EditPopup, "Copy2", QT_TRANSLATE_NOOP("client::MainWindow", "&Copy"), "Ctrl+C", CopyPicture, {}, {}, &W::popupCopyItem, &W::onCopyTriggered},
        {Place::EditPopup, "Paste2", QT_TRANSLATE_NOOP("client::MainWindow", "&Paste"), "Ctrl+P", PastePicture, {}, {}, &W::popupPasteItem,
         &W::onPasteTriggered},

        // The online list's pop-up menu: the selected user's commands.
        {Place::ListPopup, "PrivateMessage1", QT_TRANSLATE_NOOP("client::MainWindow", "Private Message"), {}, PrivateMessagePicture, {}, {},
         &W::listPrivateMessageItem, &W::onListPrivateMessageTriggered},
        {Place::ListPopup, "WhoIs2", QT_TRANSLATE_NOOP("client::MainWindow", "Who Is"), {}, WhoIsPicture, {}, {}, &W::listWhoIsItem, &W::onListWhoIsTriggered},
        {Place::ListPopup, "SendFile1", QT_TRANSLATE_NOOP("client::MainWindow", "Send File"), {}, SendFilePicture, {}, {}, &W::listSendFileItem,
         &W::onListSendFileTriggered},
        {Place::ListPopup, "Kick1", QT_TRANSLATE_NOOP("client::MainWindow", "Kick"), {}, KickPicture, {}, {}, &W::listKickItem, &W::onListKickTriggered},
    };
    return rows;
}

MainWindow::MainWindow(ClientCore &core, QWidget *parent) : QMainWindow(parent), m_core(core)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(tr("Client"));
    m_notifier = new DesktopNotifier(this);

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

    wireControls();
    wireHelp();
    // Every dialog is wide enough for its whole title.
    for (Dialog d : {Dialog::Connect, Dialog::Disconnect, Dialog::Exit, Dialog::ChangeNick, Dialog::PrivateMessage,
                     Dialog::StartGame, Dialog::WhoIs, Dialog::KickTopic, Dialog::ModeratorLogin,
                     Dialog::ModeratorTools, Dialog::SendFile, Dialog::About})
        keepTitleWhole(dialog(d));

    // The size the window always had, centred; it may grow to full screen.
    resize(QSize(615, 420).expandedTo(minimumSizeHint()));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    m_inputLine->setFocus();
}

void MainWindow::createControls()
{
    // Everything sits in layouts: the chat view and the online list take
    // whatever room the window gains, the input line spans the chat view,
    // and the rows keep the order and the captions they always had. The
    // commands' buttons come from the table of commands.
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("CentralWidget"));
    setCentralWidget(central);

    toolbarPanel = new QWidget(central);
    toolbarPanel->setObjectName(QStringLiteral("Panel1"));
    auto *toolbar = new QHBoxLayout(toolbarPanel);
    toolbar->setContentsMargins(2, 2, 2, 2);
    toolbar->setSpacing(1);
    createButtons(int(Place::Toolbar), toolbarPanel, toolbar);

    topicCaption = new QLabel(tr("Topic :"), central);
    topicCaption->setObjectName(QStringLiteral("label4"));
    topicLabel = new QLabel(central);
    topicLabel->setObjectName(QStringLiteral("Label5"));
    QFont bold = topicLabel->font();
    bold.setBold(true);
    topicLabel->setFont(bold);
    // A long topic or nick is cut at the window's edge instead of widening it.
    topicLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    topicLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *topicRow = new QHBoxLayout;
    topicRow->addWidget(topicLabel, 1);
    createButtons(int(Place::TopicRow), central, topicRow);

    ownNickLabel = new QLabel(tr("Nick"), central);
    ownNickLabel->setObjectName(QStringLiteral("Label2"));
    ownNickLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    onlineCaption = new QLabel(tr("Online Users"), central);
    onlineCaption->setObjectName(QStringLiteral("Label1"));

    chatView = new ChatView(central);
    chatView->setObjectName(QStringLiteral("RichEdit1"));
    chatView->setContextMenuPolicy(Qt::NoContextMenu);
    chatView->setMinimumSize(200, 100);
    chatView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The find bar stands over the chat view while it is open.
    m_findBar = new FindBar(chatView, central);
    auto *chatColumn = new QVBoxLayout;
    chatColumn->setContentsMargins(0, 0, 0, 0);
    chatColumn->setSpacing(0);
    chatColumn->addWidget(m_findBar);
    chatColumn->addWidget(chatView, 1);

    onlineList = new OnlineList(central);

    // The picture sits under the online list, beside the input line, where
    // it covers no nick.
    onlinePicture = new QLabel(central);
    onlinePicture->setObjectName(QStringLiteral("Image2"));
    onlinePicture->setFixedSize(24, 16);
    onlinePicture->setAlignment(Qt::AlignCenter);
    onlinePicture->setPixmap(themedIcon(this, OnlinePicture).pixmap(QSize(16, 16), devicePixelRatioF()));

    m_inputLine = new InputLineEdit(central);
    m_inputLine->setObjectName(QStringLiteral("Edit1"));
    m_inputLine->setContextMenuPolicy(Qt::NoContextMenu);

    auto *body = new QGridLayout;
    body->setContentsMargins(21, 4, 12, 6);
    body->setHorizontalSpacing(24);
    body->setVerticalSpacing(4);
    body->addWidget(topicCaption, 0, 0, 1, 2);
    body->addLayout(topicRow, 1, 0, 1, 2);
    body->addWidget(ownNickLabel, 2, 0);
    body->addWidget(onlineCaption, 2, 1);
    body->addLayout(chatColumn, 3, 0);
    body->addWidget(onlineList, 3, 1);
    m_fileOfferBar = new FileOfferBar(central);
    body->addWidget(m_fileOfferBar, 4, 0);
    body->addWidget(m_inputLine, 5, 0);
    body->addWidget(onlinePicture, 5, 1, Qt::AlignCenter);
    // The chat view takes most of the width the window gains, the list some.
    body->setColumnStretch(0, 4);
    body->setColumnStretch(1, 1);
    body->setRowStretch(3, 1);

    auto *root = new QVBoxLayout(central);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(toolbarPanel);
    root->addLayout(body, 1);

    // The sizes the zoom starts from.
    m_chatFont = chatView->font();
    m_inputFont = m_inputLine->font();

    statusPane = new StatusBar(this);
    StatusPanels = statusPane->panels();
    TransportPanel = statusPane->transportPanel();
    setStatusBar(statusPane);
}

void MainWindow::createButtons(int place, QWidget *parent, QHBoxLayout *row)
{
    for (const CommandRow &r : commandTable()) {
        if (int(r.place) != place)
            continue;
        auto *b = new QToolButton(parent);
        b->setObjectName(QString::fromLatin1(r.name));
        b->setFixedSize(23, 22);
        b->setAutoRaise(true);
        b->setIcon(themedIcon(this, r.picture));
        if (r.caption) {
            b->setAccessibleName(tr(r.caption));
            b->setStatusTip(tr(r.caption));
            if (!(r.traits & NoToolTip))
                b->setToolTip(tr(r.caption));
        }
        // Connect and Disconnect are the toggle buttons of one group; each
        // click that leaves one down opens its dialog and raises it again.
        b->setCheckable(r.traits & Toggle);
        if (r.traits & FarEnd)
            row->addStretch(1);
        else if (r.traits & SmallGap)
            row->addSpacing(24);
        else if (r.traits & LargeGap)
            row->addSpacing(42);
        row->addWidget(b);
        if (r.button)
            this->*r.button = b;
        if (r.command)
            m_buttons[size_t(*r.command)] = b;
        if (r.slot)
            connect(b, &QToolButton::clicked, this, r.slot);
        else if (r.opens)
            connect(b, &QToolButton::clicked, this, [this, d = *r.opens] { showDialog(d); });
    }
}

void MainWindow::createMenus()
{
    mainMenu = new QMenuBar(this);
    mainMenu->setObjectName(QStringLiteral("MainMenu1"));
    setMenuBar(mainMenu);
    FileMenu = mainMenu->addMenu(tr("&File"));
    EditMenu = mainMenu->addMenu(tr("&Edit"));
    ViewMenu = mainMenu->addMenu(tr("&View"));
    ToolsMenu = mainMenu->addMenu(tr("&Tools"));
    editPopup = new QMenu(this);
    editPopup->setObjectName(QStringLiteral("PopupMenu1"));
    listPopup = new QMenu(this);
    listPopup->setObjectName(QStringLiteral("PopupMenu2"));
    onlineList->setMenu(listPopup);

    // Menu items start enabled, as the toolkit creates them.
    m_itemEnabled.fill(true);
    for (const CommandRow &r : commandTable()) {
        QMenu *menu = nullptr;
        switch (r.place) {
        case Place::Toolbar:
        case Place::TopicRow: continue;
        case Place::MenuBar: break;
        case Place::FileMenu: menu = FileMenu; break;
        case Place::EditMenu: menu = EditMenu; break;
        case Place::ViewMenu: menu = ViewMenu; break;
        case Place::ToolsMenu: menu = ToolsMenu; break;
        case Place::EditPopup: menu = editPopup; break;
        case Place::ListPopup: menu = listPopup; break;
        }
        if (menu && (r.traits & SeparatorBefore))
            menu->addSeparator();
        QAction *a = menu ? menu->addAction(tr(r.caption)) : mainMenu->addAction(tr(r.caption));
        a->setObjectName(QString::fromLatin1(r.name));
        if (r.keys) {
            a->setShortcut(QKeySequence(QString::fromLatin1(r.keys), QKeySequence::PortableText));
            m_keyedItems.append(a);
        }
        // The main menu shows these keys but does not take them.
        if (r.traits & ShownKeyOnly)
            a->setShortcutContext(Qt::WidgetShortcut);
        if (r.picture.themeIcon)
            a->setIcon(themedIcon(this, r.picture));
        a->setCheckable(r.traits & Toggle);
        if (r.traits & StartsDisabled)
            a->setEnabled(false);
        // The pop-up menu's keys work in the whole window.
        if (r.place == Place::EditPopup)
            addAction(a);
        if (r.item)
            this->*r.item = a;
        if (r.command)
            m_items[size_t(*r.command)] = a;
        if (r.slot)
            connect(a, &QAction::triggered, this, r.slot);
        else if (r.opens)
            connect(a, &QAction::triggered, this, [this, d = *r.opens] { showDialog(d); });
    }
    zoomInItem->setShortcuts({zoomInItem->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    // Offered only where the desktop has a way to show them.
    notificationsItem->setEnabled(m_notifier->hasBus() || QSystemTrayIcon::isSystemTrayAvailable());
}

void MainWindow::wireControls()
{
    // The online list: a double-click anywhere in it opens a private
    // message to the user clicked.
    connect(onlineList, &OnlineList::doubleClicked, this, &MainWindow::onOnlineListDoubleClicked);
    connect(m_fileOfferBar, &FileOfferBar::answered, this, [this](bool accept) { m_core.offers().answer(accept); });
    connect(m_notifier, &DesktopNotifier::clicked, this, &MainWindow::bringForward);
    connect(m_notifier, &DesktopNotifier::unavailable, this, &MainWindow::showInTray);

    connect(m_inputLine, &QLineEdit::returnPressed, this, &MainWindow::onInputKeyPress);
    // Tab completes the nicks the online list shows.
    m_inputLine->setNickSource([this] { return onlineList->nicks(); });
    // The moderation dialogs pick the nick to act on from the same list.
    m_kickTopicDialog->setNickSource([this] { return onlineList->nicks(); });
    m_moderatorToolsDialog->setNickSource([this] { return onlineList->nicks(); });
    connect(m_inputLine, &InputLineEdit::linesPasted, this, &MainWindow::pasteLines);
    connect(chatView, &ChatView::changed, this, &MainWindow::onChatViewChanged);
    connect(chatView, &ChatView::zoomWheeled, this, [this](int steps) { userZoom(m_zoom + steps); });
    connect(m_findBar, &FindBar::closed, m_inputLine, [this] { m_inputLine->setFocus(); });

    // The keys of the menus come before the controls' own: Ctrl+V pastes
    // only through "&Paste", Ctrl+C copies by the window's rule.
    for (QWidget *control : {static_cast<QWidget *>(m_inputLine), static_cast<QWidget *>(chatView),
                             static_cast<QWidget *>(onlineList)})
        control->installEventFilter(this);
}

void MainWindow::wireHelp()
{
    // Help: the help window, the help contexts and F1 in each window.
    m_helpWindow = new HelpWindow(this);
    constexpr int InputLineHelpContext = 1;
    constexpr int OnlineListHelpContext = 14;
    HelpWindow::setContext(m_inputLine, InputLineHelpContext);
    HelpWindow::setContext(onlineList, OnlineListHelpContext);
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
    connect(onlineList, &OnlineList::menuHelpRequested, this,
            [this] { m_helpWindow->showContext(HelpWindow::contextOf(onlineList)); });
}

// What the commands do.


void MainWindow::onConnectTriggered()
{
    showDialog(Dialog::Connect);
}

void MainWindow::onConnectClicked()
{
    if (!connectButton->isChecked())
        return;
    showDialog(Dialog::Connect);
    connectButton->setChecked(false);
}

void MainWindow::onDisconnectTriggered()
{
    showDialog(Dialog::Disconnect);
}

void MainWindow::onDisconnectClicked()
{
    if (!disconnectButton->isChecked())
        return;
    showDialog(Dialog::Disconnect);
    disconnectButton->setChecked(false);
}

void MainWindow::onExitTriggered()
{
    showDialog(Dialog::Exit);
}

void MainWindow::onCancelTransferTriggered()
{
    m_core.offers().cancelTransfers();
}

void MainWindow::onTimestampsTriggered()
{
    setTimestamps(timestampsItem->isChecked());
    Q_EMIT settingsChanged();
}

void MainWindow::onNotificationsTriggered()
{
    setDesktopNotifications(notificationsItem->isChecked());
    Q_EMIT settingsChanged();
}

void MainWindow::onCutTriggered()
{
    m_inputLine->cut();
}

void MainWindow::onCopyTriggered()
{
    // The chat view's selection first, then the input line's: a selection in
    // the input line wins, and an empty one leaves the clipboard as it is.
    chatView->flush();
    if (chatView->textCursor().hasSelection())
        chatView->copy();
    if (m_inputLine->hasSelectedText())
        m_inputLine->copy();
}

void MainWindow::onPasteTriggered()
{
    // Several lines are not glued into one: pasteLines() asks first.
    m_inputLine->pasteClipboard();
}

void MainWindow::onInputKeyPress()
{
    const QString text = m_inputLine->text();
    m_inputLine->remember(text);
    // A refused line stays to be corrected.
    if (m_core.input().onInputLine(text))
        m_inputLine->clear();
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
            if (!m_core.conversation().say(chat::toWire(lines[i]))) {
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
    timestampsItem->setChecked(on);
    chatView->setTimestamps(on);
}

bool MainWindow::timestamps() const
{
    return chatView->timestamps();
}

void MainWindow::setDesktopNotifications(bool on)
{
    notificationsItem->setChecked(on);
    if (m_tray && !on)
        m_tray->hide();
}

bool MainWindow::desktopNotifications() const
{
    return notificationsItem->isChecked();
}

void MainWindow::attention(Attention what, const QByteArray &text, const QByteArray &from)
{
    // The user is looking: nothing to announce.
    m_unread.setActive(isActiveWindow());
    if (!m_unread.arrived())
        return;
    updateTitle();
    QApplication::alert(this);
    if (!desktopNotifications())
        return;
    // The room's talk is counted; what is meant for this user is announced:
    // a line that names the user is the one the chat view highlights.
    QString summary;
    switch (what) {
    case Attention::PublicLine:
        if (!mentionsNick(chat::fromWire(text), chat::fromWire(ownNick())))
            return;
        summary = tr("New chat line");
        break;
    case Attention::PrivateMessage: summary = chat::fromWire(texts::privateFrom(from)); break;
    case Attention::Kicked: summary = tr("You were kicked"); break;
    case Attention::Frozen: summary = tr("You were frozen"); break;
    case Attention::FileOffer: summary = tr("A file is offered"); break;
    }
    m_notifier->show(summary, chat::fromWire(text));
}

void MainWindow::showInTray(const QString &summary, const QString &body)
{
    if (!QSystemTrayIcon::isSystemTrayAvailable() || !desktopNotifications())
        return;
    if (!m_tray) {
        m_tray = new QSystemTrayIcon(themedIcon(this, TrayPicture), this);
        m_tray->setObjectName(QStringLiteral("TrayIcon"));
        m_tray->setToolTip(tr("Client"));
        // A click on the icon or its message brings the window back.
        connect(m_tray, &QSystemTrayIcon::activated, this, &MainWindow::bringForward);
        connect(m_tray, &QSystemTrayIcon::messageClicked, this, &MainWindow::bringForward);
    }
    m_tray->show();
    m_tray->showMessage(summary, body);
}

void MainWindow::bringForward()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void MainWindow::updateTitle()
{
    // Connected: who and where, "ann — 127.0.0.1 — LAN Chat".
    const QString base = m_titleNick.isEmpty() || m_titleHost.isEmpty()
                             ? tr("Client")
                             : tr("%1 — %2 — LAN Chat").arg(m_titleNick, m_titleHost);
    setWindowTitle(UnreadCounter::title(base, m_unread.count()));
}

void MainWindow::showFileOffer(const QByteArray &text)
{
    m_fileOfferBar->showOffer(chat::fromWire(text));
}

void MainWindow::hideFileOffer()
{
    // A button of the bar reached by Tab gives the keyboard back.
    const bool hadFocus = m_fileOfferBar->isAncestorOf(QApplication::focusWidget());
    m_fileOfferBar->clearOffer();
    if (hadFocus && m_inputLine->isEnabled())
        m_inputLine->setFocus();
}

void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange) {
        m_unread.setActive(isActiveWindow());
        updateTitle();
    }
    QMainWindow::changeEvent(event);
}

void MainWindow::onChatViewChanged()
{
    // The newest line is in view (the chat view follows it); the input line
    // keeps the focus, unless the user is typing into the find bar.
    if (isEnabled() && !m_findBar->isAncestorOf(QApplication::focusWidget()))
        m_inputLine->setFocus();
}

void MainWindow::onFindTriggered()
{
    m_findBar->open();
}

void MainWindow::onZoomInTriggered()
{
    userZoom(m_zoom + 1);
}

void MainWindow::onZoomOutTriggered()
{
    userZoom(m_zoom - 1);
}

void MainWindow::onZoomResetTriggered()
{
    userZoom(0);
}

void MainWindow::userZoom(int steps)
{
    const int before = m_zoom;
    setZoom(steps);
    if (m_zoom != before)
        Q_EMIT settingsChanged();
}

void MainWindow::setZoom(int steps)
{
    m_zoom = qBound(MinZoom, steps, MaxZoom);
    // Each step a tenth of the usual size.
    const auto scaled = [this](const QFont &usual) {
        QFont font = usual;
        const double factor = 1.0 + 0.1 * m_zoom;
        if (usual.pointSizeF() > 0)
            font.setPointSizeF(usual.pointSizeF() * factor);
        else
            font.setPixelSize(qMax(1, qRound(usual.pixelSize() * factor)));
        return font;
    };
    chatView->setFont(scaled(m_chatFont));
    m_inputLine->setFont(scaled(m_inputFont));
    zoomInItem->setEnabled(m_zoom < MaxZoom);
    zoomOutItem->setEnabled(m_zoom > MinZoom);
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
    editPopup->popup(event->globalPos());
}

// What the core asks of the window.

void MainWindow::appendLine(const QByteArray &text, LineKind kind)
{
    // A chat line that names the user stands out.
    const QString shown = chat::fromWire(text);
    const QString nick = m_connectDialog->nickField->text();
    const bool mention = kind == LineKind::Chat && mentionsNick(shown, nick);
    // The user's own lines stand apart by their nick's colour.
    const qsizetype own = kind == LineKind::Chat ? ownSpeakerLength(shown, nick) : 0;
    chatView->appendLine(shown, kind, mention, own);
}

void MainWindow::appendText(const QString &text, LineKind kind)
{
    chatView->appendLine(text, kind);
}

void MainWindow::setProgressLine(TransferDirection direction, const QByteArray &text, LineKind kind)
{
    chatView->setProgressLine(direction, chat::fromWire(text), kind);
}

void MainWindow::endProgressLine(TransferDirection direction)
{
    chatView->endProgressLine(direction);
}

void MainWindow::setOnlineList(const QList<QByteArray> &nicks)
{
    QStringList shown;
    for (const QByteArray &nick : nicks)
        shown.append(chat::fromWire(nick));
    onlineList->setNicks(shown);
}

void MainWindow::setOwnNickLabel(const QByteArray &nick)
{
    ownNickLabel->setText(chat::fromWire(nick));
    m_titleNick = ownNickLabel->text();
    updateTitle();
}

void MainWindow::setTopicLabel(const QByteArray &topic)
{
    topicLabel->setText(chat::fromWire(topic));
}

void MainWindow::setTransportPanel(const QString &text)
{
    statusPane->setTransport(text);
}

void MainWindow::setSecurityPanel(bool connected, bool encrypted, const QString &details)
{
    statusPane->setSecurity(!connected  ? StatusBar::Security::None
                            : encrypted ? StatusBar::Security::Encrypted
                                        : StatusBar::Security::NotEncrypted,
                            details);
}

void MainWindow::setStatusPanel(int panel, const QByteArray &text)
{
    statusPane->setPanel(panel, chat::fromWire(text));
    if (panel == 1) {
        m_titleHost = chat::fromWire(text);
        updateTitle();
    }
}

QToolButton *MainWindow::button(Command c) const
{
    return m_buttons[size_t(c)];
}

QAction *MainWindow::action(Command c) const
{
    return m_items[size_t(c)];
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
    // The online list's "Kick" opens the same dialog: offered with it.
    if (command == Command::ModeratorMenuItem)
        listKickItem->setVisible(visible);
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
    case BoxKind::Danger: box.setIcon(QMessageBox::Warning); break;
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
    const BoxButton onClose = kind == BoxKind::Danger && buttons.testFlag(BoxButton::No) ? BoxButton::No
                              : buttons.testFlag(BoxButton::Cancel)   ? BoxButton::Cancel
                              : buttons.testFlag(BoxButton::Ignore) ? BoxButton::Ignore
                                                                    : first;
    for (const auto &[ours, theirs] : map) {
        if (ours == onClose)
            box.setEscapeButton(theirs);
    }
    if (kind == BoxKind::Danger && buttons.testFlag(BoxButton::No))
        box.setDefaultButton(QMessageBox::No);
    // The box is wide enough for its whole title.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(titleWidth(&box), 0, QSizePolicy::Fixed, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    const QPointer<QMessageBox> outer = std::exchange(m_openBox, &box);
    box.exec();
    m_openBox = outer;
    QAbstractButton *clicked = box.clickedButton();
    for (const auto &[ours, theirs] : map) {
        if (clicked && clicked == box.button(theirs))
            return ours;
    }
    return onClose;
}

void MainWindow::withdrawQuestion()
{
    if (m_openBox)
        m_openBox->reject();
}

QString MainWindow::askSaveFileName(const QString &title, const QString &filter, const QString &defaultSuffix,
                                    const QString &proposed)
{
    if (m_saveFileNameHook)
        return m_saveFileNameHook(title, filter, defaultSuffix);
    // A proposed path opens its folder with its name filled in.
    QFileDialog dialog(this, title, proposed, filter);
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
    m_inputLine->setEnabled(false);
    onlineList->setEnabled(false);
    for (QAction *item : {listPrivateMessageItem, listWhoIsItem, listSendFileItem, listKickItem})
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
    return chat::toWire(m_connectDialog->nameField->text());
}

QByteArray MainWindow::ownNick() const
{
    return chat::toWire(m_connectDialog->nickField->text());
}

QByteArray MainWindow::serverHost() const
{
    return chat::toWire(m_connectDialog->hostField->text());
}

void MainWindow::setOwnNick(const QByteArray &nick)
{
    m_connectDialog->setNick(chat::fromWire(nick));
}

QByteArray MainWindow::offerRecipient() const
{
    return chat::toWire(m_sendFileDialog->nickField->text());
}

QString MainWindow::offerFilePath() const
{
    return m_sendFileDialog->fileField->text();
}

void MainWindow::onSaveChatTriggered()
{
    // The transcript is what the chat view shows.
    m_core.conversation().saveChat(chatView->lines());
}

void MainWindow::onOnlineListDoubleClicked()
{
    onListPrivateMessageTriggered();
}

void MainWindow::onListPrivateMessageTriggered()
{
    // With no line selected the dialog opens with its nick field unchanged.
    if (const std::optional<QByteArray> nick = m_core.roster().selectedNick(onlineList->selectedLines()))
        m_privateMessageDialog->recipientField->setText(chat::fromWire(*nick));
    showDialog(Dialog::PrivateMessage);
    m_privateMessageDialog->messageField->setFocus();
}

void MainWindow::onListWhoIsTriggered()
{
    m_core.roster().onListWhoIs(onlineList->selectedLines());
}

void MainWindow::onListSendFileTriggered()
{
    // With no line selected the dialog opens with its nick field unchanged.
    if (const std::optional<QByteArray> nick = m_core.roster().selectedNick(onlineList->selectedLines()))
        m_sendFileDialog->setNick(chat::fromWire(*nick));
    showDialog(Dialog::SendFile);
    m_sendFileDialog->focusFileField();
}

void MainWindow::onListKickTriggered()
{
    // The selected user's nick goes into the kick box first.
    m_kickTopicDialog->fillKickNick(onlineList->selectedLines());
    showDialog(Dialog::KickTopic);
}

void MainWindow::onHelpTriggered()
{
    m_helpWindow->setHelpFile(QString::fromLatin1(texts::HelpMenuHelpFile));
    m_helpWindow->showFinder();
}

void MainWindow::onHelpClicked()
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
    for (const QAction *item : m_keyedItems) {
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
    if ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress)
        && (watched == m_inputLine || watched == chatView || watched == onlineList)) {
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
