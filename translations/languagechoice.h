#pragma once

#include <QString>
#include <QStringList>

// The language a program words its texts in. The texts written in the
// sources are the source language; each program carries its translations,
// compiled from translations/<program>_<language>.ts at build time, as the
// resources ":/i18n/<program>_<language>.qm", and installs at most one.
namespace chat::language {

// The source texts, as --language names them.
inline constexpr char Source[] = "C";

// What --language accepts: "C" (the source texts) and every translation
// ("en", "id").
QStringList choices();
bool isChoice(const QString &language);

// Installs the translation of `program` ("chatserver", "chatclient") in
// `language` on the running application, in place of one installed before,
// together with Qt's own translation of its dialogs where the system has one.
// An empty `language` follows the system's user-interface languages, as Qt
// programs do; a system language without a translation of its own, the C
// locale included, takes `untranslated`: the source texts ("C") unless the
// program asks for a translation there (the client shows English). Returns
// the language now in use ("C" for the source texts).
QString install(const QString &program, const QString &language,
                const QString &untranslated = QString::fromLatin1(Source));

} // namespace chat::language
