// The real client windows on the offscreen platform, driven through their
// controls, against a raw TCP server in the test.

#include "clientwindowdriver.h"
#include "wireform.h"
#include "aboutdialog.h"
#include "catalogue.h"
#include "chatview.h"
#include "clientsession.h"
#include "clientsocket.h"
#include "clientsocketlink.h"
#include "mainwindow.h"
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
#include "textcodec.h"

#include <QAction>
#include <QTimer>
#include <QMessageBox>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>

#include <memory>

using client::BoxButton;
using client::BoxButtons;
using client::BoxKind;

// Registers LineKind as a metatype so that QTest::addColumn<client::LineKind> and QFETCH in
// chatViewColours can keep it in the data table.
Q_DECLARE_METATYPE(client::LineKind)

namespace {

// A main window whose boxes are answered by the test, and a raw server for it
// to connect to.
struct Fixture : RawServerDriver
{
    // Filled by connect() with the bytes held in received right after the accept, so
    // connectAndDisconnectStates can compare it with a Register built by hand.
    QByteArray registered; // what arrived first on the last connection

    // `framedPort`: the framed transport is tried there first (0: legacy only).
    explicit Fixture(quint16 framedPort = 0) : RawServerDriver({}, framedPort) { window->show(); }

    // Every test reads the dialog through the window, so the window's own instance is the one
    // checked, not a copy made by the test.
    client::ConnectDialog *connectDialog() { return window->connectDialog(); }

    // Sets the fields directly rather than typing into them, so the "16 characters" and
    // empty-field rows reach the OK button's check as given instead of being shaped by the field's
    // own typing limit.
    void fillConnectDialog(const QString &name, const QString &nick, const QString &host)
    {
        connectDialog()->nameField->setText(name);
        connectDialog()->setNick(nick); // as the program sets it: whole, whatever its length
        connectDialog()->hostField->setText(host);
    }

    // Registration OK through the dialog's button, then the server accepts.
    bool connect(const QString &nick = QStringLiteral("ann"))
    {
        // The toolbar button opens the dialog first; filling and clicking OK on a hidden dialog
        // would not go through the path a user takes.
        window->connectButton->click();
        fillConnectDialog(QStringLiteral("Ann A"), nick, QStringLiteral("127.0.0.1"));
        // A real mouse click on OK starts the connection; acceptClient then decides whether this
        // returns false and leaves registered untouched.
        QTest::mouseClick(connectDialog()->okButton, Qt::LeftButton);
        // Register is the first thing the client sends; keep what follows.
        if (!acceptClient())
            return false;
        // Copying before clearing moves the first bytes aside, so later comparisons on received
        // see only what the client sent after registering.
        registered = received;
        received.clear();
        return true;
    }
};

} // namespace

// Each private slot is a QtTest test function, and each *_data slot supplies the rows for the slot
// of the same name; every test builds its own Fixture, so no window, server or connection carries
// over from one test to the next.
class TestClientWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void layoutAndCaptions();
    void menuItems_data();
    void menuItems();
    void startState();
    void registrationValidation_data();
    void registrationValidation();
    void legacyServerRefusesWhatItCannotCarry();
    void nickFieldStopsAtFifteen();
    void connectAndDisconnectStates();
    void toolbarConnectNeverStaysDown();
    void toolbarDisconnectAsksFirst();
    void unicodeInputLineRoundTrip();
    void inputLineKeepsWhatWasRefused();
    void unreachableServerExplained();
    void chatViewKeepsLinesExact();
    void chatViewColours_data();
    void chatViewColours();
    void ownAddressIsIPv4();
};

void TestClientWindow::layoutAndCaptions()
{
    Fixture f;
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Client"));
    // Each dialog is paired with its title; the dialogs exist from the window's construction,
    // before any of them is shown.
    const QList<std::pair<QWidget *, const char *>> titles = {
        {f.window->connectDialog(), "Connection and Registration"}, {f.window->disconnectDialog(), "Disconnect"},
        {f.window->exitDialog(), "Close"},          {f.window->changeNickDialog(), "Change Nickname"},
        {f.window->privateMessageDialog(), "Private Message"}, {f.window->startGameDialog(), "Game"},
        {f.window->whoIsDialog(), "Who Is?"},         {f.window->kickTopicDialog(), "Kick and Topic"},
        {f.window->moderatorLoginDialog(), "Password"},       {f.window->moderatorToolsDialog(), "Moderator Tools"},
        {f.window->sendFileDialog(), "Send File"},      {f.window->aboutDialog(), "About"},
    };
    for (const auto &[window, title] : titles) {
        QCOMPARE(window->windowTitle(), QString::fromLatin1(title));
        // Built but not shown: a dialog appears only when its button or menu item opens it.
        QVERIFY(!window->isVisible());
    }
    QCOMPARE(f.window->topicCaption->text(), QStringLiteral("Topic :"));
    QCOMPARE(f.window->ownNickLabel->text(), QStringLiteral("Nick"));
    QCOMPARE(f.window->onlineCaption->text(), QStringLiteral("Online Users"));
    // The topic text is bold, while its caption beside it is checked only for its words.
    QVERIFY(f.window->topicLabel->font().bold());
    // The panels are at least as wide as they always were; wider where
    // their text needs it.
    QVERIFY(f.window->StatusPanels[0]->minimumWidth() >= 80);
    QVERIFY(f.window->StatusPanels[2]->minimumWidth() >= 50);
    QVERIFY(f.window->TransportPanel->minimumWidth() >= 60);
    QVERIFY(f.window->TransportPanel->text().isEmpty()); // not connected yet
    QVERIFY(f.window->StatusPanels[2]->text().isEmpty()); // the own nick, once connected
    QVERIFY(f.window->chatView->isReadOnly());
    // The chat view with the online list to its right, the input line below.
    QVERIFY(f.window->onlineList->x() > f.window->chatView->x() + f.window->chatView->width());
    QVERIFY(f.window->inputLine()->y() > f.window->chatView->y() + f.window->chatView->height());
    // Each toolbar button is paired with its tool tip; these buttons carry icons, so the tip is
    // what names them.
    const QList<std::pair<QToolButton *, const char *>> hints = {
        {f.window->connectButton, "Connect"},        {f.window->disconnectButton, "Disconnect"},
        {f.window->changeNickButton, "Change Nickname"}, {f.window->privateMessageButton, "Private Message"},
        {f.window->gameButton, "Game"},            {f.window->whoIsButton, "Who Is"},
        {f.window->sendFileButton, "Send File"},      {f.window->cutButton, "Cut"},
        {f.window->copyButton, "Copy"},            {f.window->pasteButton, "Paste"},
    };
    for (const auto &[button, hint] : hints)
        QCOMPARE(button->toolTip(), QString::fromLatin1(hint));
    QVERIFY(f.window->helpButton->toolTip().isEmpty()); // Help shows no tool tip
}

// Each row's tag is also the action's object name, which menuItems looks up; the caption keeps its
// & accelerator marker.
void TestClientWindow::menuItems_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QKeySequence>("keys");
    // The name is used twice: as the row tag for QtTest's output and as the "name" column that
    // menuItems fetches.
    const auto row = [](const char *name, const char *caption, QKeySequence keys) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(caption) << keys;
    };
    row("Connect1", "&Connect", QKeySequence(QStringLiteral("Ctrl+O")));
    row("Disconnect1", "&Disconnect", QKeySequence(QStringLiteral("Ctrl+D")));
    row("SaveChat1", "&Save Chat", QKeySequence(QStringLiteral("Ctrl+S")));
    // An empty QKeySequence compares equal to the shortcut of an action that has none, so this row
    // checks that Exit has no shortcut.
    row("Exit1", "E&xit", QKeySequence());
    row("Cut1", "Cu&t", QKeySequence(QStringLiteral("Ctrl+X")));
    row("Copy1", "&Copy", QKeySequence(QStringLiteral("Ctrl+C")));
    row("Paste1", "&Paste", QKeySequence(QStringLiteral("Ctrl+V")));
    row("Find1", "&Find", QKeySequence(QStringLiteral("Ctrl+F")));
    // "Ctrl++" is parsed as Ctrl with the plus key.
    row("ZoomIn1", "Zoom &In", QKeySequence(QStringLiteral("Ctrl++")));
    row("ZoomOut1", "Zoom &Out", QKeySequence(QStringLiteral("Ctrl+-")));
    row("ZoomReset1", "&Normal Size", QKeySequence(QStringLiteral("Ctrl+0")));
    row("P1", "Private &Message", QKeySequence(QStringLiteral("Ctrl+M")));
    row("Nickname1", "&Nickname", QKeySequence(QStringLiteral("Ctrl+N")));
    row("WhoIs1", "&WhoIs", QKeySequence(QStringLiteral("Ctrl+W")));
    row("Game1", "&Game", QKeySequence(QStringLiteral("Ctrl+G")));
    row("Se1", "Send &File", QKeySequence(QStringLiteral("Ctrl+Shift+F")));
    row("ModeratorMenu1", "&Kick and Topic", QKeySequence(QStringLiteral("Ctrl+Shift+M")));
    row("Modmenu1", "Mo&derator Tools", QKeySequence(QStringLiteral("Ctrl+Alt+M")));
    row("Help1", "&Help", QKeySequence());
    row("About1", "About", QKeySequence());
    row("Cut2", "Cu&t", QKeySequence(QStringLiteral("Ctrl+X")));
    row("Copy2", "&Copy", QKeySequence(QStringLiteral("Ctrl+C")));
    // Unlike Paste1's Ctrl+V, this item has Ctrl+P; each row pins the item's own shortcut, so the
    // two cannot be swapped unnoticed.
    row("Paste2", "&Paste", QKeySequence(QStringLiteral("Ctrl+P")));
    // These four have no accelerator marker and no shortcut.
    row("PrivateMessage1", "Private Message", QKeySequence());
    row("WhoIs2", "Who Is", QKeySequence());
    row("SendFile1", "Send File", QKeySequence());
    row("Kick1", "Kick", QKeySequence());
}

void TestClientWindow::menuItems()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QKeySequence, keys);
    Fixture f;
    // findChild searches every descendant of the window by object name, so an action is found
    // whichever menu holds it.
    auto *item = f.window->findChild<QAction *>(name);
    // Fails the row before item is dereferenced when no action has that name.
    QVERIFY(item);
    QCOMPARE(item->text(), caption);
    QCOMPARE(item->shortcut(), keys);
}

// Before any connection only Connect and Help are usable on the toolbar; the menu's file, help and
// popup items stay usable too.
void TestClientWindow::startState()
{
    Fixture f;
    client::MainWindow &w = *f.window;
    QVERIFY(w.connectButton->isEnabled());
    QVERIFY(w.helpButton->isEnabled());
    for (QToolButton *b : {w.disconnectButton, w.changeNickButton, w.gameButton, w.whoIsButton, w.cutButton,
                           w.copyButton, w.pasteButton, w.privateMessageButton, w.sendFileButton, w.moderatorToolsButton})
        QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    // isHidden reports that the button was hidden outright, not just that a parent is hidden.
    QVERIFY(w.moderatorToolsButton->isHidden());
    QVERIFY(w.connectItem->isEnabled());
    for (QAction *a : {w.disconnectItem, w.cutItem, w.copyItem, w.pasteItem, w.privateMessageItem, w.changeNickItem, w.whoIsItem, w.gameItem, w.sendFileItem,
                       w.kickTopicItem, w.moderatorToolsItem})
        QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
    QVERIFY(!w.moderatorToolsItem->isVisible());
    for (QAction *a : {w.saveChatItem, w.exitItem, w.helpItem, w.aboutItem, w.popupCutItem, w.popupCopyItem, w.popupPasteItem, w.listPrivateMessageItem,
                       w.listWhoIsItem, w.listSendFileItem, w.listKickItem})
        QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
    // The input line is enabled while disconnected; what is typed there is checked against the
    // connection state when it is sent.
    QVERIFY(w.inputLine()->isEnabled());
}

// "abcdefghijklmnö" is 15 QChars, since ö is one, and it is accepted; one more character is
// refused.
void TestClientWindow::registrationValidation_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("nick");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("15 characters") << QStringLiteral("Ann") << QStringLiteral("abcdefghijklmnö") << true;
    QTest::newRow("16 characters") << QStringLiteral("Ann") << QStringLiteral("abcdefghijklmnop") << false;
    QTest::newRow("empty nick") << QStringLiteral("Ann") << QString() << false;
    QTest::newRow("empty name") << QString() << QStringLiteral("ann") << false;
    // These two characters are not in Windows-1252, so the check on the wire's character set
    // refuses them even though the nick is short and not empty.
    QTest::newRow("nick the wire cannot carry") << QStringLiteral("Ann") << QString::fromUtf8("\u4F60\u597D") << false;
    QTest::newRow("name the wire cannot carry") << QString::fromUtf8("\u738B") << QStringLiteral("wang") << false;
}

void TestClientWindow::registrationValidation()
{
    QFETCH(QString, name);
    QFETCH(QString, nick);
    QFETCH(bool, accepted);
    Fixture f;
    // Opens the dialog through the menu item, while connect() uses the toolbar button, so both
    // ways in are covered.
    f.window->connectItem->trigger();
    QVERIFY(f.connectDialog()->isVisible());
    f.fillConnectDialog(name, nick, QStringLiteral("127.0.0.1"));
    QTest::mouseClick(f.connectDialog()->okButton, Qt::LeftButton);
    if (accepted) {
        QVERIFY(f.boxes.isEmpty());
        QVERIFY(!f.connectDialog()->isVisible());
        // Proves the client really dialled the server, not just that the dialog closed.
        QVERIFY(f.server.waitForNewConnection(10000));
    } else {
        // Exactly one box; boxes counts them, and shownBoxes records the kind and text of each.
        QCOMPARE(f.boxes.size(), 1);
        QCOMPARE(f.shownBoxes[0].kind, BoxKind::Warning);
        // The expected text follows the row: "16 characters" has 16 > 15, so "Required field
        // missing"; "nick the wire cannot carry" has size 2 and a name, so the Windows-1252 text.
        QCOMPARE(f.shownBoxes[0].text, nick.size() > 15 || nick.isEmpty() || name.isEmpty()
                                      ? QStringLiteral("Required field missing")
                                      : QStringLiteral("Name and nick can hold only Windows-1252 characters "
                                                       "(Western European letters)"));
        QVERIFY(f.connectDialog()->isVisible());
        // A refused registration keeps the nick as entered, so the user can correct it.
        QCOMPARE(f.connectDialog()->nickField->text(), nick);
        // No connection attempt was started for a refused registration.
        QVERIFY(!f.session->socket().isConnecting());
    }
}

// A server that turns out to speak the legacy wire only (its framed port
// hangs up) gets no Register for a nick it would carry as "zed?": a real
// box, answered while it runs, names the character, and the registration
// dialog is back with the nick as typed.
void TestClientWindow::legacyServerRefusesWhatItCannotCarry()
{
    // A framed listener that aborts each connection it gets, so the client's framed attempt fails
    // and it falls back to the fixture's legacy server.
    QTcpServer framed;
    QVERIFY(framed.listen(QHostAddress::LocalHost, 0));
    // The loop drains every pending connection, since one newConnection signal can stand for
    // several.
    QObject::connect(&framed, &QTcpServer::newConnection, &framed, [&framed] {
        while (QTcpSocket *s = framed.nextPendingConnection())
            s->abort();
    });
    // Passing this port makes the client try the framed transport there first.
    Fixture f(framed.serverPort());
    // With an empty hook the window shows a real QMessageBox, which the timer below answers.
    f.window->setMessageBoxHook({});
    f.window->connectItem->trigger();
    // Ł (U+0141) is outside Windows-1252, while the name and the rest of the nick are inside it.
    f.fillConnectDialog(QStringLiteral("Zed"), QStringLiteral("zed\u0141"), QStringLiteral("127.0.0.1"));

    QString shown;
    // A modal box runs its own event loop, so the test can only answer it from a timer: every 10
    // ms this looks for one, records its text and clicks OK.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&shown] {
        // qobject_cast yields null for any other modal widget, so only a message box is answered.
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    poll.start();
    // The timer is started before the click, so a box opened during the connection attempt is
    // answered rather than left open.
    QTest::mouseClick(f.connectDialog()->okButton, Qt::LeftButton);
    // Fell back to the legacy port (the event loop runs meanwhile).
    QTRY_VERIFY_WITH_TIMEOUT(f.server.hasPendingConnections(), 10000);
    // The fixture's server is taken directly so this test can watch the legacy connection's state
    // and read what arrived on it.
    QTcpSocket *peer = f.server.nextPendingConnection();
    // The text names the character and its code point, so the user knows which one to remove.
    QTRY_COMPARE_WITH_TIMEOUT(shown, QStringLiteral("This server takes Windows-1252 characters only (Western European "
                                                    "letters): the name and nick cannot hold \u0141 (U+0141)"),
                              10000);
    // The client closes the legacy connection itself once it finds the nick cannot be carried.
    QTRY_COMPARE(peer->state(), QAbstractSocket::UnconnectedState);
    // Empty after the close: the refusal came before any bytes were written.
    QCOMPARE(peer->readAll(), QByteArray()); // no Register went out
    QVERIFY(f.connectDialog()->isVisible());
    QCOMPARE(f.connectDialog()->nickField->text(), QStringLiteral("zed\u0141"));
    QVERIFY(!f.session->socket().isConnected());
    // Connect stays enabled after the refusal, so the user can try again.
    QVERIFY(f.window->connectButton->isEnabled());
}

// The nick field stops the user's typing at 15 characters; a longer nick the
// program puts there (a ghost nick) stays whole.
void TestClientWindow::nickFieldStopsAtFifteen()
{
    Fixture f;
    QLineEdit *nick = f.connectDialog()->nickField;
    nick->clear();
    // Seventeen characters typed, the last two dropped at the field's limit of 15.
    QTest::keyClicks(nick, QStringLiteral("abcdefghijklmnopq"));
    QCOMPARE(nick->text(), QStringLiteral("abcdefghijklmno"));
    const QString ghost = QStringLiteral("a-ghost-of-twenty-ch");
    // setOwnNick takes the wire form; the 20-character nick lands in the field whole, past the
    // typing limit.
    f.window->setOwnNick(chat::toWire(ghost));
    QCOMPARE(nick->text(), ghost);
    // Once edited down to the limit, the limit holds again.
    nick->selectAll();
    // Typing over the selection replaces the 20 characters, and of the 18 typed only the first 15
    // are kept.
    QTest::keyClicks(nick, QStringLiteral("0123456789abcdefgh"));
    QCOMPARE(nick->text(), QStringLiteral("0123456789abcde"));
}

void TestClientWindow::connectAndDisconnectStates()
{
    Fixture f;
    client::MainWindow &w = *f.window;
    // connect() leaves registered holding the first bytes and received empty.
    QVERIFY(f.connect());
    QVERIFY(!w.connectButton->isEnabled());
    QVERIFY(!w.connectItem->isEnabled());
    for (QToolButton *b : {w.disconnectButton, w.changeNickButton, w.gameButton, w.whoIsButton, w.cutButton,
                           w.copyButton, w.helpButton, w.pasteButton, w.privateMessageButton, w.sendFileButton})
        QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
    for (QAction *a : {w.disconnectItem, w.gameItem, w.changeNickItem, w.whoIsItem, w.privateMessageItem, w.cutItem, w.copyItem, w.pasteItem,
                       w.kickTopicItem, w.sendFileItem})
        QVERIFY2(a->isEnabled(), qPrintable(a->objectName()));
    QVERIFY(w.moderatorToolsButton->isHidden());
    QCOMPARE(w.StatusPanels[0]->text(), QStringLiteral("Connected to"));
    QCOMPARE(w.StatusPanels[1]->text(), QStringLiteral("127.0.0.1"));
    // The only chat line after connecting is the start notice.
    QCOMPARE(w.chatView->lines().size(), 1);
    QVERIFY(w.chatView->lines()[0].startsWith(QStringLiteral("Starts at ")));
    // The expected Register is built from the nick, name and local host name; the fixture was
    // given no framed port, so it is compared in its legacy form.
    const QByteArray registerRequest = chat::buildRegister("ann", "Ann A", chat::toWire(chat::ClientSocket::localHostName()));
    QCOMPARE(f.registered, chat::toLegacy(registerRequest));

    // notice feeds server messages to the client; the position and nick list together make "ann"
    // the own nick shown below.
    f.notice(chat::buildPosition(0, "pw"));
    f.notice(chat::buildNickList({"ann"}));
    QCOMPARE(w.onlineList->count(), 1);
    QCOMPARE(w.ownNickLabel->text(), QStringLiteral("ann"));
    // The status bar and the title name the user; the title the server too.
    QCOMPARE(w.StatusPanels[2]->text(), QStringLiteral("ann"));
    // Title form: nick, em dash, host, em dash, "LAN Chat".
    QCOMPARE(w.windowTitle(), QStringLiteral("ann \u2014 127.0.0.1 \u2014 LAN Chat"));

    // The server closes the connection.
    QSignalSpy gone(&f.session->socket(), &chat::ClientSocket::disconnected);
    f.peer->disconnectFromHost();
    QVERIFY(gone.wait(10000));
    QVERIFY(w.connectButton->isEnabled());
    QVERIFY(w.connectItem->isEnabled());
    // Disconnect stays, to stop the automatic reconnect.
    QVERIFY(w.disconnectButton->isEnabled());
    QVERIFY(w.disconnectItem->isEnabled());
    for (QToolButton *b : {w.changeNickButton, w.gameButton, w.whoIsButton, w.cutButton,
                           w.copyButton, w.helpButton, w.pasteButton, w.privateMessageButton, w.moderatorToolsButton,
                           w.sendFileButton})
        QVERIFY2(!b->isEnabled(), qPrintable(b->objectName())); // Help too
    for (QAction *a : {w.gameItem, w.changeNickItem, w.whoIsItem, w.privateMessageItem, w.cutItem, w.copyItem, w.pasteItem, w.sendFileItem,
                       w.kickTopicItem, w.moderatorToolsItem})
        QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
    QVERIFY(w.helpItem->isEnabled()); // the menu's Help stays
    QCOMPARE(w.onlineList->count(), 0);
    QCOMPARE(w.ownNickLabel->text(), QString());
    QCOMPARE(w.StatusPanels[0]->text(), QStringLiteral("Disconnected"));
    QCOMPARE(w.StatusPanels[1]->text(), QString());
    QCOMPARE(w.StatusPanels[2]->text(), QString());
    QCOMPARE(w.windowTitle(), QStringLiteral("Client"));
    // The server went away: unlike a disconnect the user asked for, that is
    // said, and the client will come back by itself.
    const QStringList lines = w.chatView->lines();
    // lines.value returns an empty string for an index out of range, so a log shorter than three
    // lines fails here instead of crashing.
    QVERIFY(lines.value(lines.size() - 3).startsWith(QStringLiteral("Ends at ")));
    QCOMPARE(lines.value(lines.size() - 2), QStringLiteral("Connection to the server lost"));
    // A server-side close schedules a reconnect, announced in the chat rather than in a box.
    QCOMPARE(lines.last(), QStringLiteral("Reconnecting in 1 s"));
    QVERIFY(f.boxes.isEmpty());

    // The next connection brings Help back.
    f.received.clear();
    QVERIFY(f.connect());
    QVERIFY(w.helpButton->isEnabled());
}

void TestClientWindow::toolbarConnectNeverStaysDown()
{
    Fixture f;
    for (int i = 0; i < 3; ++i) {
        f.window->connectButton->click();
        QVERIFY(f.connectDialog()->isVisible());
        // The button opens the dialog and does not stay down; three rounds show this holds on
        // every use.
        QVERIFY(!f.window->connectButton->isChecked());
        f.connectDialog()->cancelButton->click(); // Cancel only hides it
        QVERIFY(!f.connectDialog()->isVisible());
    }
}

void TestClientWindow::toolbarDisconnectAsksFirst()
{
    Fixture f;
    QVERIFY(f.connect());
    f.window->disconnectButton->click();
    QVERIFY(!f.window->disconnectButton->isChecked());
    QVERIFY(f.window->disconnectDialog()->isVisible());
    // Still connected while the dialog asks; only Yes disconnects.
    QVERIFY(f.session->socket().isConnected());
    // The position 3 given here comes back in the expected Quit below.
    f.notice(chat::buildPosition(3, ""));
    // Cleared after the position notice, so received ends up holding only what the client sends on
    // Yes.
    f.received.clear();
    f.window->disconnectDialog()->yesButton->click();
    QVERIFY(!f.window->disconnectDialog()->isVisible());
    const QStringList lines = f.window->chatView->lines();
    QVERIFY(lines.value(lines.size() - 2).startsWith(QStringLiteral("Ends at ")));
    QCOMPARE(lines.last(), QStringLiteral("Disconnected from server"));
    // The disconnect notice is shown in red.
    QCOMPARE(f.window->chatView->colours().last(), QColor(0xFF, 0x00, 0x00)); // red
    // The Quit leaves before the connection closes.
    QTRY_VERIFY_WITH_TIMEOUT(f.peer->state() == QAbstractSocket::UnconnectedState, 10000);
    // Bytes that arrived while the test waited for the close are added to those already received.
    f.received += f.peer->readAll();
    QCOMPARE(f.received, chat::toLegacy(chat::buildQuit(3)));
}

void TestClientWindow::unicodeInputLineRoundTrip()
{
    Fixture f;
    // Zoë is in Windows-1252, so registration accepts it.
    QVERIFY(f.connect(QStringLiteral("Zoë")));
    f.notice(chat::buildPosition(0, ""));
    // The nick list carries the nick as UTF-8 bytes; the label shows it decoded.
    f.notice(chat::buildNickList({"Zo\xC3\xAB"}));
    QCOMPARE(f.window->ownNickLabel->text(), QStringLiteral("Zoë"));
    f.received.clear();

    // Each of these characters, the em dash included, is in Windows-1252, so the line is sent.
    const QString typed = QStringLiteral("Grüße, café — ô");
    f.window->inputLine()->setFocus();
    f.window->inputLine()->insert(typed);
    QTest::keyClick(f.window->inputLine(), Qt::Key_Return);
    QCOMPARE(f.window->inputLine()->text(), QString());
    // The relayed chat line as the server would send it: the nick in angle brackets, then the
    // text, all as UTF-8.
    const QByteArray wire = "<Zo\xC3\xAB> Gr\xC3\xBC\xC3\x9F" "e, caf\xC3\xA9 \xE2\x80\x94 \xC3\xB4";
    // The client builds a Say from UTF-8 nick and text, and it is compared in its legacy form,
    // which is what the legacy connection carries.
    QTRY_COMPARE_WITH_TIMEOUT(f.received, chat::toLegacy(chat::buildSay("Zo\xC3\xAB", "Gr\xC3\xBC\xC3\x9F" "e, caf\xC3\xA9 \xE2\x80\x94 \xC3\xB4")), 10000);
    // The server relays it back: it is shown as typed.
    f.notice(chat::buildChatLine(wire));
    // QTRY_ waits for the view to show the relayed line rather than checking once.
    QTRY_COMPARE(f.window->chatView->lines().last(), QStringLiteral("<Zoë> ") + typed);
    // Chat lines get no colour of their own, given as an invalid QColor.
    QCOMPARE(f.window->chatView->colours().last(), QColor()); // the view's own text colour
}

// A line acted on is emptied; a refused one stays, with a red line and no box.
void TestClientWindow::inputLineKeepsWhatWasRefused()
{
    Fixture f;
    QVERIFY(f.connect());
    f.notice(chat::buildPosition(0, ""));
    f.notice(chat::buildNickList({"ann"}));
    // Each of these is acted on and empties the line; /game opens the start-game dialog checked
    // below.
    for (const char *line : {"/help", "/score", "/game", "hi"}) {
        f.window->inputLine()->setText(QString::fromLatin1(line));
        QTest::keyClick(f.window->inputLine(), Qt::Key_Return);
        QVERIFY2(f.window->inputLine()->text().isEmpty(), line);
    }
    QVERIFY(f.window->startGameDialog()->isVisible());
    const QStringList refused{QStringLiteral("/whois nobody"), QStringLiteral("/pm nobody hi"),
                              QStringLiteral("/nick ann"), QStringLiteral("/msgg ann hi"),
                              QString::fromUtf8("\u4F60\u597D")};
    for (const QString &line : refused) {
        // The count before each attempt shows that each refusal adds exactly one line.
        const qsizetype before = f.window->chatView->lines().size();
        f.window->inputLine()->setText(line);
        QTest::keyClick(f.window->inputLine(), Qt::Key_Return);
        QCOMPARE(f.window->inputLine()->text(), line);
        QCOMPARE(f.window->chatView->lines().size(), before + 1);
        QCOMPARE(f.window->chatView->colours().last(), f.window->chatView->colourOf(client::LineKind::Error));
    }
    // The refusal names each character that cannot be carried with its code point, in the order
    // typed.
    QCOMPARE(f.window->chatView->lines().last(),
             QString::fromUtf8("Not sent: the chat cannot carry \u4F60 (U+4F60), \u597D (U+597D) "
                               "(Windows-1252 characters only)"));
    QVERIFY(f.boxes.isEmpty());
}

void TestClientWindow::unreachableServerExplained()
{
    Fixture f;
    // The port is read before the close, since after it the server reports no port of its own.
    const quint16 closedPort = f.server.serverPort();
    f.server.close(); // nobody listens there any more
    QVERIFY(closedPort != 0);
    f.fillConnectDialog(QStringLiteral("Ann"), QStringLiteral("ann"), QStringLiteral("127.0.0.1"));
    // Clicking OK works even with the dialog hidden, and it starts the attempt at once.
    f.connectDialog()->okButton->click();
    // Waits for the single chat line that explains the failure; no box is shown.
    QTRY_COMPARE_WITH_TIMEOUT(f.window->chatView->lines().size(), 1, 10000);
    // The port is named: a refused connection is often the wrong port.
    QVERIFY2(f.window->chatView->lines()[0].startsWith(
                 QStringLiteral("Could not reach the server 127.0.0.1:%1: ").arg(closedPort)),
             qPrintable(f.window->chatView->lines()[0]));
    QVERIFY(f.window->chatView->lines()[0].size() > 40); // the reason follows
    QVERIFY(f.window->connectButton->isEnabled());
    QVERIFY(f.boxes.isEmpty());
}

void TestClientWindow::chatViewKeepsLinesExact()
{
    // A view on its own, with no window, to check how it keeps lines and writes them to its
    // document.
    client::ChatView view;
    QSignalSpy changed(&view, &client::ChatView::changed);
    view.appendLine(QStringLiteral("first"), client::LineKind::Info);
    view.appendLine(QStringLiteral("two\nlines"), client::LineKind::Chat);
    // lines() holds them at once, exactly.
    QCOMPARE(view.lines(), (QStringList{QStringLiteral("first"), QStringLiteral("two\nlines")}));
    // The document is written later; changed announces it.
    QVERIFY(changed.wait(5000));
    // One document block per line, in its colour.
    QCOMPARE(view.document()->blockCount(), 2);
    const QTextBlock first = view.document()->firstBlock();
    QCOMPARE(first.text(), QStringLiteral("first"));
    QCOMPARE(first.begin().fragment().charFormat().foreground().color(), QColor(0, 0, 255));
    // A Chat line sets no foreground, so it takes the view's own text colour.
    QVERIFY(!first.next().begin().fragment().charFormat().hasProperty(QTextFormat::ForegroundBrush));
    // A burst is written as one block each and the view follows the newest.
    for (int i = 0; i < 5000; ++i)
        view.appendLine(QString::number(i), client::LineKind::Error);
    // lines() counts all 5002 at once, even though the document has not caught up.
    QCOMPARE(view.lines().size(), 5002);
    // flush writes what is pending to the document at once, without waiting for the changed
    // signal.
    view.flush();
    QCOMPARE(view.document()->blockCount(), 5002);
    QCOMPARE(view.document()->lastBlock().text(), QStringLiteral("4999"));
    // characterCount includes the final paragraph separator, so the last cursor position is one
    // less; the cursor sits at the very end.
    QCOMPARE(view.textCursor().position(), view.document()->characterCount() - 1);
    view.clearLines();
    QVERIFY(view.lines().isEmpty());
    // A QTextDocument always has at least one block, even when empty.
    QCOMPARE(view.document()->blockCount(), 1);
}

void TestClientWindow::chatViewColours_data()
{
    // The colours users know for each kind of line (red, green, blue); no
    // colour is the view's own text colour.
    QTest::addColumn<client::LineKind>("kind");
    QTest::addColumn<QColor>("colour");
    using K = client::LineKind;
    // An invalid QColor marks a kind with no colour of its own.
    QTest::newRow("chat") << K::Chat << QColor();
    QTest::newRow("info: blue") << K::Info << QColor(0x00, 0x00, 0xFF);
    QTest::newRow("error: red") << K::Error << QColor(0xFF, 0x00, 0x00);
    QTest::newRow("left: red") << K::Left << QColor(0xFF, 0x00, 0x00);
    QTest::newRow("who is: magenta") << K::WhoIs << QColor(0xF2, 0x02, 0xC8);
    QTest::newRow("private: crimson") << K::Private << QColor(0xF4, 0x24, 0x5E);
    QTest::newRow("private sent: crimson") << K::PrivateSent << QColor(0xF4, 0x24, 0x5E);
    QTest::newRow("nick change: dark blue") << K::NickChange << QColor(0x16, 0x04, 0x95);
    QTest::newRow("game") << K::Game << QColor(0xFB, 0x40, 0x86);
    QTest::newRow("game question: maroon") << K::GameQuestion << QColor(0x80, 0x00, 0x00);
    QTest::newRow("game won") << K::GameWon << QColor(0x3E, 0x0D, 0xAE);
}

void TestClientWindow::chatViewColours()
{
    QFETCH(client::LineKind, kind);
    QFETCH(QColor, colour);
    client::ChatView view;
    view.appendLine(QStringLiteral("line"), kind);
    // A progress line keeps the colour of the line before it.
    view.appendLine(QStringLiteral("16383 bytes  of 40000 bytes  sent"), client::LineKind::Progress);
    view.flush();
    // Both lines report the same colour, invalid for Chat.
    QCOMPARE(view.colours(), (QList<QColor>{colour, colour}));
    for (QTextBlock block = view.document()->firstBlock(); block.isValid(); block = block.next()) {
        const QTextCharFormat format = block.begin().fragment().charFormat();
        // An invalid expected colour means the block must set no foreground brush at all.
        if (colour.isValid())
            QCOMPARE(format.foreground().color(), colour);
        else
            QVERIFY(!format.hasProperty(QTextFormat::ForegroundBrush));
    }
}

void TestClientWindow::ownAddressIsIPv4()
{
    // The address an accepted offer announces: the machine's own IPv4
    // address unless a transfer address is given.
    chat::ClientSocket socket;
    // The link answers for the socket, which is never connected here.
    client::ClientSocketLink link(socket);
    const QByteArray address = link.localAddress();
    QHostAddress parsed;
    // setAddress returns false for text that is not an address; the message shows the bytes.
    QVERIFY2(parsed.setAddress(QString::fromLatin1(address)), address.constData());
    QCOMPARE(parsed.protocol(), QAbstractSocket::IPv4Protocol);
    // Three dots: the dotted-quad form, not an IPv6 address that maps an IPv4 one.
    QCOMPARE(address.count('.'), 3);
    // A transfer address given replaces the machine's own address as it is given.
    link.setTransferAddress(QStringLiteral("127.0.0.2"));
    QCOMPARE(link.localAddress(), QByteArray("127.0.0.2"));
}

// QTEST_MAIN builds the QApplication that the widgets need and runs every test slot in order of
// declaration.
QTEST_MAIN(TestClientWindow)
#include "tst_clientwindow.moc"
