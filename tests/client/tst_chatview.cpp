// The chat view as the user meets it in the real main window: finding a word
// said earlier, links in chat lines.

#include "clientwindowdriver.h"
#include "catalogue.h"
#include "chatview.h"
#include "findbar.h"
#include "mainwindow.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>
#include <QUrl>

using client::LineKind;

namespace {

// Stands in for the desktop's browser: keeps the addresses it was asked to
// open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    UrlCatcher()
    {
        for (const QString &scheme : schemes())
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~UrlCatcher() override
    {
        for (const QString &scheme : schemes())
            QDesktopServices::unsetUrlHandler(scheme);
    }
    static QStringList schemes()
    {
        return {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("ftp"), QStringLiteral("mailto"),
                QStringLiteral("javascript"), QStringLiteral("file")};
    }
    QList<QUrl> urls;
public Q_SLOTS:
    void open(const QUrl &url) { urls.append(url); }
};

// The links of one document block: each text shown as a link and the address
// it opens, the pieces of one link (emoji drawn in their own font) joined.
// `wrongUnderline` counts pieces underlined that are no link, and links that
// are not underlined.
QList<std::pair<QString, QString>> linksOf(const QTextBlock &block, int *wrongUnderline)
{
    QList<std::pair<QString, QString>> links;
    bool lastWasLink = false;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        if (!format.isAnchor()) {
            if (format.fontUnderline())
                ++*wrongUnderline;
            lastWasLink = false;
            continue;
        }
        if (!format.fontUnderline())
            ++*wrongUnderline;
        if (lastWasLink && links.last().second == format.anchorHref())
            links.last().first += fragment.text();
        else
            links.append({fragment.text(), format.anchorHref()});
        lastWasLink = true;
    }
    return links;
}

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
    void links_data();
    void links();
    void clickOpensOnlyTheLink();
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

using Links = QList<std::pair<QString, QString>>;

void TestChatView::links_data()
{
    QTest::addColumn<QByteArray>("said");
    QTest::addColumn<Links>("links"); // shown text, address opened
    const auto same = [](const char *address) {
        return std::pair{QString::fromLatin1(address), QString::fromLatin1(address)};
    };
    QTest::newRow("at the start") << QByteArray("https://example.org/a is it") << Links{same("https://example.org/a")};
    QTest::newRow("in the middle") << QByteArray("see http://example.org/x?y=1&z=2 now")
                                   << Links{same("http://example.org/x?y=1&z=2")};
    QTest::newRow("at the end") << QByteArray("the notes: ftp://files.example.org/pub/notes.txt")
                                << Links{same("ftp://files.example.org/pub/notes.txt")};
    QTest::newRow("full stop after it") << QByteArray("read https://example.org/faq.") << Links{same("https://example.org/faq")};
    QTest::newRow("question mark and quote after it")
        << QByteArray("did you see 'https://example.org/?'") << Links{same("https://example.org/")};
    QTest::newRow("in brackets") << QByteArray("(see https://example.org/page)") << Links{same("https://example.org/page")};
    QTest::newRow("brackets of its own") << QByteArray("https://en.wikipedia.org/wiki/Tree_(graph), yes")
                                         << Links{same("https://en.wikipedia.org/wiki/Tree_(graph)")};
    QTest::newRow("in angle brackets") << QByteArray("<https://example.org/>") << Links{same("https://example.org/")};
    QTest::newRow("mail") << QByteArray("write to mailto:cat@example.org!") << Links{same("mailto:cat@example.org")};
    QTest::newRow("capitals") << QByteArray("HTTP://EXAMPLE.ORG/Path")
                              << Links{{QStringLiteral("HTTP://EXAMPLE.ORG/Path"), QStringLiteral("http://example.org/Path")}};
    QTest::newRow("two") << QByteArray("http://a.example and https://b.example/x")
                         << Links{same("http://a.example"), same("https://b.example/x")};
    QTest::newRow("javascript") << QByteArray("javascript:alert(document.cookie)") << Links{};
    QTest::newRow("file") << QByteArray("file:///etc/passwd and file://host/share") << Links{};
    QTest::newRow("inside a word") << QByteArray("xhttp://example.org") << Links{};
    QTest::newRow("no host, no address") << QByteArray("http:// and https:/// and mailto: and mailto:@x") << Links{};
    QTest::newRow("markup stays text") << QByteArray("<b>bold</b> <a href='javascript:alert(1)'>x</a> <img src=x onerror=y>")
                                       << Links{};
    QTest::newRow("an address in markup is only the address")
        << QByteArray("<a href=\"http://example.org/\">click</a>") << Links{same("http://example.org/")};
}

void TestChatView::links()
{
    QFETCH(QByteArray, said);
    QFETCH(Links, links);
    Fixture f;
    f.notice(chat::buildChatLine(QByteArray(QByteArray("<bob> ") + said)));
    const QString line = QStringLiteral("<bob> ") + QString::fromLatin1(said);
    QTRY_VERIFY(f.hasLine(line));
    f.view()->flush();
    const QTextBlock block = f.view()->document()->findBlockByNumber(f.lineOf(line));
    // Shown exactly as said, in the line's one format: no markup of the
    // peer's became formatting.
    QCOMPARE(block.text(), line);
    int wrongUnderline = 0;
    QCOMPARE(linksOf(block, &wrongUnderline), links);
    QCOMPARE(wrongUnderline, 0);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        QVERIFY(!it.fragment().charFormat().font().bold());
        QVERIFY(!it.fragment().charFormat().isImageFormat());
    }
}

void TestChatView::clickOpensOnlyTheLink()
{
    UrlCatcher browser;
    Fixture f;
    f.notice(chat::buildChatLine("<bob> see https://example.org/docs now, javascript:alert(1) too"));
    const QString line = f.lines().last();
    f.view()->flush();
    const int at = int(f.view()->document()->findBlockByNumber(f.lineOf(line)).position());
    // A point on the text, `more` characters into it, in the viewport.
    const auto pointAt = [&](const QString &text, int more = 2) {
        QTextCursor c(f.view()->document());
        c.setPosition(at + int(line.indexOf(text)) + more);
        return f.view()->cursorRect(c).center();
    };
    QWidget *viewport = f.view()->viewport();

    // A click on the text around it opens nothing, nor one on the
    // javascript: text.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, pointAt(QStringLiteral("see")));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, pointAt(QStringLiteral("javascript")));
    // A drag from the link that selects text opens nothing either.
    QTest::mousePress(viewport, Qt::LeftButton, {}, pointAt(QStringLiteral("example")));
    QTest::mouseMove(viewport, pointAt(QStringLiteral("now")));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, pointAt(QStringLiteral("now")));
    QVERIFY(f.view()->textCursor().hasSelection());
    QCOMPARE(browser.urls, QList<QUrl>{});

    // A click on the link opens it, once.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, pointAt(QStringLiteral("example")));
    QCOMPARE(browser.urls, QList<QUrl>{QUrl(QStringLiteral("https://example.org/docs"))});
}

QTEST_MAIN(TestChatView)
#include "tst_chatview.moc"
