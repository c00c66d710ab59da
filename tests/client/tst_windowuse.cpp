// The main window as people use it, on the offscreen platform: the layout at
// several sizes, reading back while lines arrive, the unread count in the
// title, the view following new lines (a selection, the file-offer bar),
// the text and emoji fonts, the own lines' look, the first start, the input
// line's history, nick completion and pasting several
// lines, the time on each line, and the settings remembered between runs.

#include "clientwindowdriver.h"
#include "wireform.h"
#include "catalogue.h"
#include "chatview.h"
#include "clientsession.h"
#include "clientsettings.h"
#include "clientsocket.h"
#include "connectdialog.h"
#include "fileofferbar.h"
#include "inputlineedit.h"
#include "mainwindow.h"
#include "roomfinder.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QRawFont>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <memory>

using client::BoxButton;
using client::BoxButtons;
using client::BoxKind;

Q_DECLARE_METATYPE(client::BoxButton)

namespace {

// A main window whose boxes are answered by the test, and a raw server it
// can connect to.
struct Fixture : RawServerDriver
{
    QString saveAnswer;

    explicit Fixture(client::ClientOptions options = {}) : RawServerDriver(options)
    {
        window->setSaveFileNameHook([this](const QString &, const QString &, const QString &) { return saveAnswer; });
    }

    ~Fixture()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            w->hide();
    }

    void showActive()
    {
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
};

// The widgets a user sees in the main window's client area: the layout's
// items and the toolbar's buttons.
QList<QWidget *> visibleChildren(QWidget *parent)
{
    QList<QWidget *> out;
    for (QWidget *w : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (w->isVisible() && !w->isWindow())
            out.append(w);
    }
    return out;
}

QString describe(const QWidget *w)
{
    const QRect g = w->geometry();
    return QStringLiteral("%1 (%2,%3 %4x%5)").arg(w->objectName()).arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
}

// Fills a standalone chat view until it scrolls.
void fill(client::ChatView &view, int lines)
{
    for (int i = 0; i < lines; ++i)
        view.appendLine(QStringLiteral("line %1").arg(i), client::LineKind::Chat);
    view.flush();
}

} // namespace

class TestWindowUse : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void layoutAtSize_data();
    void layoutAtSize();
    void readingBack_data();
    void readingBack();
    void selectionAtTheEndStaysPut_data();
    void selectionAtTheEndStaysPut();
    void offerBarKeepsTheNewestLineInView();
    void emojiFontDrawsOnlyEmoji();
    void ownLinesStandApart();
    void firstStartOpensConnectDialog_data();
    void firstStartOpensConnectDialog();
    void unreadCountInTitle();
    void historyRecall();
    void tabCompletesNick_data();
    void tabCompletesNick();
    void pasteSeveralLines_data();
    void pasteSeveralLines();
    void pasteWhileDisconnectedIsKept();
    void timestampsShownAndSaved();
    void settingsRoundTrip_data();
    void settingsRoundTrip();
    void settingsFileUnreadable();
    void whereRoomsAreLookedFor_data();
    void whereRoomsAreLookedFor();
};

void TestWindowUse::initTestCase()
{
    // Nothing here may reach the real user's settings.
    QStandardPaths::setTestModeEnabled(true);
}

void TestWindowUse::layoutAtSize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("as it always was") << QSize(615, 420);
    QTest::newRow("larger") << QSize(900, 650);
    QTest::newRow("full screen") << QSize(1600, 1000);
}

void TestWindowUse::layoutAtSize()
{
    QFETCH(QSize, size);
    Fixture f;
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window));
    const QSize startView = f.window->chatView->size();
    const QSize startList = f.window->onlineList->size();
    f.window->resize(size);
    QTRY_COMPARE(f.window->size(), size);
    QApplication::processEvents();
    client::MainWindow &w = *f.window;

    // No control covers another, none runs outside its parent.
    for (QWidget *parent : {w.centralWidget(), w.toolbarPanel, static_cast<QWidget *>(w.statusPane)}) {
        const QList<QWidget *> children = visibleChildren(parent);
        for (QWidget *a : children) {
            QVERIFY2(parent->rect().contains(a->geometry()), qPrintable(describe(a)));
            for (QWidget *b : children) {
                if (a != b && !a->objectName().isEmpty() && !b->objectName().isEmpty())
                    QVERIFY2(!a->geometry().intersects(b->geometry()), qPrintable(describe(a) + u' ' + describe(b)));
            }
        }
    }
    // The controls keep their order: the list right of the view, the input
    // line under it and as wide as it.
    QVERIFY(w.onlineList->x() > w.chatView->geometry().right());
    QVERIFY(w.inputLine()->y() > w.chatView->geometry().bottom());
    QCOMPARE(w.inputLine()->x(), w.chatView->x());
    QCOMPARE(w.inputLine()->width(), w.chatView->width());
    QVERIFY(!w.onlinePicture->geometry().intersects(w.onlineList->geometry()));
    // The view and the list grow with the window.
    if (size.width() > 615) {
        QVERIFY(w.chatView->width() > startView.width());
        QVERIFY(w.chatView->height() > startView.height());
        QVERIFY(w.onlineList->height() > startList.height());
    }
    QVERIFY(w.chatView->width() >= 300);
    // Each status panel shows its whole text, the nick included.
    w.setStatusPanel(0, "Connected to");
    w.setStatusPanel(1, "chat.example.org");
    w.setStatusPanel(2, "abcdefghijklmno");
    QApplication::processEvents();
    for (QLabel *panel : w.StatusPanels) {
        QVERIFY2(panel->contentsRect().width() >= panel->fontMetrics().horizontalAdvance(panel->text()),
                 qPrintable(panel->objectName() + u' ' + panel->text()));
    }
    QVERIFY(!w.StatusPanels[2]->text().isEmpty());
}

void TestWindowUse::readingBack_data()
{
    QTest::addColumn<bool>("scrolledUp");
    QTest::addColumn<bool>("selected");
    QTest::newRow("reading back, a word selected") << true << true;
    QTest::newRow("reading back, nothing selected") << true << false;
    QTest::newRow("at the bottom, a word selected") << false << true;
}

void TestWindowUse::readingBack()
{
    QFETCH(bool, scrolledUp);
    QFETCH(bool, selected);
    client::ChatView view;
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    fill(view, 200);
    QScrollBar *bar = view.verticalScrollBar();
    QCOMPARE(bar->value(), bar->maximum());
    // The user selects a word, then reads back or returns to the bottom.
    QTextCursor selection(view.document()->findBlockByNumber(25));
    selection.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
    if (selected)
        view.setTextCursor(selection);
    bar->setValue(scrolledUp ? 20 : bar->maximum());
    const int before = bar->value();

    for (int i = 0; i < 50; ++i)
        view.appendLine(QStringLiteral("new %1").arg(i), client::LineKind::Chat);
    view.flush();
    QApplication::processEvents();

    // The selection stays either way.
    QCOMPARE(view.textCursor().selectedText(), selected ? QStringLiteral("line") : QString());
    if (scrolledUp) {
        QCOMPARE(bar->value(), before);
        QVERIFY(view.newLinesMark()->isVisible());
        QVERIFY(!view.isFollowing());
        // Back at the bottom by hand: the mark goes and the view follows.
        bar->setValue(bar->maximum());
        QVERIFY(!view.newLinesMark()->isVisible());
    } else {
        QVERIFY(!view.newLinesMark()->isVisible());
    }
    fill(view, 10);
    QCOMPARE(bar->value(), bar->maximum());
    QVERIFY(view.document()->lastBlock().text() == QStringLiteral("line 9"));
    // The mark's click goes down too.
    bar->setValue(0);
    fill(view, 5);
    QVERIFY(view.newLinesMark()->isVisible());
    QTest::mouseClick(static_cast<QToolButton *>(view.newLinesMark()), Qt::LeftButton);
    QCOMPARE(bar->value(), bar->maximum());
    QVERIFY(!view.newLinesMark()->isVisible());
}

void TestWindowUse::selectionAtTheEndStaysPut_data()
{
    // Where the selection's two ends are: the document's end among them.
    QTest::addColumn<bool>("fromTheEnd");
    QTest::addColumn<bool>("lastTwoLines");
    QTest::newRow("the last line, selected forwards") << false << false;
    QTest::newRow("the last line, selected from its end") << true << false;
    QTest::newRow("the last two lines") << false << true;
}

void TestWindowUse::selectionAtTheEndStaysPut()
{
    QFETCH(bool, fromTheEnd);
    QFETCH(bool, lastTwoLines);
    client::ChatView view;
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    fill(view, 100);
    // The user selects to copy, up to the end of the newest line.
    QTextCursor selection(view.document()->lastBlock());
    if (lastTwoLines)
        selection.movePosition(QTextCursor::PreviousBlock);
    const int start = selection.position();
    const int end = view.document()->characterCount() - 1;
    selection.setPosition(fromTheEnd ? end : start);
    selection.setPosition(fromTheEnd ? start : end, QTextCursor::KeepAnchor);
    view.setTextCursor(selection);
    const QString selected = view.textCursor().selectedText();
    QVERIFY(selected.endsWith(QStringLiteral("line 99")));

    for (int i = 0; i < 30; ++i)
        view.appendLine(QStringLiteral("new %1").arg(i), client::LineKind::Chat);
    view.flush();
    QApplication::processEvents();

    // The new lines joined nothing, and the view still follows them.
    QCOMPARE(view.textCursor().selectedText(), selected);
    QScrollBar *bar = view.verticalScrollBar();
    QCOMPARE(bar->value(), bar->maximum());
    QVERIFY(view.isFollowing());
    QVERIFY(!view.newLinesMark()->isVisible());
    fill(view, 5);
    QApplication::processEvents();
    QCOMPARE(bar->value(), bar->maximum());
    QCOMPARE(view.textCursor().selectedText(), selected);
}

// Whether the newest line of the view can be seen.
bool newestLineInView(client::ChatView *view)
{
    QTextCursor end(view->document());
    end.movePosition(QTextCursor::End);
    const QRect at = view->cursorRect(end);
    return at.top() >= 0 && at.bottom() <= view->viewport()->height();
}

void TestWindowUse::offerBarKeepsTheNewestLineInView()
{
    Fixture f;
    f.showActive();
    QVERIFY(f.connectAs({"ann", "bob"}, 0));
    client::ChatView *view = f.window->chatView;
    for (int i = 0; i < 80; ++i)
        f.window->appendText(QStringLiteral("earlier %1").arg(i), client::LineKind::Chat);
    view->flush();
    QTRY_VERIFY(newestLineInView(view));

    // An offer comes in: its bar takes room from the view, which follows.
    f.notice(chat::buildFileOffered("bob", "report.pdf"));
    QTRY_VERIFY(f.window->fileOfferBar()->isVisible());
    QTRY_VERIFY(newestLineInView(view));
    // The own line, sent while the bar shows, comes back from the server
    // and is seen.
    QTest::keyClicks(f.window->inputLine(), QStringLiteral("my own line"));
    QTest::keyClick(f.window->inputLine(), Qt::Key_Return);
    QTRY_VERIFY(f.received.contains("my own line"));
    f.notice(chat::buildChatLine("<ann> my own line"));
    QCOMPARE(view->lines().constLast(), QStringLiteral("<ann> my own line"));
    view->flush();
    QTRY_VERIFY(newestLineInView(view));
    QVERIFY(view->isFollowing());
    QVERIFY(!view->newLinesMark()->isVisible());

    // Scrolled up by the user, the view stays where it is when the bar goes
    // and when lines come.
    QScrollBar *bar = view->verticalScrollBar();
    for (int i = 0; i < 3; ++i)
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    const int reading = bar->value();
    QVERIFY(reading < bar->maximum());
    f.window->hideFileOffer();
    QApplication::processEvents();
    f.notice(chat::buildChatLine("<bob> more"));
    view->flush();
    QApplication::processEvents();
    QCOMPARE(bar->value(), reading);
    QVERIFY(view->newLinesMark()->isVisible());
}

void TestWindowUse::emojiFontDrawsOnlyEmoji()
{
    const QString emojiFamily = QStringLiteral("Noto Color Emoji");
    if (!QFontDatabase::families().contains(emojiFamily))
        QSKIP("The colour emoji font (Debian's fonts-noto-color-emoji) is not installed");
    client::ChatView view;
    view.resize(500, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Digits, ":", "." and blanks around an emoji: a time, an address, a
    // fingerprint.
    const QString before = QStringLiteral("[14:02] <ann> 10.0.0.7:2000 AB:CD 3.5 ");
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // 😀
    const QString after = QStringLiteral(" 12:45");
    view.appendLine(before + emoji + after, client::LineKind::Chat);
    view.flush();
    const QTextBlock block = view.document()->firstBlock();
    QTextLayout *layout = block.layout();
    QVERIFY(layout && layout->lineCount() > 0);
    const auto families = [layout](qsizetype from, qsizetype length) {
        QStringList out;
        for (const QGlyphRun &run : layout->glyphRuns(int(from), int(length)))
            out.append(run.rawFont().familyName());
        out.removeDuplicates();
        return out;
    };
    const QStringList textFamilies = families(0, before.size()) + families(before.size() + emoji.size(), after.size());
    QVERIFY(!textFamilies.isEmpty());
    QVERIFY2(!textFamilies.contains(emojiFamily), qPrintable(textFamilies.join(u',')));
    QCOMPARE(families(before.size(), emoji.size()), QStringList{emojiFamily});
}

void TestWindowUse::ownLinesStandApart()
{
    Fixture f;
    f.showActive();
    QVERIFY(f.connectAs({"ann", "bob", "annie"}, 0));
    client::ChatView *view = f.window->chatView;
    view->clearLines();
    f.notice(chat::buildChatLine("<ann> mine"));
    f.notice(chat::buildChatLine("<bob> not mine, ann"));
    f.notice(chat::buildChatLine("<annie> not mine either"));
    f.notice(chat::buildChatLine("<ANN> mine, in capitals"));
    view->flush();
    QCOMPARE(view->document()->blockCount(), 4);

    const QColor own = view->ownColour();
    const QColor background = view->palette().color(QPalette::Base);
    // Relative luminance and contrast, as the accessibility guidelines
    // reckon them: own nicks must read at least as well as 4.5 to 1.
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double lighter = std::max(luminance(own), luminance(background));
    const double darker = std::min(luminance(own), luminance(background));
    QVERIFY2((lighter + 0.05) / (darker + 0.05) >= 4.5, qPrintable(own.name() + u' ' + background.name()));

    // Each line's first fragment: the nick in the own colour on own lines
    // only, the rest of the line as any chat line.
    const QList<std::pair<QString, bool>> expected = {
        {QStringLiteral("<ann>"), true}, {QStringLiteral("<bob> not mine, ann"), false},
        {QStringLiteral("<annie> not mine either"), false}, {QStringLiteral("<ANN>"), true}};
    QTextBlock block = view->document()->firstBlock();
    for (const auto &[first, isOwn] : expected) {
        const QTextFragment fragment = block.begin().fragment();
        QCOMPARE(fragment.text(), first);
        const QTextCharFormat format = fragment.charFormat();
        if (isOwn) {
            QCOMPARE(format.foreground().color(), own);
            QTextBlock::iterator rest = block.begin();
            ++rest;
            QVERIFY(!rest.fragment().charFormat().hasProperty(QTextFormat::ForegroundBrush));
        } else {
            QVERIFY(format.foreground().color() != own);
        }
        block = block.next();
    }
    // A line naming the user is still highlighted; lines() are unchanged.
    QCOMPARE(view->highlights(), (QList<bool>{false, true, false, false}));
    QCOMPARE(view->lines().constFirst(), QStringLiteral("<ann> mine"));

    // With the time in front, the nick is still the part in the own colour.
    f.window->setTimestamps(true);
    f.notice(chat::buildChatLine("<ann> timed"));
    view->flush();
    QTextBlock::iterator part = view->document()->lastBlock().begin();
    QVERIFY(part.fragment().text().startsWith(u'['));
    QVERIFY(part.fragment().charFormat().foreground().color() != own);
    ++part;
    QCOMPARE(part.fragment().text(), QStringLiteral("<ann>"));
    QCOMPARE(part.fragment().charFormat().foreground().color(), own);
}

void TestWindowUse::firstStartOpensConnectDialog_data()
{
    // What the settings remember and the command line gives; whether the
    // connection dialog opens with the window.
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<QString>("hostOption");
    QTest::addColumn<bool>("opens");
    QTest::newRow("first start: nothing remembered") << QString() << QString() << true;
    QTest::newRow("a server remembered") << "chat.lan" << QString() << false;
    QTest::newRow("a server on the command line") << QString() << "chat.lan:2000" << false;
    QTest::newRow("only blanks remembered") << "   " << QString() << true;
}

void TestWindowUse::firstStartOpensConnectDialog()
{
    QFETCH(QString, remembered);
    QFETCH(QString, hostOption);
    QFETCH(bool, opens);
    QTemporaryDir dir;
    client::ClientOptions options;
    options.rememberSettings = true;
    options.settingsFile = dir.filePath(QStringLiteral("chatclient.ini"));
    if (!remembered.isEmpty()) {
        client::RememberedSettings settings;
        settings.name = QStringLiteral("Zoë Z");
        settings.nick = QStringLiteral("zoe");
        settings.host = remembered;
        client::ClientSettings(options.settingsFile).save(settings);
    }
    if (!hostOption.isEmpty())
        options.host = hostOption;
    Fixture f(options);
    // As the program starts: the session shows its window.
    f.session->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window));
    QWidget *dialog = f.window->connectDialog();
    if (opens) {
        QTRY_VERIFY(dialog->isVisible());
        // Its first field takes the typing.
        QTRY_COMPARE(QApplication::focusWidget(), f.window->connectDialog()->nameField);
    } else {
        QApplication::processEvents();
        QVERIFY(!dialog->isVisible());
    }
    QVERIFY(f.window->chatView->lines().isEmpty());
}

void TestWindowUse::unreadCountInTitle()
{
    Fixture f;
    f.showActive();
    QVERIFY(f.connectAs({"ann", "bob"}, 0));
    // Seen while the window is active: nothing counted.
    f.notice(chat::buildChatLine("<bob> hello"));
    // Connected, the title names the user and the server.
    const QString title = QStringLiteral("ann \u2014 127.0.0.1 \u2014 LAN Chat");
    QCOMPARE(f.window->windowTitle(), title);

    // Another window takes the activation.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QTRY_VERIFY(!f.window->isActiveWindow());
    f.notice(chat::buildChatLine("<bob> are you there, ann?"));
    f.notice(chat::buildChatLine("<bob> still?"));
    f.notice(chat::buildPrivateFrom("bob", "psst"));
    QCOMPARE(f.window->windowTitle(), QStringLiteral("(3) ") + title);
    QCOMPARE(f.window->unreadCount(), 3);
    // The line that names the user stands out, the others do not.
    f.window->chatView->flush();
    const QStringList lines = f.window->chatView->lines();
    const QList<bool> highlights = f.window->chatView->highlights();
    QVERIFY(highlights.at(lines.indexOf(QStringLiteral("<bob> are you there, ann?"))));
    QVERIFY(!highlights.at(lines.indexOf(QStringLiteral("<bob> still?"))));

    // Back to the window: the count goes.
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window));
    QCOMPARE(f.window->windowTitle(), title);
    QCOMPARE(f.window->unreadCount(), 0);
}

void TestWindowUse::historyRecall()
{
    Fixture f;
    f.showActive();
    QVERIFY(f.connectAs({"ann"}, 0)); // sent lines are emptied, refused ones stay
    QLineEdit *input = f.window->inputLine();
    input->setFocus();
    for (const char *line : {"first", "second", "third"}) {
        QTest::keyClicks(input, QString::fromLatin1(line));
        QTest::keyClick(input, Qt::Key_Return);
    }
    QVERIFY(input->text().isEmpty());
    QTest::keyClicks(input, QStringLiteral("half"));
    const QList<std::pair<Qt::Key, const char *>> steps = {
        {Qt::Key_Up, "third"}, {Qt::Key_Up, "second"}, {Qt::Key_Up, "first"}, {Qt::Key_Up, "first"},
        {Qt::Key_Down, "second"}, {Qt::Key_Down, "third"}, {Qt::Key_Down, "half"},
    };
    for (const auto &[key, shown] : steps) {
        QTest::keyClick(input, key);
        QCOMPARE(input->text(), QString::fromLatin1(shown));
    }
}

void TestWindowUse::tabCompletesNick_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("tabs");
    QTest::addColumn<QString>("shown");
    QTest::newRow("at the start") << "ca" << 1 << "carol: ";
    QTest::newRow("after a command") << "/whois bo" << 1 << "/whois bob";
    QTest::newRow("second tab") << "bo" << 2 << "bobby: ";
    QTest::newRow("no match keeps the focus") << "zz" << 1 << "zz";
}

void TestWindowUse::tabCompletesNick()
{
    QFETCH(QString, typed);
    QFETCH(int, tabs);
    QFETCH(QString, shown);
    Fixture f;
    f.showActive();
    f.window->setOnlineList({"ann", "bob", "bobby", "carol"});
    QLineEdit *input = f.window->inputLine();
    input->setFocus();
    QTest::keyClicks(input, typed);
    for (int i = 0; i < tabs; ++i)
        QTest::keyClick(input, Qt::Key_Tab);
    QCOMPARE(input->text(), shown);
    QVERIFY(input->hasFocus()); // Tab never moves on
}

void TestWindowUse::pasteSeveralLines_data()
{
    QTest::addColumn<BoxButton>("answer");
    QTest::addColumn<QList<QByteArray>>("said");
    QTest::addColumn<QString>("inputLine");
    const QList<QByteArray> all = {"one", "/q two", "three"};
    QTest::newRow("yes: each a chat line, in order") << BoxButton::Yes << all << QString();
    QTest::newRow("no: one line to edit") << BoxButton::No << QList<QByteArray>() << "one /q two  three";
    QTest::newRow("cancel: nothing") << BoxButton::Cancel << QList<QByteArray>() << QString();
}

void TestWindowUse::pasteSeveralLines()
{
    QFETCH(BoxButton, answer);
    QFETCH(QList<QByteArray>, said);
    QFETCH(QString, inputLine);
    Fixture f;
    f.showActive();
    QVERIFY(f.connectAs({"ann", "bob"}, 0));
    QGuiApplication::clipboard()->setText(QStringLiteral("one\r\n/q two\n\nthree\n"));
    f.answers = {answer};
    f.window->pasteItem->trigger();
    QCOMPARE(f.boxes.size(), 1); // asked once
    QVERIFY(f.boxes[0].contains(u'3'));
    QByteArray expected;
    for (const QByteArray &line : said)
        expected += chat::buildSay("ann", line);
    if (!expected.isEmpty())
        QTRY_COMPARE(f.received.size(), expected.size());
    QTest::qWait(50);
    QCOMPARE(f.received, chat::toLegacy(expected));
    QCOMPARE(f.window->inputLine()->text(), inputLine);
    QVERIFY(f.session->socket().isConnected()); // "/q two" was said, not done
}

// Lines that cannot go (no connection) stay in the input line as one.
void TestWindowUse::pasteWhileDisconnectedIsKept()
{
    Fixture f;
    f.showActive();
    QGuiApplication::clipboard()->setText(QStringLiteral("one\ntwo\n"));
    f.answers = {BoxButton::Yes};
    f.window->popupPasteItem->trigger(); // the pop-up's Paste works while disconnected
    QCOMPARE(f.boxes.size(), 1);
    QCOMPARE(f.window->inputLine()->text(), QStringLiteral("one two"));
    QCOMPARE(f.window->chatView->lines().last(), QString::fromUtf8("Not connected \u2014 the line was not sent"));
}

void TestWindowUse::timestampsShownAndSaved()
{
    Fixture f;
    QVERIFY(!f.window->timestampsItem->isChecked()); // off by default
    f.window->appendLine("before", client::LineKind::Info);
    f.window->timestampsItem->trigger();
    QVERIFY(f.window->timestamps());
    f.window->appendLine("<bob> after", client::LineKind::Chat);
    const QStringList lines = f.window->chatView->lines();
    QCOMPARE(lines.value(0), QStringLiteral("before"));
    QVERIFY2(QRegularExpression(QStringLiteral("^\\[\\d\\d:\\d\\d\\] <bob> after$")).match(lines.value(1)).hasMatch(),
             qPrintable(lines.value(1)));
    // A line of the room's history carries the time it was said, its only
    // stamp: the time it was shown would be a second, wrong one.
    f.window->appendLine("[17.12.2026 22:56] <ann> said then", client::LineKind::Earlier);
    QCOMPARE(f.window->chatView->lines().value(2), QStringLiteral("[17.12.2026 22:56] <ann> said then"));

    // Save Chat writes what the view shows.
    QTemporaryDir dir;
    f.saveAnswer = dir.filePath(QStringLiteral("chat.txt"));
    f.window->saveChatItem->trigger();
    QFile saved(f.saveAnswer);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), (lines.value(0) + u"\r\n" + lines.value(1) + u"\r\n"
                               + QStringLiteral("[17.12.2026 22:56] <ann> said then\r\n")).toLatin1());
}

void TestWindowUse::settingsRoundTrip_data()
{
    // What the command line gives on the second run; the fields then shown.
    QTest::addColumn<QString>("nameOption");
    QTest::addColumn<QString>("hostOption");
    QTest::addColumn<bool>("portOption");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("host");
    QTest::newRow("as remembered") << QString() << QString() << false << "Zoë Z" << "chat.lan:2000";
    QTest::newRow("options win") << "Yan" << "other:3000" << false << "Yan" << "other:3000";
    QTest::newRow("--server-port drops the remembered port") << QString() << QString() << true << "Zoë Z"
                                                             << "chat.lan";
}

void TestWindowUse::settingsRoundTrip()
{
    QFETCH(QString, nameOption);
    QFETCH(QString, hostOption);
    QFETCH(bool, portOption);
    QFETCH(QString, name);
    QFETCH(QString, host);
    QTemporaryDir dir;
    client::ClientOptions options;
    options.rememberSettings = true;
    options.settingsFile = dir.filePath(QStringLiteral("chatclient.ini"));
    QRect geometry;
    {
        Fixture first(options);
        client::MainWindow &w = *first.window;
        QVERIFY(w.connectDialog()->nameField->text().isEmpty()); // nothing remembered yet
        w.connectDialog()->nameField->setText(QStringLiteral("Zoë Z"));
        w.connectDialog()->nickField->setText(QStringLiteral("zoe"));
        w.connectDialog()->hostField->setText(QStringLiteral("chat.lan:2000"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.resize(820, 560);
        QTRY_COMPARE(w.size(), QSize(820, 560));
        geometry = w.geometry();
        w.timestampsItem->trigger();
    } // the session ends: everything is written

    if (!nameOption.isEmpty())
        options.name = nameOption;
    if (!hostOption.isEmpty())
        options.host = hostOption;
    options.serverPortGiven = portOption;
    Fixture second(options);
    client::MainWindow &w = *second.window;
    QCOMPARE(w.connectDialog()->nameField->text(), name);
    QCOMPARE(w.connectDialog()->nickField->text(), QStringLiteral("zoe"));
    QCOMPARE(w.connectDialog()->hostField->text(), host);
    QVERIFY(w.timestamps());
    QVERIFY(w.timestampsItem->isChecked());
    QVERIFY(w.desktopNotifications()); // on until the user turns them off
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.size(), geometry.size());
}

void TestWindowUse::settingsFileUnreadable()
{
    // A file that is not what the client wrote reads as the defaults.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chatclient.ini"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("\x01\x02[Connection\nName=\xff\xfe\nView/Timestamps=maybe\n[Window]\nGeometry=@ByteArray(junk)\n"
               "[View]\nZoom=99\n");
    file.close();
    client::ClientOptions options;
    options.rememberSettings = true;
    options.settingsFile = path;
    Fixture f(options);
    QVERIFY(!f.window->timestamps());
    QCOMPARE(f.window->zoom(), 0); // a size out of range is the usual one
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window));
    QVERIFY(f.window->width() >= 615);
    QCOMPARE(client::ClientSettings(path).load().timestamps, false);
}

void TestWindowUse::whereRoomsAreLookedFor_data()
{
    // The settings file's line, --discover, and where the finder asks
    // ("" for its default: every broadcast address and 127.0.0.1).
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("asked");
    QTest::newRow("none") << QByteArray() << QString() << QString();
    QTest::newRow("remembered") << QByteArray("Discover=10.1.2.255:7001") << QString() << "10.1.2.255:7001";
    QTest::newRow("remembered list, unquoted") << QByteArray("Discover=10.1.2.255:7001, 127.0.0.1:5999") << QString()
                                               << "10.1.2.255:7001 127.0.0.1:5999";
    QTest::newRow("remembered list, quoted") << QByteArray("Discover=\"10.1.2.255:7001,127.0.0.1:5999\"") << QString()
                                             << "10.1.2.255:7001 127.0.0.1:5999";
    QTest::newRow("command line wins") << QByteArray("Discover=10.1.2.255") << "192.0.2.9:7001" << "192.0.2.9:7001";
    QTest::newRow("not addresses: default") << QByteArray("Discover=lan.example, 10.1.2.255") << QString() << QString();
    QTest::newRow("bad port: default") << QByteArray("Discover=10.1.2.255:0") << QString() << QString();
}

void TestWindowUse::whereRoomsAreLookedFor()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, option);
    QFETCH(QString, asked);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chatclient.ini"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[Connection]\n" + line + "\n");
    file.close();
    client::ClientOptions options;
    options.rememberSettings = true;
    options.settingsFile = path;
    options.discover = option;
    if (!line.isEmpty() && option.isEmpty() && asked.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Connection/Discover")));
    Fixture f(options);
    QStringList targets;
    for (const client::RoomFinder::Target &target : f.session->finder().targets())
        targets << target.address.toString() + QLatin1Char(':') + QString::number(target.port);
    QCOMPARE(targets.join(QLatin1Char(' ')), asked);
}

QTEST_MAIN(TestWindowUse)
#include "tst_windowuse.moc"
