// The language switch of both programs: the texts as written in the program
// (C), and the English and Indonesian translations embedded in them, chosen
// by --language or, without it, from the system's language.

#include "headlessserver.h"
#include "languagechoice.h"

#include "clientcommandline.h"
#include "clientsession.h"
#include "clienttexts.h"
#include "connectdialog.h"
#include "mainwindow.h"
#include "moderatorpassworddialog.h"
#include "serverview.h"
#include "servertexts.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <vector>

namespace {

// Turns a list of C string literals into a QStringList so data rows can spell out command lines
// inline; each word is read as Latin-1.
QStringList args(std::initializer_list<const char *> words)
{
    QStringList list;
    for (const char *word : words)
        list.append(QString::fromLatin1(word));
    return list;
}

} // namespace

class TestLanguages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test so that a locale or translation set by one row does not carry into the
    // next.
    void cleanup()
    {
        // Some rows make the default locale a fixed one, and installing with an empty language
        // reads it, so it is put back to the system's.
        QLocale::setDefault(QLocale::system());
        // Installing "C" for the server returns to the texts as written in the program, as the "C"
        // rows below expect.
        chat::language::install(QStringLiteral("chatserver"), QStringLiteral("C"));
    }

    // A language given outright, or the one the locale asks for: the
    // translation in use and a text of the window, the box and the console.
    void serverTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("inUse");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("refused");
        QTest::addColumn<QString>("count");
        // With a language given outright, the id_ID locale is ignored; the C texts keep their own
        // spelling, such as two spaces in "1  Connection(S)".
        QTest::newRow("C") << "C" << "id_ID" << "C" << "Button1" << "Password Salah" << "1  Connection(S)";
        QTest::newRow("en") << "en" << "id_ID" << "en" << "Change" << "Wrong password" << "1 connection";
        QTest::newRow("id") << "id" << "en_GB" << "id" << "Ubah" << "Kata sandi salah" << "1 koneksi";
        // An empty language leaves the choice to the default locale, so id_ID selects the
        // Indonesian translation.
        QTest::newRow("locale id") << "" << "id_ID" << "id" << "Ubah" << "Kata sandi salah" << "1 koneksi";
        QTest::newRow("locale en_GB") << "" << "en_GB" << "en" << "Change" << "Wrong password" << "1 connection";
        QTest::newRow("locale C") << "" << "C" << "C" << "Button1" << "Password Salah" << "1  Connection(S)";
        // The server has no French translation, and with no fallback argument to install the
        // result is "C", not English.
        QTest::newRow("locale without translation")
            << "" << "fr_FR" << "C" << "Button1" << "Password Salah" << "1  Connection(S)";
    }

    void serverTexts()
    {
        QFETCH(QString, language);
        QFETCH(QString, locale);
        QFETCH(QString, inUse);
        QFETCH(QString, button);
        QFETCH(QString, refused);
        QFETCH(QString, count);
        // Set before install, because an empty language makes install take its choice from this
        // locale.
        QLocale::setDefault(QLocale(locale));
        // install returns the language actually put in use, which may differ from the one asked
        // for when falling back.
        QCOMPARE(chat::language::install(QStringLiteral("chatserver"), language), inUse);

        server::ModeratorPasswordDialog dialog;
        // The button is found by its object name "Button1"; in C its visible text is that same
        // word.
        QCOMPARE(dialog.findChild<QPushButton *>(QStringLiteral("Button1"))->text(), button);
        QCOMPARE(server::texts::passwordRefused(server::PasswordResult::WrongOld), refused);
        QCOMPARE(server::texts::connectionCount(1), count);
    }

    // The program itself: --language, the system's language, and the port
    // lines that scripts read, the same in every language.
    void serverProgram_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("systemLanguage");
        QTest::addColumn<QByteArray>("usage");
        // An unknown command makes the server print its usage line, whose first word is
        // translated; rows compare only that start.
        QTest::newRow("--language id") << args({"--language", "id"}) << "" << QByteArray("pemakaian: users");
        QTest::newRow("--language en") << args({"--language", "en"}) << "id" << QByteArray("usage: users");
        QTest::newRow("--language C over the system's")
            << args({"--language", "C"}) << "id" << QByteArray("usage: users");
        QTest::newRow("the system's") << QStringList{} << "id" << QByteArray("pemakaian: users");
    }

    void serverProgram()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, systemLanguage);
        QFETCH(QByteArray, usage);
        // LANGUAGE stands for the system language in the child process; the platform name is one
        // that does not exist, so the headless run must start without a GUI platform.
        HeadlessServer server{{{QStringLiteral("LANGUAGE"), systemLanguage},
                               {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform")}}};
        QVERIFY(server.start(arguments));
        // The output length after startup marks where to search, so only text printed after the
        // bad command can match.
        const qsizetype from = server.output().size();
        server.command("no-such-command");
        QVERIFY(server.waitForOutput(usage, from));
        QVERIFY(server.stop());
    }

    // The client's core words its lines as wire text, with the nick's bytes
    // put in as they are (never read as a place holder); its windows and Qt's
    // own buttons follow.
    void clientTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QByteArray>("kicked");
        QTest::addColumn<QString>("connectTitle");
        QTest::addColumn<QString>("yes");
        // The nick holds "%2" and a UTF-8 two-byte sequence; the expected line keeps both
        // unchanged, showing the nick is not read as an argument placeholder nor re-encoded. In C,
        // Qt's own "&Yes" stays English.
        QTest::newRow("C") << "C" << QByteArray("Anda di kick oleh b%2\xC3\xA9") << "Connection and Registration" << "&Yes";
        QTest::newRow("en") << "en" << QByteArray("You were kicked by b%2\xC3\xA9") << "Connect and Register" << "&Yes";
        QTest::newRow("id") << "id" << QByteArray("Anda dikeluarkan oleh b%2\xC3\xA9") << "Koneksi dan Pendaftaran"
                            << "&Ya";
    }

    void clientTexts()
    {
        QFETCH(QString, language);
        QFETCH(QByteArray, kicked);
        QFETCH(QString, connectTitle);
        QFETCH(QString, yes);
        // Each of these three languages has a client translation, so install returns the one asked
        // for.
        QCOMPARE(chat::language::install(QStringLiteral("chatclient"), language), language);

        QCOMPARE(client::texts::kickedBy(QByteArray("b%2\xC3\xA9")), kicked);
        client::ClientOptions options;
        options.transferPort = 0;
        options.transferAddress = QStringLiteral("127.0.0.1");
        // Building the session builds its main window, whose connect dialog title is read below.
        client::ClientSession session(options);
        QCOMPARE(session.window().connectDialog()->windowTitle(), connectTitle);
        // Qt's own platform button texts are translated along with the program's, so "&Yes"
        // becomes "&Ya" in Indonesian.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), yes);
    }

    // The client without --language: a system language we translate is
    // shown in it, any other (and the C locale) in English, never in the
    // source texts that mix Indonesian in; --language C still shows those.
    void clientSystemLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("inUse");
        QTest::addColumn<QByteArray>("whoIs");
        QTest::addColumn<QString>("boxTitle");
        const QByteArray english("Name: Cat");
        QTest::newRow("pl_PL") << "" << "pl_PL" << "en" << english << "LAN Chat";
        QTest::newRow("de_DE") << "" << "de_DE" << "en" << english << "LAN Chat";
        // For the client, a C locale counts as untranslated and falls back to English rather than
        // to the source texts.
        QTest::newRow("C locale") << "" << "C" << "en" << english << "LAN Chat";
        QTest::newRow("fr_FR") << "" << "fr_FR" << "en" << english << "LAN Chat";
        QTest::newRow("en_US") << "" << "en_US" << "en" << english << "LAN Chat";
        QTest::newRow("id_ID") << "" << "id_ID" << "id" << QByteArray("Nama pengguna: Cat") << "Zem Chatting";
        // Only an explicit C keeps the source texts, whose title and "Nama User" wording mix in
        // Indonesian.
        QTest::newRow("--language C on pl_PL") << "C" << "pl_PL" << "C" << QByteArray("Nama User : Cat")
                                               << "Zem Chatting";
    }

    void clientSystemLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, locale);
        QFETCH(QString, inUse);
        QFETCH(QByteArray, whoIs);
        QFETCH(QString, boxTitle);
        QLocale::setDefault(QLocale(locale));
        // The third argument is the language used when the locale has no translation; the rows
        // show it yields "en".
        QCOMPARE(chat::language::install(QStringLiteral("chatclient"), language,
                                         QString::fromLatin1(client::UntranslatedLanguage)),
                 inUse);
        QCOMPARE(client::texts::whoIsName("Cat"), whoIs);
        QCOMPARE(client::texts::ProgramTitle.translated(), boxTitle);
    }

    // The English words mend the source texts' typos, name the program and
    // agree with the nick limit.
    void englishTexts()
    {
        QCOMPARE(chat::language::install(QStringLiteral("chatclient"), QStringLiteral("en")), QStringLiteral("en"));
        QCOMPARE(client::texts::joined("cat"), QByteArray("cat has joined the chat"));
        QCOMPARE(QByteArray(client::texts::SaveFileTitle), QByteArray("Save File As"));
        // Entry 5 of the help lines, turned into wire bytes, carries the English wording of the
        // moderator command.
        QCOMPARE(client::texts::wireText(client::texts::HelpLines[5]),
                 QByteArray("/moderator (open the moderator password window)*"));
        QCOMPARE(client::texts::ProgramTitle.translated(), QStringLiteral("LAN Chat"));
        client::ClientOptions options;
        options.transferPort = 0;
        options.transferAddress = QStringLiteral("127.0.0.1");
        client::ClientSession session(options);
        // The label's number has to match the nick limit of 15 characters.
        QCOMPARE(session.window().connectDialog()->nickLimitLabel->text(), QStringLiteral("(15 characters at most)"));
    }

    void clientCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("runs");
        QTest::addColumn<QString>("language");
        QTest::newRow("none") << QStringList{} << true << "";
        QTest::newRow("id") << args({"--language", "id"}) << true << "id";
        // The "=" form of the option is accepted as well as the separate-word form.
        QTest::newRow("C") << args({"--language=C"}) << true << "C";
        // "de" is not among the accepted languages, so parsing stops with exit code 1 and no
        // options.
        QTest::newRow("unknown") << args({"--language", "de"}) << false << "";
    }

    void clientCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, runs);
        QFETCH(QString, language);
        // argv[0] is the program name, followed by each argument in local 8-bit encoding; this
        // list owns the bytes.
        QList<QByteArray> bytes{"chatclient"};
        for (const QString &a : std::as_const(arguments))
            bytes.append(a.toLocal8Bit());
        std::vector<char *> argv;
        // The pointers point into the QByteArrays above, so the list must stay alive and unchanged
        // until parse has returned.
        for (QByteArray &b : bytes)
            argv.push_back(b.data());
        int argc = int(argv.size());
        int exitCode = -1;
        client::ClientCommandLine commandLine(QStringLiteral("chatclient"));
        // parse returns options when the program should run, and otherwise reports the exit code
        // through the pointer.
        const std::optional<client::ClientOptions> options = commandLine.parse(argc, argv.data(), &exitCode);
        QCOMPARE(options.has_value(), runs);
        // Success leaves the exit code at 0 instead of the -1 it was given, while a refused option
        // gives 1.
        QCOMPARE(exitCode, runs ? 0 : 1);
        if (runs)
            QCOMPARE(options->language, language);
    }

    void badLanguage()
    {
        QProcess server;
        // The real server binary is run headless on port 0 with a language it does not know.
        server.start(QStringLiteral(CHATSERVER_PATH), {QStringLiteral("--headless"), QStringLiteral("--port"),
                                                      QStringLiteral("0"), QStringLiteral("--language"),
                                                      QStringLiteral("xx")});
        QVERIFY(server.waitForFinished(10000));
        // A bad --language makes the server exit with code 2 and list the accepted languages C, en
        // and id on standard error.
        QCOMPARE(server.exitCode(), 2);
        QVERIFY(server.readAllStandardError().contains("--language takes one of C, en, id, not 'xx'"));
    }
};

// Creates the application object, which the dialogs and windows above need, and runs every private
// slot as a test.
QTEST_MAIN(TestLanguages)
#include "tst_languages.moc"
