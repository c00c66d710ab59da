// Names in the code say what a control does: no C++ identifier in the
// sources is a name the old form designer gave (SpeedButton8, Edit1,
// BitBtn1Click, Connect1 ...). Those names live on as the controls' object
// names, in string literals, and in comments that map a member to its control.

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

namespace {

// The code of a C++ source with its comments and its string and character
// literals blanked out; line breaks stay, so lines keep their numbers.
QString codeOnly(const QString &source)
{
    QString code = source;
    const QStringView src(source);
    const qsizetype n = source.size();
    const auto blank = [&](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < qMin(to, n); ++k) {
            if (code[k] != u'\n')
                code[k] = u' ';
        }
    };
    const auto isWord = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = source[i];
        qsizetype end = 0;
        if (src.mid(i, 2) == u"//") {
            end = source.indexOf(u'\n', i);
            end = end < 0 ? n : end;
        } else if (src.mid(i, 2) == u"/*") {
            end = source.indexOf(u"*/", i + 2);
            end = end < 0 ? n : end + 2;
        } else if (src.mid(i, 2) == u"R\"" && (i == 0 || !isWord(source[i - 1]))) {
            const qsizetype open = source.indexOf(u'(', i);
            const QString close = u')' + source.mid(i + 2, open - i - 2) + u'"';
            end = open < 0 ? -1 : source.indexOf(close, open);
            end = end < 0 ? n : end + close.size();
        } else if (c == u'"' || c == u'\'') {
            // 1'000: a digit separator, not a character literal.
            if (c == u'\'' && i > 0 && source[i - 1].isDigit() && i + 1 < n && source[i + 1].isLetterOrNumber()) {
                ++i;
                continue;
            }
            end = i + 1;
            while (end < n && source[end] != c)
                end += source[end] == u'\\' ? 2 : 1;
            end = qMin(end + 1, n);
        } else {
            ++i;
            continue;
        }
        blank(i, end);
        i = end;
    }
    return code;
}

// A designer name: a control's or menu item's kind (or the caption the
// designer took for a menu item) right before a number, and whatever follows
// (the handlers: BitBtn1Click, Edit2DblClick).
const QRegularExpression &designerName()
{
    static const QRegularExpression re(QStringLiteral(
        "\\b[A-Za-z_]*(?:SpeedButton|Edit|BitBtn|RichEdit|ListBox|Label|label|Memo|CheckBox|ComboBox|Panel|"
        "PopupMenu|MenuItem|Timer|Form|Button|GroupBox|RadioButton|RadioGroup|Modmenu|N|Image|StatusBar|MainMenu|"
        "Connect|Disconnect|SaveChat|Exit|Cut|Copy|Paste|P|Nickname|WhoIs|Game|Se|ModeratorMenu|Timestamps|"
        "Notifications|CancelTransfer|Help|About|PrivateMessage|SendFile|Kick)[0-9]+\\w*"));
    return re;
}

// The designer names among the identifiers of `source`, with their lines.
QStringList designerNames(const QString &source)
{
    QStringList found;
    const QStringList lines = codeOnly(source).split(u'\n');
    for (qsizetype line = 0; line < lines.size(); ++line) {
        auto matches = designerName().globalMatch(lines[line]);
        while (matches.hasNext()) {
            const QString name = matches.next().captured();
            // OpenSSL's own names (ASN1_INTEGER_set) are not ours to rename.
            if (!name.startsWith(u"ASN1_"))
                found.append(QString::number(line + 1) + u": " + name);
        }
    }
    return found;
}

} // namespace

class TestDesignerNames : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void findsIdentifiersOnly_data();
    void findsIdentifiersOnly();
    void sourcesUseRoleNames();
};

void TestDesignerNames::findsIdentifiersOnly_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QStringList>("found");

    QTest::newRow("member and handler") << QStringLiteral("w->SpeedButton8->click();\nvoid BitBtn1Click();")
                                        << QStringList{QStringLiteral("1: SpeedButton8"), QStringLiteral("2: BitBtn1Click")};
    QTest::newRow("menu item") << QStringLiteral("QAction *Connect1; QMenu *PopupMenu2;")
                               << QStringList{QStringLiteral("1: Connect1"), QStringLiteral("1: PopupMenu2")};
    QTest::newRow("object name") << QStringLiteral("b->setObjectName(QStringLiteral(\"Edit1\"));") << QStringList{};
    QTest::newRow("escaped quote in a string")
        << QStringLiteral("s = \"say \\\"Edit1\\\" \"; Edit2 = s;") << QStringList{QStringLiteral("1: Edit2")};
    QTest::newRow("line comment") << QStringLiteral("x = 1; // SpeedButton1\nLabel1 = x;")
                                  << QStringList{QStringLiteral("2: Label1")};
    QTest::newRow("comment on the last line") << QStringLiteral("x = 1; // SpeedButton1") << QStringList{};
    QTest::newRow("block comment over lines") << QStringLiteral("/* Label1\n Label2 */ Label3 = 0;")
                                              << QStringList{QStringLiteral("2: Label3")};
    QTest::newRow("raw string") << QStringLiteral("s = R\"x(Edit1 \")\" )x\"; Edit2 = s;")
                                << QStringList{QStringLiteral("1: Edit2")};
    QTest::newRow("quote as a character") << QStringLiteral("c == '\"' ? Edit1 : Edit2;")
                                          << QStringList{QStringLiteral("1: Edit1"), QStringLiteral("1: Edit2")};
    QTest::newRow("prefixed character") << QStringLiteral("s = u'\"' + Edit1;") << QStringList{QStringLiteral("1: Edit1")};
    QTest::newRow("digit separator") << QStringLiteral("n = 1'000; Label1 = 0; c = 'x';")
                                     << QStringList{QStringLiteral("1: Label1")};
    QTest::newRow("role and library names")
        << QStringLiteral("connectButton->click(); onHelpClicked(); ASN1_INTEGER_set(s, 1); QVERIFY2(ok, \"\");")
        << QStringList{};
}

void TestDesignerNames::findsIdentifiersOnly()
{
    QFETCH(QString, source);
    QFETCH(QStringList, found);
    QCOMPARE(designerNames(source), found);
}

void TestDesignerNames::sourcesUseRoleNames()
{
    const QString root = QStringLiteral(CHAT_SOURCE_DIR);
    QStringList found;
    int files = 0;
    bool sawMainWindow = false;
    for (const char *folder : {"client", "server", "tests", "bench", "fuzz", "tools"}) {
        QDirIterator it(root + u'/' + QLatin1String(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
            ++files;
            sawMainWindow |= path.endsWith(u"client/ui/mainwindow.cpp");
            for (const QString &hit : designerNames(QString::fromUtf8(file.readAll())))
                found.append(path.mid(root.size() + 1) + u':' + hit);
        }
    }
    // The sources were found where they are; an empty walk proves nothing.
    QVERIFY(sawMainWindow);
    QVERIFY(files > 100);
    QVERIFY2(found.isEmpty(), qPrintable(u"designer names in the code:\n" + found.join(u'\n')));
}

QTEST_APPLESS_MAIN(TestDesignerNames)
#include "tst_designernames.moc"
