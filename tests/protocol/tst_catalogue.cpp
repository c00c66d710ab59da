// Every builder of the catalogue against the exact bytes that must travel,
// in the Unicode layout (the legacy wire's are its byte map: tst_wireform).

#include "catalogue.h"
#include "wirebytes.h"

#include <QtTest>

using namespace chat;

// Data-driven around one pair of columns: build_data calls every builder while the rows are made
// and stores the result, build only compares bytes, and codesOfTheCatalogue walks integer ranges
// through the two code predicates.
class TestCatalogue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One row per builder case, named by its code: an "n" prefix marks a notice, a bare number a
    // request, and "relay" rows feed a request's payload into a notice builder.
    void build_data();
    // Runs once per row of build_data, with nothing computed here but the comparison.
    void build();
    // Checks the predicates against whole ranges, so a stray code accepted anywhere in the range
    // fails, not just the listed ones.
    void codesOfTheCatalogue();
};

// The expected side is spelled with wire() and the separator names from wirebytes.h, so every row
// shows which separator sits where instead of raw bytes.
void TestCatalogue::build_data()
{
    // Both columns are QByteArray, so separators, embedded non-ASCII bytes and empty payloads
    // compare exactly, byte for byte.
    QTest::addColumn<QByteArray>("built");
    QTest::addColumn<QByteArray>("expected");

    // Shared by the Kick, SetModerator, SetTopic and Freeze rows: by those rows, a known identity
    // travels as its decimal number, unknown() as "?", and totallyUnknown() as the GR separator
    // where the number would be.
    const Identity k0 = Identity::known(0);
    const Identity k12 = Identity::known(12);
    const Identity unk = Identity::unknown();
    const Identity tot = Identity::totallyUnknown();

    // ------------------------------------------------------------ requests
    QTest::newRow("1 Register") << buildRegister("ann", "Ann Lee", "PC-ANN") << wire("1" F4 "ann" GR "Ann Lee" BG "PC-ANN");
    // Empty fields still get every separator, so the request keeps its field count and the
    // receiver can still tell the fields apart.
    QTest::newRow("1 Register, empty fields") << buildRegister("", "", "") << wire("1" F4 GR "" BG "");
    // UTF-8 in any field is copied through unchanged, not re-encoded or escaped.
    QTest::newRow("1 Register, UTF-8 name") << buildRegister("j\xC3\xB6rg", "J\xC3\xB6rg M\xC3\xBC" "ller", "host") << wire("1" F4 "j\xC3\xB6rg" GR "J\xC3\xB6rg M\xC3\xBC" "ller" BG "host");
    // Nothing a user types is a separator: the legacy separators' own
    // characters, letters whose UTF-8 holds the legacy separator bytes
    // ("ç" C3 A7, "±" C2 B1), and the last code point (F4 8F BF BF).
    QTest::newRow("1 Register, separator characters in every field")
        << buildRegister("\xC3\xA7`!", "\xC2\xA7\xC2\xB1", "\xF4\x8F\xBF\xBF\xC3\xA6\xC2\xA3")
        << QByteArray::fromHex("31ff c3a7 60 21 fd c2a7 c2b1 fc f48fbfbf c3a6 c2a3");
    // Say puts the nick in angle brackets followed by a space and the text, all in one field with
    // no separator between nick and text.
    QTest::newRow("2 Say") << buildSay("ann", "hello all") << wire("2" F4 "<ann> hello all");
    QTest::newRow("2 Say, empty text") << buildSay("ann", "") << wire("2" F4 "<ann> ");
    // Separator bytes inside the text are copied unescaped, right after the code mark.
    QTest::newRow("2 Say, separators in text")
        << buildSay("ann", wire("a" F4 "b" A7 "c" GR "d")) << wire("2" F4 "<ann> a" F4 "b" A7 "c" GR "d");
    // The number is plain decimal with no padding; the next row shows two digits.
    QTest::newRow("3 WhoIs") << buildWhoIs(0, "bob") << wire("3" F4 "0" GR "bob");
    QTest::newRow("3 WhoIs, two digits") << buildWhoIs(42, "bob") << wire("3" F4 "42" GR "bob");
    QTest::newRow("4 Private") << buildPrivate(3, "bob", "hi") << wire("4" F4 "3" GR "bob" BG "hi");
    QTest::newRow("4 Private, bangs in text") << buildPrivate(3, "bob", "hi! you!") << wire("4" F4 "3" GR "bob" BG "hi! you!");
    QTest::newRow("5 Quit 0") << buildQuit(0) << wire("5" F4 "0");
    QTest::newRow("5 Quit 99") << buildQuit(99) << wire("5" F4 "99");
    // ChangeNick separates number and nick with A7 where WhoIs uses GR: each builder picks its own
    // separator.
    QTest::newRow("6 ChangeNick") << buildChangeNick(3, "annie") << wire("6" F4 "3" A7 "annie");
    QTest::newRow("6 ChangeNick, two digits") << buildChangeNick(10, "x") << wire("6" F4 "10" A7 "x");
    QTest::newRow("7 Kick known") << buildKick(k12, "bob", "spam") << wire("7" F4 "12" A7 "bob" E6 "spam");
    // An empty reason leaves the E6 as the last byte, with nothing after it.
    QTest::newRow("7 Kick known 0, empty reason") << buildKick(k0, "bob", "") << wire("7" F4 "0" A7 "bob" E6);
    QTest::newRow("7 Kick unknown") << buildKick(unk, "bob", "spam") << wire("7" F4 "?" A7 "bob" E6 "spam");
    // With a totally unknown identity the reason is replaced by "@" whatever was passed, empty
    // reason included, as the next row shows.
    QTest::newRow("7 Kick totally unknown: reason becomes @")
        << buildKick(tot, "bob", "spam") << wire("7" F4 GR A7 "bob" E6 "@");
    QTest::newRow("7 Kick totally unknown, empty reason")
        << buildKick(tot, "bob", "") << wire("7" F4 GR A7 "bob" E6 "@");
    QTest::newRow("8 SetModerator known") << buildSetModerator(Identity::known(5), "bob") << wire("8" F4 "5" A7 "bob");
    QTest::newRow("8 SetModerator unknown") << buildSetModerator(unk, "bob") << wire("8" F4 "?" A7 "bob");
    QTest::newRow("9 SetTopic known, two digits") << buildSetTopic(k12, "news") << wire("9" F4 "12" A7 "news");
    QTest::newRow("9 SetTopic unknown") << buildSetTopic(unk, "news") << wire("9" F4 "?" A7 "news");
    QTest::newRow("9 SetTopic, empty topic") << buildSetTopic(k0, "") << wire("9" F4 "0" A7);
    QTest::newRow("10 Freeze known") << buildFreeze(Identity::known(7), "bob") << wire("10" F4 "7" A7 "bob");
    QTest::newRow("10 Freeze unknown") << buildFreeze(unk, "bob") << wire("10" F4 "?" A7 "bob");
    QTest::newRow("10 Freeze totally unknown") << buildFreeze(tot, "bob") << wire("10" F4 GR A7 "bob");
    // OfferFile puts E6 before the nick and A7 before the file name, the reverse of Kick's order.
    QTest::newRow("12 OfferFile") << buildOfferFile(2, "bob", "notes.txt") << wire("12" F4 "2" E6 "bob" A7 "notes.txt");
    // AcceptFile is the only builder here to use A3, before the address.
    QTest::newRow("13 AcceptFile") << buildAcceptFile(1, "ann", "192.168.1.5") << wire("13" F4 "1" E6 "ann" A3 "192.168.1.5");
    QTest::newRow("14 DeclineFile") << buildDeclineFile("ann") << wire("14" F4 "ann");
    QTest::newRow("15 StartGame") << buildStartGame(0, "big cat", "gib tac", "animal")
                                  << wire("15" F4 "0" A7 "big cat" E6 "gib tac" B1 "animal");
    // An empty hint leaves B1 as the final byte.
    QTest::newRow("15 StartGame, empty hint") << buildStartGame(33, "a", "a", "")
                                              << wire("15" F4 "33" A7 "a" E6 "a" B1);
    QTest::newRow("16 CorrectAnswer") << buildCorrectAnswer(7, "big cat") << wire("16" F4 "7" A7 "big cat");
    // Rows marked framed belong to codes that codesOfTheCatalogue finds only with the framed flag
    // set, as 25 is for requests.
    QTest::newRow("25 ModeratorLogin (framed)") << buildModeratorLogin("Mod Pass") << wire("25" F4 "Mod Pass");

    // ------------------------------------------------------------- notices
    QTest::newRow("n2 Joined") << buildJoined("Guest3") << wire("2" F4 "Guest3");
    QTest::newRow("n3 ChatLine") << buildChatLine("<ann> hi") << wire("3" F4 "<ann> hi");
    QTest::newRow("n3 ChatLine, separators kept")
        << buildChatLine(wire("<ann> " F4 A7 GR)) << wire("3" F4 "<ann> " F4 A7 GR);
    // Every nick is closed by A7, the last one too; with no nicks at all only code and mark
    // remain.
    QTest::newRow("n4 NickList, alone: trailing A7") << buildNickList({"ann"}) << wire("4" F4 "ann" A7);
    QTest::newRow("n4 NickList, two") << buildNickList({"ann", "bob"}) << wire("4" F4 "ann" A7 "bob" A7);
    QTest::newRow("n4 NickList, empty nick") << buildNickList({"", "bob"}) << wire("4" F4 A7 "bob" A7);
    QTest::newRow("n4 NickList, none") << buildNickList({}) << wire("4" F4);
    QTest::newRow("n5 Position 0") << buildPosition(0, "mirvok") << wire("5" F4 "0" A7 "mirvok");
    QTest::newRow("n5 Position 1, empty password") << buildPosition(1, "") << wire("5" F4 "1" A7);
    QTest::newRow("n5 Position 99") << buildPosition(99, "pw") << wire("5" F4 "99" A7 "pw");
    QTest::newRow("n6 WhoIsName") << buildWhoIsName("Ann Lee") << wire("6" F4 "Ann Lee");
    QTest::newRow("n7 WhoIsHost") << buildWhoIsHost("PC-ANN") << wire("7" F4 "PC-ANN");
    QTest::newRow("n8 PrivateFrom") << buildPrivateFrom("bob", "hi") << wire("8" F4 "bob" GR "hi");
    QTest::newRow("n8 PrivateFrom, graves in text") << buildPrivateFrom("bob", "a`b") << wire("8" F4 "bob" GR "a`b");
    QTest::newRow("n10 Left") << buildLeft(1, 2) << wire("10" F4 "1" A7 "2");
    QTest::newRow("n10 Left, last user") << buildLeft(0, 0) << wire("10" F4 "0" A7 "0");
    QTest::newRow("n10 Left, two digits") << buildLeft(42, 100) << wire("10" F4 "42" A7 "100");
    // The code mark appears twice here, unlike in any other row.
    QTest::newRow("n11 NickChanged: CodeMark twice") << buildNickChanged(3, "annie") << wire("11" F4 F4 "3" A7 "annie");
    QTest::newRow("n11 NickChanged, two digits") << buildNickChanged(12, "x") << wire("11" F4 F4 "12" A7 "x");
    QTest::newRow("n12 Kicked") << buildKicked("bob", "spam") << wire("12" F4 "bob" A7 "spam");
    // HiddenKicker travels as four question marks, while HiddenModerator in the rows below travels
    // as three.
    QTest::newRow("n12 Kicked, hidden kicker") << buildKicked(HiddenKicker, "spam") << wire("12" F4 "????" A7 "spam");
    // TotallyHidden gives a lone E6 in each field it fills, here both.
    QTest::newRow("n12 Kicked, totally hidden: lone E6 fields")
        << buildKicked(TotallyHidden, TotallyHidden) << wire("12" F4 E6 A7 E6);
    QTest::newRow("n12 Kicked, empty reason") << buildKicked("bob", "") << wire("12" F4 "bob" A7);
    QTest::newRow("n13 ModeratorOn") << buildModeratorOn("mirvok") << wire("13" F4 "mirvok");
    QTest::newRow("n14 MadeModerator") << buildMadeModerator("bob") << wire("14" F4 "bob");
    QTest::newRow("n14 MadeModerator, hidden") << buildMadeModerator(HiddenModerator) << wire("14" F4 "???");
    QTest::newRow("n15 TopicSet") << buildTopicSet("bob", "news") << wire("15" F4 "bob" A7 "news");
    QTest::newRow("n15 TopicSet, hidden, empty topic") << buildTopicSet(HiddenModerator, "") << wire("15" F4 "???" A7);
    QTest::newRow("n16 Frozen") << buildFrozen("bob") << wire("16" F4 "bob");
    QTest::newRow("n16 Frozen, hidden") << buildFrozen(HiddenModerator) << wire("16" F4 "???");
    QTest::newRow("n16 Frozen, totally hidden: lone E6") << buildFrozen(TotallyHidden) << wire("16" F4 E6);
    // No payload: the notice is just its code and the mark.
    QTest::newRow("n17 ModeratorOff: no payload") << buildModeratorOff() << wire("17" F4);
    QTest::newRow("n19 FileOffered") << buildFileOffered("ann", "notes.txt") << wire("19" F4 "ann" A7 "notes.txt");
    QTest::newRow("n20 FileAccepted") << buildFileAccepted("bob", "10.0.0.7") << wire("20" F4 "bob" A7 "10.0.0.7");
    QTest::newRow("n21 FileDeclined: no payload") << buildFileDeclined() << wire("21" F4);
    // GameStarted takes an already formatted payload and only prefixes it, which the relay rows
    // depend on.
    QTest::newRow("n22 GameStarted")
        << buildGameStarted(wire("0" A7 "big cat" E6 "gib tac" B1 "animal"))
        << wire("22" F4 "0" A7 "big cat" E6 "gib tac" B1 "animal");
    QTest::newRow("n23 GameWon") << buildGameWon(wire("7" A7 "big cat")) << wire("23" F4 "7" A7 "big cat");
    QTest::newRow("n24 GameBusy: no payload") << buildGameBusy() << wire("24" F4);
    QTest::newRow("n25 ModeratorGranted (framed)") << buildModeratorGranted() << wire("25" F4);
    QTest::newRow("n26 ModeratorRefused (framed)") << buildModeratorRefused() << wire("26" F4);
    // NotModerator carries the number of the refused request, Freeze as 10.
    QTest::newRow("n27 NotModerator (framed)") << buildNotModerator(RequestCode::Freeze) << wire("27" F4 "10");
    QTest::newRow("n28 OfferAddress (framed only)") << buildOfferAddress("10.0.0.7") << wire("28" F4 "10.0.0.7");
    QTest::newRow("30 History (framed only)") << buildHistory(100, 4711) << wire("30" F4 "100" A7 "4711");
    // Number, time, the notice code of the earlier line and its payload, joined by A7; separators
    // inside the payload are kept, as the next row shows.
    QTest::newRow("n30 EarlierLine, a chat line")
        << buildEarlierLine(12, 1800000000, NoticeCode::ChatLine, "<ann> hi") << wire("30" F4 "12" A7 "1800000000" A7 "3" A7 "<ann> hi");
    QTest::newRow("n30 EarlierLine, a game won by nick")
        << buildEarlierLine(13, 1800000001, NoticeCode::GameWon, wire("ann" A7 "kiwi")) << wire("30" F4 "13" A7 "1800000001" A7 "23" A7 "ann" A7 "kiwi");
    QTest::newRow("n31 HistoryEnd") << buildHistoryEnd(2, 13) << wire("31" F4 "2" A7 "13");
    // A whole built notice, code and mark included, is nested after the number.
    QTest::newRow("n32 NumberedLine") << buildNumberedLine(14, buildChatLine("<bob> yo")) << wire("32" F4 "14" A7 "3" F4 "<bob> yo");
    QTest::newRow("n29 NickTaken (framed only)") << buildNickTaken("\xC5\x81ukasz") << wire("29" F4 "\xC5\x81ukasz");
    QTest::newRow("n35 CurrentTopic (framed only)") << buildCurrentTopic("ann", "news") << wire("35" F4 "ann" A7 "news");
    // An empty last field still gets its A7, so the field count stays at four.
    QTest::newRow("n36 UserRemoved (framed only)") << buildUserRemoved(RequestCode::Freeze, 4, "ann", "")
                                                   << wire("36" F4 "10" A7 "4" A7 "ann" A7);
    QTest::newRow("n37 ModerationRelayed (framed only)") << buildModerationRelayed(RequestCode::Kick, "cat")
                                                         << wire("37" F4 "7" A7 "cat");
    // Request 38 and notice 38 are built to identical bytes.
    QTest::newRow("38 FileSize (framed only)") << buildFileSize(20971520) << wire("38" F4 "20971520");
    QTest::newRow("n38 OfferSize (framed only)") << buildOfferSize(20971520) << wire("38" F4 "20971520");
    // Fixed sample values, appended with + after wire() so their bytes go in raw.
    const QByteArray secret = "0123456789abcdef0123456789abcdef";
    const QByteArray fingerprint = "SHA256:" + QByteArray(64, 'f');
    QTest::newRow("40 SecuredOffer (framed only)") << buildSecuredOffer() << wire("40" F4);
    QTest::newRow("41 TransferSecret, TLS (framed only)") << buildTransferSecret("ann", secret, fingerprint)
                                                          << wire("41" F4 "ann" A7) + secret + A7 + fingerprint;
    // With an empty fingerprint both the second A7 and the fingerprint are left out entirely,
    // unlike Kick's empty reason, whose separator stays.
    QTest::newRow("41 TransferSecret, in clear (framed only)") << buildTransferSecret("ann", secret, "")
                                                               << wire("41" F4 "ann" A7) + secret;
    // The flag travels as "1" or "0".
    QTest::newRow("n40 OfferSecured (framed only)") << buildOfferSecured(true) << wire("40" F4 "1");
    QTest::newRow("n40 OfferSecured, offerer in clear") << buildOfferSecured(false) << wire("40" F4 "0");
    QTest::newRow("n41 TransferKey (framed only)") << buildTransferKey("bob", secret, fingerprint)
                                                   << wire("41" F4 "bob" A7) + secret + A7 + fingerprint;
    QTest::newRow("42 ReceivingPort (framed only)") << buildReceivingPort("ann", 6712) << wire("42" F4 "ann" A7 "6712");
    // The largest port value, five digits, with no padding or limit applied by the builder.
    QTest::newRow("n42 AccepterPort (framed only)") << buildAccepterPort("bob", 65535)
                                                    << wire("42" F4 "bob" A7 "65535");

    // Requests pass through the server into notices unchanged.
    QTest::newRow("relay 2 -> 3") << buildChatLine(buildSay("ann", "hi").mid(2)) << wire("3" F4 "<ann> hi");
    // mid(3) drops the request's two-digit code and its mark; the notice builder adds its own, so
    // the payload passes through unchanged.
    QTest::newRow("relay 15 -> 22")
        << buildGameStarted(buildStartGame(5, "ab", "ba", "h").mid(3)) << wire("22" F4 "5" A7 "ab" E6 "ba" B1 "h");
    // The same for CorrectAnswer into GameWon.
    QTest::newRow("relay 16 -> 23") << buildGameWon(buildCorrectAnswer(5, "ab").mid(3)) << wire("23" F4 "5" A7 "ab");
}

void TestCatalogue::build()
{
    QFETCH(QByteArray, built);
    QFETCH(QByteArray, expected);
    // Comparing space-separated hex makes a failure print both sides as readable byte lists, where
    // raw separators and UTF-8 would print as unreadable characters.
    QCOMPARE(built.toHex(' '), expected.toHex(' '));
}

// The code checks cover exactly the catalogue's numbers.
void TestCatalogue::codesOfTheCatalogue()
{
    // Starting at -5 checks that negatives and zero are refused; gaps such as request 11 and
    // notices 1, 9 and 18 must be refused too.
    QList<int> requests, notices;
    for (int c = -5; c <= 30; ++c) {
        // The one-argument form checks the legacy catalogue, without the framed codes.
        if (isRequestCode(c))
            requests << c;
        if (isNoticeCode(c))
            notices << c;
    }
    QCOMPARE(requests, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16}));
    QCOMPARE(notices, (QList<int>{2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 19, 20, 21, 22, 23, 24}));

    // The framed transport carries a few codes of its own besides.
    QList<int> framedRequests, framedNotices;
    // The range reaches 50 so every framed code up to 42 is covered, along with the unused ones
    // above it.
    for (int c = -5; c <= 50; ++c) {
        if (isRequestCode(c, true) && !isRequestCode(c))
            framedRequests << c;
        if (isNoticeCode(c, true) && !isNoticeCode(c))
            framedNotices << c;
        // The legacy set must stay inside the framed set, for every code in the range.
        QVERIFY(!isRequestCode(c) || isRequestCode(c, true));
        QVERIFY(!isNoticeCode(c) || isNoticeCode(c, true));
    }
    // 30 is a framed-only request even though it lies inside the first loop's range.
    QCOMPARE(framedRequests, (QList<int>{25, 30, 38, 40, 41, 42}));
    QCOMPARE(framedNotices, (QList<int>{25, 26, 27, 28, 29, 30, 31, 32, 35, 36, 37, 38, 40, 41, 42}));
}

// No application object is created: the builders and predicates need no event loop.
QTEST_APPLESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
