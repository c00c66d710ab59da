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
// programs do; "C", or system languages without a translation, leave the
// source texts. Returns the language now in use ("C" for the source texts).
QString install(const QString &program, const QString &language);

} // namespace chat::language
