#pragma once

// The client's texts in the language the program runs in.
//
// The words written in clienttexts.h are the source language, each marked
// with QT_TRANSLATE_NOOP("ClientTexts", ...) so that lupdate finds it. The
// core shows a text as wire text: the translation installed for the program
// (translations/chatclient_*.ts), or the words themselves without one,
// encoded as UTF-8 like everything the core holds (textcodec.h). The core
// sends none of them to the server: they are shown here only.

#include "textcodec.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QCoreApplication>
#include <QString>

#include <initializer_list>

namespace client::texts {

// A text as the user reads it.
inline QString translated(const char *source)
{
    return QCoreApplication::translate("ClientTexts", source);
}

// ... and as wire text.
inline QByteArray wireText(const char *source)
{
    return chat::toWire(translated(source));
}

// A template's wire text with %1 to %9 replaced by `args`, in one pass: the
// bytes put in (a nick, a file name, a path) are never read as place
// holders, and a translation may put them in another order. A place holder
// without an argument stays as it is.
inline QByteArray wireText(const char *source, std::initializer_list<QByteArrayView> args)
{
    const QByteArray pattern = wireText(source);
    QByteArray out;
    out.reserve(pattern.size() + 32);
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const auto n = std::size_t(pattern[i + 1] - '1');
            if (n < args.size()) {
                out.append(*(args.begin() + n));
                ++i;
                continue;
            }
        }
        out.append(c);
    }
    return out;
}

// A fixed text of the source words `source`: QByteArray(text) is its wire
// text, text.translated() the same for a window.
struct Text
{
    const char *source;
    QString translated() const { return texts::translated(source); }
    operator QByteArray() const { return wireText(source); }
};

} // namespace client::texts
