// The chat view as the user meets it in the real main window: finding a word
// said earlier, links in chat lines, the zoom and the colours on light and
// dark palettes.

#include "clientwindowdriver.h"
#include "catalogue.h"
#include "chatview.h"
#include "clientsettings.h"
#include "findbar.h"
#include "mainwindow.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>
#include <QUrl>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <tuple>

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
    void zoomKeysAreRemembered();
    void lineColoursKeepTheirContrast_data();
    void lineColoursKeepTheirContrast();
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

void TestChatView::zoomKeysAreRemembered()
{
    QTemporaryDir dir;
    client::ClientOptions options;
    options.rememberSettings = true;
    options.settingsFile = dir.filePath(QStringLiteral("chatclient.ini"));
    qreal usualChat = 0;
    qreal usualInput = 0;
    {
        ClientWindowDriver first(options);
        client::MainWindow *w = first.window;
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        usualChat = w->chatView->font().pointSizeF();
        usualInput = w->inputLine()->font().pointSizeF();
        QVERIFY(usualChat > 0 && usualInput > 0);
        QWidget *input = w->inputLine();
        // Each key as the user presses it, and the size it leaves, in tenths
        // of the usual size.
        const QList<std::tuple<Qt::Key, Qt::KeyboardModifiers, int>> presses = {
            {Qt::Key_Plus, Qt::ControlModifier, 11},
            {Qt::Key_Equal, Qt::ControlModifier, 12}, // the key of + without its Shift
            {Qt::Key_Plus, Qt::ControlModifier, 13},
            {Qt::Key_Minus, Qt::ControlModifier, 12},
            {Qt::Key_0, Qt::ControlModifier, 10},
            {Qt::Key_Minus, Qt::ControlModifier, 9},
        };
        for (const auto &[key, modifiers, tenths] : presses) {
            QTest::keyClick(input, key, modifiers);
            QCOMPARE(w->chatView->font().pointSizeF(), usualChat * tenths / 10);
            QCOMPARE(w->inputLine()->font().pointSizeF(), usualInput * tenths / 10);
            QVERIFY(w->inputLine()->text().isEmpty()); // the keys typed nothing
        }
        // The sizes end at the smallest and largest step.
        for (int i = 0; i < 20; ++i)
            QTest::keyClick(input, Qt::Key_Minus, Qt::ControlModifier);
        QCOMPARE(w->zoom(), client::MainWindow::MinZoom);
        QVERIFY(w->chatView->font().pointSizeF() > 0);
        QVERIFY(!w->zoomOutItem->isEnabled());
        for (int i = 0; i < 30; ++i)
            QTest::keyClick(input, Qt::Key_Plus, Qt::ControlModifier);
        QCOMPARE(w->zoom(), client::MainWindow::MaxZoom);
        QVERIFY(!w->zoomInItem->isEnabled());
        // Ctrl and the wheel zoom the same way, a step per notch.
        const QPoint middle = w->chatView->viewport()->rect().center();
        QWheelEvent down(middle, w->chatView->viewport()->mapToGlobal(middle), {}, QPoint(0, -240), Qt::NoButton,
                         Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w->chatView->viewport(), &down);
        QCOMPARE(w->zoom(), client::MainWindow::MaxZoom - 2);
        QCOMPARE(w->inputLine()->font().pointSizeF(), usualInput * (10 + client::MainWindow::MaxZoom - 2) / 10);
    } // the session ends

    QCOMPARE(client::ClientSettings(options.settingsFile).load().zoom, client::MainWindow::MaxZoom - 2);
    ClientWindowDriver second(options);
    QCOMPARE(second.window->zoom(), client::MainWindow::MaxZoom - 2);
    QCOMPARE(second.window->chatView->font().pointSizeF(), usualChat * (10 + client::MainWindow::MaxZoom - 2) / 10);
}

namespace {

// WCAG 2's relative luminance and contrast ratio.
double luminance(const QColor &colour)
{
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A desktop's palette for the view: its text and its base.
QPalette paletteOf(const QColor &text, const QColor &base)
{
    QPalette palette = QApplication::palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Base, base);
    }
    return palette;
}

} // namespace

Q_DECLARE_METATYPE(client::LineKind)

void TestChatView::lineColoursKeepTheirContrast_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<client::LineKind>("kind");
    QTest::addColumn<bool>("highlighted");
    QTest::addColumn<double>("least");
    // The light look keeps the colours the chat always had; the palest of
    // them (the game's pink, 3.4 to 1 on white) sets its floor at WCAG's 3 to
    // 1. The dark colours are ours: 4.5 to 1 on each desktop's dark base.
    const QList<std::tuple<const char *, QPalette, double>> palettes = {
        {"light", paletteOf(Qt::black, Qt::white), 3.0},
        {"Breeze Dark", paletteOf(QColor(0xEF, 0xF0, 0xF1), QColor(0x23, 0x26, 0x29)), 4.5},
        {"Adwaita dark", paletteOf(Qt::white, QColor(0x2D, 0x2D, 0x2D)), 4.5},
        {"dark grey", paletteOf(QColor(0xDD, 0xDD, 0xDD), QColor(0x35, 0x35, 0x35)), 4.5},
    };
    using K = client::LineKind;
    const QList<std::pair<const char *, K>> kinds = {
        {"chat", K::Chat},   {"info", K::Info},        {"error", K::Error},   {"left", K::Left},
        {"who is", K::WhoIs}, {"private", K::Private}, {"private sent", K::PrivateSent},
        {"nick change", K::NickChange}, {"game", K::Game}, {"game question", K::GameQuestion},
        {"game won", K::GameWon}, {"earlier", K::Earlier},
    };
    for (const auto &[paletteName, palette, least] : palettes) {
        for (const auto &[kindName, kind] : kinds)
            QTest::addRow("%s, %s", paletteName, kindName) << palette << kind << false << least;
        // A line that names the user, on its highlight: the light look's
        // yellow under black is far above the floor, so 4.5 for both.
        QTest::addRow("%s, chat naming the user", paletteName) << palette << K::Chat << true << 4.5;
    }
}

void TestChatView::lineColoursKeepTheirContrast()
{
    QFETCH(QPalette, palette);
    QFETCH(client::LineKind, kind);
    QFETCH(bool, highlighted);
    QFETCH(double, least);
    // Lines drawn in the light look first: a desktop that turns dark draws
    // them again.
    client::ChatView view;
    view.setPalette(paletteOf(Qt::black, Qt::white));
    view.appendLine(QStringLiteral("first"), kind, highlighted);
    view.flush();
    view.setPalette(palette);
    view.appendLine(QStringLiteral("second"), kind, highlighted);
    view.flush();
    QCOMPARE(view.colours().size(), 2);
    for (int line = 0; line < 2; ++line) {
        const QTextCharFormat format = view.document()->findBlockByNumber(line).begin().fragment().charFormat();
        const QColor text = format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color()
                                                                            : palette.color(QPalette::Text);
        const QColor base = format.hasProperty(QTextFormat::BackgroundBrush) ? format.background().color()
                                                                            : palette.color(QPalette::Base);
        QVERIFY2(contrast(text, base) >= least,
                 qPrintable(QStringLiteral("line %1: %2 on %3 is %4 to 1")
                                .arg(line)
                                .arg(text.name(), base.name())
                                .arg(contrast(text, base), 0, 'f', 2)));
        QCOMPARE(format.hasProperty(QTextFormat::BackgroundBrush), highlighted);
    }
    // What the view records is the kind's own colour, whatever it is drawn in.
    QCOMPARE(view.colours().constLast(), client::ChatView::colourOf(kind));
}

QTEST_MAIN(TestChatView)
#include "tst_chatview.moc"
