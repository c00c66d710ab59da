/*
 * Builds a drop-down tool button whose menu is rebuilt from the source function just before each
 * opening. Picking an entry writes that nick into the paired line edit and gives the field focus,
 * so the field can still be typed in.
 */
#include "nickpicker.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>

namespace client {

NickPicker::NickPicker(QLineEdit *field, QWidget *parent) : QToolButton(parent), m_field(field)
{
    setObjectName(field->objectName() + QStringLiteral("Picker"));
    setArrowType(Qt::DownArrow);
    setToolTip(tr("Pick a nick from the users online"));
    setAccessibleName(toolTip());
    setPopupMode(QToolButton::InstantPopup);
    setFocusPolicy(Qt::NoFocus);
    auto *menu = new QMenu(this);
    menu->setObjectName(objectName() + QStringLiteral("Menu"));
    setMenu(menu);
    connect(menu, &QMenu::aboutToShow, this, &NickPicker::fillMenu);
}

void NickPicker::fillMenu()
{
    QMenu *list = menu();
    list->clear();
    // With no source set the list counts as empty, so the menu shows the disabled "Nobody online"
    // entry instead of nothing.
    const QStringList nicks = m_source ? m_source() : QStringList();
    if (nicks.isEmpty()) {
        list->addAction(tr("Nobody online"))->setEnabled(false);
        return;
    }
    for (const QString &nick : nicks) {
        // Shown as it is: an "&" in a nick is no mnemonic.
        QString caption = nick;
        caption.replace(u'&', QStringLiteral("&&"));
        QAction *item = list->addAction(caption);
        // The lambda keeps the nick by value, so the field gets the plain nick and not the caption
        // with its doubled "&".
        connect(item, &QAction::triggered, this, [this, nick] {
            m_field->setText(nick);
            m_field->setFocus();
        });
    }
}

} // namespace client
