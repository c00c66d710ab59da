// The chat view as the user meets it in the real main window: finding a word
// said earlier.

#include "clientwindowdriver.h"
#include "catalogue.h"
#include "chatview.h"
#include "findbar.h"
#include "mainwindow.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>

using client::LineKind;

namespace {

// A client connected to a raw server as "ann", beside "bob".
struct Fixture : RawServerDriver
{
    Fixture()
    {
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QVERIFY(connectAs({"ann", "bob"}, 0));
    }

    ~Fixture()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            w->hide();
    }

    client::ChatView *view() const { return window->chatView; }
    client::FindBar *bar() const { return window->findBar(); }

    // The text selected in the view and the line it stands in.
    QString selected() const { return view()->textCursor().selectedText(); }
    int selectedLine() const { return view()->textCursor().block().blockNumber(); }
    int lineOf(const QString &line) const { return int(lines().indexOf(line)); }

    // Ctrl+F where the user is typing, then the word as typed.
    void find(const QString &word)
    {
        QTest::keyClick(window->inputLine(), Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(bar()->findField()->hasFocus());
        QTest::keyClicks(bar()->findField(), word);
    }
};

} // namespace

class TestChatView : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void findsWordSaidEarlier();
    void nextAndPreviousWrap();
    void escClosesAndNewLinesKeepTheMatch();
    void sendFileKeepsItsLetterWithShift();
};

void TestChatView::findsWordSaidEarlier()
{
    Fixture f;
    f.notice(chat::buildChatLine("<bob> the Lighthouse keys are under the mat"));
    // Enough lines after it that it has left the view.
    for (int i = 0; i < 200; ++i)
        f.window->appendText(QStringLiteral("<bob> filler %1").arg(i), LineKind::Chat);
    f.view()->flush();
    QTRY_VERIFY(f.view()->isFollowing());
    QScrollBar *bar = f.view()->verticalScrollBar();
    QVERIFY(bar->value() > 0);

    f.find(QStringLiteral("lighth"));
    QVERIFY(f.bar()->isVisible());
    // Found as typed, letter case ignored, and scrolled up to it.
    QCOMPARE(f.selected(), QStringLiteral("Lighth"));
    QCOMPARE(f.selectedLine(), f.lineOf(QStringLiteral("<bob> the Lighthouse keys are under the mat")));
    QTRY_VERIFY(bar->value() < bar->maximum());
    const QRect shown = f.view()->cursorRect();
    QVERIFY(f.view()->viewport()->rect().contains(shown.center()));
    // Typing on grows the match where it stands.
    QTest::keyClicks(f.bar()->findField(), QStringLiteral("ouse"));
    QCOMPARE(f.selected(), QStringLiteral("Lighthouse"));
    QVERIFY(f.bar()->resultLabel()->text().isEmpty());
    // A word nobody said: nothing selected, and the bar says so.
    QTest::keyClicks(f.bar()->findField(), QStringLiteral("zz"));
    QVERIFY(f.selected().isEmpty());
    QCOMPARE(f.bar()->resultLabel()->text(), QStringLiteral("Not found"));
}

void TestChatView::nextAndPreviousWrap()
{
    Fixture f;
    for (const char *line : {"<bob> fox one", "<bob> nothing", "<bob> fox two", "<bob> fox three"})
        f.notice(chat::buildChatLine(line));
    const int one = f.lineOf(QStringLiteral("<bob> fox one"));
    const int two = f.lineOf(QStringLiteral("<bob> fox two"));
    const int three = f.lineOf(QStringLiteral("<bob> fox three"));

    f.find(QStringLiteral("fox"));
    QCOMPARE(f.selectedLine(), one); // the first from the top
    QLineEdit *field = f.bar()->findField();
    // Enter goes down and round to the top; Shift+Enter goes up and round to
    // the bottom.
    const QList<std::pair<Qt::KeyboardModifiers, int>> steps = {
        {Qt::NoModifier, two},    {Qt::NoModifier, three}, {Qt::NoModifier, one},
        {Qt::ShiftModifier, three}, {Qt::ShiftModifier, two}, {Qt::ShiftModifier, one},
    };
    for (const auto &[modifiers, line] : steps) {
        QTest::keyClick(field, Qt::Key_Return, modifiers);
        QCOMPARE(f.selectedLine(), line);
        QCOMPARE(f.selected(), QStringLiteral("fox"));
    }
    // The buttons do the same.
    f.bar()->nextButton()->click();
    QCOMPARE(f.selectedLine(), two);
    f.bar()->previousButton()->click();
    QCOMPARE(f.selectedLine(), one);
    // Enter in the bar sends nothing to the room.
    QTest::qWait(50);
    QVERIFY(f.received.isEmpty());
}

void TestChatView::escClosesAndNewLinesKeepTheMatch()
{
    Fixture f;
    f.notice(chat::buildChatLine("<bob> where is the ferry"));
    f.find(QStringLiteral("ferry"));
    // A line arriving while the user types into the bar leaves the focus
    // and the match where they are.
    f.notice(chat::buildChatLine("<bob> anyone?"));
    QTRY_COMPARE(f.lines().size(), f.lineOf(QStringLiteral("<bob> anyone?")) + 1);
    f.view()->flush();
    QVERIFY(f.bar()->findField()->hasFocus());
    QCOMPARE(f.selected(), QStringLiteral("ferry"));

    QTest::keyClick(f.bar()->findField(), Qt::Key_Escape);
    QVERIFY(!f.bar()->isVisible());
    QTRY_VERIFY(f.window->inputLine()->hasFocus());
    QCOMPARE(f.selected(), QStringLiteral("ferry")); // kept, for Copy
    // Ctrl+F again: the bar comes back with the word selected, ready to be
    // typed over.
    QTest::keyClick(f.window->inputLine(), Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(f.bar()->findField()->hasFocus());
    QCOMPARE(f.bar()->findField()->selectedText(), QStringLiteral("ferry"));
}

void TestChatView::sendFileKeepsItsLetterWithShift()
{
    Fixture f;
    QWidget *sendFile = f.window->dialog(client::Dialog::SendFile);
    QTest::keyClick(f.window->inputLine(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY(sendFile->isVisible());
    QVERIFY(!f.bar()->isVisible());
    sendFile->hide();
    f.window->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), f.window);
    QTest::keyClick(f.window->inputLine(), Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(f.bar()->isVisible());
    QVERIFY(!sendFile->isVisible());
}

QTEST_MAIN(TestChatView)
#include "tst_chatview.moc"
