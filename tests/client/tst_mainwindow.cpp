// The main window's commands on the offscreen platform: menu keys and their
// precedence, the clipboard, Save Chat, the online list's commands, the
// dialogs' buttons and keys, and help.

#include "clientwindowdriver.h"
#include "aboutdialog.h"
#include "catalogue.h"
#include "chatview.h"
#include "clientsession.h"
#include "clientsocket.h"
#include "fileofferbar.h"
#include "mainwindow.h"
#include "moderatorlogindialog.h"
#include "moderatortoolsdialog.h"
#include "sendfiledialog.h"
#include "connectdialog.h"
#include "exitdialog.h"
#include "changenickdialog.h"
#include "privatemessagedialog.h"
#include "startgamedialog.h"
#include "whoisdialog.h"
#include "kicktopicdialog.h"
#include "helpwindow.h"
#include "textcodec.h"
#include "wirebytes.h"
#include "wireform.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

using client::BoxButton;
using client::BoxButtons;
using client::BoxKind;
using client::Command;

namespace {

struct SaveRequest
{
    QString title, filter, suffix;
};

// A main window whose boxes and save dialog are answered by the test, and a
// raw server it can connect to.
struct Fixture : RawServerDriver
{
    QList<SaveRequest> saves;
    QString saveAnswer;       // the name the "user" types into the save dialog

    Fixture()
    {
        window->setSaveFileNameHook([this](const QString &title, const QString &filter, const QString &suffix) {
            saves.append({title, filter, suffix});
            return saveAnswer;
        });
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        window->inputLine()->setFocus();
    }

    ~Fixture()
    {
        // Every window the test opened goes before the next test.
        for (QWidget *w : QApplication::topLevelWidgets())
            w->hide();
    }

    // Waits until exactly `expected` has arrived at the server.
    bool receivedExactly(const QByteArray &spelled)
    {
        const QByteArray expected = chat::toLegacy(spelled); // the legacy wire
        if (!QTest::qWaitFor([&] { return received.size() >= expected.size(); }, 10000))
            return false;
        QTest::qWait(50); // nothing more may follow
        return received == expected;
    }

    // The main window's look while connected, without a server: only the key
    // routing is under test where this is used.
    void setEnabled(std::initializer_list<Command> commands, bool on)
    {
        for (Command c : commands)
            window->setCommandEnabled(c, on);
    }

    void key(QWidget *to, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        QTest::keyClick(to, key, modifiers);
    }
};


} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ctrlMOpensPrivateMessageOnly_data();
    void ctrlMOpensPrivateMessageOnly();
    void pasteKeys();
    void hiddenItemKeepsItsKey();
    void copyPrecedence();
    void cutTakesInputLineSelection();
    void saveChatBytesAndExtension();
    void frozenUserSavesAndLeaves();
    void offerBarTakesNoKeys_data();
    void offerBarTakesNoKeys();
    void saveChatOverwrite_data();
    void saveChatOverwrite();
    void saveChatCannotCreate();
    void listCommandsWithoutSelection();
    void listCommandsWithSelection();
    void dialogsSendThroughTheirButtons();
    void nicksOfManyScripts();
    void dialogKeys();
    void aboutBoxTexts();
    void helpContexts();
    void helpCommandsNameTheirFiles();
    void escClosesHelp();
    void dialogsFitTheirTitles();
    void toolbarIcons();
};

// Each dialog has a key of its own: Ctrl+M opens Private Message only, the
// kick and topic dialog takes Ctrl+Shift+M; a disabled item's key opens
// nothing and types nothing.
void TestMainWindow::ctrlMOpensPrivateMessageOnly_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("opens");
    QTest::newRow("Ctrl+M") << int(Qt::ControlModifier) << int(Command::PrivateMessageItem) << int(client::Dialog::PrivateMessage);
    QTest::newRow("Ctrl+Shift+M") << int(Qt::ControlModifier | Qt::ShiftModifier) << int(Command::ModeratorMenuItem)
                                  << int(client::Dialog::KickTopic);
}

void TestMainWindow::ctrlMOpensPrivateMessageOnly()
{
    QFETCH(int, modifiers);
    QFETCH(int, command);
    QFETCH(int, opens);
    const auto keys = Qt::KeyboardModifiers(modifiers);
    const QList<client::Dialog> both{client::Dialog::PrivateMessage, client::Dialog::KickTopic};
    Fixture f;
    // Disconnected: both items are disabled and the key does nothing.
    f.key(f.window->inputLine(), Qt::Key_M, keys);
    for (client::Dialog d : both)
        QVERIFY(!f.window->dialog(d)->isVisible());
    QVERIFY(f.window->inputLine()->text().isEmpty());
    // Connected: the key opens its own dialog and no other.
    f.setEnabled({Command::PrivateMessageItem, Command::ModeratorMenuItem}, true);
    f.key(f.window->inputLine(), Qt::Key_M, keys);
    QTRY_VERIFY(f.window->dialog(client::Dialog(opens))->isVisible());
    for (client::Dialog d : both)
        QCOMPARE(f.window->dialog(d)->isVisible(), d == client::Dialog(opens));
    // Its item disabled, the key does not fall to the other one.
    f.window->dialog(client::Dialog(opens))->hide();
    f.window->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), f.window);
    f.window->setCommandEnabled(Command(command), false);
    f.key(f.window->inputLine(), Qt::Key_M, keys);
    for (client::Dialog d : both)
        QVERIFY(!f.window->dialog(d)->isVisible());
}

void TestMainWindow::pasteKeys()
{
    Fixture f;
    QApplication::clipboard()->setText(QStringLiteral("clip"));
    f.window->inputLine()->setText(QStringLiteral("ab"));
    f.window->inputLine()->setCursorPosition(1);
    // Disconnected: Ctrl+P (pop-up menu) pastes at the caret, Ctrl+V does nothing.
    f.key(f.window->inputLine(), Qt::Key_P);
    QCOMPARE(f.window->inputLine()->text(), QStringLiteral("aclipb"));
    f.key(f.window->inputLine(), Qt::Key_V);
    QCOMPARE(f.window->inputLine()->text(), QStringLiteral("aclipb"));
    // Connected: Ctrl+V pastes through "&Paste", replacing the selection.
    f.setEnabled({Command::PasteItem}, true);
    f.window->inputLine()->setSelection(0, 1);
    f.key(f.window->inputLine(), Qt::Key_V);
    QCOMPARE(f.window->inputLine()->text(), QStringLiteral("clipclipb"));
    // The chat view does not take Ctrl+V for itself either.
    f.window->setCommandEnabled(Command::PasteItem, false);
    f.window->chatView->setFocus();
    f.key(f.window->chatView, Qt::Key_V);
    QCOMPARE(f.window->inputLine()->text(), QStringLiteral("clipclipb"));
}

void TestMainWindow::hiddenItemKeepsItsKey()
{
    Fixture f;
    // Hidden and disabled: nothing.
    f.key(f.window->inputLine(), Qt::Key_M, Qt::ControlModifier | Qt::AltModifier);
    QVERIFY(!f.window->moderatorToolsDialog()->isVisible());
    // Hidden but enabled: the key still opens the moderator dialog.
    f.window->setCommandEnabled(Command::ModeratorToolsItem, true);
    QVERIFY(!f.window->moderatorToolsItem->isVisible());
    f.key(f.window->inputLine(), Qt::Key_M, Qt::ControlModifier | Qt::AltModifier);
    QTRY_VERIFY(f.window->moderatorToolsDialog()->isVisible());
    // Shown and enabled: once, through the item itself.
    f.window->moderatorToolsDialog()->hide();
    f.window->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), f.window);
    f.window->setCommandVisible(Command::ModeratorToolsItem, true);
    QSignalSpy triggered(f.window->moderatorToolsItem, &QAction::triggered);
    f.key(f.window->inputLine(), Qt::Key_M, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(triggered.size(), 1);
}

void TestMainWindow::copyPrecedence()
{
    Fixture f;
    f.window->appendLine("first line", client::LineKind::Chat);
    f.window->appendLine("second line", client::LineKind::Chat);
    f.window->chatView->flush();
    auto selectChat = [&] {
        QTextCursor cursor(f.window->chatView->document());
        cursor.movePosition(QTextCursor::Start);
        cursor.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor, 5);
        f.window->chatView->setTextCursor(cursor);
    };
    QClipboard *clipboard = QApplication::clipboard();

    // Both selected: the input line's selection ends on the clipboard.
    selectChat();
    f.window->inputLine()->setText(QStringLiteral("typed text"));
    f.window->inputLine()->setSelection(6, 4);
    f.window->popupCopyItem->trigger();
    QCOMPARE(clipboard->text(), QStringLiteral("text"));

    // Only the chat view: its selection.
    f.window->inputLine()->deselect();
    selectChat();
    f.window->popupCopyItem->trigger();
    QCOMPARE(clipboard->text(), QStringLiteral("first"));

    // Neither: the clipboard keeps what it had.
    clipboard->setText(QStringLiteral("kept"));
    f.window->chatView->moveCursor(QTextCursor::End);
    f.window->inputLine()->deselect();
    f.window->popupCopyItem->trigger();
    QCOMPARE(clipboard->text(), QStringLiteral("kept"));

    // Ctrl+C in the input line goes by the same rule, in every state.
    selectChat();
    f.window->inputLine()->setFocus();
    f.window->inputLine()->deselect();
    f.key(f.window->inputLine(), Qt::Key_C);
    QCOMPARE(clipboard->text(), QStringLiteral("first"));
}

void TestMainWindow::cutTakesInputLineSelection()
{
    Fixture f;
    f.window->inputLine()->setText(QStringLiteral("hello world"));
    f.window->inputLine()->setSelection(5, 6);
    f.key(f.window->inputLine(), Qt::Key_X); // the pop-up menu's key, while disconnected
    QCOMPARE(f.window->inputLine()->text(), QStringLiteral("hello"));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral(" world"));
}

void TestMainWindow::saveChatBytesAndExtension()
{
    Fixture f;
    QTemporaryDir dir;
    f.window->appendLine("Starts at noon", client::LineKind::Info);
    f.window->appendLine("<ann> caf\xC3\xA9 \xE2\x82\xAC 5", client::LineKind::Chat);
    f.window->appendLine("", client::LineKind::Chat);
    f.window->appendLine("<bob> two\r\nlines", client::LineKind::Error);
    f.window->appendText(QString::fromUtf8("Not sent: \u4F60"), client::LineKind::Error);
    f.saveAnswer = dir.filePath(QStringLiteral("chat"));
    f.key(f.window->inputLine(), Qt::Key_S); // Ctrl+S, while disconnected
    QCOMPARE(f.saves.size(), 1);
    QCOMPARE(f.saves[0].title, QStringLiteral("Save Chat "));
    QCOMPARE(f.saves[0].filter, QStringLiteral("*.txt"));
    QCOMPARE(f.saves[0].suffix, QStringLiteral("txt"));
    QVERIFY(f.boxes.isEmpty());
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("chat"))));
    QFile file(dir.filePath(QStringLiteral("chat.txt")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // What the view shows, in UTF-8, one line each, CR LF after each.
    QCOMPARE(file.readAll(), QByteArray("Starts at noon\r\n<ann> caf\xC3\xA9 \xE2\x82\xAC 5\r\n\r\n<bob> two  lines\r\n"
                                        "Not sent: \xE4\xBD\xA0\r\n"));
    // The chat view is unchanged.
    QCOMPARE(f.window->chatView->lines().size(), 5);

    // A name with an extension keeps it; cancelling writes nothing.
    f.saveAnswer = dir.filePath(QStringLiteral("log.text"));
    f.window->saveChatItem->trigger();
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("log.text"))));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("log.text.txt"))));
    f.saveAnswer.clear();
    f.window->saveChatItem->trigger();
    QCOMPARE(f.saves.size(), 3);
    QVERIFY(f.boxes.isEmpty());
}

// Frozen: the File menu still saves the chat and asks to close; nothing that
// sends is left.
void TestMainWindow::frozenUserSavesAndLeaves()
{
    Fixture f;
    QTemporaryDir dir;
    QVERIFY(f.connectAs({"ann", "bob"}, 1));
    f.window->showDialog(client::Dialog::PrivateMessage);
    f.notice(chat::buildFrozen("ann"));
    QTRY_VERIFY(!f.session->socket().isConnected());
    QVERIFY(f.window->isEnabled());
    QVERIFY(f.window->FileMenu->isEnabled());
    QVERIFY(f.window->saveChatItem->isEnabled());
    QVERIFY(f.window->exitItem->isEnabled());
    for (QAction *off : {f.window->connectItem, f.window->disconnectItem, f.window->privateMessageItem, f.window->changeNickItem,
                         f.window->whoIsItem, f.window->sendFileItem, f.window->gameItem, f.window->kickTopicItem,
                         f.window->listPrivateMessageItem, f.window->listSendFileItem, f.window->listKickItem})
        QVERIFY2(!off->isEnabled(), qPrintable(off->objectName()));
    QVERIFY(!f.window->connectButton->isEnabled());
    QVERIFY(!f.window->inputLine()->isEnabled());
    QVERIFY(!f.window->onlineList->isEnabled());
    QVERIFY(!f.window->privateMessageDialog()->isVisible());
    QVERIFY(!f.window->privateMessageDialog()->isEnabled());

    f.saveAnswer = dir.filePath(QStringLiteral("frozen"));
    f.window->saveChatItem->trigger();
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("frozen.txt"))));
    f.window->exitItem->trigger();
    QVERIFY(f.window->exitDialog()->isVisible());
    QVERIFY(f.window->exitDialog()->isEnabled());
}

// A file offer that arrives while the user types takes no keystroke: the
// typing stays in the input line, nothing answers the offer, and only the
// bar's buttons do, by mouse, leaving the keyboard where it was.
void TestMainWindow::offerBarTakesNoKeys_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("Accept") << true;
    QTest::newRow("Decline") << false;
}

void TestMainWindow::offerBarTakesNoKeys()
{
    QFETCH(bool, accept);
    Fixture f;
    QVERIFY(f.connectAs({"ann", "bob"}, 0));
    client::FileOfferBar *bar = f.window->fileOfferBar();
    QVERIFY(bar->isHidden());
    QTest::keyClicks(f.window->inputLine(), QStringLiteral("hello wo"));
    f.notice(chat::buildFileOffered("bob", "notes.txt"));
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->text(), QStringLiteral("bob wants to send you file notes.txt"));
    QVERIFY(f.window->inputLine()->hasFocus());
    // Every key a typist might press next: letters, the space bar, Enter's
    // neighbours, Tab (nick completion), Esc.
    QTest::keyClicks(f.window->inputLine(), QStringLiteral("rld y "));
    for (Qt::Key key : {Qt::Key_Space, Qt::Key_Tab, Qt::Key_Escape, Qt::Key_Y, Qt::Key_A})
        QTest::keyClick(QApplication::focusWidget(), key);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
    QVERIFY(f.boxes.isEmpty());
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(f.window->inputLine()->hasFocus());
    QVERIFY(f.window->inputLine()->text().startsWith(QStringLiteral("hello world y ")));
    QTest::qWait(50);
    QVERIFY(f.received.isEmpty()); // no answer went out
    QVERIFY(bar->isVisible());
    QVERIFY(!bar->acceptButton()->isDefault() && !bar->declineButton()->isDefault());

    QTest::mouseClick(accept ? bar->acceptButton() : bar->declineButton(), Qt::LeftButton);
    QVERIFY(f.receivedExactly(accept ? chat::buildAcceptFile(0, "bob", "127.0.0.1") : chat::buildDeclineFile("bob")));
    QVERIFY(bar->isHidden());
    QVERIFY(f.window->inputLine()->hasFocus());
}

void TestMainWindow::saveChatOverwrite_data()
{
    QTest::addColumn<BoxButton>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("yes") << BoxButton::Yes << true;
    QTest::newRow("no") << BoxButton::No << false;
    QTest::newRow("cancel") << BoxButton::Cancel << false;
}

void TestMainWindow::saveChatOverwrite()
{
    QFETCH(BoxButton, answer);
    QFETCH(bool, replaced);
    Fixture f;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.txt"));
    {
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old content that is longer than the chat\r\n");
    }
    f.window->appendLine("new", client::LineKind::Chat);
    f.saveAnswer = dir.filePath(QStringLiteral("old")); // typed without extension
    f.answers = {answer};
    f.window->saveChatItem->trigger();
    QCOMPARE(f.boxes.size(), 1);
    QCOMPARE(f.shownBoxes[0].kind, BoxKind::Confirmation);
    QCOMPARE(f.shownBoxes[0].text, QStringLiteral("OK to overwrite ") + path);
    QCOMPARE(f.shownBoxes[0].buttons, BoxButton::Yes | BoxButton::No | BoxButton::Cancel);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(),
             replaced ? QByteArray("new\r\n") : QByteArray("old content that is longer than the chat\r\n"));
}

void TestMainWindow::saveChatCannotCreate()
{
    Fixture f;
    QTemporaryDir dir;
    f.window->appendLine("line", client::LineKind::Chat);
    const QString path = dir.filePath(QStringLiteral("missing/chat.txt"));
    f.saveAnswer = path;
    f.window->saveChatItem->trigger();
    QCOMPARE(f.boxes.size(), 1);
    QCOMPARE(f.shownBoxes[0].kind, BoxKind::Error);
    QCOMPARE(f.shownBoxes[0].text, QStringLiteral("Cannot create file ") + path);
    QCOMPARE(f.window->chatView->lines(), QStringList{QStringLiteral("line")});
    QVERIFY(f.window->isVisible()); // the client carries on
}

void TestMainWindow::listCommandsWithoutSelection()
{
    Fixture f;
    QVERIFY(f.connectAs({"ann", "bob", "carl"}, 0));
    auto *privateMessageDialog = f.window->privateMessageDialog();
    privateMessageDialog->recipientField->setText(QStringLiteral("earlier"));
    f.window->onlineList->clearSelection();

    // Double-click on the empty part of the list: PrivateMessageDialog with its nick unchanged.
    QWidget *viewport = f.window->onlineList->viewport();
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, QPoint(10, viewport->height() - 5));
    QTRY_VERIFY(privateMessageDialog->isVisible());
    QCOMPARE(privateMessageDialog->recipientField->text(), QStringLiteral("earlier"));
    privateMessageDialog->hide();

    f.window->listPrivateMessageItem->trigger();
    QTRY_VERIFY(privateMessageDialog->isVisible());
    QCOMPARE(privateMessageDialog->recipientField->text(), QStringLiteral("earlier"));
    QCOMPARE(privateMessageDialog->focusWidget(), privateMessageDialog->messageField);

    // Who Is sends nothing without a selection.
    f.window->listWhoIsItem->trigger();
    QVERIFY(f.receivedExactly(QByteArray()));
    QVERIFY(f.boxes.isEmpty());

    f.window->sendFileDialog()->nickField->setText(QStringLiteral("earlier"));
    f.window->listSendFileItem->trigger();
    QTRY_VERIFY(f.window->sendFileDialog()->isVisible());
    QCOMPARE(f.window->sendFileDialog()->nickField->text(), QStringLiteral("earlier"));
}

void TestMainWindow::listCommandsWithSelection()
{
    Fixture f;
    QVERIFY(f.connectAs({"ann", "bob", "carl"}, 0));
    auto *privateMessageDialog = f.window->privateMessageDialog();
    privateMessageDialog->messageField->setText(QStringLiteral("kept message"));

    // A double-click on a line selects it and writes to that user.
    const QRect carl = f.window->onlineList->visualItemRect(f.window->onlineList->item(2));
    QTest::mouseClick(f.window->onlineList->viewport(), Qt::LeftButton, {}, carl.center());
    QTest::mouseDClick(f.window->onlineList->viewport(), Qt::LeftButton, {}, carl.center());
    QTRY_VERIFY(privateMessageDialog->isVisible());
    QCOMPARE(privateMessageDialog->recipientField->text(), QStringLiteral("carl"));
    QCOMPARE(privateMessageDialog->messageField->text(), QStringLiteral("kept message"));
    QCOMPARE(privateMessageDialog->focusWidget(), privateMessageDialog->messageField);
    privateMessageDialog->hide();

    // "Who Is" of the list sends at once, with no dialog and no check.
    f.window->onlineList->item(1)->setSelected(true);
    f.window->listWhoIsItem->trigger();
    QVERIFY(f.receivedExactly(wire("3" F4 "0" GR "bob")));
    QVERIFY(!f.window->whoIsDialog()->isVisible());
    f.received.clear();

    f.window->listPrivateMessageItem->trigger();
    QTRY_VERIFY(privateMessageDialog->isVisible());
    QCOMPARE(privateMessageDialog->recipientField->text(), QStringLiteral("bob"));

    // "Send File" fills SendFileDialog's nick field and puts the focus on its file.
    f.window->listSendFileItem->trigger();
    auto *sendFileDialog = f.window->sendFileDialog();
    QTRY_VERIFY(sendFileDialog->isVisible());
    QCOMPARE(sendFileDialog->nickField->text(), QStringLiteral("bob"));
    QCOMPARE(sendFileDialog->focusWidget(), sendFileDialog->fileField);
}

void TestMainWindow::dialogsSendThroughTheirButtons()
{
    Fixture f;
    QVERIFY(f.connectAs({"ann", "bob"}, 1));

    // ChangeNickDialog: the own nick in another case is refused and the dialog stays.
    auto *changeNickDialog = f.window->changeNickDialog();
    f.window->showDialog(client::Dialog::ChangeNick);
    changeNickDialog->nickField->setText(QStringLiteral("BOB"));
    QTest::mouseClick(changeNickDialog->okButton, Qt::LeftButton);
    QCOMPARE(f.boxes.size(), 1);
    QCOMPARE(f.shownBoxes[0].text, QStringLiteral("Nick \" BOB \" is currently used"));
    QVERIFY(changeNickDialog->isVisible());
    QCOMPARE(f.window->ownNickLabel->text(), QStringLiteral("bob"));
    changeNickDialog->nickField->setText(QStringLiteral("Bobby"));
    QTest::mouseClick(changeNickDialog->okButton, Qt::LeftButton);
    QVERIFY(f.receivedExactly(wire("6" F4 "1" A7 "Bobby")));
    QVERIFY(!changeNickDialog->isVisible());
    QCOMPARE(f.window->ownNickLabel->text(), QStringLiteral("Bobby"));
    QCOMPARE(f.window->connectDialog()->nickField->text(), QStringLiteral("Bobby"));
    f.received.clear();

    // PrivateMessageDialog: nick in other case, non-ASCII text as Windows-1252.
    auto *privateMessageDialog = f.window->privateMessageDialog();
    f.window->showDialog(client::Dialog::PrivateMessage);
    privateMessageDialog->recipientField->setText(QStringLiteral("ANN"));
    privateMessageDialog->messageField->setText(QStringLiteral("caf\u00E9 \u20AC"));
    QTest::mouseClick(privateMessageDialog->okButton, Qt::LeftButton);
    QVERIFY(f.receivedExactly(wire("4" F4 "1" GR "ANN" BG "caf\xC3\xA9 \xE2\x82\xAC")));
    QVERIFY(!privateMessageDialog->isVisible());
    QCOMPARE(privateMessageDialog->messageField->text(), QStringLiteral("caf\u00E9 \u20AC"));
    QCOMPARE(f.window->chatView->lines().mid(f.window->chatView->lines().size() - 2),
             (QStringList{QStringLiteral("Message Sent to ANN"), QStringLiteral("\u2192 ANN: caf\u00E9 \u20AC")}));
    f.received.clear();

    // WhoIsDialog: an empty nick gives the box; nothing is sent.
    auto *whoIsDialog = f.window->whoIsDialog();
    f.window->showDialog(client::Dialog::WhoIs);
    whoIsDialog->nickField->clear();
    QTest::mouseClick(whoIsDialog->okButton, Qt::LeftButton);
    QCOMPARE(f.shownBoxes.constLast().text, QStringLiteral("User \" \" does not exist"));
    QVERIFY(whoIsDialog->isVisible());
    QVERIFY(f.receivedExactly(QByteArray()));
}

// Until the next box opens, then its text; OK is pressed while the box runs
// its own event loop, as a user would.
static QString answerNextBox(const std::function<void()> &action)
{
    QString text;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            text = box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    poll.start();
    action();
    return text;
}

// Nicks are checked character by character: "Šárka" and "Zoà", whose UTF-8
// holds the byte 0xA0, register and change as typed, while a real no-break
// space is refused in a box over Change Nickname.
void TestMainWindow::nicksOfManyScripts()
{
    Fixture f;
    auto *connectDialog = f.window->connectDialog();
    f.window->connectItem->trigger();
    connectDialog->nameField->setText(QStringLiteral("Ann A"));
    connectDialog->nickField->setText(QString::fromUtf8("\xC5\xA0\xC3\xA1rka"));
    connectDialog->hostField->setText(QStringLiteral("127.0.0.1"));
    QTest::mouseClick(connectDialog->okButton, Qt::LeftButton);
    QVERIFY(f.boxes.isEmpty());
    QVERIFY(!connectDialog->isVisible());
    QVERIFY(f.server.waitForNewConnection(10000));
    f.peer = f.server.nextPendingConnection();
    QObject::connect(f.peer, &QTcpSocket::readyRead, f.peer, [&f] { f.received += f.peer->readAll(); });
    // Š and á are 0x8A and 0xE1 on the legacy wire.
    QTRY_VERIFY(f.received.startsWith("1\xF4\x8A\xE1rka\x60" "Ann A!"));
    f.notice(chat::buildPosition(0, "pw"));
    f.notice(chat::buildNickList({QByteArray("\xC5\xA0\xC3\xA1rka"), "bob"}));
    QCOMPARE(f.window->ownNickLabel->text(), QString::fromUtf8("\xC5\xA0\xC3\xA1rka"));
    f.received.clear();

    f.window->setMessageBoxHook({});
    auto *changeNickDialog = f.window->changeNickDialog();
    f.window->showDialog(client::Dialog::ChangeNick);
    changeNickDialog->nickField->setText(QStringLiteral("ann\u00A0b"));
    const QString refusal = answerNextBox([&] { QTest::mouseClick(changeNickDialog->okButton, Qt::LeftButton); });
    QCOMPARE(refusal, QStringLiteral("A nick cannot hold a space"));
    QVERIFY(changeNickDialog->isVisible());
    QVERIFY(f.received.isEmpty());

    changeNickDialog->nickField->setText(QString::fromUtf8("Zo\xC3\xA0"));
    QTest::mouseClick(changeNickDialog->okButton, Qt::LeftButton);
    QVERIFY(f.receivedExactly(wire("6" F4 "0" A7 "Zo\xC3\xA0")));
    QVERIFY(!changeNickDialog->isVisible());
    QCOMPARE(f.window->ownNickLabel->text(), QString::fromUtf8("Zo\xC3\xA0"));
}

void TestMainWindow::dialogKeys()
{
    Fixture f;
    // OK is the default button: Enter in the nick field runs it.
    auto *whoIsDialog = f.window->whoIsDialog();
    f.window->showDialog(client::Dialog::WhoIs);
    whoIsDialog->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), whoIsDialog);
    whoIsDialog->nickField->setFocus();
    whoIsDialog->nickField->setText(QStringLiteral("nobody"));
    QTest::keyClick(whoIsDialog->nickField, Qt::Key_Return);
    // Not connected: said in the chat view, the dialog stays with its text.
    QCOMPARE(f.window->chatView->lines().last(), QString::fromUtf8("Not connected \u2014 the line was not sent"));
    QVERIFY(whoIsDialog->isVisible());
    QVERIFY(f.boxes.isEmpty());
    // Esc answers Cancel in WhoIsDialog and PrivateMessageDialog ...
    QTest::keyClick(whoIsDialog->nickField, Qt::Key_Escape);
    QVERIFY(!whoIsDialog->isVisible());
    QCOMPARE(whoIsDialog->nickField->text(), QStringLiteral("nobody")); // kept for the next showing
    auto *privateMessageDialog = f.window->privateMessageDialog();
    f.window->showDialog(client::Dialog::PrivateMessage);
    privateMessageDialog->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), privateMessageDialog);
    QTest::keyClick(privateMessageDialog->recipientField, Qt::Key_Escape);
    QVERIFY(!privateMessageDialog->isVisible());
    // ... but does nothing in ChangeNickDialog, which only Abort closes.
    auto *changeNickDialog = f.window->changeNickDialog();
    f.window->showDialog(client::Dialog::ChangeNick);
    changeNickDialog->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), changeNickDialog);
    QTest::keyClick(changeNickDialog->nickField, Qt::Key_Escape);
    QVERIFY(changeNickDialog->isVisible());
    QVERIFY(changeNickDialog->okButton->isDefault());
    QCOMPARE(changeNickDialog->cancelButton->text(), QStringLiteral("Abort"));
    QTest::mouseClick(changeNickDialog->cancelButton, Qt::LeftButton);
    QVERIFY(!changeNickDialog->isVisible());
}

void TestMainWindow::aboutBoxTexts()
{
    Fixture f;
    f.window->aboutItem->trigger();
    auto *about = f.window->aboutDialog();
    QTRY_VERIFY(about->isVisible());
    QStringList texts;
    for (QLabel *label : about->findChildren<QLabel *>())
        texts.append(label->text());
    for (const char *wanted : {"Product Name", "Zem Chatting Program", "Version", "1.1"})
        QVERIFY2(texts.contains(QString::fromLatin1(wanted)), wanted);
    QCOMPARE(about->size(), QSize(417, 309));
    auto *ok = about->findChild<QPushButton *>(QStringLiteral("OKButton"));
    QVERIFY(ok && ok->isDefault() && ok->text() == QStringLiteral("OK"));
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(!about->isVisible());
}

void TestMainWindow::helpContexts()
{
    Fixture f;
    client::HelpWindow *help = f.window->helpWindow();
    // F1 in the input line: its topic; in the chat view, which has none: nothing.
    f.window->chatView->setFocus();
    QTest::keyClick(f.window->chatView, Qt::Key_F1);
    QVERIFY(!help->isVisible());
    f.window->inputLine()->setFocus();
    QTest::keyClick(f.window->inputLine(), Qt::Key_F1);
    QTRY_VERIFY(help->isVisible());
    QCOMPARE(help->currentContext(), 1);
    QVERIFY(help->page()->toPlainText().contains(QStringLiteral("/pm")));
    // The help is ours: no word of the old program's missing help file.
    for (const QLabel *label : help->findChildren<QLabel *>())
        QVERIFY2(!label->text().contains(QStringLiteral("Help.hlp"), Qt::CaseInsensitive), qPrintable(label->text()));
    help->hide();

    // Every dialog that carries a context opens its own topic.
    const QList<std::pair<QWidget *, int>> windows = {
        {f.window->connectDialog(), 5}, {f.window->changeNickDialog(), 6},  {f.window->privateMessageDialog(), 8},  {f.window->startGameDialog(), 9},
        {f.window->sendFileDialog(), 10}, {f.window->whoIsDialog(), 11}, {f.window->kickTopicDialog(), 12},
    };
    for (const auto &[window, context] : windows) {
        window->show();
        window->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), window);
        QTest::keyClick(window, Qt::Key_F1);
        QTRY_VERIFY(help->isVisible());
        QCOMPARE(help->currentContext(), context);
        QVERIFY(!help->page()->toPlainText().isEmpty());
        help->hide();
        window->hide();
    }

    // The online list has its own topic.
    f.window->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), f.window);
    f.window->onlineList->setFocus();
    QTest::keyClick(f.window->onlineList, Qt::Key_F1);
    QTRY_VERIFY(help->isVisible());
    QCOMPARE(help->currentContext(), 14);
    help->hide();

    // So has its pop-up menu, which closes for the help.
    help->showContext(1);
    help->hide();
    f.window->listPopup->popup(f.window->onlineList->mapToGlobal(QPoint(5, 5)));
    QTRY_VERIFY(f.window->listPopup->isVisible());
    QTest::keyClick(f.window->listPopup, Qt::Key_F1);
    QTRY_VERIFY(help->isVisible());
    QCOMPARE(help->currentContext(), 14);
    QVERIFY(!f.window->listPopup->isVisible());
}

void TestMainWindow::helpCommandsNameTheirFiles()
{
    Fixture f;
    client::HelpWindow *help = f.window->helpWindow();
    f.window->helpItem->trigger();
    QTRY_VERIFY(help->isVisible());
    QCOMPARE(help->helpFile(), QStringLiteral("C:\\My Documents\\ZemCHat\\Help\\help.hlp"));
    QCOMPARE(help->finder()->currentIndex(), 0); // the contents
    // The index finds topics by word.
    help->searchField()->setText(QStringLiteral("kick"));
    QVERIFY(help->indexList()->count() > 0);
    QTest::keyClick(help->searchField(), Qt::Key_Return);
    QVERIFY(help->page()->toPlainText().contains(QStringLiteral("Kick"), Qt::CaseInsensitive));
    help->hide();

    // The toolbar's Help names the other spelling, and F1 uses it afterwards.
    f.window->helpButton->click();
    QTRY_VERIFY(help->isVisible());
    QCOMPARE(help->helpFile(), QStringLiteral("C:\\My Documents\\ZemChat\\Help\\help.hlp"));
    help->hide();
    f.window->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), f.window);
    f.window->inputLine()->setFocus();
    QTest::keyClick(f.window->inputLine(), Qt::Key_F1);
    QTRY_VERIFY(help->isVisible());
    QVERIFY(f.window->isVisible()); // the client carries on
}

void TestMainWindow::escClosesHelp()
{
    Fixture f;
    client::HelpWindow *help = f.window->helpWindow();
    f.window->helpItem->trigger();
    QTRY_VERIFY(help->isVisible());
    help->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), help);
    // From the topic finder's search field as from anywhere in the window.
    help->searchField()->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!help->isVisible());
    QVERIFY(f.window->isVisible());
}

// Whether a window shows its whole title: the title in bold, as title bars
// draw it, and room for the bar's icon and its three buttons.
bool titleFits(const QWidget *window)
{
    QFont bold = window->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    return window->width() >= metrics.horizontalAdvance(window->windowTitle()) + 6 * metrics.height();
}

void TestMainWindow::dialogsFitTheirTitles()
{
    Fixture f;
    // A title longer than the source's, as a translation gives it, counts.
    f.window->moderatorLoginDialog()->setWindowTitle(QStringLiteral("Moderator Password"));
    using D = client::Dialog;
    for (D d : {D::Connect, D::Disconnect, D::Exit, D::ChangeNick, D::PrivateMessage, D::StartGame, D::WhoIs,
                D::KickTopic, D::ModeratorLogin, D::ModeratorTools, D::SendFile, D::About}) {
        QWidget *dialog = f.window->dialog(d);
        f.window->showDialog(d);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QVERIFY2(titleFits(dialog), qPrintable(dialog->windowTitle() + QStringLiteral(" in %1").arg(dialog->width())));
        dialog->hide();
    }
    // The message boxes too, a short text under the program's title, in
    // the real box with its own event loop.
    f.window->setMessageBoxHook({});
    QString seen;
    bool fits = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll.stop();
        seen = box->windowTitle() + QStringLiteral(" in %1").arg(box->width());
        fits = titleFits(box);
        box->button(QMessageBox::Ok)->click();
    });
    poll.start();
    QCOMPARE(f.window->messageBox(BoxKind::Warning, "No", BoxButton::Ok), BoxButton::Ok);
    QVERIFY(!seen.isEmpty());
    QVERIFY2(fits, qPrintable(seen));
}

void TestMainWindow::toolbarIcons()
{
    Fixture f;
    for (QToolButton *b : f.window->toolbarPanel->findChildren<QToolButton *>())
        QVERIFY2(!b->icon().isNull(), qPrintable(b->objectName()));
    for (QAction *a : {f.window->saveChatItem, f.window->popupCutItem, f.window->listPrivateMessageItem, f.window->listKickItem})
        QVERIFY2(!a->icon().isNull(), qPrintable(a->objectName()));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
