#include "languagechoice.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace chat::language {

namespace {

const QString ResourceFolder = QStringLiteral(":/i18n");
// The translators this code installed, found again by name when the
// language changes.
const QString ProgramTranslatorName = QStringLiteral("chat-program-translation");
const QString QtTranslatorName = QStringLiteral("chat-qt-translation");

void removeInstalled()
{
    QCoreApplication *app = QCoreApplication::instance();
    for (const QString &name : {ProgramTranslatorName, QtTranslatorName}) {
        // Deleting a translator uninstalls it.
        delete app->findChild<QTranslator *>(name, Qt::FindDirectChildrenOnly);
    }
}

QTranslator *newTranslator(const QString &name)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    translator->setObjectName(name);
    return translator;
}

} // namespace

QStringList choices()
{
    return {QString::fromLatin1(Source), QStringLiteral("en"), QStringLiteral("id")};
}

bool isChoice(const QString &language)
{
    return choices().contains(language);
}

QString install(const QString &program, const QString &language, const QString &untranslated)
{
    if (!QCoreApplication::instance())
        return QString::fromLatin1(Source);
    removeInstalled();
    if (language == QLatin1String(Source))
        return language;

    QTranslator *translator = newTranslator(ProgramTranslatorName);
    bool loaded = language.isEmpty()
                      ? translator->load(QLocale(), program, QStringLiteral("_"), ResourceFolder)
                      : isChoice(language) && translator->load(program + u'_' + language, ResourceFolder);
    // A system language we do not translate: the program's choice for it.
    if (!loaded && language.isEmpty() && untranslated != QLatin1String(Source) && isChoice(untranslated))
        loaded = translator->load(program + u'_' + untranslated, ResourceFolder);
    if (!loaded) {
        delete translator;
        return QString::fromLatin1(Source);
    }
    const QString inUse = translator->language();

    // Qt's own texts (standard buttons, file dialogs) follow where the system
    // has Qt's translation for that language. The program's translation goes
    // in last, so that its words win where both have a text.
    QTranslator *qt = newTranslator(QtTranslatorName);
    if (!qt->load(QLocale(inUse), QStringLiteral("qtbase"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(qt))
        delete qt;
    if (!QCoreApplication::installTranslator(translator)) {
        delete translator;
        return QString::fromLatin1(Source);
    }
    return inUse;
}

} // namespace chat::language
