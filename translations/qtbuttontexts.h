#pragma once

// Captions of Qt's standard buttons that the programs' boxes show, for the
// languages that Qt ships no translation of its own for. Only lupdate reads
// this file: it lists the texts in the contexts Qt translates them in, and
// each program's translation carries them. Nothing includes it.

#include <QtGlobal>

namespace chat::qtbuttontexts {

inline constexpr const char *Texts[] = {
    // the generic theme (also the offscreen platform's)
    QT_TRANSLATE_NOOP("QPlatformTheme", "OK"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "Cancel"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "&Yes"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "&No"),
    QT_TRANSLATE_NOOP("QPlatformTheme", "Close"),
    // the GNOME theme
    QT_TRANSLATE_NOOP("QGnomeTheme", "&OK"),
    QT_TRANSLATE_NOOP("QGnomeTheme", "&Cancel"),
    QT_TRANSLATE_NOOP("QGnomeTheme", "&Yes"),
    QT_TRANSLATE_NOOP("QGnomeTheme", "&No"),
    QT_TRANSLATE_NOOP("QGnomeTheme", "&Close"),
};

} // namespace chat::qtbuttontexts
