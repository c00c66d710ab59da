#pragma once

#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace client {

// Small helpers shared by the user dialogs.

// Places a window in the middle of the primary screen at its current size.
inline void centreOnScreen(QWidget *window)
{
    window->adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

// The large caption at the top of a small dialog.
inline QFont headingFont(QFont font)
{
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.4);
    return font;
}

} // namespace client
