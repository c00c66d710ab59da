/*
 * A single-selection list of nicks that shows a menu supplied from outside on a right click. One
 * event filter watches both its own viewport and that menu, and turns a double-click and F1 into
 * the doubleClicked and menuHelpRequested signals. setNicks replaces every row at once.
 */
#include "onlinelist.h"

#include <QKeyEvent>
#include <QMenu>

namespace client {

OnlineList::OnlineList(QWidget *parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("ListBox1"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setMinimumSize(113, 100);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (m_menu)
            m_menu->popup(viewport()->mapToGlobal(at));
    });
    // The filter sits on the viewport because mouse events in a scroll view arrive there, not at
    // the list widget itself.
    viewport()->installEventFilter(this);
}

void OnlineList::setMenu(QMenu *menu)
{
    m_menu = menu;
    m_menu->installEventFilter(this);
}

void OnlineList::setNicks(const QStringList &nicks)
{
    clear();
    addItems(nicks);
}

QStringList OnlineList::nicks() const
{
    QStringList all;
    for (int row = 0; row < count(); ++row)
        all.append(item(row)->text());
    return all;
}

QList<int> OnlineList::selectedLines() const
{
    QList<int> lines;
    for (int row = 0; row < count(); ++row) {
        if (item(row)->isSelected())
            lines.append(row);
    }
    return lines;
}

bool OnlineList::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == viewport() && type == QEvent::MouseButtonDblClick) {
        Q_EMIT doubleClicked();
        return false; // the list handles the click as well
    }
    if (m_menu && watched == m_menu && type == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
        m_menu->close();
        Q_EMIT menuHelpRequested();
        // Returning true swallows the F1 press, so the closing menu does not also act on it.
        return true;
    }
    return QListWidget::eventFilter(watched, event);
}

} // namespace client
