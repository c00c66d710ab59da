#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;

namespace client {

// The client's help: a window of its own with a topic finder (contents and an
// index with a search field) beside the page of the current topic. It serves
// the program's help contexts from its built-in topics. The help commands
// still name the old program's help file, which is never read: the built-in
// topics are this program's help, shown without a word about that file.
class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    // The help file named at start-up.
    static QString startupHelpFile();

    explicit HelpWindow(QWidget *parent = nullptr);

    void setHelpFile(const QString &path) { m_helpFile = path; }
    QString helpFile() const { return m_helpFile; }

    // Opens the window at the topic of a help context. Returns false, and
    // opens nothing, for a context without a topic.
    bool showContext(int context);
    // Opens the window with the topic finder in front, at the contents.
    void showFinder();

    // The help context of a widget: its own, or that of the nearest parent
    // that has one; 0 when none has.
    static int contextOf(const QWidget *widget);
    static void setContext(QWidget *widget, int context);

    // What is shown, for the tests.
    int currentContext() const;
    QTabWidget *finder() const { return m_tabs; }
    QLineEdit *searchField() const { return m_search; }
    QListWidget *indexList() const { return m_index; }
    QTextBrowser *page() const { return m_page; }

private:
    void showTopic(int topic);
    void fillIndex(const QString &filter);
    void present();

    QString m_helpFile;
    QTabWidget *m_tabs;
    QListWidget *m_contents;
    QLineEdit *m_search;
    QListWidget *m_index;
    QTextBrowser *m_page;
    int m_current = -1;
    bool m_placed = false;
};

} // namespace client
