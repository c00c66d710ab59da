/*
 * Builds and reads the wire messages of the chat protocol. Each build function hands a code and a
 * list of byte fields to buildMessage. Each read function takes one received message, checks its
 * code with expectCode, cuts fields at separators and returns a Read holding either the typed
 * struct or a rejection reason. Readers share helpers such as positionIn, bigNumber,
 * readSecretFields, readPortFields and readModeratorRequest, so that a field of one kind is
 * checked the same way wherever it appears. Positions passed between the helpers are 1-based: m is
 * the byte number of the CodeMark, and message.sliced(m) is everything after it.
 */
#include "catalogue.h"

// Every reader follows the same steps: check that the code before the first
// CodeMark is its own, find the separators it needs (each at its first
// occurrence, each within the first MaxSeparatorPosition bytes), cut the
// fields and read the numbers. Where two separators come in the wrong order
// the field between them is empty, as a copy with a non-positive length is.
// Client readers take some fields from fixed character positions, exactly
// where the client has always looked for them; those spots are marked.

namespace chat {

namespace {

// Wire form of a moderator's identity in requests 7 to 10.
QByteArray identityText(const Identity &who)
{
    // The Known case breaks out so that the decimal position becomes the return after the switch.
    // Unknown is sent as a single '?' and TotallyUnknown as a single 0x60, the same bytes that
    // readKick and identityBefore test for on the way back.
    switch (who.kind) {
    case Identity::Kind::Unknown:
        return QByteArray(1, '?');
    case Identity::Kind::TotallyUnknown:
        return QByteArray(1, SepGrave);
    case Identity::Kind::Known:
        break;
    }
    return decimal(who.position);
}

// Position of the CodeMark when the message carries `code`, else 0.
int expectCode(QByteArrayView message, int code)
{
    // markPosition gives the 1-based byte number of the CodeMark, or 0 when there is none. So 0
    // doubles as this function's failure value, and every caller tests m == 0.
    const int m = markPosition(message);
    if (m == 0)
        return 0;
    // The code is every byte before the mark: with the mark at byte 3, first(2) hands bytes 1 and
    // 2 to parseDecimal. A code with a non-digit or the wrong value returns 0, just like a missing
    // mark.
    const std::optional<int> read = parseDecimal(message.first(m - 1));
    if (!read || *read != code)
        return 0;
    return m;
}

// A user position: decimal digits only, 0..MaxUsers-1.
std::optional<int> positionIn(QByteArrayView message, int a, int b)
{
    // The 1-based range is clamped to the message before slicing, so a caller may pass m + 1 past
    // the end, or a separator position, without reading outside the message.
    if (a < 1)
        a = 1;
    if (b > message.size())
        b = int(message.size());
    // An empty or inverted range is rejected instead of read as 0, as when the separator directly
    // follows the CodeMark: then b = s - 1 = m, which is below a = m + 1.
    if (b < a)
        return std::nullopt;
    // sliced takes a 0-based start and a length: for a = 3 and b = 4 it takes two bytes from index
    // 2. The upper bound passed is MaxUsers - 1, so a position equal to MaxUsers fails.
    return parseDecimal(message.sliced(a - 1, b - a + 1), MaxUsers - 1);
}

// The three reject helpers only fix the reason text; for missing, the caller supplies the text and
// names the separator that was not found.
template <typename T>
Read<T> wrongCode()
{
    return Read<T>::reject("not this message's code");
}

template <typename T>
Read<T> missing(const char *what)
{
    return Read<T>::reject(what);
}

template <typename T>
Read<T> badPosition()
{
    return Read<T>::reject("position is not a decimal number in 0..99");
}

// These overloads turn either enum into the int that buildMessage, expectCode and the comparisons
// in isKeptNotice and removalRequest work with.
constexpr int code(RequestCode c) { return int(c); }
constexpr int code(NoticeCode c) { return int(c); }

// One-byte views of the separator constants, so that a separator can stand in a buildMessage field
// list next to the text fields.
const QByteArrayView Grave(&SepGrave, 1);
const QByteArrayView Bang(&SepBang, 1);
const QByteArrayView Section(&SepSection, 1);
const QByteArrayView Ae(&SepAe, 1);
const QByteArrayView Pound(&SepPound, 1);
const QByteArrayView PlusMinus(&SepPlusMinus, 1);
const QByteArrayView Mark(&CodeMark, 1);

// A line number or a time: decimal digits only, at most 18 of them.
std::optional<qint64> bigNumber(QByteArrayView text)
{
    // Eighteen digits keep the value at most 10^18 - 1, below the largest qint64 (about 9.2 ×
    // 10^18), so the loop below cannot overflow. An empty field is rejected rather than read as 0.
    if (text.isEmpty() || text.size() > 18)
        return std::nullopt;
    qint64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The notices that the room's history keeps.
bool isKeptNotice(int c)
{
    // readEarlierLine and readNumberedLine accept only these three kinds. The first tests a kind
    // given as a number; the second tests the code of the wrapped notice.
    return c == code(NoticeCode::ChatLine) || c == code(NoticeCode::TopicSet) || c == code(NoticeCode::GameWon);
}

// Requests 8 to 10: identity A7 rest.
QByteArray buildModeratorRequest(RequestCode c, const Identity &who, QByteArrayView rest)
{
    // Identity first, then 0xA7, then the nick or topic. The reader cuts at the first 0xA7 and
    // takes everything after it, so the rest may itself hold 0xA7, while the identity text never
    // does.
    return buildMessage(code(c), {identityText(who), Section, rest});
}

} // namespace

// ================================================================ requests

QByteArray buildRegister(QByteArrayView nick, QByteArrayView name, QByteArrayView host)
{
    // The nick comes before 0x60, the real name before "!", and the host last. readRegister cuts
    // at the first 0x60 and the first "!", so neither the nick nor the name can contain those
    // bytes and still read back intact.
    return buildMessage(code(RequestCode::Register), {nick, Grave, name, Bang, host});
}

QByteArray buildSay(QByteArrayView nick, QByteArrayView text)
{
    // The line goes out already formatted as "<nick> text". readSay hands the whole payload back,
    // and buildChatLine relays it unchanged.
    return buildMessage(code(RequestCode::Say), {"<", nick, "> ", text});
}

QByteArray buildWhoIs(int position, QByteArrayView nick)
{
    // Position, 0x60, nick: readWhoIs parses the position from the bytes strictly between the
    // CodeMark and the first 0x60.
    return buildMessage(code(RequestCode::WhoIs), {decimal(position), Grave, nick});
}

QByteArray buildPrivate(int position, QByteArrayView nick, QByteArrayView text)
{
    // The text after "!" may hold any byte, since readPrivate takes everything after the first "!"
    // to the end.
    return buildMessage(code(RequestCode::Private), {decimal(position), Grave, nick, Bang, text});
}

QByteArray buildQuit(int position)
{
    // Only the position is sent; readQuit reads it from after the CodeMark to the end of the
    // message.
    return buildMessage(code(RequestCode::Quit), {decimal(position)});
}

QByteArray buildChangeNick(int position, QByteArrayView nick)
{
    return buildMessage(code(RequestCode::ChangeNick), {decimal(position), Section, nick});
}

QByteArray buildKick(Identity who, QByteArrayView nick, QByteArrayView reason)
{
    // A totally unknown kicker's reason never reaches the target, so the
    // client puts a placeholder there.
    const QByteArrayView sentReason = who.kind == Identity::Kind::TotallyUnknown ? QByteArrayView("@") : reason;
    // The identity leads, then 0xA7, the target nick, 0xE6 and the reason. readKick decides the
    // identity from the first payload byte alone.
    return buildMessage(code(RequestCode::Kick), {identityText(who), Section, nick, Ae, sentReason});
}

QByteArray buildSetModerator(Identity who, QByteArrayView nick)
{
    return buildModeratorRequest(RequestCode::SetModerator, who, nick);
}

QByteArray buildSetTopic(Identity who, QByteArrayView topic)
{
    return buildModeratorRequest(RequestCode::SetTopic, who, topic);
}

QByteArray buildFreeze(Identity who, QByteArrayView nick)
{
    return buildModeratorRequest(RequestCode::Freeze, who, nick);
}

QByteArray buildOfferFile(int position, QByteArrayView nick, QByteArrayView fileName)
{
    // The position is ended by 0xE6, the nick by 0xA7, and the file name runs to the end, so it
    // may hold any byte.
    return buildMessage(code(RequestCode::OfferFile), {decimal(position), Ae, nick, Section, fileName});
}

QByteArray buildAcceptFile(int position, QByteArrayView nick, QByteArrayView address)
{
    // Same layout as an offer, except that 0xA3 introduces the address, which runs to the end.
    return buildMessage(code(RequestCode::AcceptFile), {decimal(position), Ae, nick, Pound, address});
}

QByteArray buildDeclineFile(QByteArrayView nick)
{
    return buildMessage(code(RequestCode::DeclineFile), {nick});
}

QByteArray buildStartGame(int position, QByteArrayView answer, QByteArrayView question, QByteArrayView hint)
{
    // The separators come in the order 0xA7, 0xE6, 0xB1. The server relays this payload whole in
    // GameStarted, whose reader expects the same three separators in the same roles.
    return buildMessage(code(RequestCode::StartGame),
                        {decimal(position), Section, answer, Ae, question, PlusMinus, hint});
}

QByteArray buildCorrectAnswer(int position, QByteArrayView answer)
{
    return buildMessage(code(RequestCode::CorrectAnswer), {decimal(position), Section, answer});
}

QByteArray buildModeratorLogin(QByteArrayView password)
{
    return buildMessage(code(RequestCode::ModeratorLogin), {password});
}

QByteArray buildHistory(int count, qint64 after)
{
    // The count of lines wanted, then the line number after which they start. readHistory bounds
    // the count by MaxHistoryCount and the line number by bigNumber's 18 digits.
    return buildMessage(code(RequestCode::History), {decimal(count), Section, decimal(after)});
}

QByteArray buildFileSize(qint64 size)
{
    // The size is written in decimal. readFileSize accepts at most MaxFileSize, so a larger size
    // would not read back.
    return buildMessage(code(RequestCode::FileSize), {QByteArray::number(size)});
}

QByteArray buildSecuredOffer()
{
    // The payload is empty; readSecuredOffer rejects any byte after the CodeMark.
    return buildMessage(code(RequestCode::SecuredOffer), {});
}

QByteArray buildTransferSecret(QByteArrayView offerer, QByteArrayView secret, QByteArrayView fingerprint)
{
    // Without a fingerprint, both the field and its second 0xA7 are left out. readSecretFields
    // tells the two forms apart by whether a second 0xA7 is present.
    if (fingerprint.isEmpty())
        return buildMessage(code(RequestCode::TransferSecret), {offerer, Section, secret});
    return buildMessage(code(RequestCode::TransferSecret), {offerer, Section, secret, Section, fingerprint});
}

QByteArray buildReceivingPort(QByteArrayView offerer, quint16 port)
{
    // The port goes in decimal; readPortFields refuses 0 and anything above 65535.
    return buildMessage(code(RequestCode::ReceivingPort), {offerer, Section, decimal(port)});
}

Read<RequestCode> readRequestCode(QByteArrayView message, bool framed)
{
    // The three checks run in this order, each with its own reason text: mark, digits, then
    // membership. The set of accepted codes depends on framed.
    if (markPosition(message) == 0)
        return Read<RequestCode>::reject("no CodeMark");
    const std::optional<int> c = readCode(message);
    if (!c)
        return Read<RequestCode>::reject("code is not a decimal number");
    if (!isRequestCode(*c, framed))
        return Read<RequestCode>::reject("not a request code");
    return RequestCode(*c);
}

Read<RegisterRequest> readRegister(QByteArrayView message)
{
    using R = Read<RegisterRequest>;
    const int m = expectCode(message, code(RequestCode::Register));
    if (m == 0)
        return wrongCode<RegisterRequest>();
    const int g = findSeparator(message, SepGrave);
    if (g == 0)
        return missing<RegisterRequest>("no 0x60 within the first 255 bytes");
    const int b = findSeparator(message, SepBang);
    if (b == 0)
        return missing<RegisterRequest>("no \"!\" within the first 255 bytes");
    // The nick lies between the CodeMark and 0x60, the name between 0x60 and "!", and the host
    // runs from after "!" to the end. If "!" comes before 0x60, the name comes out empty instead
    // of the message being rejected.
    return R(RegisterRequest{between(message, m, g), between(message, g, b), charsFrom(message, b + 1)});
}

Read<SayRequest> readSay(QByteArrayView message)
{
    const int m = expectCode(message, code(RequestCode::Say));
    if (m == 0)
        return wrongCode<SayRequest>();
    // The payload is taken whole, from the byte after the mark to the end, with no check made on
    // it.
    return SayRequest{charsFrom(message, m + 1)};
}

Read<WhoIsRequest> readWhoIs(QByteArrayView message)
{
    const int m = expectCode(message, code(RequestCode::WhoIs));
    if (m == 0)
        return wrongCode<WhoIsRequest>();
    const int g = findSeparator(message, SepGrave);
    if (g == 0)
        return missing<WhoIsRequest>("no 0x60 within the first 255 bytes");
    // The position is the bytes strictly between the CodeMark and 0x60: from m + 1 to g - 1.
    const std::optional<int> p = positionIn(message, m + 1, g - 1);
    if (!p)
        return badPosition<WhoIsRequest>();
    return WhoIsRequest{*p, charsFrom(message, g + 1)};
}

Read<PrivateRequest> readPrivate(QByteArrayView message)
{
    const int m = expectCode(message, code(RequestCode::Private));
    if (m == 0)
        return wrongCode<PrivateRequest>();
    const int g = findSeparator(message, SepGrave);
    if (g == 0)
        return missing<PrivateRequest>("no 0x60 within the first 255 bytes");
    const int b = findSeparator(message, SepBang);
    if (b == 0)
        return missing<PrivateRequest>("no \"!\" within the first 255 bytes");
    // The position is parsed only after both separators are found, so a missing separator is
    // reported ahead of a bad position.
    const std::optional<int> p = positionIn(message, m + 1, g - 1);
    if (!p)
        return badPosition<PrivateRequest>();
    // The nick lies between 0x60 and "!", and the text runs from after "!" to the end.
    return PrivateRequest{*p, between(message, g, b), charsFrom(message, b + 1)};
}

Read<QuitRequest> readQuit(QByteArrayView message)
{
    const int m = expectCode(message, code(RequestCode::Quit));
    if (m == 0)
        return wrongCode<QuitRequest>();
    // The whole payload is the number.
    const std::optional<int> p = positionIn(message, m + 1, int(message.size()));
    if (!p)
        return badPosition<QuitRequest>();
    return QuitRequest{*p};
}

Read<ChangeNickRequest> readChangeNick(QByteArrayView message)
{
    const int m = expectCode(message, code(RequestCode::ChangeNick));
    if (m == 0)
        return wrongCode<ChangeNickRequest>();
    const int s = findSeparator(message, SepSection);
    if (s == 0)
        return missing<ChangeNickRequest>("no 0xA7 within the first 255 bytes");
    // The position lies between the CodeMark and 0xA7; the new nick runs from after 0xA7 to the
    // end.
    const std::optional<int> p = positionIn(message, m + 1, s - 1);
    if (!p)
        return badPosition<ChangeNickRequest>();
    return ChangeNickRequest{*p, charsFrom(message, s + 1)};
}

Read<KickRequest> readKick(QByteArrayView message)
{
    const int m = expectCode(message, code(RequestCode::Kick));
    if (m == 0)
        return wrongCode<KickRequest>();
    const int s = findSeparator(message, SepSection);
    if (s == 0)
        return missing<KickRequest>("no 0xA7 within the first 255 bytes");
    const int e = findSeparator(message, SepAe);
    if (e == 0)
        return missing<KickRequest>("no 0xE6 within the first 255 bytes");
    // The first payload byte decides; with 0xA7 present it exists.
    Identity who;
    // Indexing is 0-based here, so message[m] is the byte at position m + 1, the first one after
    // the CodeMark.
    const char first = message[m];
    if (first == '?') {
        who = Identity::unknown();
    } else if (first == SepGrave) {
        who = Identity::totallyUnknown();
    } else {
        // Only a known kicker's position is parsed. A '?' or 0x60 lead byte skips the number
        // entirely, whatever else stands before 0xA7.
        const std::optional<int> p = positionIn(message, m + 1, s - 1);
        if (!p)
            return badPosition<KickRequest>();
        who = Identity::known(*p);
    }
    // The target nick lies between 0xA7 and 0xE6, and the reason runs from after 0xE6 to the end.
    return KickRequest{who, between(message, s, e), charsFrom(message, e + 1)};
}

namespace {

// Requests 8 to 10: the byte just before the first 0xA7 decides the identity.
// `totallyUnknownAllowed` only for request 10; elsewhere a 0x60 is just a
// position that is not decimal.
std::optional<Identity> identityBefore(QByteArrayView message, int m, int s, bool totallyUnknownAllowed)
{
    // Indexing is 0-based, so index s - 2 is the byte at position s - 1, right before 0xA7.
    const char before = message[s - 2]; // s > m, so s - 1 >= 1
    // Only the last byte before 0xA7 is tested, so a field such as "12?" also reads as unknown.
    if (before == '?')
        return Identity::unknown();
    if (totallyUnknownAllowed && before == SepGrave)
        return Identity::totallyUnknown();
    // Otherwise the whole field from the mark to 0xA7 must be a position; a 0x60 that is not
    // allowed fails here as a non-decimal.
    const std::optional<int> p = positionIn(message, m + 1, s - 1);
    if (!p)
        return std::nullopt;
    return Identity::known(*p);
}

// Requests 8 to 10 share one layout, identity A7 rest, and one reading; the
// rest runs to the end of the message (a nick, or the topic).
template <typename Request>
Read<Request> readModeratorRequest(QByteArrayView message, RequestCode c, bool totallyUnknownAllowed)
{
    const int m = expectCode(message, code(c));
    if (m == 0)
        return wrongCode<Request>();
    const int s = findSeparator(message, SepSection);
    if (s == 0)
        return missing<Request>("no 0xA7 within the first 255 bytes");
    // An identity that fails is reported with the same bad-position text as every other position
    // failure.
    const std::optional<Identity> who = identityBefore(message, m, s, totallyUnknownAllowed);
    if (!who)
        return badPosition<Request>();
    return Request{*who, charsFrom(message, s + 1)};
}

} // namespace

Read<SetModeratorRequest> readSetModerator(QByteArrayView message)
{
    return readModeratorRequest<SetModeratorRequest>(message, RequestCode::SetModerator, false);
}

Read<SetTopicRequest> readSetTopic(QByteArrayView message)
{
    return readModeratorRequest<SetTopicRequest>(message, RequestCode::SetTopic, false);
}

Read<FreezeRequest> readFreeze(QByteArrayView message)
{
    return readModeratorRequest<FreezeRequest>(message, RequestCode::Freeze, true);
}

Read<OfferFileRequest> readOfferFile(QByteArrayView message)
{
    const int m = expectCode(message, code(RequestCode::OfferFile));
    if (m == 0)
        return wrongCode<OfferFileRequest>();
    const int e = findSeparator(message, SepAe);
    if (e == 0)
        return missing<OfferFileRequest>("no 0xE6 within the first 255 bytes");
    // Each separator is found on its own, at its first occurrence, so the order of these two
    // lookups does not matter. The position must end at 0xE6.
    const int s = findSeparator(message, SepSection);
    if (s == 0)
        return missing<OfferFileRequest>("no 0xA7 within the first 255 bytes");
    const std::optional<int> p = positionIn(message, m + 1, e - 1);
    if (!p)
        return badPosition<OfferFileRequest>();
    // The nick lies between 0xE6 and 0xA7; the file name runs from after 0xA7 to the end.
    return OfferFileRequest{*p, between(message, e, s), charsFrom(message, s + 1)};
}

Read<AcceptFileRequest> readAcceptFile(QByteArrayView message)
{
    const int m = expectCode(message, code(RequestCode::AcceptFile));
    if (m == 0)
        return wrongCode<AcceptFileRequest>();
    const int e = findSeparator(message, SepAe);
    if (e == 0)
        return missing<AcceptFileRequest>("no 0xE6 within the first 255 bytes");
    const int a = findSeparator(message, SepPound);
    if (a == 0)
        return missing<AcceptFileRequest>("no 0xA3 within the first 255 bytes");
    const std::optional<int> p = positionIn(message, m + 1, e - 1);
    if (!p)
        return badPosition<AcceptFileRequest>();
    // The nick lies between 0xE6 and 0xA3; the address runs from after 0xA3 to the end.
    return AcceptFileRequest{*p, between(message, e, a), charsFrom(message, a + 1)};
}

Read<DeclineFileRequest> readDeclineFile(QByteArrayView message)
{
    const int m = expectCode(message, code(RequestCode::DeclineFile));
    if (m == 0)
        return wrongCode<DeclineFileRequest>();
    // The whole payload is taken as the nick, unchecked.
    return DeclineFileRequest{charsFrom(message, m + 1)};
}

Read<StartGameRequest> readStartGame(QByteArrayView message)
{
    const int m = expectCode(message, code(RequestCode::StartGame));
    if (m == 0)
        return wrongCode<StartGameRequest>();
    // The payload travels on untouched; the position matters only to answer
    // a starter while a game runs, so a bad one is left empty here.
    std::optional<int> position;
    const int s = findSeparator(message, SepSection);
    // Without 0xA7 the position stays empty, and the request is still accepted.
    if (s != 0)
        position = positionIn(message, m + 1, s - 1);
    // The payload is kept whole from the byte after the mark, position and separators included, so
    // that buildGameStarted can relay it.
    return StartGameRequest{position, charsFrom(message, m + 1)};
}

Read<CorrectAnswerRequest> readCorrectAnswer(QByteArrayView message)
{
    const int m = expectCode(message, code(RequestCode::CorrectAnswer));
    if (m == 0)
        return wrongCode<CorrectAnswerRequest>();
    return CorrectAnswerRequest{charsFrom(message, m + 1)};
}

Read<HistoryRequest> readHistory(QByteArrayView message)
{
    const int m = expectCode(message, code(RequestCode::History));
    if (m == 0)
        return wrongCode<HistoryRequest>();
    const int c = findSeparator(message, SepSection);
    if (c == 0)
        return missing<HistoryRequest>("no 0xA7 within the first 255 bytes");
    // The count lies between the CodeMark and 0xA7, bounded by MaxHistoryCount; the line number
    // runs from after 0xA7 to the end.
    const std::optional<int> count = parseDecimal(between(message, m, c), MaxHistoryCount);
    const std::optional<qint64> after = bigNumber(charsFrom(message, c + 1));
    // Both numbers are parsed before either is checked, so a single reason text covers a failure
    // of either one.
    if (!count || !after)
        return Read<HistoryRequest>::reject("count or line number is not a decimal number");
    return HistoryRequest{*count, *after};
}

Read<ModeratorLoginRequest> readModeratorLogin(QByteArrayView message)
{
    const int m = expectCode(message, code(RequestCode::ModeratorLogin));
    if (m == 0)
        return wrongCode<ModeratorLoginRequest>();
    // The password is the whole payload and may be empty.
    return ModeratorLoginRequest{charsFrom(message, m + 1)};
}

// A file size: decimal digits, at most the largest file a transfer carries.
constexpr int MaxFileSize = 2147483647;

Read<FileSizeRequest> readFileSize(QByteArrayView message)
{
    const int m = expectCode(message, code(RequestCode::FileSize));
    if (m == 0)
        return wrongCode<FileSizeRequest>();
    // sliced(m) is 0-based, so it starts at the byte after the CodeMark. The bound equals the
    // largest int, so any accepted size fits the int result.
    const std::optional<int> size = parseDecimal(message.sliced(m), MaxFileSize);
    if (!size)
        return Read<FileSizeRequest>::reject("size is not a decimal number in 0..2147483647");
    return FileSizeRequest{*size};
}

Read<SecuredOfferRequest> readSecuredOffer(QByteArrayView message)
{
    const int m = expectCode(message, code(RequestCode::SecuredOffer));
    if (m == 0)
        return wrongCode<SecuredOfferRequest>();
    // A size equal to m means the CodeMark is the last byte; one more byte makes the payload
    // non-empty.
    if (message.size() > m)
        return Read<SecuredOfferRequest>::reject("the payload is not empty");
    return SecuredOfferRequest{};
}

namespace {

// nick A7 secret [A7 fingerprint] after the CodeMark at m: the secret 32
// lower-case hex digits, the fingerprint "SHA256:" and 64 of them.
const char *readSecretFields(QByteArrayView message, int m, QByteArray *nick, QByteArray *secret,
                             QByteArray *fingerprint)
{
    // Only the first 0xA7 goes through findSeparator and its 255-byte limit. The optional second
    // one is searched for in rest with indexOf, with no limit.
    const int s = findSeparator(message, SepSection);
    if (s == 0)
        return "no 0xA7 within the first 255 bytes";
    *nick = between(message, m, s);
    const QByteArray rest = charsFrom(message, s + 1);
    // Everything after the second 0xA7 goes to the fingerprint, so a third 0xA7 is not split off
    // but makes the fingerprint fail its check.
    const qsizetype f = rest.indexOf(SepSection);
    *secret = f < 0 ? rest : rest.left(f);
    *fingerprint = f < 0 ? QByteArray() : rest.mid(f + 1);
    // The check accepts exactly length characters drawn from 0-9 and a-f; upper-case A-F fails.
    auto lowerHex = [](QByteArrayView digits, qsizetype length) {
        if (digits.size() != length)
            return false;
        for (char c : digits)
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
                return false;
        return true;
    };
    // The checks run in order: nick, secret, fingerprint. The outputs are written before the
    // checks, so on a rejection they may hold partial fields, which the callers discard with the
    // request.
    if (nick->isEmpty())
        return "no nick";
    if (!lowerHex(*secret, 32))
        return "the secret is not 32 lower-case hex digits";
    // "SHA256:" is 7 bytes, so sliced(7) is the digit part, and a passing fingerprint is 71 bytes
    // in all. A trailing 0xA7 with nothing after it leaves an empty fingerprint, which fails.
    if (f >= 0 && !(fingerprint->startsWith("SHA256:") && lowerHex(QByteArrayView(*fingerprint).sliced(7), 64)))
        return "the fingerprint is not SHA256: and 64 lower-case hex digits";
    // nullptr means success; callers test the returned text, not the outputs.
    return nullptr;
}

// nick A7 port after the CodeMark at m: a nick, and a port from 1 to 65535.
const char *readPortFields(QByteArrayView message, int m, QByteArray *nick, quint16 *port)
{
    const int s = findSeparator(message, SepSection);
    if (s == 0)
        return "no 0xA7 within the first 255 bytes";
    *nick = between(message, m, s);
    if (nick->isEmpty())
        return "no nick";
    // The bound of 65535 lets the cast below keep the value whole. Zero passes the bound, so it is
    // refused separately.
    const std::optional<int> read = parseDecimal(charsFrom(message, s + 1), 65535);
    if (!read || *read == 0)
        return "the port is not a decimal number in 1..65535";
    *port = quint16(*read);
    return nullptr;
}

} // namespace

Read<ReceivingPortRequest> readReceivingPort(QByteArrayView message)
{
    const int m = expectCode(message, code(RequestCode::ReceivingPort));
    if (m == 0)
        return wrongCode<ReceivingPortRequest>();
    // Value-initialised, so the port starts at zero if readPortFields returns early.
    ReceivingPortRequest r{};
    if (const char *error = readPortFields(message, m, &r.nick, &r.port))
        return Read<ReceivingPortRequest>::reject(error);
    return r;
}

Read<TransferSecretRequest> readTransferSecret(QByteArrayView message)
{
    const int m = expectCode(message, code(RequestCode::TransferSecret));
    if (m == 0)
        return wrongCode<TransferSecretRequest>();
    TransferSecretRequest r;
    if (const char *error = readSecretFields(message, m, &r.nick, &r.secret, &r.fingerprint))
        return Read<TransferSecretRequest>::reject(error);
    return r;
}

// ================================================================= notices

QByteArray buildJoined(QByteArrayView nick)
{
    return buildMessage(code(NoticeCode::Joined), {nick});
}

QByteArray buildChatLine(QByteArrayView sayPayload)
{
    // The Say payload, "<nick> text", is relayed unchanged after the ChatLine code.
    return buildMessage(code(NoticeCode::ChatLine), {sayPayload});
}

QByteArray buildNickList(const QList<QByteArray> &nicks)
{
    // The reserved size counts each nick plus its trailing 0xA7.
    qsizetype size = 2;
    for (const QByteArray &nick : nicks)
        size += nick.size() + 1;
    QByteArray out = buildMessage(code(NoticeCode::NickList));
    out.reserve(size);
    for (const QByteArray &nick : nicks) {
        out.append(nick);
        // Every nick, the last one included, is followed by 0xA7, because readNickList reads only
        // text that ends in one.
        out.append(SepSection);
    }
    return out;
}

QByteArray buildPosition(int position, QByteArrayView password)
{
    // The position, then 0xA7, then the password text running to the end.
    return buildMessage(code(NoticeCode::Position), {decimal(position), Section, password});
}

QByteArray buildWhoIsName(QByteArrayView name)
{
    return buildMessage(code(NoticeCode::WhoIsName), {name});
}

QByteArray buildWhoIsHost(QByteArrayView host)
{
    return buildMessage(code(NoticeCode::WhoIsHost), {host});
}

QByteArray buildPrivateFrom(QByteArrayView senderNick, QByteArrayView text)
{
    // The sender, 0x60, then the text. readPrivateFrom takes the sender from the fixed character 3
    // up to the first 0x60.
    return buildMessage(code(NoticeCode::PrivateFrom), {senderNick, Grave, text});
}

QByteArray buildLeft(int position, int count)
{
    // The position and the count of users, separated by 0xA7. readLeft takes the position from
    // character 4 and the count from after 0xA7.
    return buildMessage(code(NoticeCode::Left), {decimal(position), Section, decimal(count)});
}

QByteArray buildNickChanged(int position, QByteArrayView nick)
{
    // The server copies the request's own CodeMark along with the position,
    // so the mark stands twice and the digits begin at byte 5.
    return buildMessage(code(NoticeCode::NickChanged), {Mark, decimal(position), Section, nick});
}

QByteArray buildKicked(QByteArrayView kicker, QByteArrayView reason)
{
    // The kicker, then 0xA7 and the reason. readKicked takes the kicker from the fixed character 4
    // and treats a 0xE6 there as the hidden moderator.
    return buildMessage(code(NoticeCode::Kicked), {kicker, Section, reason});
}

QByteArray buildModeratorOn(QByteArrayView password)
{
    return buildMessage(code(NoticeCode::ModeratorOn), {password});
}

QByteArray buildMadeModerator(QByteArrayView setter)
{
    return buildMessage(code(NoticeCode::MadeModerator), {setter});
}

QByteArray buildTopicSet(QByteArrayView setter, QByteArrayView topic)
{
    return buildMessage(code(NoticeCode::TopicSet), {setter, Section, topic});
}

QByteArray buildFrozen(QByteArrayView freezer)
{
    return buildMessage(code(NoticeCode::Frozen), {freezer});
}

QByteArray buildModeratorOff()
{
    return buildMessage(code(NoticeCode::ModeratorOff));
}

QByteArray buildFileOffered(QByteArrayView offererNick, QByteArrayView fileName)
{
    return buildMessage(code(NoticeCode::FileOffered), {offererNick, Section, fileName});
}

QByteArray buildFileAccepted(QByteArrayView accepterNick, QByteArrayView address)
{
    return buildMessage(code(NoticeCode::FileAccepted), {accepterNick, Section, address});
}

QByteArray buildFileDeclined()
{
    return buildMessage(code(NoticeCode::FileDeclined));
}

QByteArray buildGameStarted(QByteArrayView startGamePayload)
{
    return buildMessage(code(NoticeCode::GameStarted), {startGamePayload});
}

QByteArray buildGameWon(QByteArrayView correctAnswerPayload)
{
    return buildMessage(code(NoticeCode::GameWon), {correctAnswerPayload});
}

QByteArray buildGameBusy()
{
    return buildMessage(code(NoticeCode::GameBusy));
}

QByteArray buildModeratorGranted()
{
    return buildMessage(code(NoticeCode::ModeratorGranted));
}

QByteArray buildModeratorRefused()
{
    return buildMessage(code(NoticeCode::ModeratorRefused));
}

QByteArray buildNotModerator(RequestCode refused)
{
    // The refused request is named by its decimal code; readNotModerator accepts at most 99.
    return buildMessage(code(NoticeCode::NotModerator), {decimal(int(refused))});
}

QByteArray buildOfferAddress(QByteArrayView address)
{
    return buildMessage(code(NoticeCode::OfferAddress), {address});
}

QByteArray buildEarlierLine(qint64 id, qint64 time, NoticeCode kind, QByteArrayView payload)
{
    // Three 0xA7 separate the id, time and kind, and the payload comes last, so it may itself
    // contain 0xA7: readEarlierLine cuts only at the first three.
    return buildMessage(code(NoticeCode::EarlierLine),
                        {decimal(id), Section, decimal(time), Section, decimal(int(kind)), Section, payload});
}

QByteArray buildHistoryEnd(int count, qint64 latest)
{
    // Same layout as the History request: the count, 0xA7, then the latest line number.
    return buildMessage(code(NoticeCode::HistoryEnd), {decimal(count), Section, decimal(latest)});
}

QByteArray buildNumberedLine(qint64 id, QByteArrayView notice)
{
    // The notice is a whole built message with its own code; readNumberedLine checks that this
    // code is one of the kept kinds.
    return buildMessage(code(NoticeCode::NumberedLine), {decimal(id), Section, notice});
}

QByteArray buildCurrentTopic(QByteArrayView setter, QByteArrayView topic)
{
    return buildMessage(code(NoticeCode::CurrentTopic), {setter, Section, topic});
}

QByteArray buildUserRemoved(RequestCode request, int position, QByteArrayView moderator, QByteArrayView reason)
{
    // Four fields with the reason last, so the reason may hold 0xA7. readUserRemoved accepts only
    // a Kick or Freeze code in the first field.
    return buildMessage(code(NoticeCode::UserRemoved), {decimal(int(request)), Section, decimal(position),
                                                       Section, moderator, Section, reason});
}

QByteArray buildModerationRelayed(RequestCode request, QByteArrayView nick)
{
    // The request code and, after 0xA7, the nick; the reader accepts only Kick or Freeze.
    return buildMessage(code(NoticeCode::ModerationRelayed), {decimal(int(request)), Section, nick});
}

QByteArray buildOfferSize(qint64 size)
{
    return buildMessage(code(NoticeCode::OfferSize), {QByteArray::number(size)});
}

QByteArray buildOfferSecured(bool offererEncrypted)
{
    // The single byte "1" or "0" is exactly what readOfferSecured accepts.
    return buildMessage(code(NoticeCode::OfferSecured), {offererEncrypted ? QByteArrayView("1") : QByteArrayView("0")});
}

QByteArray buildTransferKey(QByteArrayView accepter, QByteArrayView secret, QByteArrayView fingerprint)
{
    // As with buildTransferSecret, the fingerprint and its 0xA7 are present only when a
    // fingerprint is given.
    if (fingerprint.isEmpty())
        return buildMessage(code(NoticeCode::TransferKey), {accepter, Section, secret});
    return buildMessage(code(NoticeCode::TransferKey), {accepter, Section, secret, Section, fingerprint});
}

QByteArray buildAccepterPort(QByteArrayView accepter, quint16 port)
{
    return buildMessage(code(NoticeCode::AccepterPort), {accepter, Section, decimal(port)});
}

QByteArray buildNickTaken(QByteArrayView nick)
{
    return buildMessage(code(NoticeCode::NickTaken), {nick});
}

Read<NoticeCode> readNoticeCode(QByteArrayView message, bool framed)
{
    // Same three ordered checks as readRequestCode, against the set of notice codes instead.
    if (markPosition(message) == 0)
        return Read<NoticeCode>::reject("no CodeMark");
    const std::optional<int> c = readCode(message);
    if (!c)
        return Read<NoticeCode>::reject("code is not a decimal number");
    if (!isNoticeCode(*c, framed))
        return Read<NoticeCode>::reject("not a notice code");
    return NoticeCode(*c);
}

Read<JoinedNotice> readJoined(QByteArrayView message)
{
    const int m = expectCode(message, code(NoticeCode::Joined));
    if (m == 0)
        return wrongCode<JoinedNotice>();
    // The nick is the whole payload, taken unchecked.
    return JoinedNotice{charsFrom(message, m + 1)};
}

Read<ChatLineNotice> readChatLine(QByteArrayView message)
{
    const int m = expectCode(message, code(NoticeCode::ChatLine));
    if (m == 0)
        return wrongCode<ChatLineNotice>();
    return ChatLineNotice{charsFrom(message, m + 1)};
}

Read<NickListNotice> readNickList(QByteArrayView message)
{
    if (expectCode(message, code(NoticeCode::NickList)) == 0)
        return wrongCode<NickListNotice>();
    // The client walks the list from the fixed character 3 to its end, past
    // byte 255 if need be. Text after the last 0xA7 is not a nick, and the
    // server never has more than MaxUsers users: nicks beyond are dropped.
    constexpr int Start = 3;
    int start = Start;
    // Nicks "ab" and "c" traced from character 3: the first 0xA7 is at 5, and chars(3, 4) gives
    // "ab". Then start is 6, the next 0xA7 is at 7, and chars(6, 6) gives "c". Then start is 8, no
    // 0xA7 is found, and the loop ends.
    int s = findByte(message, SepSection, start);
    // A message with no 0xA7 after character 3 is rejected rather than read as a list.
    if (s == 0)
        return missing<NickListNotice>("no 0xA7");
    NickListNotice out;
    // The count test stops after MaxUsers nicks, even when more 0xA7 follow.
    while (s != 0 && out.nicks.size() < MaxUsers) {
        out.nicks.append(chars(message, start, s - 1));
        start = s + 1;
        s = findByte(message, SepSection, start);
    }
    return out;
}

Read<PositionNotice> readPosition(QByteArrayView message)
{
    const int m = expectCode(message, code(NoticeCode::Position));
    if (m == 0)
        return wrongCode<PositionNotice>();
    const int s = findSeparator(message, SepSection);
    if (s == 0)
        return missing<PositionNotice>("no 0xA7 within the first 255 bytes");
    // The position lies between the CodeMark and 0xA7; the password runs from after it to the end.
    const std::optional<int> p = positionIn(message, m + 1, s - 1);
    if (!p)
        return badPosition<PositionNotice>();
    return PositionNotice{*p, charsFrom(message, s + 1)};
}

Read<WhoIsNameNotice> readWhoIsName(QByteArrayView message)
{
    const int m = expectCode(message, code(NoticeCode::WhoIsName));
    if (m == 0)
        return wrongCode<WhoIsNameNotice>();
    return WhoIsNameNotice{charsFrom(message, m + 1)};
}

Read<WhoIsHostNotice> readWhoIsHost(QByteArrayView message)
{
    const int m = expectCode(message, code(NoticeCode::WhoIsHost));
    if (m == 0)
        return wrongCode<WhoIsHostNotice>();
    return WhoIsHostNotice{charsFrom(message, m + 1)};
}

Read<PrivateFromNotice> readPrivateFrom(QByteArrayView message)
{
    if (expectCode(message, code(NoticeCode::PrivateFrom)) == 0)
        return wrongCode<PrivateFromNotice>();
    const int g = findSeparator(message, SepGrave);
    if (g == 0)
        return missing<PrivateFromNotice>("no 0x60 within the first 255 bytes");
    // The sender starts at the fixed character 3.
    return PrivateFromNotice{chars(message, 3, g - 1), charsFrom(message, g + 1)};
}

Read<LeftNotice> readLeft(QByteArrayView message)
{
    if (expectCode(message, code(NoticeCode::Left)) == 0)
        return wrongCode<LeftNotice>();
    const int s = findSeparator(message, SepSection);
    if (s == 0)
        return missing<LeftNotice>("no 0xA7 within the first 255 bytes");
    // The position starts at the fixed character 4.
    const std::optional<int> p = positionIn(message, 4, s - 1);
    if (!p)
        return badPosition<LeftNotice>();
    // The count is the rest of the message: the users still connected.
    const std::optional<int> n = parseDecimal(message.sliced(s), MaxUsers);
    if (!n)
        return Read<LeftNotice>::reject("count is not a decimal number in 0..100");
    return LeftNotice{*p, *n};
}

Read<NickChangedNotice> readNickChanged(QByteArrayView message)
{
    if (expectCode(message, code(NoticeCode::NickChanged)) == 0)
        return wrongCode<NickChangedNotice>();
    // The search for 0xA7 starts at character 3, not at the first byte.
    const int s = findSeparator(message, SepSection, 3);
    if (s == 0)
        return missing<NickChangedNotice>("no 0xA7 within the first 255 bytes");
    // Character 4 is the second CodeMark; the position starts at the fixed
    // character 5.
    const std::optional<int> p = positionIn(message, 5, s - 1);
    if (!p)
        return badPosition<NickChangedNotice>();
    // The new nick runs from after 0xA7 to the end.
    return NickChangedNotice{*p, charsFrom(message, s + 1)};
}

namespace {

// Character 4 of a two-digit notice is the first payload byte; a lone 0xE6
// there is the totally hidden moderator.
bool silentAt4(QByteArrayView message)
{
    // message[3] is 0-based, so it is character 4; a message shorter than 4 bytes is never silent.
    return message.size() >= 4 && message[3] == SepAe;
}

} // namespace

Read<KickedNotice> readKicked(QByteArrayView message)
{
    if (expectCode(message, code(NoticeCode::Kicked)) == 0)
        return wrongCode<KickedNotice>();
    const int c = findSeparator(message, SepSection);
    if (c == 0)
        return missing<KickedNotice>("no 0xA7 within the first 255 bytes");
    // The kicker runs from character 4 to just before the first 0xA7, and the reason from after
    // it. The silent flag comes from character 4 alone, so a hidden kicker still yields its kicker
    // text.
    return KickedNotice{chars(message, 4, c - 1), charsFrom(message, c + 1), silentAt4(message)};
}

Read<ModeratorOnNotice> readModeratorOn(QByteArrayView message)
{
    if (expectCode(message, code(NoticeCode::ModeratorOn)) == 0)
        return wrongCode<ModeratorOnNotice>();
    // The payload is read from the fixed character 4 to the end, not from the byte after the
    // CodeMark.
    return ModeratorOnNotice{charsFrom(message, 4)};
}

Read<MadeModeratorNotice> readMadeModerator(QByteArrayView message)
{
    if (expectCode(message, code(NoticeCode::MadeModerator)) == 0)
        return wrongCode<MadeModeratorNotice>();
    // Same fixed start at character 4 as readModeratorOn.
    return MadeModeratorNotice{charsFrom(message, 4)};
}

Read<TopicSetNotice> readTopicSet(QByteArrayView message)
{
    const int m = expectCode(message, code(NoticeCode::TopicSet));
    if (m == 0)
        return wrongCode<TopicSetNotice>();
    const int c = findSeparator(message, SepSection);
    if (c == 0)
        return missing<TopicSetNotice>("no 0xA7 within the first 255 bytes");
    // The setter lies before the first 0xA7, and the topic runs from after it, so the topic may
    // hold 0xA7.
    return TopicSetNotice{between(message, m, c), charsFrom(message, c + 1)};
}

Read<FrozenNotice> readFrozen(QByteArrayView message)
{
    const int m = expectCode(message, code(NoticeCode::Frozen));
    if (m == 0)
        return wrongCode<FrozenNotice>();
    // Unlike readKicked, the freezer is taken from the byte after the CodeMark, while silentAt4
    // still tests the fixed character 4.
    return FrozenNotice{charsFrom(message, m + 1), silentAt4(message)};
}

Read<EmptyNotice> readModeratorOff(QByteArrayView message)
{
    if (expectCode(message, code(NoticeCode::ModeratorOff)) == 0)
        return wrongCode<EmptyNotice>();
    // Notices without a payload check only the code; any bytes after the mark are ignored.
    return EmptyNotice{};
}

Read<FileOfferedNotice> readFileOffered(QByteArrayView message)
{
    const int m = expectCode(message, code(NoticeCode::FileOffered));
    if (m == 0)
        return wrongCode<FileOfferedNotice>();
    const int a = findSeparator(message, SepSection);
    if (a == 0)
        return missing<FileOfferedNotice>("no 0xA7 within the first 255 bytes");
    // The offerer's nick lies between the CodeMark and 0xA7; the file name runs from after 0xA7 to
    // the end.
    return FileOfferedNotice{between(message, m, a), charsFrom(message, a + 1)};
}

Read<FileAcceptedNotice> readFileAccepted(QByteArrayView message)
{
    const int m = expectCode(message, code(NoticeCode::FileAccepted));
    if (m == 0)
        return wrongCode<FileAcceptedNotice>();
    const int a = findSeparator(message, SepSection);
    if (a == 0)
        return missing<FileAcceptedNotice>("no 0xA7 within the first 255 bytes");
    // The accepter's nick lies before 0xA7; the address runs from after it to the end.
    return FileAcceptedNotice{between(message, m, a), charsFrom(message, a + 1)};
}

Read<EmptyNotice> readFileDeclined(QByteArrayView message)
{
    if (expectCode(message, code(NoticeCode::FileDeclined)) == 0)
        return wrongCode<EmptyNotice>();
    return EmptyNotice{};
}

Read<GameStartedNotice> readGameStarted(QByteArrayView message)
{
    const int m = expectCode(message, code(NoticeCode::GameStarted));
    if (m == 0)
        return wrongCode<GameStartedNotice>();
    const int c1 = findSeparator(message, SepSection);
    if (c1 == 0)
        return missing<GameStartedNotice>("no 0xA7 within the first 255 bytes");
    const int c2 = findSeparator(message, SepAe);
    if (c2 == 0)
        return missing<GameStartedNotice>("no 0xE6 within the first 255 bytes");
    const int c3 = findSeparator(message, SepPlusMinus);
    if (c3 == 0)
        return missing<GameStartedNotice>("no 0xB1 within the first 255 bytes");
    // The position lies before 0xA7. The three texts follow in the order buildStartGame wrote
    // them: answer, question, then the hint after 0xB1.
    const std::optional<int> p = positionIn(message, m + 1, c1 - 1);
    if (!p)
        return badPosition<GameStartedNotice>();
    return GameStartedNotice{*p, between(message, c1, c2), between(message, c2, c3), charsFrom(message, c3 + 1)};
}

Read<GameWonNotice> readGameWon(QByteArrayView message)
{
    const int m = expectCode(message, code(NoticeCode::GameWon));
    if (m == 0)
        return wrongCode<GameWonNotice>();
    const int c = findSeparator(message, SepSection);
    if (c == 0)
        return missing<GameWonNotice>("no 0xA7 within the first 255 bytes");
    // The relayed CorrectAnswer payload holds a position before 0xA7 and the answer after it.
    const std::optional<int> p = positionIn(message, m + 1, c - 1);
    if (!p)
        return badPosition<GameWonNotice>();
    return GameWonNotice{*p, charsFrom(message, c + 1)};
}

Read<EmptyNotice> readGameBusy(QByteArrayView message)
{
    if (expectCode(message, code(NoticeCode::GameBusy)) == 0)
        return wrongCode<EmptyNotice>();
    return EmptyNotice{};
}

Read<EmptyNotice> readModeratorGranted(QByteArrayView message)
{
    if (expectCode(message, code(NoticeCode::ModeratorGranted)) == 0)
        return wrongCode<EmptyNotice>();
    return EmptyNotice{};
}

Read<EmptyNotice> readModeratorRefused(QByteArrayView message)
{
    if (expectCode(message, code(NoticeCode::ModeratorRefused)) == 0)
        return wrongCode<EmptyNotice>();
    return EmptyNotice{};
}

Read<NotModeratorNotice> readNotModerator(QByteArrayView message)
{
    const int m = expectCode(message, code(NoticeCode::NotModerator));
    if (m == 0)
        return wrongCode<NotModeratorNotice>();
    // The whole payload must be one decimal code from 0 to 99.
    const std::optional<int> c = parseDecimal(message.sliced(m), 99);
    if (!c)
        return Read<NotModeratorNotice>::reject("request code is not a decimal number in 0..99");
    return NotModeratorNotice{*c};
}

Read<OfferAddressNotice> readOfferAddress(QByteArrayView message)
{
    const int m = expectCode(message, code(NoticeCode::OfferAddress));
    if (m == 0)
        return wrongCode<OfferAddressNotice>();
    return OfferAddressNotice{charsFrom(message, m + 1)};
}

Read<EarlierLineNotice> readEarlierLine(QByteArrayView message)
{
    const int m = expectCode(message, code(NoticeCode::EarlierLine));
    if (m == 0)
        return wrongCode<EarlierLineNotice>();
    const int c1 = findSeparator(message, SepSection);
    // Each later 0xA7 is searched for from the byte after the previous one. A missing separator
    // leaves the later positions at 0, so testing c3 covers all three.
    const int c2 = c1 == 0 ? 0 : findSeparator(message, SepSection, c1 + 1);
    const int c3 = c2 == 0 ? 0 : findSeparator(message, SepSection, c2 + 1);
    if (c3 == 0)
        return missing<EarlierLineNotice>("fewer than three 0xA7 within the first 255 bytes");
    const std::optional<qint64> id = bigNumber(between(message, m, c1));
    const std::optional<qint64> time = bigNumber(between(message, c1, c2));
    // The kind is bounded at 99 before isKeptNotice narrows it further.
    const std::optional<int> kind = parseDecimal(between(message, c2, c3), 99);
    // The numbers are checked before the kind, so a message bad in both reports the numbers.
    if (!id || !time)
        return Read<EarlierLineNotice>::reject("line number or time is not a decimal number");
    if (!kind || !isKeptNotice(*kind))
        return Read<EarlierLineNotice>::reject("kind is not 3, 15 or 23");
    // The payload runs from after the third 0xA7 to the end.
    return EarlierLineNotice{*id, *time, NoticeCode(*kind), charsFrom(message, c3 + 1)};
}

Read<HistoryEndNotice> readHistoryEnd(QByteArrayView message)
{
    const int m = expectCode(message, code(NoticeCode::HistoryEnd));
    if (m == 0)
        return wrongCode<HistoryEndNotice>();
    const int c = findSeparator(message, SepSection);
    if (c == 0)
        return missing<HistoryEndNotice>("no 0xA7 within the first 255 bytes");
    // Same two fields and bounds as readHistory, and the same shared reason text.
    const std::optional<int> count = parseDecimal(between(message, m, c), MaxHistoryCount);
    const std::optional<qint64> latest = bigNumber(charsFrom(message, c + 1));
    if (!count || !latest)
        return Read<HistoryEndNotice>::reject("count or line number is not a decimal number");
    return HistoryEndNotice{*count, *latest};
}

Read<NumberedLineNotice> readNumberedLine(QByteArrayView message)
{
    const int m = expectCode(message, code(NoticeCode::NumberedLine));
    if (m == 0)
        return wrongCode<NumberedLineNotice>();
    const int c = findSeparator(message, SepSection);
    if (c == 0)
        return missing<NumberedLineNotice>("no 0xA7 within the first 255 bytes");
    const std::optional<qint64> id = bigNumber(between(message, m, c));
    if (!id)
        return Read<NumberedLineNotice>::reject("line number is not a decimal number");
    const QByteArray notice = charsFrom(message, c + 1);
    // readCode reads the wrapped notice's own code. The notice is returned whole, code and mark
    // included, so it can be read again later by its own reader.
    const std::optional<int> inner = readCode(notice);
    if (!inner || !isKeptNotice(*inner))
        return Read<NumberedLineNotice>::reject("the numbered notice is not 3, 15 or 23");
    return NumberedLineNotice{*id, notice};
}

namespace {

// The request code a framed moderation notice names: a kick or a freeze.
std::optional<int> removalRequest(QByteArrayView digits)
{
    // Any decimal other than the Kick or Freeze code is refused, even one that is a valid request
    // code.
    const std::optional<int> c = parseDecimal(digits, 99);
    if (!c || (*c != int(RequestCode::Kick) && *c != int(RequestCode::Freeze)))
        return std::nullopt;
    return c;
}

} // namespace

Read<CurrentTopicNotice> readCurrentTopic(QByteArrayView message)
{
    const int m = expectCode(message, code(NoticeCode::CurrentTopic));
    if (m == 0)
        return wrongCode<CurrentTopicNotice>();
    const int c = findSeparator(message, SepSection);
    if (c == 0)
        return missing<CurrentTopicNotice>("no 0xA7 within the first 255 bytes");
    return CurrentTopicNotice{between(message, m, c), charsFrom(message, c + 1)};
}

Read<UserRemovedNotice> readUserRemoved(QByteArrayView message)
{
    const int m = expectCode(message, code(NoticeCode::UserRemoved));
    if (m == 0)
        return wrongCode<UserRemovedNotice>();
    // code A7 position A7 moderator A7 reason: the reason is the last field
    // and may hold anything.
    const QByteArrayView payload = message.sliced(m);
    // Indexes here are 0-based within the payload, which starts at the byte after the CodeMark.
    const qsizetype a = payload.indexOf(SepSection);
    const qsizetype b = a < 0 ? -1 : payload.indexOf(SepSection, a + 1);
    const qsizetype c = b < 0 ? -1 : payload.indexOf(SepSection, b + 1);
    // The third 0xA7 sits at byte m + c + 1 of the message, and it must fall within the first
    // MaxSeparatorPosition bytes. With m = 3 and a limit of 255, c may be at most 251.
    if (c < 0 || m + c >= MaxSeparatorPosition)
        return missing<UserRemovedNotice>("fewer than three 0xA7 within the first 255 bytes");
    const std::optional<int> request = removalRequest(payload.first(a));
    if (!request)
        return Read<UserRemovedNotice>::reject("request code is neither 7 nor 10");
    // This takes the bytes strictly between the first two 0xA7: with a = 2 and b = 5, it takes two
    // bytes starting at index 3.
    const std::optional<int> position = parseDecimal(payload.sliced(a + 1, b - a - 1), MaxUsers - 1);
    if (!position)
        return badPosition<UserRemovedNotice>();
    // The moderator is copied so that it can both be stored and compared. The hidden flag is set
    // only on an exact match with TotallyHidden.
    const QByteArray moderator = payload.sliced(b + 1, c - b - 1).toByteArray();
    return UserRemovedNotice{*request, *position, moderator, payload.sliced(c + 1).toByteArray(),
                             moderator == QByteArrayView(TotallyHidden)};
}

Read<ModerationRelayedNotice> readModerationRelayed(QByteArrayView message)
{
    const int m = expectCode(message, code(NoticeCode::ModerationRelayed));
    if (m == 0)
        return wrongCode<ModerationRelayedNotice>();
    const int c = findSeparator(message, SepSection);
    if (c == 0)
        return missing<ModerationRelayedNotice>("no 0xA7 within the first 255 bytes");
    // Starting at 0-based index m, the byte after the mark, a length of c - m - 1 stops just
    // before the 0xA7 at position c. With m = 3 and c = 6, it takes two bytes from index 3.
    const std::optional<int> request = removalRequest(message.sliced(m, c - m - 1));
    if (!request)
        return Read<ModerationRelayedNotice>::reject("request code is neither 7 nor 10");
    return ModerationRelayedNotice{*request, charsFrom(message, c + 1)};
}

Read<OfferSizeNotice> readOfferSize(QByteArrayView message)
{
    const int m = expectCode(message, code(NoticeCode::OfferSize));
    if (m == 0)
        return wrongCode<OfferSizeNotice>();
    // Same bound as readFileSize, so every accepted size fits an int.
    const std::optional<int> size = parseDecimal(message.sliced(m), MaxFileSize);
    if (!size)
        return Read<OfferSizeNotice>::reject("size is not a decimal number in 0..2147483647");
    return OfferSizeNotice{*size};
}

Read<OfferSecuredNotice> readOfferSecured(QByteArrayView message)
{
    const int m = expectCode(message, code(NoticeCode::OfferSecured));
    if (m == 0)
        return wrongCode<OfferSecuredNotice>();
    const QByteArrayView payload = message.sliced(m);
    // Exactly one byte, "1" or "0"; anything else, including an empty payload, is rejected.
    if (payload != "1" && payload != "0")
        return Read<OfferSecuredNotice>::reject("the payload is not 1 or 0");
    return OfferSecuredNotice{payload == "1"};
}

Read<TransferKeyNotice> readTransferKey(QByteArrayView message)
{
    const int m = expectCode(message, code(NoticeCode::TransferKey));
    if (m == 0)
        return wrongCode<TransferKeyNotice>();
    TransferKeyNotice n;
    // The layout and checks are shared with readTransferSecret through readSecretFields.
    if (const char *error = readSecretFields(message, m, &n.nick, &n.secret, &n.fingerprint))
        return Read<TransferKeyNotice>::reject(error);
    return n;
}

Read<AccepterPortNotice> readAccepterPort(QByteArrayView message)
{
    const int m = expectCode(message, code(NoticeCode::AccepterPort));
    if (m == 0)
        return wrongCode<AccepterPortNotice>();
    AccepterPortNotice n{};
    // The layout and checks are shared with readReceivingPort through readPortFields.
    if (const char *error = readPortFields(message, m, &n.nick, &n.port))
        return Read<AccepterPortNotice>::reject(error);
    return n;
}

Read<NickTakenNotice> readNickTaken(QByteArrayView message)
{
    const int m = expectCode(message, code(NoticeCode::NickTaken));
    if (m == 0)
        return wrongCode<NickTakenNotice>();
    // The nick is the whole payload, taken unchecked.
    return NickTakenNotice{charsFrom(message, m + 1)};
}

} // namespace chat
