/*
 * Builds the help window from helpTopics(): a contents list with one row per topic, an index of
 * keyword entries filtered by a search field, and a text browser for the chosen page. Every list
 * item stores its topic's position in that list under TopicRole. showTopic takes that position,
 * sets the page, selects the matching contents row and records it in m_current. Help contexts are
 * integer dynamic properties on widgets; contextOf finds one by walking up the parents, and
 * showContext maps it to the first topic carrying it.
 */
#include "helpwindow.h"

#include "clienttexts.h"
#include "dialoglook.h"
#include "helptopics.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace client {

namespace {

// Name of the dynamic property holding a widget's help context; an unset property reads as 0
// through toInt, the same as no context.
const char ContextProperty[] = "helpContext";

// Index entries carry the number of their topic.
constexpr int TopicRole = Qt::UserRole;

} // namespace

QString HelpWindow::startupHelpFile()
{
    return QString::fromLatin1(texts::StartupHelpFile);
}

HelpWindow::HelpWindow(QWidget *parent)
    : QWidget(parent, Qt::Window), m_helpFile(startupHelpFile())
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(tr("Zem Chatting Help"));
    resize(640, 420);

    m_tabs = new QTabWidget(this);
    m_contents = new QListWidget(m_tabs);
    m_contents->setObjectName(QStringLiteral("HelpContents"));
    // Each contents row equals its topic's position, which showTopic relies on when it calls
    // setCurrentRow(topic).
    const QList<HelpTopic> topics = helpTopics();
    for (qsizetype i = 0; i < topics.size(); ++i) {
        auto *item = new QListWidgetItem(topics[i].title, m_contents);
        item->setData(TopicRole, int(i));
    }
    auto *indexPage = new QWidget(m_tabs);
    m_search = new QLineEdit(indexPage);
    m_search->setObjectName(QStringLiteral("HelpSearch"));
    m_search->setPlaceholderText(tr("Type a word to find"));
    m_search->setClearButtonEnabled(true);
    m_index = new QListWidget(indexPage);
    m_index->setObjectName(QStringLiteral("HelpIndex"));
    auto *indexLayout = new QVBoxLayout(indexPage);
    indexLayout->setContentsMargins(0, 0, 0, 0);
    indexLayout->addWidget(m_search);
    indexLayout->addWidget(m_index);
    m_tabs->addTab(m_contents, tr("Contents"));
    m_tabs->addTab(indexPage, tr("Index"));

    m_page = new QTextBrowser(this);
    m_page->setObjectName(QStringLiteral("HelpPage"));
    // With openLinks off, clicking a link in a page does not replace the page.
    m_page->setOpenLinks(false);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_tabs);
    splitter->addWidget(m_page);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    // Only the page stretches, so the finder keeps its width when the window is resized.
    splitter->setSizes({230, 410});

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);

    // Esc closes it, as it closes every dialog.
    auto *close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    close->setObjectName(QStringLiteral("CloseKey"));
    connect(close, &QShortcut::activated, this, &QWidget::close);

    // An empty filter lists every keyword of every topic before anything is typed.
    fillIndex(QString());
    connect(m_search, &QLineEdit::textChanged, this, &HelpWindow::fillIndex);
    // The first match of a search is shown as soon as it is found.
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        // Enter does nothing when no entries are left; otherwise it opens the top entry of the
        // sorted list.
        if (m_index->count() > 0)
            showTopic(m_index->item(0)->data(TopicRole).toInt());
    });
    // Both click and activation open an item, so the mouse and Enter on a row work alike.
    auto open = [this](QListWidgetItem *item) {
        if (item)
            showTopic(item->data(TopicRole).toInt());
    };
    connect(m_contents, &QListWidget::itemClicked, this, open);
    connect(m_contents, &QListWidget::itemActivated, this, open);
    connect(m_index, &QListWidget::itemClicked, this, open);
    connect(m_index, &QListWidget::itemActivated, this, open);
}

// Stops at the first window it reaches. For example, a field with no context inside a dialog set
// to 8 gives 8, while a dialog with no context gives 0 even if the main window has one.
int HelpWindow::contextOf(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const int context = w->property(ContextProperty).toInt();
        if (context != 0)
            return context;
        if (w->isWindow())
            break;
    }
    return 0;
}

void HelpWindow::setContext(QWidget *widget, int context)
{
    widget->setProperty(ContextProperty, context);
}

// Also 0 before any topic has been shown.
int HelpWindow::currentContext() const
{
    if (m_current < 0)
        return 0;
    return helpTopics().at(m_current).context;
}

// Context 0 never matches, so topics without a context cannot be opened through F1; if two topics
// carried the same context, the first in the list would win.
bool HelpWindow::showContext(int context)
{
    const QList<HelpTopic> topics = helpTopics();
    for (qsizetype i = 0; i < topics.size(); ++i) {
        if (context != 0 && topics[i].context == context) {
            showTopic(int(i));
            present();
            return true;
        }
    }
    return false;
}

void HelpWindow::showFinder()
{
    m_tabs->setCurrentIndex(0);
    // On the first opening topic 0 fills the page so the window does not come up blank; after
    // that, the last page shown stays.
    if (m_current < 0)
        showTopic(0);
    present();
    m_contents->setFocus();
}

void HelpWindow::showTopic(int topic)
{
    const QList<HelpTopic> topics = helpTopics();
    // An out-of-range number is ignored, leaving the page and m_current unchanged.
    if (topic < 0 || topic >= topics.size())
        return;
    m_current = topic;
    m_page->setHtml(topics[topic].html);
    m_contents->setCurrentRow(topic);
}

void HelpWindow::fillIndex(const QString &filter)
{
    // One entry per keyword, sorted; a search keeps the entries whose keyword
    // or page holds the typed text.
    m_index->clear();
    const QString wanted = filter.trimmed();
    QList<std::pair<QString, int>> entries;
    const QList<HelpTopic> topics = helpTopics();
    for (qsizetype i = 0; i < topics.size(); ++i) {
        const HelpTopic &t = topics[i];
        // A page match keeps every keyword of that topic. For example, "firewall" is in no keyword
        // but appears in the Sending files page, so all seven of that topic's keywords are listed.
        const bool pageMatches = !wanted.isEmpty() && (t.title.contains(wanted, Qt::CaseInsensitive)
                                                       || t.html.contains(wanted, Qt::CaseInsensitive));
        for (const QString &keyword : t.keywords.split(u';', Qt::SkipEmptyParts)) {
            if (wanted.isEmpty() || pageMatches || keyword.contains(wanted, Qt::CaseInsensitive))
                entries.append({keyword + QStringLiteral(" (") + t.title + u')', int(i)});
        }
    }
    // Sorting ignores case, so "chat" comes before "Ctrl+G" although the capital C would sort
    // first by code.
    std::sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) {
        return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
    });
    for (const auto &[text, topic] : entries) {
        auto *item = new QListWidgetItem(text, m_index);
        item->setData(TopicRole, topic);
    }
}

void HelpWindow::present()
{
    // Only the first presentation resizes and centres the window on the primary screen; later
    // calls keep wherever the user moved or sized it.
    if (!m_placed) {
        m_placed = true;
        resize(640, 420);
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    show();
    // raise and activateWindow bring a window that is already open to the front.
    raise();
    activateWindow();
}

} // namespace client
