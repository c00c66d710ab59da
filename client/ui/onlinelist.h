#pragma once

#include <QListWidget>
#include <QList>
#include <QStringList>

class QMenu;

namespace client {

// The online users (MainWindow's ListBox1), one nick per line in position
// order. A right click shows the pop-up menu the main window gives it
// (PopupMenu2); a double-click anywhere in the list, and F1 while that menu
// is open, are handed on as signals.
class OnlineList : public QListWidget
{
    Q_OBJECT
public:
    explicit OnlineList(QWidget *parent = nullptr);

    // The pop-up menu shown on a right click in the list.
    void setMenu(QMenu *menu);

    void setNicks(const QStringList &nicks);
    QStringList nicks() const;
    // Lines that are selected.
    QList<int> selectedLines() const;

Q_SIGNALS:
    // A double-click in the list; the press before it has already selected
    // the line under the mouse.
    void doubleClicked();
    // F1 while the pop-up menu is open; the menu has closed.
    void menuHelpRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QMenu *m_menu = nullptr;
};

} // namespace client
