// The readers of the catalogue: what each one takes out of good messages and
// which malformed ones it refuses. Every reader's result is written as one
// line of text ("field|field|..." or "reject") so that a case is one row.
//
// The tables are the legacy wire's: every message is spelled in its
// Windows-1252 bytes and read as a connection of that wire reads it, through
// the byte map into the Unicode layout (fromLegacy), its fields turned back
// (toLegacy). So they pin that the legacy wire reads as it always has.

#include "catalogue.h"
#include "wireform.h"
#include "wirebytes.h"

#include <QRandomGenerator>
#include <QtTest>

#include <functional>
#include <map>

using namespace chat;

// Legacy spelling throughout (see above).
#undef F4
#undef A7
#undef E6
#undef A3
#undef B1
#undef GR
// From here on, F4, A7, E6, A3, B1 and GR expand to their L_ forms, so every wire() call in this
// file spells the legacy wire's bytes.
#define F4 L_F4
#define A7 L_A7
#define E6 L_E6
#define A3 L_A3
#define B1 L_B1
#define GR L_GR
// The raw mark and section bytes, for work on whole byte arrays (indexOf, replace, appending)
// rather than through wire().
constexpr char LegacyMark = '\xF4';
constexpr char LegacySection = '\xA7';

namespace {

// Joins the fields with '|', putting a bar before every field but the first, even when earlier
// fields are empty. So {"", "", ""} gives "||", and {"3", "", "h"} gives "3||h".
QByteArray join(std::initializer_list<QByteArray> fields)
{
    QByteArray out;
    for (const QByteArray &f : fields) {
        if (!out.isEmpty() || &f != fields.begin())
            out += '|';
        out += f;
    }
    return out;
}

QByteArray num(int n) { return QByteArray::number(n); }

// Writes an identity as "?" for unknown, "`" for totally unknown, or "K" followed by the position.
// A known position 12 reads "K12", which never looks like either of the other two.
QByteArray idText(const Identity &who)
{
    switch (who.kind) {
    case Identity::Kind::Unknown:
        return "?";
    case Identity::Kind::TotallyUnknown:
        return "`";
    case Identity::Kind::Known:
        break;
    }
    return 'K' + num(who.position);
}

// Each fields overload turns one reader's result into its row text. The order of the joined fields
// is the order that the expected strings in the tables use.
QByteArray fields(const RegisterRequest &r) { return join({r.nick, r.name, r.host}); }
QByteArray fields(const SayRequest &r) { return r.payload; }
QByteArray fields(const WhoIsRequest &r) { return join({num(r.position), r.nick}); }
QByteArray fields(const PrivateRequest &r) { return join({num(r.position), r.nick, r.text}); }
QByteArray fields(const QuitRequest &r) { return num(r.position); }
QByteArray fields(const ChangeNickRequest &r) { return join({num(r.position), r.nick}); }
// The identity comes first, as idText writes it, then the nick and the reason.
QByteArray fields(const KickRequest &r) { return join({idText(r.who), r.nick, r.reason}); }
QByteArray fields(const SetModeratorRequest &r) { return join({idText(r.who), r.nick}); }
QByteArray fields(const SetTopicRequest &r) { return join({idText(r.who), r.topic}); }
QByteArray fields(const FreezeRequest &r) { return join({idText(r.who), r.nick}); }
QByteArray fields(const OfferFileRequest &r) { return join({num(r.position), r.nick, r.fileName}); }
QByteArray fields(const AcceptFileRequest &r) { return join({num(r.position), r.nick, r.address}); }
// A decline prints only its nick, because the request carries no position.
QByteArray fields(const DeclineFileRequest &r) { return r.nick; }
QByteArray fields(const StartGameRequest &r)
{
    // A missing position prints as "-". So "-|x..." means the reader kept the whole payload but
    // found no valid position at its start.
    return join({r.position ? num(*r.position) : QByteArray("-"), r.payload});
}
QByteArray fields(const CorrectAnswerRequest &r) { return r.payload; }
QByteArray fields(const ModeratorLoginRequest &r) { return r.password; }
QByteArray fields(const HistoryRequest &r) { return join({num(r.count), QByteArray::number(r.after)}); }
// The code readers yield an enum, and the row text is its number.
QByteArray fields(const RequestCode &c) { return num(int(c)); }

QByteArray fields(const JoinedNotice &r) { return r.nick; }
QByteArray fields(const ChatLineNotice &r) { return r.line; }
QByteArray fields(const NickListNotice &r)
{
    // The count comes first, then each nick, so a list holding one empty nick prints "1|".
    QByteArray out = num(int(r.nicks.size()));
    for (const QByteArray &n : r.nicks)
        out += '|' + n;
    return out;
}
QByteArray fields(const PositionNotice &r) { return join({num(r.position), r.password}); }
QByteArray fields(const WhoIsNameNotice &r) { return r.name; }
QByteArray fields(const WhoIsHostNotice &r) { return r.host; }
QByteArray fields(const PrivateFromNotice &r) { return join({r.sender, r.text}); }
QByteArray fields(const LeftNotice &r) { return join({num(r.position), num(r.count)}); }
QByteArray fields(const NickChangedNotice &r) { return join({num(r.position), r.nick}); }
QByteArray fields(const KickedNotice &r)
{
    // The silent flag is spelled out, so the text always has three fields, even when the kicker
    // and the reason are empty.
    return join({r.kicker, r.reason, r.silent ? QByteArray("silent") : QByteArray("shown")});
}
QByteArray fields(const ModeratorOnNotice &r) { return r.password; }
QByteArray fields(const MadeModeratorNotice &r) { return r.setter; }
QByteArray fields(const TopicSetNotice &r) { return join({r.setter, r.topic}); }
QByteArray fields(const FrozenNotice &r)
{
    return join({r.freezer, r.silent ? QByteArray("silent") : QByteArray("shown")});
}
QByteArray fields(const FileOfferedNotice &r) { return join({r.nick, r.fileName}); }
QByteArray fields(const FileAcceptedNotice &r) { return join({r.nick, r.address}); }
QByteArray fields(const OfferAddressNotice &r) { return r.address; }
QByteArray fields(const GameStartedNotice &r) { return join({num(r.position), r.answer, r.question, r.hint}); }
QByteArray fields(const GameWonNotice &r) { return join({num(r.position), r.answer}); }
// Results without fields print "ok", so an accepted empty notice differs from both "" and
// "reject".
QByteArray fields(const EmptyNotice &) { return "ok"; }
QByteArray fields(const NotModeratorNotice &r) { return num(r.request); }
QByteArray fields(const EarlierLineNotice &r)
{
    // Prints the id, the time, the kind as its number, and then the kept notice's payload
    // untouched.
    return join({QByteArray::number(r.id), QByteArray::number(r.time), num(int(r.kind)), r.payload});
}
QByteArray fields(const HistoryEndNotice &r) { return join({num(r.count), QByteArray::number(r.latest)}); }
QByteArray fields(const NumberedLineNotice &r) { return join({QByteArray::number(r.id), r.notice}); }
QByteArray fields(const CurrentTopicNotice &r) { return join({r.setter, r.topic}); }
QByteArray fields(const UserRemovedNotice &r)
{
    // The removing request's code and the position come first as numbers, then moderator, reason
    // and the silent flag.
    return join({num(r.request), num(r.position), r.moderator, r.reason, r.silent ? QByteArray("silent") : QByteArray("shown")});
}
QByteArray fields(const ModerationRelayedNotice &r) { return join({num(r.request), r.nick}); }
QByteArray fields(const FileSizeRequest &r) { return QByteArray::number(r.size); }
QByteArray fields(const OfferSizeNotice &r) { return QByteArray::number(r.size); }
QByteArray fields(const SecuredOfferRequest &) { return "ok"; }
QByteArray fields(const TransferSecretRequest &r) { return join({r.nick, r.secret, r.fingerprint}); }
// The single flag prints as "tls" or "clear".
QByteArray fields(const OfferSecuredNotice &r) { return r.offererEncrypted ? "tls" : "clear"; }
QByteArray fields(const TransferKeyNotice &r) { return join({r.nick, r.secret, r.fingerprint}); }
QByteArray fields(const ReceivingPortRequest &r) { return join({r.nick, num(r.port)}); }
QByteArray fields(const AccepterPortNotice &r) { return join({r.nick, num(r.port)}); }
QByteArray fields(const NoticeCode &c) { return num(int(c)); }

// Total bytes a result holds, to see that a reader returns no more than it
// was given.
template <typename T>
qsizetype heldBytes(const Read<T> &r)
{
    return r ? fields(*r).size() : 0;
}

// Turns a read into its row text: the field line when the read succeeded, otherwise "reject". A
// refusal that gives no reason gets a different text, so that row fails its comparison.
template <typename T>
QByteArray describe(const Read<T> &r)
{
    if (!r) {
        // A refusal always says why.
        if (QByteArrayView(r.reason()).isEmpty())
            return "reject without reason";
        return "reject";
    }
    return fields(*r);
}

// One catalogue entry: its wire code, whether it reads requests or notices, and two closures that
// each take a message spelled in legacy bytes.
struct Reader
{
    int code;        // the message's own code
    bool isRequest;
    // Reads the message and returns its row text, spelled back in legacy bytes.
    std::function<QByteArray(QByteArrayView)> describe;
    // The size of that text, which the junk check uses to bound what a reader hands back.
    std::function<qsizetype(QByteArrayView)> held;
};

// Builds one map entry named after the reader. Both closures convert the legacy message into the
// Unicode layout with fromLegacy, call read<name>, and turn the text back with toLegacy, so
// expected strings stay in legacy bytes.
#define READER(name, c, req)                                                                       \
    {                                                                                              \
        QByteArray(#name), Reader                                                                  \
        {                                                                                          \
            c, req, [](QByteArrayView m) { return toLegacy(describe(read##name(fromLegacy(m)))); }, \
                [](QByteArrayView m) { return toLegacy(describe(read##name(fromLegacy(m)))).size(); } \
        }                                                                                          \
    }

// Keyed by name rather than by code, because request and notice codes overlap: 2 is both Say and
// Joined, and 25 both ModeratorLogin and ModeratorGranted. Built once on first use and shared by
// every test.
const std::map<QByteArray, Reader> &readers()
{
    static const std::map<QByteArray, Reader> all = {
        READER(Register, 1, true),
        READER(Say, 2, true),
        READER(WhoIs, 3, true),
        READER(Private, 4, true),
        READER(Quit, 5, true),
        READER(ChangeNick, 6, true),
        READER(Kick, 7, true),
        READER(SetModerator, 8, true),
        READER(SetTopic, 9, true),
        READER(Freeze, 10, true),
        READER(OfferFile, 12, true),
        READER(AcceptFile, 13, true),
        READER(DeclineFile, 14, true),
        READER(StartGame, 15, true),
        READER(CorrectAnswer, 16, true),
        READER(ModeratorLogin, 25, true),
        READER(History, 30, true),
        READER(FileSize, 38, true),
        READER(SecuredOffer, 40, true),
        READER(TransferSecret, 41, true),
        READER(ReceivingPort, 42, true),
        READER(Joined, 2, false),
        READER(ChatLine, 3, false),
        READER(NickList, 4, false),
        READER(Position, 5, false),
        READER(WhoIsName, 6, false),
        READER(WhoIsHost, 7, false),
        READER(PrivateFrom, 8, false),
        READER(Left, 10, false),
        READER(NickChanged, 11, false),
        READER(Kicked, 12, false),
        READER(ModeratorOn, 13, false),
        READER(MadeModerator, 14, false),
        READER(TopicSet, 15, false),
        READER(Frozen, 16, false),
        READER(ModeratorOff, 17, false),
        READER(FileOffered, 19, false),
        READER(FileAccepted, 20, false),
        READER(FileDeclined, 21, false),
        READER(GameStarted, 22, false),
        READER(GameWon, 23, false),
        READER(GameBusy, 24, false),
        READER(ModeratorGranted, 25, false),
        READER(ModeratorRefused, 26, false),
        READER(NotModerator, 27, false),
        READER(OfferAddress, 28, false),
        READER(EarlierLine, 30, false),
        READER(HistoryEnd, 31, false),
        READER(NumberedLine, 32, false),
        READER(CurrentTopic, 35, false),
        READER(UserRemoved, 36, false),
        READER(ModerationRelayed, 37, false),
        READER(OfferSize, 38, false),
        READER(OfferSecured, 40, false),
        READER(TransferKey, 41, false),
        READER(AccepterPort, 42, false),
    };
    return all;
}

// Looks a reader up by name. An unknown name returns a text naming it instead of a description.
QByteArray run(const QByteArray &reader, QByteArrayView message)
{
    const auto it = readers().find(reader);
    if (it == readers().end())
        return "no such reader: " + reader;
    return it->second.describe(message);
}

// A well-formed sample of every reader's message, for the checks that
// spoil a good message in one way.
const std::map<QByteArray, QByteArray> &samples()
{
    // One good message per reader in the map, each made by its builder. spoiledCode requires every
    // one of them to be read without refusal.
    static const std::map<QByteArray, QByteArray> built = {
        {"Register", buildRegister("ann", "Ann", "pc")},
        {"Say", buildSay("ann", "hi")},
        {"WhoIs", buildWhoIs(1, "bob")},
        {"Private", buildPrivate(1, "bob", "hi")},
        {"Quit", buildQuit(1)},
        {"ChangeNick", buildChangeNick(1, "x")},
        {"Kick", buildKick(Identity::known(1), "bob", "r")},
        {"SetModerator", buildSetModerator(Identity::known(1), "bob")},
        {"SetTopic", buildSetTopic(Identity::known(1), "t")},
        {"Freeze", buildFreeze(Identity::known(1), "bob")},
        {"OfferFile", buildOfferFile(1, "bob", "f.txt")},
        {"AcceptFile", buildAcceptFile(1, "bob", "1.2.3.4")},
        {"DeclineFile", buildDeclineFile("bob")},
        {"StartGame", buildStartGame(1, "a", "a", "h")},
        {"CorrectAnswer", buildCorrectAnswer(1, "a")},
        {"Joined", buildJoined("ann")},
        {"ChatLine", buildChatLine("<ann> hi")},
        {"NickList", buildNickList({"ann", "bob"})},
        {"Position", buildPosition(1, "pw")},
        {"WhoIsName", buildWhoIsName("Ann")},
        {"WhoIsHost", buildWhoIsHost("pc")},
        {"PrivateFrom", buildPrivateFrom("bob", "hi")},
        {"Left", buildLeft(1, 2)},
        {"NickChanged", buildNickChanged(1, "x")},
        {"Kicked", buildKicked("bob", "r")},
        {"ModeratorOn", buildModeratorOn("pw")},
        {"MadeModerator", buildMadeModerator("bob")},
        {"TopicSet", buildTopicSet("bob", "t")},
        {"Frozen", buildFrozen("bob")},
        {"ModeratorOff", buildModeratorOff()},
        {"FileOffered", buildFileOffered("bob", "f")},
        {"FileAccepted", buildFileAccepted("bob", "1.2.3.4")},
        {"FileDeclined", buildFileDeclined()},
        {"GameStarted", buildGameStarted(fromLegacy(wire("1" A7 "a" E6 "a" B1 "h")))},
        {"GameWon", buildGameWon(fromLegacy(wire("1" A7 "a")))},
        {"GameBusy", buildGameBusy()},
        {"ModeratorLogin", buildModeratorLogin("pw")},
        {"ModeratorGranted", buildModeratorGranted()},
        {"ModeratorRefused", buildModeratorRefused()},
        {"NotModerator", buildNotModerator(RequestCode::Kick)},
        {"OfferAddress", buildOfferAddress("10.0.0.7")},
        {"History", buildHistory(100, 7)},
        {"EarlierLine", buildEarlierLine(7, 1800000000, NoticeCode::ChatLine, "<ann> hi")},
        {"HistoryEnd", buildHistoryEnd(1, 7)},
        {"NumberedLine", buildNumberedLine(8, buildChatLine("<ann> hi"))},
        {"CurrentTopic", buildCurrentTopic("bob", "t")},
        {"UserRemoved", buildUserRemoved(RequestCode::Kick, 3, "ann", "r")},
        {"ModerationRelayed", buildModerationRelayed(RequestCode::Freeze, "cat")},
        {"FileSize", buildFileSize(20)},
        {"OfferSize", buildOfferSize(20)},
        {"SecuredOffer", buildSecuredOffer()},
        {"TransferSecret", buildTransferSecret("bob", QByteArray(32, 'a'), "")},
        {"OfferSecured", buildOfferSecured(true)},
        {"TransferKey", buildTransferKey("bob", QByteArray(32, 'a'), QByteArray("SHA256:" + QByteArray(64, 'b')))},
        {"ReceivingPort", buildReceivingPort("bob", 6711)},
        {"AccepterPort", buildAccepterPort("bob", 6711)},
    };
    // Built in the Unicode layout; the tables here spell the legacy wire.
    static const std::map<QByteArray, QByteArray> all = [] {
        // Converted once, on the first call, so every caller sees legacy bytes.
        std::map<QByteArray, QByteArray> legacy;
        for (const auto &[name, message] : built)
            legacy[name] = toLegacy(message);
        return legacy;
    }();
    return all;
}

// prefix + filler + tail, with the filler sized so that the first byte of
// `tail` lands at 1-based position `at`.
QByteArray placeAt(const QByteArray &prefix, int at, const QByteArray &tail, char filler = 'x')
{
    // The filler is at - 1 - prefix.size() bytes long. With a 3-byte prefix and at = 255 that is
    // 251 bytes, so the tail starts at index 254, the 255th byte. This needs prefix.size() < at.
    return prefix + QByteArray(at - 1 - prefix.size(), filler) + tail;
}

} // namespace

class TestReaders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void read_data();
    void read();
    void spoiledCode_data();
    void spoiledCode();
    void positions_data();
    void positions();
    void separatorLimit_data();
    void separatorLimit();
    void lastFieldRunsLong_data();
    void lastFieldRunsLong();
    void junk_data();
    void junk();
    void roundTrip_data();
    void roundTrip();
};

void TestReaders::read_data()
{
    QTest::addColumn<QByteArray>("reader");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("expected");

    // Each row names the case, the reader to run, the legacy message and the expected text.
    auto row = [](const char *name, const char *reader, const QByteArray &message, const QByteArray &expected) {
        QTest::newRow(name) << QByteArray(reader) << message << expected;
    };

    // ---------------------------------------------------- request codes
    row("code 1", "RequestCode", wire("1" F4 "x"), "1");
    row("code 16", "RequestCode", wire("16" F4), "16");
    row("code 0", "RequestCode", wire("0" F4 "x"), "reject");
    // Code 11 is refused as a request code, even though the message has the double-mark shape of
    // notice 11.
    row("code 11", "RequestCode", wire("11" F4 F4 "1" A7 "x"), "reject");
    row("code 17", "RequestCode", wire("17" F4), "reject");
    row("code 99", "RequestCode", wire("99" F4), "reject");
    row("code -1", "RequestCode", wire("-1" F4), "reject");
    row("code +1", "RequestCode", wire("+1" F4), "reject");
    row("code abc", "RequestCode", wire("abc" F4), "reject");
    row("code blank", "RequestCode", wire(" 1" F4), "reject");
    // A value past the 32-bit range is refused, so it cannot come back as a small code.
    row("code huge", "RequestCode", wire("4294967297" F4), "reject");
    row("code empty", "RequestCode", wire(F4 "x"), "reject");
    row("code no mark", "RequestCode", wire("1"), "reject");
    row("code empty message", "RequestCode", QByteArray(), "reject");
    // Only the digits before the first mark form the code. The later mark is payload.
    row("code: only the first mark counts", "RequestCode", wire("2" F4 "1" F4), "2");
    // Notice codes have a set of their own: 24 and 2 pass, while 1, 9, 18 and 25 do not.
    row("notice code 24", "NoticeCode", wire("24" F4), "24");
    row("notice code 2", "NoticeCode", wire("2" F4 "x"), "2");
    row("notice code 1", "NoticeCode", wire("1" F4), "reject");
    row("notice code 9", "NoticeCode", wire("9" F4), "reject");
    row("notice code 18", "NoticeCode", wire("18" F4), "reject");
    row("notice code 25", "NoticeCode", wire("25" F4), "reject");
    row("notice code 0", "NoticeCode", wire("0" F4), "reject");
    row("notice code -1", "NoticeCode", wire("-1" F4), "reject");
    row("notice code abc", "NoticeCode", wire("abc" F4), "reject");
    row("notice code no mark", "NoticeCode", wire("24"), "reject");
    // The framed transport's own codes are codes there only.
    row("framed: request code 25", "FramedRequestCode", wire("25" F4 "pw"), "25");
    row("framed: request code 16", "FramedRequestCode", wire("16" F4), "16");
    row("framed: request code 24", "FramedRequestCode", wire("24" F4), "reject");
    row("framed: request code 26", "FramedRequestCode", wire("26" F4), "reject");
    row("legacy: request code 25", "RequestCode", wire("25" F4 "pw"), "reject");
    row("framed: notice code 25", "FramedNoticeCode", wire("25" F4), "25");
    row("framed: notice code 27", "FramedNoticeCode", wire("27" F4 "7"), "27");
    row("framed: notice code 28", "FramedNoticeCode", wire("28" F4 "1.2.3.4"), "28");
    row("framed: notice code 29", "FramedNoticeCode", wire("29" F4), "29");
    row("framed: notice code 33", "FramedNoticeCode", wire("33" F4), "reject");
    row("legacy: notice code 28", "NoticeCode", wire("28" F4 "1.2.3.4"), "reject");
    row("framed: notice code 24", "FramedNoticeCode", wire("24" F4), "24");
    row("framed: notice code 18", "FramedNoticeCode", wire("18" F4), "reject");
    row("legacy: notice code 27", "NoticeCode", wire("27" F4 "7"), "reject");

    row("ModeratorLogin", "ModeratorLogin", wire("25" F4 "Mod Pass"), "Mod Pass");
    row("ModeratorLogin, empty", "ModeratorLogin", wire("25" F4), "");
    // The login payload is taken whole, with marks and section bytes included.
    row("ModeratorLogin, separators kept", "ModeratorLogin", wire("25" F4 "a" F4 A7 "b"), wire("a" F4 A7 "b"));
    row("ModeratorGranted", "ModeratorGranted", wire("25" F4), "ok");
    row("ModeratorRefused", "ModeratorRefused", wire("26" F4), "ok");
    row("NotModerator", "NotModerator", wire("27" F4 "10"), "10");
    row("NotModerator, no code", "NotModerator", wire("27" F4), "reject");
    row("NotModerator, not decimal", "NotModerator", wire("27" F4 "7x"), "reject");

    // ---------------------------------------------------------- Register
    row("Register", "Register", wire("1" F4 "ann" GR "Ann Lee!pc"), "ann|Ann Lee|pc");
    // Register takes the nick up to the first grave and the host after the first bang. The name
    // lies between the two, and later bangs and graves stay in the host.
    row("Register, host keeps later bangs and graves", "Register", wire("1" F4 "ann" GR "A!pc!x" GR "y"), "ann|A|pc!x`y");
    row("Register, all empty", "Register", wire("1" F4 GR "!"), "||");
    // Both separators are found from the start. In "1", mark, "a!b", grave, "c", the grave is byte
    // 6 and the bang byte 4, so the nick is "a!b", the inverted span between them is empty, and
    // the host is "b`c".
    row("Register, bang before grave: empty name", "Register", wire("1" F4 "a!b" GR "c"), "a!b||b`c");
    row("Register, no grave", "Register", wire("1" F4 "ann!pc"), "reject");
    row("Register, no bang", "Register", wire("1" F4 "ann" GR "Ann"), "reject");
    // With no separators at all, the message is refused.
    row("Register, empty payload", "Register", wire("1" F4), "reject");

    // --------------------------------------------------------------- Say
    row("Say", "Say", wire("2" F4 "<ann> hi"), "<ann> hi");
    // Say does not parse its payload at all.
    row("Say, payload unread", "Say", wire("2" F4 "anything" F4 A7), wire("anything" F4 A7));
    row("Say, empty", "Say", wire("2" F4), "");

    // ------------------------------------------------------------- WhoIs
    row("WhoIs", "WhoIs", wire("3" F4 "4" GR "bob"), "4|bob");
    // WhoIs puts the position digits before the first grave and the nick after it. Further graves
    // belong to the nick.
    row("WhoIs, two digits, graves in nick", "WhoIs", wire("3" F4 "12" GR "b" GR "b"), "12|b`b");
    row("WhoIs, empty nick", "WhoIs", wire("3" F4 "0" GR), "0|");
    row("WhoIs, no grave", "WhoIs", wire("3" F4 "4bob"), "reject");
    // An empty position before the grave is refused, while an empty nick after it is allowed.
    row("WhoIs, empty position", "WhoIs", wire("3" F4 GR "bob"), "reject");

    // ----------------------------------------------------------- Private
    row("Private", "Private", wire("4" F4 "3" GR "bob!hi"), "3|bob|hi");
    // The nick ends at the first bang, and the text keeps every later bang.
    row("Private, only the first bang ends the nick", "Private", wire("4" F4 "3" GR "bob!hi! there!"), "3|bob|hi! there!");
    row("Private, no bang", "Private", wire("4" F4 "3" GR "bob"), "reject");
    row("Private, no grave", "Private", wire("4" F4 "3bob!hi"), "reject");
    row("Private, bang in position", "Private", wire("4" F4 "3!" GR "bob"), "reject");

    // -------------------------------------------------------------- Quit
    row("Quit", "Quit", wire("5" F4 "7"), "7");
    row("Quit, two digits", "Quit", wire("5" F4 "99"), "99");
    row("Quit, empty", "Quit", wire("5" F4), "reject");
    row("Quit, trailing text", "Quit", wire("5" F4 "7x"), "reject");
    // Positions stop at 99, so 100 is refused.
    row("Quit, 100", "Quit", wire("5" F4 "100"), "reject");

    // -------------------------------------------------------- ChangeNick
    row("ChangeNick", "ChangeNick", wire("6" F4 "3" A7 "annie"), "3|annie");
    // Only the first section byte after the position separates. Later ones belong to the nick.
    row("ChangeNick, A7 in nick kept", "ChangeNick", wire("6" F4 "3" A7 "a" A7 "b"), wire("3|a" A7 "b"));
    row("ChangeNick, empty nick", "ChangeNick", wire("6" F4 "3" A7), "3|");
    row("ChangeNick, no A7", "ChangeNick", wire("6" F4 "3annie"), "reject");

    // -------------------------------------------------------------- Kick
    row("Kick known", "Kick", wire("7" F4 "12" A7 "bob" E6 "spam"), "K12|bob|spam");
    // Kick puts the identity before the first A7 byte, the nick before the first E6 byte, and the
    // reason after it.
    row("Kick unknown", "Kick", wire("7" F4 "?" A7 "bob" E6 "spam"), "?|bob|spam");
    row("Kick totally unknown", "Kick", wire("7" F4 GR A7 "bob" E6 "@"), "`|bob|@");
    // For Kick, the first payload byte decides: '?' or a grave makes the identity unknown or
    // totally unknown, whatever follows up to the A7. Any other start must be digits.
    row("Kick: the first byte decides, ? then junk", "Kick", wire("7" F4 "?5" A7 "bob" E6 "r"), "?|bob|r");
    row("Kick: the first byte decides, grave then junk", "Kick", wire("7" F4 GR "x" A7 "bob" E6 "r"), "`|bob|r");
    row("Kick: ? not first is no identity", "Kick", wire("7" F4 "5?" A7 "bob" E6 "r"), "reject");
    row("Kick, reason keeps separators", "Kick", wire("7" F4 "1" A7 "bob" E6 "a" E6 A7 "b"), wire("K1|bob|a" E6 A7 "b"));
    row("Kick, empty reason", "Kick", wire("7" F4 "1" A7 "bob" E6), "K1|bob|");
    // The nick spans A7 to E6. With the E6 first that span is inverted and empty, and the reason
    // runs from the E6 to the end: "r", A7, "bob".
    row("Kick, E6 before A7: empty nick", "Kick", wire("7" F4 "?" E6 "r" A7 "bob"), wire("?||r" A7 "bob"));
    row("Kick, no E6", "Kick", wire("7" F4 "1" A7 "bob"), "reject");
    row("Kick, no A7", "Kick", wire("7" F4 "1bob" E6 "r"), "reject");
    // An empty identity is refused, since there is no first byte to decide it.
    row("Kick, empty identity", "Kick", wire("7" F4 A7 "bob" E6 "r"), "reject");

    // ----------------------------------------------------- SetModerator
    row("SetModerator known", "SetModerator", wire("8" F4 "5" A7 "bob"), "K5|bob");
    row("SetModerator unknown", "SetModerator", wire("8" F4 "?" A7 "bob"), "?|bob");
    // SetModerator looks instead at the byte just before the A7: "5?" ends in '?' and reads as
    // unknown.
    row("SetModerator: the byte before A7 decides", "SetModerator", wire("8" F4 "5?" A7 "bob"), "?|bob");
    row("SetModerator: grave is no identity here", "SetModerator", wire("8" F4 GR A7 "bob"), "reject");
    row("SetModerator, empty identity", "SetModerator", wire("8" F4 A7 "bob"), "reject");
    row("SetModerator, no A7", "SetModerator", wire("8" F4 "5bob"), "reject");
    // A known identity is a position, so 100 is refused here as well.
    row("SetModerator, 100", "SetModerator", wire("8" F4 "100" A7 "bob"), "reject");

    // --------------------------------------------------------- SetTopic
    row("SetTopic known, two digits", "SetTopic", wire("9" F4 "12" A7 "news"), "K12|news");
    row("SetTopic unknown", "SetTopic", wire("9" F4 "?" A7 "news"), "?|news");
    // An empty topic is allowed after the A7.
    row("SetTopic, empty topic", "SetTopic", wire("9" F4 "0" A7), "K0|");
    row("SetTopic, topic keeps A7", "SetTopic", wire("9" F4 "0" A7 "a" A7), wire("K0|a" A7));
    row("SetTopic: grave is no identity here", "SetTopic", wire("9" F4 GR A7 "news"), "reject");
    row("SetTopic, no A7", "SetTopic", wire("9" F4 "0news"), "reject");

    // ----------------------------------------------------------- Freeze
    row("Freeze known", "Freeze", wire("10" F4 "7" A7 "bob"), "K7|bob");
    row("Freeze unknown", "Freeze", wire("10" F4 "?" A7 "bob"), "?|bob");
    row("Freeze totally unknown", "Freeze", wire("10" F4 GR A7 "bob"), "`|bob");
    // Freeze also reads the byte before the A7 and, unlike SetModerator, takes a grave there as
    // totally unknown: "3`" gives "`".
    row("Freeze: the byte before A7 decides", "Freeze", wire("10" F4 "3" GR A7 "bob"), "`|bob");
    row("Freeze, no A7", "Freeze", wire("10" F4 "7bob"), "reject");
    row("Freeze, letters", "Freeze", wire("10" F4 "ab" A7 "bob"), "reject");

    // -------------------------------------------------------- OfferFile
    row("OfferFile", "OfferFile", wire("12" F4 "2" E6 "bob" A7 "notes.txt"), "2|bob|notes.txt");
    // The E6 and A7 next to each other give an empty nick, and an E6 after the A7 stays in the
    // file name.
    row("OfferFile, adjacent separators: empty nick", "OfferFile", wire("12" F4 "2" E6 A7 "f" E6), wire("2||f" E6));
    row("OfferFile, no A7", "OfferFile", wire("12" F4 "2" E6 "bob"), "reject");
    row("OfferFile, no E6", "OfferFile", wire("12" F4 "2bob" A7 "f"), "reject");

    // ------------------------------------------------------- AcceptFile
    row("AcceptFile", "AcceptFile", wire("13" F4 "1" E6 "ann" A3 "192.168.1.5"), "1|ann|192.168.1.5");
    row("AcceptFile, no A3", "AcceptFile", wire("13" F4 "1" E6 "ann"), "reject");
    // Both separators are required: without the E6 there is no nick field.
    row("AcceptFile, no E6", "AcceptFile", wire("13" F4 "1ann" A3 "x"), "reject");

    // ------------------------------------------------------ DeclineFile
    row("DeclineFile", "DeclineFile", wire("14" F4 "ann"), "ann");
    // A decline with no payload gives an empty nick.
    row("DeclineFile, empty", "DeclineFile", wire("14" F4), "");

    // -------------------------------------------------------- StartGame
    row("StartGame", "StartGame", wire("15" F4 "3" A7 "a" E6 "b" B1 "c"), wire("3|3" A7 "a" E6 "b" B1 "c"));
    // StartGame keeps its whole payload and adds a position only when the text before the A7 is a
    // valid one. Letters, 100 or a missing A7 give "-".
    row("StartGame, bad position still passes", "StartGame", wire("15" F4 "x" A7 "a"), wire("-|x" A7 "a"));
    row("StartGame, 100", "StartGame", wire("15" F4 "100" A7 "a"), wire("-|100" A7 "a"));
    row("StartGame, no A7", "StartGame", wire("15" F4 "3"), "-|3");
    row("StartGame, empty", "StartGame", wire("15" F4), "-|");

    // ---------------------------------------------------- CorrectAnswer
    row("CorrectAnswer", "CorrectAnswer", wire("16" F4 "3" A7 "ab"), wire("3" A7 "ab"));
    // CorrectAnswer returns its payload unparsed.
    row("CorrectAnswer, anything", "CorrectAnswer", wire("16" F4 "zz"), "zz");

    // ----------------------------------------------------------- Joined
    row("Joined", "Joined", wire("2" F4 "Guest1"), "Guest1");
    row("Joined, empty", "Joined", wire("2" F4), "");
    // The chat text is kept as it is, later marks included.
    row("ChatLine, later marks shown", "ChatLine", wire("3" F4 "<a> x" F4 "y"), wire("<a> x" F4 "y"));

    // --------------------------------------------------------- NickList
    row("NickList, one", "NickList", wire("4" F4 "ann" A7), "1|ann");
    // Each nick is closed by a section byte. Text after the last one is dropped, and a list needs
    // at least one such byte.
    row("NickList, two", "NickList", wire("4" F4 "ann" A7 "bob" A7), "2|ann|bob");
    // Two section bytes in a row close an empty nick, which still counts toward the total.
    row("NickList, two A7 in a row: empty nick", "NickList", wire("4" F4 "ann" A7 A7 "bob" A7), "3|ann||bob");
    row("NickList, leading A7", "NickList", wire("4" F4 A7), "1|");
    row("NickList, text after the last A7 is not a nick", "NickList", wire("4" F4 "ann" A7 "bo"), "1|ann");
    row("NickList, no A7", "NickList", wire("4" F4 "ann"), "reject");
    row("NickList, empty", "NickList", wire("4" F4), "reject");
    // The list is read from the fixed third character, not from after the mark. With "04" before
    // the mark, the mark itself becomes the start of the first nick.
    row("NickList, fixed start at character 3", "NickList", wire("04" F4 "ann" A7), wire("1|" F4 "ann"));

    // --------------------------------------------------------- Position
    row("Position 0", "Position", wire("5" F4 "0" A7 "mirvok"), "0|mirvok");
    row("Position, empty password", "Position", wire("5" F4 "1" A7), "1|");
    row("Position, password keeps A7", "Position", wire("5" F4 "1" A7 "a" A7), wire("1|a" A7));
    row("Position, no A7", "Position", wire("5" F4 "1"), "reject");
    row("Position, empty position", "Position", wire("5" F4 A7 "pw"), "reject");
    // Position notices refuse 256, just as other positions refuse 100.
    row("Position 256", "Position", wire("5" F4 "256" A7 "pw"), "reject");

    // Both whois notices return their whole payload.
    row("WhoIsName", "WhoIsName", wire("6" F4 "Ann Lee"), "Ann Lee");
    row("WhoIsHost", "WhoIsHost", wire("7" F4 "PC"), "PC");

    // ------------------------------------------------------ PrivateFrom
    row("PrivateFrom", "PrivateFrom", wire("8" F4 "bob" GR "hi"), "bob|hi");
    row("PrivateFrom, text keeps graves", "PrivateFrom", wire("8" F4 "bob" GR "a" GR "b"), "bob|a`b");
    row("PrivateFrom, empty sender and text", "PrivateFrom", wire("8" F4 GR), "|");
    row("PrivateFrom, no grave", "PrivateFrom", wire("8" F4 "bob hi"), "reject");
    // The sender is also read from fixed character 3, so a zero-padded code puts the mark into it.
    row("PrivateFrom, sender from fixed character 3", "PrivateFrom", wire("08" F4 "bob" GR "hi"), wire(F4 "bob|hi"));

    // ------------------------------------------------------------- Left
    row("Left", "Left", wire("10" F4 "1" A7 "2"), "1|2");
    // Left gives the position before the A7 and the count after it. The count may reach 100 but
    // not 101, must be digits only, and is not checked against the position.
    row("Left, last user", "Left", wire("10" F4 "0" A7 "0"), "0|0");
    row("Left, count 100", "Left", wire("10" F4 "99" A7 "100"), "99|100");
    row("Left, count 101", "Left", wire("10" F4 "1" A7 "101"), "reject");
    row("Left, position above count", "Left", wire("10" F4 "5" A7 "2"), "5|2");
    row("Left, count empty", "Left", wire("10" F4 "1" A7), "reject");
    row("Left, count -1", "Left", wire("10" F4 "1" A7 "-1"), "reject");
    row("Left, count with A7", "Left", wire("10" F4 "1" A7 "2" A7), "reject");
    row("Left, no A7", "Left", wire("10" F4 "12"), "reject");
    // With "010" the fields start one byte late. Read from character 4, the position text begins
    // with the mark and is refused.
    row("Left, position from fixed character 4", "Left", wire("010" F4 "1" A7 "2"), "reject");

    // ------------------------------------------------------ NickChanged
    row("NickChanged", "NickChanged", wire("11" F4 F4 "3" A7 "annie"), "3|annie");
    // NickChanged needs two marks: its position starts at character 5, and character 4 is skipped
    // whatever it holds.
    row("NickChanged, two digits", "NickChanged", wire("11" F4 F4 "42" A7 "x"), "42|x");
    row("NickChanged, empty nick", "NickChanged", wire("11" F4 F4 "0" A7), "0|");
    // With a single mark, '3' is the skipped byte and character 5 is already the A7, so the
    // position is empty and refused.
    row("NickChanged, single mark", "NickChanged", wire("11" F4 "3" A7 "annie"), "reject");
    row("NickChanged: character 4 is skipped whatever it is", "NickChanged", wire("11" F4 "1" "3" A7 "x"), "3|x");
    row("NickChanged, no A7", "NickChanged", wire("11" F4 F4 "3annie"), "reject");
    row("NickChanged, empty position", "NickChanged", wire("11" F4 F4 A7 "x"), "reject");

    // ----------------------------------------------------------- Kicked
    row("Kicked", "Kicked", wire("12" F4 "bob" A7 "spam"), "bob|spam|shown");
    row("Kicked, hidden kicker", "Kicked", wire("12" F4 "????" A7 "spam"), "????|spam|shown");
    // A kicker starting with E6 marks the kick as silent. An E6 later in the kicker, as in "b"
    // then E6, does not.
    row("Kicked, totally hidden", "Kicked", wire("12" F4 E6 A7 E6), wire(E6 "|" E6 "|silent"));
    row("Kicked, empty reason", "Kicked", wire("12" F4 "bob" A7), "bob||shown");
    row("Kicked, E6 later is not silent", "Kicked", wire("12" F4 "b" E6 A7 "r"), wire("b" E6 "|r|shown"));
    row("Kicked, no A7", "Kicked", wire("12" F4 "bob"), "reject");
    // Silent or not, the A7 is still required.
    row("Kicked, silent but no A7", "Kicked", wire("12" F4 E6), "reject");

    row("ModeratorOn", "ModeratorOn", wire("13" F4 "mirvok"), "mirvok");
    row("ModeratorOn, empty", "ModeratorOn", wire("13" F4), "");
    // ModeratorOn and MadeModerator read from fixed character 4, so "013" followed by the mark
    // puts the mark first.
    row("ModeratorOn, from fixed character 4", "ModeratorOn", wire("013" F4 "pw"), wire(F4 "pw"));
    row("MadeModerator", "MadeModerator", wire("14" F4 "???"), "???");
    row("MadeModerator, from fixed character 4", "MadeModerator", wire("014" F4 "bob"), wire(F4 "bob"));

    row("TopicSet", "TopicSet", wire("15" F4 "bob" A7 "news"), "bob|news");
    row("TopicSet, empty topic", "TopicSet", wire("15" F4 "???" A7), "???|");
    row("TopicSet, no A7", "TopicSet", wire("15" F4 "bob news"), "reject");

    row("Frozen", "Frozen", wire("16" F4 "bob"), "bob|shown");
    row("Frozen, hidden", "Frozen", wire("16" F4 "???"), "???|shown");
    row("Frozen, totally hidden", "Frozen", wire("16" F4 E6), wire(E6 "|silent"));
    // A freezer that opens with E6 is silent even when more follows it.
    row("Frozen, E6 first then more", "Frozen", wire("16" F4 E6 "x"), wire(E6 "x|silent"));
    // An empty payload is a shown freeze with an empty name.
    row("Frozen, empty", "Frozen", wire("16" F4), "|shown");

    row("ModeratorOff", "ModeratorOff", wire("17" F4), "ok");
    // These notices carry no fields, and any payload is ignored.
    row("ModeratorOff, payload not read", "ModeratorOff", wire("17" F4 "x"), "ok");
    row("FileDeclined", "FileDeclined", wire("21" F4), "ok");
    row("GameBusy", "GameBusy", wire("24" F4), "ok");

    row("FileOffered", "FileOffered", wire("19" F4 "ann" A7 "notes.txt"), "ann|notes.txt");
    row("FileOffered, name keeps A7", "FileOffered", wire("19" F4 "ann" A7 "a" A7 "b"), wire("ann|a" A7 "b"));
    row("FileOffered, no A7", "FileOffered", wire("19" F4 "ann"), "reject");
    row("FileAccepted", "FileAccepted", wire("20" F4 "bob" A7 "10.0.0.7"), "bob|10.0.0.7");
    row("FileAccepted, no A7", "FileAccepted", wire("20" F4 "bob"), "reject");
    row("OfferAddress", "OfferAddress", wire("28" F4 "10.0.0.7"), "10.0.0.7");
    // An empty address is allowed.
    row("OfferAddress, empty", "OfferAddress", wire("28" F4), "");

    // ------------------------------------------------------ history (framed)
    row("History", "History", wire("30" F4 "100" A7 "123456789012"), "100|123456789012");
    // History needs both fields: the count before the A7 and the line number after it.
    row("History, no A7", "History", wire("30" F4 "100"), "reject");
    // 100001 is over the count's limit, while 100 passes.
    row("History, count too big", "History", wire("30" F4 "100001" A7 "0"), "reject");
    row("History, line not decimal", "History", wire("30" F4 "1" A7 "-3"), "reject");
    // A line number of 12 digits is read, but one of 19 digits is refused, as is a sign.
    row("History, line too long", "History", wire("30" F4 "1" A7 "1234567890123456789"), "reject");
    // EarlierLine gives the id, the time, the kind of kept notice, and then that notice's payload
    // with its own A7 bytes. Kind 15 is kept.
    row("EarlierLine", "EarlierLine", wire("30" F4 "5" A7 "1800000000" A7 "15" A7 "bob" A7 "news"),
        wire("5|1800000000|15|bob" A7 "news"));
    // Kind 8 is not a kept notice, so the line is refused.
    row("EarlierLine, kind not kept", "EarlierLine", wire("30" F4 "5" A7 "1" A7 "8" A7 "bob" A7 "hi"), "reject");
    row("EarlierLine, two A7 only", "EarlierLine", wire("30" F4 "5" A7 "1" A7 "3"), "reject");
    row("EarlierLine, time not decimal", "EarlierLine", wire("30" F4 "5" A7 "x" A7 "3" A7 "t"), "reject");
    row("HistoryEnd", "HistoryEnd", wire("31" F4 "12" A7 "4711"), "12|4711");
    row("HistoryEnd, no latest", "HistoryEnd", wire("31" F4 "12" A7), "reject");
    // NumberedLine wraps a whole notice, code and mark included. Kept code 3 passes, while 12 and
    // an inner text without a code are refused.
    row("NumberedLine", "NumberedLine", wire("32" F4 "9" A7 "3" F4 "<a> x" A7 "y"), wire("9|3" F4 "<a> x" A7 "y"));
    row("NumberedLine, not a kept notice", "NumberedLine", wire("32" F4 "9" A7 "12" F4 "bob" A7 "r"), "reject");
    row("NumberedLine, no inner code", "NumberedLine", wire("32" F4 "9" A7 "hello"), "reject");

    // ------------------------------------------------------ moderation news, sizes (framed)
    row("CurrentTopic", "CurrentTopic", wire("35" F4 "???" A7 "a" A7 "b"), wire("???|a" A7 "b"));
    row("CurrentTopic, no A7", "CurrentTopic", wire("35" F4 "bob"), "reject");
    // UserRemoved gives the removing request's code, the position, the moderator, and a reason
    // that keeps its A7 bytes.
    row("UserRemoved, kick", "UserRemoved", wire("36" F4 "7" A7 "3" A7 "ann" A7 "testing" A7 "kick"),
        wire("7|3|ann|testing" A7 "kick|shown"));
    // A moderator of E6 alone marks the removal silent, and the reason may be empty.
    row("UserRemoved, hidden freeze", "UserRemoved", wire("36" F4 "10" A7 "0" A7 E6 A7), wire("10|0|" E6 "||silent"));
    // Only removals are reported: code 9 is refused.
    row("UserRemoved, not a kick or freeze", "UserRemoved", wire("36" F4 "9" A7 "3" A7 "ann" A7), "reject");
    row("UserRemoved, position 100", "UserRemoved", wire("36" F4 "7" A7 "100" A7 "ann" A7), "reject");
    row("UserRemoved, two A7 only", "UserRemoved", wire("36" F4 "7" A7 "3" A7 "ann"), "reject");
    row("ModerationRelayed", "ModerationRelayed", wire("37" F4 "7" A7 "c" A7 "t"), wire("7|c" A7 "t"));
    // Not every request code is relayed: 7 passes, 8 is refused.
    row("ModerationRelayed, code 8", "ModerationRelayed", wire("37" F4 "8" A7 "cat"), "reject");
    // Sizes run up to the largest int. One more, or a sign, is refused.
    row("FileSize", "FileSize", wire("38" F4 "2147483647"), "2147483647");
    row("FileSize, too large", "FileSize", wire("38" F4 "2147483648"), "reject");
    row("FileSize, negative", "FileSize", wire("38" F4 "-1"), "reject");
    row("OfferSize", "OfferSize", wire("38" F4 "0"), "0");
    row("OfferSize, empty", "OfferSize", wire("38" F4), "reject");

    // ------------------------------------------------------ transfer secrets (framed)
    const QByteArray hex = "0123456789abcdef0123456789abcdef";
    // The secret below is 32 lowercase hex digits. The fingerprint is "SHA256:" and 64 characters.
    const QByteArray fp = "SHA256:" + QByteArray(64, 'a');
    row("SecuredOffer", "SecuredOffer", wire("40" F4), "ok");
    row("SecuredOffer, a payload", "SecuredOffer", wire("40" F4 "x"), "reject");
    // With no A7 after the secret, the secret is sent in clear and the fingerprint prints empty.
    row("TransferSecret, in clear", "TransferSecret", wire("41" F4 "ann" A7) + hex, "ann|" + hex + "|");
    row("TransferSecret, TLS", "TransferSecret", wire("41" F4 "ann" A7) + hex + A7 + fp, "ann|" + hex + "|" + fp);
    // Upper-case hex is refused, and so are 31 digits.
    row("TransferSecret, upper-case secret", "TransferSecret", wire("41" F4 "ann" A7) + hex.toUpper(), "reject");
    row("TransferSecret, short secret", "TransferSecret", wire("41" F4 "ann" A7) + hex.left(31), "reject");
    row("TransferSecret, no nick", "TransferSecret", wire("41" F4 A7) + hex, "reject");
    row("TransferSecret, no A7", "TransferSecret", wire("41" F4 "ann") + hex, "reject");
    row("TransferSecret, bad fingerprint", "TransferSecret", wire("41" F4 "ann" A7) + hex + A7 + "SHA1:ab", "reject");
    // An A7 followed by nothing is refused. Only a missing A7 stands for no fingerprint.
    row("TransferSecret, empty fingerprint", "TransferSecret", wire("41" F4 "ann" A7) + hex + A7, "reject");
    row("OfferSecured, TLS", "OfferSecured", wire("40" F4 "1"), "tls");
    row("OfferSecured, clear", "OfferSecured", wire("40" F4 "0"), "clear");
    // Only "1" and "0" are accepted.
    row("OfferSecured, other", "OfferSecured", wire("40" F4 "2"), "reject");
    row("TransferKey", "TransferKey", wire("41" F4 "bob" A7) + hex + A7 + fp, "bob|" + hex + "|" + fp);
    row("TransferKey, secret with a blank", "TransferKey", wire("41" F4 "bob" A7) + hex.left(31) + " ", "reject");
    // Ports run from 1 to 65535 and must be digits only, with a nick before the A7.
    row("ReceivingPort", "ReceivingPort", wire("42" F4 "ann" A7 "6712"), "ann|6712");
    row("ReceivingPort, highest", "ReceivingPort", wire("42" F4 "ann" A7 "65535"), "ann|65535");
    row("ReceivingPort, 0", "ReceivingPort", wire("42" F4 "ann" A7 "0"), "reject");
    row("ReceivingPort, 65536", "ReceivingPort", wire("42" F4 "ann" A7 "65536"), "reject");
    row("ReceivingPort, a sign", "ReceivingPort", wire("42" F4 "ann" A7 "+80"), "reject");
    row("ReceivingPort, no port", "ReceivingPort", wire("42" F4 "ann" A7), "reject");
    row("ReceivingPort, no nick", "ReceivingPort", wire("42" F4 A7 "6712"), "reject");
    row("ReceivingPort, no A7", "ReceivingPort", wire("42" F4 "ann6712"), "reject");
    row("AccepterPort", "AccepterPort", wire("42" F4 "bob" A7 "1"), "bob|1");
    row("AccepterPort, a blank", "AccepterPort", wire("42" F4 "bob" A7 "80 "), "reject");

    // ------------------------------------------------------ GameStarted
    row("GameStarted", "GameStarted", wire("22" F4 "3" A7 "big cat" E6 "gib tac" B1 "animal"), "3|big cat|gib tac|animal");
    // GameStarted gives the position before the A7, the answer before the E6, the question before
    // the B1, and the hint as the rest. All may be empty.
    row("GameStarted, empty fields", "GameStarted", wire("22" F4 "0" A7 E6 B1), "0|||");
    row("GameStarted, hint keeps separators", "GameStarted", wire("22" F4 "0" A7 "a" E6 "b" B1 "c" B1 A7), wire("0|a|b|c" B1 A7));
    // The question spans E6 to B1. With B1 first that span is inverted and empty: the answer runs
    // to the E6 ("a", B1, "h") and the hint runs from the B1 ("h", E6, "q").
    row("GameStarted, B1 before E6: empty question", "GameStarted", wire("22" F4 "0" A7 "a" B1 "h" E6 "q"), wire("0|a" B1 "h||h" E6 "q"));
    // Unlike B1 before E6, an E6 before the A7 refuses the message.
    row("GameStarted, E6 before A7: empty answer", "GameStarted", wire("22" F4 "0" E6 A7 "q" B1 "h"), "reject");
    row("GameStarted, no A7", "GameStarted", wire("22" F4 "0" E6 "q" B1 "h"), "reject");
    row("GameStarted, no E6", "GameStarted", wire("22" F4 "0" A7 "a" B1 "h"), "reject");
    row("GameStarted, no B1", "GameStarted", wire("22" F4 "0" A7 "a" E6 "q"), "reject");
    // The position must be at most 99.
    row("GameStarted, position 100", "GameStarted", wire("22" F4 "100" A7 "a" E6 "q" B1 "h"), "reject");

    row("GameWon", "GameWon", wire("23" F4 "7" A7 "big cat"), "7|big cat");
    row("GameWon, empty answer", "GameWon", wire("23" F4 "7" A7), "7|");
    row("GameWon, no A7", "GameWon", wire("23" F4 "7"), "reject");
    // The winner's position must be digits.
    row("GameWon, letters", "GameWon", wire("23" F4 "x" A7 "a"), "reject");
}

void TestReaders::read()
{
    QFETCH(QByteArray, reader);
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, expected);
    QByteArray got;
    // The four code readers are not in the map, so they are called directly. The framed ones pass
    // true.
    if (reader == "RequestCode")
        got = describe(readRequestCode(fromLegacy(message)));
    else if (reader == "NoticeCode")
        got = describe(readNoticeCode(fromLegacy(message)));
    else if (reader == "FramedRequestCode")
        got = describe(readRequestCode(fromLegacy(message), true));
    else if (reader == "FramedNoticeCode")
        got = describe(readNoticeCode(fromLegacy(message), true));
    else
        got = run(reader, message);
    QCOMPARE(got, expected);
}

// A good message of each reader, with its code taken away or replaced:
// every reader refuses it.
void TestReaders::spoiledCode_data()
{
    // Each row holds a reader and a spoiled form of its sample. Every one must be refused.
    QTest::addColumn<QByteArray>("reader");
    QTest::addColumn<QByteArray>("message");

    // Candidate codes. A candidate that parses to the reader's own code is skipped, as "11" is for
    // NickChanged and "17" for ModeratorOff.
    const QList<QByteArray> codes = {"0", "11", "17", "99", "-1", "abc", "", " 3", "+3", "3 ", "0x3", "99999999999"};
    for (const auto &[name, sample] : samples()) {
        // The lookup with at() requires every sample name to be a reader name as well.
        const Reader &r = readers().at(name);
        // The payload starts at the first mark, so each spoiled message is a new code followed by
        // the mark and the original fields.
        const qsizetype m = sample.indexOf(LegacyMark);
        const QByteArray payload = sample.mid(m);
        for (const QByteArray &code : codes) {
            const std::optional<int> asNumber = parseDecimal(code);
            if (asNumber && *asNumber == r.code)
                continue;
            QTest::addRow("%s, code '%s'", name.constData(), code.constData()) << name << (code + payload);
        }
        // The code of the other direction's message with the same number
        // or of a neighbour.
        const int other = r.code == 24 ? 2 : r.code + 1;
        // Each reader also gets its own code plus one, or 2 for code 24. So Quit's 5 becomes 6.
        QTest::addRow("%s, code %d", name.constData(), other) << name << (num(other) + payload);

        QByteArray unmarked = sample;
        // Every mark byte is replaced, not only the first, so NickChanged loses its second mark
        // too.
        unmarked.replace(LegacyMark, 'x');
        QTest::addRow("%s, no CodeMark", name.constData()) << name << unmarked;
        QTest::addRow("%s, empty message", name.constData()) << name << QByteArray();
        // The bare code digits, with no mark at all.
        QTest::addRow("%s, code only", name.constData()) << name << num(r.code);
    }
}

void TestReaders::spoiledCode()
{
    QFETCH(QByteArray, reader);
    QFETCH(QByteArray, message);
    // Make sure the unspoiled sample is read, so that the refusal below is
    // the code's doing.
    QVERIFY(run(reader, samples().at(reader)) != "reject");
    // The sample itself was read above, so the refusal here comes from the spoiled code alone.
    QCOMPARE(run(reader, message), QByteArray("reject"));
}

// Every position field: decimal digits only, 0..99.
void TestReaders::positions_data()
{
    QTest::addColumn<QByteArray>("reader");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("expected");

    struct Shape
    {
        const char *reader;
        QByteArray head, tail;    // message = head + position + tail
        QByteArray before, after; // expected = before + value + after
    };
    // One shape for each reader with a position field. Kick and the three moderation requests
    // print known identities with a "K", hence "K" in their expected prefix.
    const QList<Shape> shapes = {
        {"WhoIs", wire("3" F4), wire(GR "bob"), "", "|bob"},
        {"Private", wire("4" F4), wire(GR "bob!hi"), "", "|bob|hi"},
        {"Quit", wire("5" F4), "", "", ""},
        {"ChangeNick", wire("6" F4), wire(A7 "x"), "", "|x"},
        {"Kick", wire("7" F4), wire(A7 "bob" E6 "r"), "K", "|bob|r"},
        {"SetModerator", wire("8" F4), wire(A7 "bob"), "K", "|bob"},
        {"SetTopic", wire("9" F4), wire(A7 "t"), "K", "|t"},
        {"Freeze", wire("10" F4), wire(A7 "bob"), "K", "|bob"},
        {"OfferFile", wire("12" F4), wire(E6 "bob" A7 "f"), "", "|bob|f"},
        {"AcceptFile", wire("13" F4), wire(E6 "bob" A3 "a"), "", "|bob|a"},
        {"Position", wire("5" F4), wire(A7 "pw"), "", "|pw"},
        {"Left", wire("10" F4), wire(A7 "3"), "", "|3"},
        {"NickChanged", wire("11" F4 F4), wire(A7 "x"), "", "|x"},
        {"GameStarted", wire("22" F4), wire(A7 "a" E6 "q" B1 "h"), "", "|a|q|h"},
        {"GameWon", wire("23" F4), wire(A7 "a"), "", "|a"},
    };
    // "05" is accepted and prints as 5, since the expected value goes through toInt.
    const QList<QByteArray> good = {"0", "7", "10", "99", "05"};
    // Each of these is refused: empty, above 99, signs, blanks, a decimal point, hex, a letter, a
    // high byte, and a value past the 32-bit range.
    const QList<QByteArray> bad = {"", "100", "255", "-1", "+1", " 1", "1 ", "1.0", "0x1", "a", "\xB9", "4294967297"};
    for (const Shape &s : shapes) {
        for (const QByteArray &p : good)
            QTest::addRow("%s '%s'", s.reader, p.constData())
                << QByteArray(s.reader) << s.head + p + s.tail << s.before + num(p.toInt()) + s.after;
        for (const QByteArray &p : bad)
            QTest::addRow("%s '%s'", s.reader, p.constData())
                << QByteArray(s.reader) << s.head + p + s.tail << QByteArray("reject");
    }
}

void TestReaders::positions()
{
    QFETCH(QByteArray, reader);
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, expected);
    QCOMPARE(run(reader, message), expected);
}

// A separator the receiver searches for counts at byte 255 and not at 256.
void TestReaders::separatorLimit_data()
{
    QTest::addColumn<QByteArray>("reader");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<bool>("accepted");

    struct Case
    {
        const char *name;
        const char *reader;
        QByteArray prefix, tail; // the first byte of tail is the separator
    };
    // Each case puts the separator, the first byte of the tail, at byte 255, 256 and 5000. Only
    // 255 is accepted, so the limit holds however long the message is.
    const QList<Case> cases = {
        {"Register grave", "Register", wire("1" F4 "!"), wire(GR "n")},
        {"Register bang", "Register", wire("1" F4 "a" GR), wire("!h")},
        {"Private bang", "Private", wire("4" F4 "1" GR), wire("!t")},
        {"Kick A7 (unknown)", "Kick", wire("7" F4 "?" E6), wire(A7 "b")},
        {"Kick E6", "Kick", wire("7" F4 "1" A7), wire(E6 "r")},
        {"Kick E6 (totally unknown)", "Kick", wire("7" F4 GR A7), wire(E6 "@")},
        {"OfferFile A7", "OfferFile", wire("12" F4 "1" E6), wire(A7 "f")},
        {"AcceptFile A3", "AcceptFile", wire("13" F4 "1" E6), wire(A3 "a")},
        {"PrivateFrom grave", "PrivateFrom", wire("8" F4), wire(GR "t")},
        {"Kicked A7", "Kicked", wire("12" F4), wire(A7 "r")},
        {"Kicked A7 (silent)", "Kicked", wire("12" F4 E6), wire(A7 E6)},
        {"TopicSet A7", "TopicSet", wire("15" F4), wire(A7 "t")},
        {"FileOffered A7", "FileOffered", wire("19" F4), wire(A7 "f")},
        {"FileAccepted A7", "FileAccepted", wire("20" F4), wire(A7 "a")},
        {"GameStarted E6", "GameStarted", wire("22" F4 "1" A7 B1), wire(E6 "q")},
        {"GameStarted B1", "GameStarted", wire("22" F4 "1" A7 "a" E6), wire(B1 "h")},
    };
    for (const Case &c : cases) {
        QTest::addRow("%s at 255", c.name) << QByteArray(c.reader) << placeAt(c.prefix, 255, c.tail) << true;
        QTest::addRow("%s at 256", c.name) << QByteArray(c.reader) << placeAt(c.prefix, 256, c.tail) << false;
        QTest::addRow("%s at 5000", c.name) << QByteArray(c.reader) << placeAt(c.prefix, 5000, c.tail) << false;
    }
    // The identity of requests 8 to 10 is the byte before the A7.
    for (const char *r : {"SetModerator", "SetTopic", "Freeze"}) {
        // The prefix is the code and then the mark, for example "8" and the mark for SetModerator.
        const QByteArray prefix = num(readers().at(r).code) + LegacyMark;
        // The '?' goes to byte 254, so the A7 after it lands on 255. One byte later the A7 is at
        // 256 and the message is refused.
        QTest::addRow("%s A7 at 255", r) << QByteArray(r) << placeAt(prefix, 254, wire("?" A7 "x")) << true;
        QTest::addRow("%s A7 at 256", r) << QByteArray(r) << placeAt(prefix, 255, wire("?" A7 "x")) << false;
    }
}

void TestReaders::separatorLimit()
{
    QFETCH(QByteArray, reader);
    QFETCH(QByteArray, message);
    QFETCH(bool, accepted);
    // Accepted means any result other than "reject".
    QCOMPARE(run(reader, message) != "reject", accepted);
}

// The text after the last separator searched for is taken whole, however
// long; the nick list is read whole past byte 255.
void TestReaders::lastFieldRunsLong_data()
{
    QTest::addColumn<QByteArray>("reader");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("expected");

    // 10000 bytes, far past the 255-byte window.
    const QByteArray big(10000, 'z');
    QTest::newRow("Register host") << QByteArray("Register") << wire("1" F4 "a" GR "b!") + big << "a|b|" + big;
    QTest::newRow("Say") << QByteArray("Say") << wire("2" F4) + big << big;
    QTest::newRow("Private text") << QByteArray("Private") << wire("4" F4 "1" GR "b!") + big << "1|b|" + big;
    QTest::newRow("Kick reason") << QByteArray("Kick") << wire("7" F4 "1" A7 "b" E6) + big << "K1|b|" + big;
    QTest::newRow("SetTopic topic") << QByteArray("SetTopic") << wire("9" F4 "1" A7) + big << "K1|" + big;
    QTest::newRow("OfferFile name") << QByteArray("OfferFile") << wire("12" F4 "1" E6 "b" A7) + big << "1|b|" + big;
    QTest::newRow("Position password") << QByteArray("Position") << wire("5" F4 "1" A7) + big << "1|" + big;
    QTest::newRow("PrivateFrom text") << QByteArray("PrivateFrom") << wire("8" F4 "b" GR) + big << "b|" + big;
    QTest::newRow("NickChanged nick") << QByteArray("NickChanged") << wire("11" F4 F4 "1" A7) + big << "1|" + big;
    QTest::newRow("Kicked reason") << QByteArray("Kicked") << wire("12" F4 "b" A7) + big << "b|" + big + "|shown";
    QTest::newRow("GameStarted hint") << QByteArray("GameStarted") << wire("22" F4 "1" A7 "a" E6 "q" B1) + big
                                      << "1|a|q|" + big;
    QTest::newRow("GameWon answer") << QByteArray("GameWon") << wire("23" F4 "1" A7) + big << "1|" + big;

    // 40 nicks of 20 characters: the list runs to byte 842.
    QList<QByteArray> nicks;
    QByteArray expected = "40";
    for (int i = 0; i < 40; ++i) {
        // Each nick is "nick_" plus 15 zero-padded digits, 20 bytes. The code and mark take 2
        // bytes and the nicks 40 × 21, so the list ends at byte 842.
        nicks << QByteArray("nick_") + QByteArray::number(i).rightJustified(15, '0');
        expected += '|' + nicks.last();
    }
    QTest::newRow("NickList past 255") << QByteArray("NickList") << toLegacy(buildNickList(nicks)) << expected;

    // More nicks than the server has slots: the first 100 are taken.
    QByteArray hundredAndOne = wire("4" F4);
    QByteArray firstHundred = "100";
    // 101 nicks, n0 to n100, each closed by a section byte. The expected text stops after n99.
    for (int i = 0; i < 101; ++i) {
        hundredAndOne += 'n' + num(i) + LegacySection;
        if (i < 100)
            firstHundred += "|n" + num(i);
    }
    QTest::newRow("NickList of 101") << QByteArray("NickList") << hundredAndOne << firstHundred;
    // 10000 section bytes are 10000 empty nicks. Only 100 are taken, printing the count and 100
    // bars.
    QTest::newRow("NickList of 10000 empty nicks") << QByteArray("NickList") << wire("4" F4) + QByteArray(10000, LegacySection)
                                                   << "100" + QByteArray(100, '|');
}

void TestReaders::lastFieldRunsLong()
{
    QFETCH(QByteArray, reader);
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, expected);
    const QByteArray got = run(reader, message);
    // Only the first 80 bytes and the size are logged, so a mismatch on 10 KB of text stays
    // readable.
    if (got != expected)
        QFAIL(QByteArray("got " + got.left(80) + "... (" + num(int(got.size())) + " bytes)").constData());
}

// 10 KB of junk behind every reader's code: no crash, no stall, and nothing
// returned beyond what came in.
void TestReaders::junk_data()
{
    QTest::addColumn<QByteArray>("reader");
    QTest::addColumn<QByteArray>("message");

    // A fixed seed makes the noise, and so every row, the same on each run.
    QRandomGenerator random(20240611);
    QByteArray noise(10240, '\0');
    for (char &c : noise)
        c = char(random.bounded(256));
    // Noise made only of separator bytes and digits.
    const QByteArray alphabet = wire(F4 A7 E6 A3 B1 GR "!?0123456789");
    // Built only from separators, bang, '?' and digits, so separator searches keep succeeding all
    // through the 10 KB.
    QByteArray separators(10240, '\0');
    for (char &c : separators)
        c = alphabet.at(random.bounded(int(alphabet.size())));

    // Four rows per reader: random bytes and separator noise after a valid code, noise with no
    // code at all, and NULs after the code.
    for (const auto &[name, r] : readers()) {
        const QByteArray code = num(r.code) + LegacyMark;
        QTest::addRow("%s, random bytes", name.constData()) << name << code + noise;
        QTest::addRow("%s, separators", name.constData()) << name << code + separators;
        QTest::addRow("%s, noise without code", name.constData()) << name << noise;
        QTest::addRow("%s, NUL bytes", name.constData()) << name << code + QByteArray(10240, '\0');
    }
}

void TestReaders::junk()
{
    QFETCH(QByteArray, reader);
    QFETCH(QByteArray, message);
    // The reader name comes from the map itself, so at() always finds it.
    const Reader &r = readers().at(reader);
    // Field text (with the separators of the description) stays within the
    // message's size, plus the short descriptions of at most 100 nicks.
    QVERIFY(r.held(message) <= message.size() + 400);
    // A null description would mean a reader gave no text at all, not even "reject".
    QVERIFY(!r.describe(message).isNull());
}

// Every builder through its reader gives back what went in.
void TestReaders::roundTrip_data()
{
    QTest::addColumn<QByteArray>("reader");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QByteArray>("expected");

    auto row = [](const char *reader, const QByteArray &message, const QByteArray &expected) {
        // Rows are named by reader plus the first 40 hex digits of the expected text, which keeps
        // names apart when a reader has several rows. The built message is turned into legacy
        // bytes before it is read.
        QTest::addRow("%s %s", reader, expected.toHex().left(40).constData()) << QByteArray(reader) << toLegacy(message) << expected;
    };
    row("Register", buildRegister("ann", "Ann Lee", "PC"), "ann|Ann Lee|PC");
    row("Register", buildRegister("", "", ""), "||");
    row("Say", buildSay("ann", fromLegacy(wire("x" F4 A7))), wire("<ann> x" F4 A7));
    row("WhoIs", buildWhoIs(99, "bob"), "99|bob");
    row("Private", buildPrivate(0, "bob", "a!b"), "0|bob|a!b");
    row("Quit", buildQuit(42), "42");
    row("ChangeNick", buildChangeNick(10, "annie"), "10|annie");
    row("Kick", buildKick(Identity::known(12), "bob", "spam"), "K12|bob|spam");
    row("Kick", buildKick(Identity::unknown(), "bob", "spam"), "?|bob|spam");
    // A totally unknown kick reads back with "@" as its reason, whatever reason was built.
    row("Kick", buildKick(Identity::totallyUnknown(), "bob", "spam"), "`|bob|@");
    row("SetModerator", buildSetModerator(Identity::known(3), "bob"), "K3|bob");
    row("SetModerator", buildSetModerator(Identity::unknown(), "bob"), "?|bob");
    row("SetTopic", buildSetTopic(Identity::known(12), "news"), "K12|news");
    row("SetTopic", buildSetTopic(Identity::unknown(), ""), "?|");
    row("Freeze", buildFreeze(Identity::known(0), "bob"), "K0|bob");
    row("Freeze", buildFreeze(Identity::unknown(), "bob"), "?|bob");
    row("Freeze", buildFreeze(Identity::totallyUnknown(), "bob"), "`|bob");
    row("OfferFile", buildOfferFile(5, "bob", "a.tar.gz"), "5|bob|a.tar.gz");
    row("AcceptFile", buildAcceptFile(5, "ann", "10.1.2.3"), "5|ann|10.1.2.3");
    row("DeclineFile", buildDeclineFile("ann"), "ann");
    row("StartGame", buildStartGame(4, "ab", "ba", "h"), wire("4|4" A7 "ab" E6 "ba" B1 "h"));
    row("CorrectAnswer", buildCorrectAnswer(4, "ab"), wire("4" A7 "ab"));
    row("Joined", buildJoined("Guest2"), "Guest2");
    row("ChatLine", buildChatLine("<a> b"), "<a> b");
    row("NickList", buildNickList({"ann", "bob", "carl"}), "3|ann|bob|carl");
    row("NickList", buildNickList({""}), "1|");
    row("Position", buildPosition(0, "mirvok"), "0|mirvok");
    row("Position", buildPosition(99, ""), "99|");
    row("WhoIsName", buildWhoIsName("Ann Lee"), "Ann Lee");
    row("WhoIsHost", buildWhoIsHost("PC"), "PC");
    row("PrivateFrom", buildPrivateFrom("bob", "hi`x"), "bob|hi`x");
    row("Left", buildLeft(1, 2), "1|2");
    row("Left", buildLeft(99, 100), "99|100");
    row("NickChanged", buildNickChanged(3, "annie"), "3|annie");
    row("NickChanged", buildNickChanged(42, ""), "42|");
    row("Kicked", buildKicked("bob", "spam"), "bob|spam|shown");
    row("Kicked", buildKicked(HiddenKicker, "spam"), "????|spam|shown");
    row("Kicked", buildKicked(TotallyHidden, TotallyHidden), wire(E6 "|" E6 "|silent"));
    row("ModeratorOn", buildModeratorOn("pw"), "pw");
    row("MadeModerator", buildMadeModerator(HiddenModerator), "???");
    row("TopicSet", buildTopicSet("bob", "news"), "bob|news");
    row("Frozen", buildFrozen("bob"), "bob|shown");
    row("Frozen", buildFrozen(TotallyHidden), wire(E6 "|silent"));
    row("ModeratorOff", buildModeratorOff(), "ok");
    row("FileOffered", buildFileOffered("ann", "n.txt"), "ann|n.txt");
    row("FileAccepted", buildFileAccepted("bob", "10.0.0.7"), "bob|10.0.0.7");
    row("FileDeclined", buildFileDeclined(), "ok");
    // mid(3) drops the two-digit code and the mark of the start request, so its payload becomes
    // the started notice's payload.
    row("GameStarted", buildGameStarted(buildStartGame(7, "big cat", "gib tac", "pet").mid(3)), "7|big cat|gib tac|pet");
    row("GameWon", buildGameWon(buildCorrectAnswer(7, "big cat").mid(3)), "7|big cat");
    row("GameBusy", buildGameBusy(), "ok");
    row("ModeratorLogin", buildModeratorLogin(fromLegacy(wire("p" A7 "w"))), wire("p" A7 "w"));
    row("ModeratorGranted", buildModeratorGranted(), "ok");
    row("ModeratorRefused", buildModeratorRefused(), "ok");
    row("NotModerator", buildNotModerator(RequestCode::Say), "2");
    row("OfferAddress", buildOfferAddress("192.168.1.7"), "192.168.1.7");
    row("History", buildHistory(100, 0), "100|0");
    row("EarlierLine", buildEarlierLine(3, 4, NoticeCode::TopicSet, fromLegacy(wire("bob" A7 "t"))), wire("3|4|15|bob" A7 "t"));
    row("HistoryEnd", buildHistoryEnd(0, 99), "0|99");
    // The inner notice is kept whole, code and mark included.
    row("NumberedLine", buildNumberedLine(1, buildGameWon(fromLegacy(wire("2" A7 "a")))), wire("1|23" F4 "2" A7 "a"));
    row("CurrentTopic", buildCurrentTopic(HiddenModerator, ""), "???|");
    // A totally hidden moderator and reason give the silent form, with position 99 still read.
    row("UserRemoved", buildUserRemoved(RequestCode::Kick, 99, TotallyHidden, TotallyHidden), wire("7|99|" E6 "|" E6 "|silent"));
    row("ModerationRelayed", buildModerationRelayed(RequestCode::Kick, "bob"), "7|bob");
    row("FileSize", buildFileSize(123456), "123456");
    row("OfferSize", buildOfferSize(2147483647), "2147483647");
    row("SecuredOffer", buildSecuredOffer(), "ok");
    row("TransferSecret", buildTransferSecret("ann", QByteArray(32, 'c'), ""), "ann|" + QByteArray(32, 'c') + "|");
    row("OfferSecured", buildOfferSecured(false), "clear");
    row("TransferKey", buildTransferKey("bob", QByteArray(32, 'd'), QByteArray("SHA256:" + QByteArray(64, 'e'))),
        "bob|" + QByteArray(32, 'd') + "|SHA256:" + QByteArray(64, 'e'));
    row("ReceivingPort", buildReceivingPort("ann", 7000), "ann|7000");
    row("AccepterPort", buildAccepterPort("bob", 65535), "bob|65535");
}

void TestReaders::roundTrip()
{
    QFETCH(QByteArray, reader);
    QFETCH(QByteArray, message);
    QFETCH(QByteArray, expected);
    QCOMPARE(run(reader, message), expected);
}

QTEST_APPLESS_MAIN(TestReaders)
#include "tst_readers.moc"
