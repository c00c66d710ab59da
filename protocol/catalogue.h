#pragma once

#include "codes.h"
#include "message.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <optional>
#include <utility>

// The catalogue: one builder per request and notice giving exactly the bytes
// that travel, and one reader per message reading it exactly as its receiver
// does (the server for requests, the client for notices). Builders and
// readers speak the Unicode layout (codes.h: UTF-8 text, F4 below being the
// CodeMark 0xFF, A7 the SepSection 0xFE and so on); a connection of the
// legacy wire reads and writes the same messages through the byte map of
// wireform.h, so these are the builder and reader of both wires. A reader returns its
// fields or a rejection with a short reason; it never reads past the end of
// the message, never loops on it and never allocates beyond its size.
//
// Layouts ('+' joins, F4 = CodeMark; positions count from 1):
//  requests                                      notices
//   1  nick ` name ! host                         2  nick
//   2  "<" nick "> " text                         3  payload of request 2
//   3  pos ` nick                                 4  nick A7 nick A7 ... nick A7
//   4  pos ` nick ! text                          5  pos A7 password
//   5  pos                                        6  name          7 host
//   6  pos A7 newnick                             8  nick ` text
//   7  id A7 nick E6 reason                      10  pos A7 count
//   8  id A7 nick                                11  F4 pos A7 newnick (CodeMark twice)
//   9  id A7 topic                               12  kicker A7 reason
//  10  id A7 nick                                13  password   14 setter
//  12  pos E6 nick A7 file                       15  setter A7 topic
//  13  pos E6 nick A3 address                    16  freezer    17 (empty)
//  14  nick                                      19  nick A7 file
//  15  pos A7 answer E6 question B1 hint         20  nick A7 address
//  16  pos A7 answer                             21  (empty)
//                                                22  payload of request 15
//                                                23  payload of request 16
//                                                24  (empty)
// framed transport only:
//  25  password                                  25  (empty)   26 (empty)
//                                                27  code of the refused request
//                                                28  address   29 nick
//  30  count A7 after                            30  id A7 time A7 kind A7 payload
//                                                31  count A7 latest
//                                                32  id A7 notice (3, 15 or 23 whole)

namespace chat {

// The result of a reader: the fields, or the reason the message was refused.
template <typename T>
class Read
{
public:
    Read(T value) : m_value(std::move(value)) {}
    static Read reject(const char *reason)
    {
        Read r;
        r.m_reason = reason;
        return r;
    }
    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const T &operator*() const { return *m_value; }
    const T *operator->() const { return &*m_value; }
    const T &value() const { return *m_value; }
    // Short English reason for a rejection; empty when ok().
    const char *reason() const { return m_reason; }

private:
    Read() = default;
    std::optional<T> m_value;
    const char *m_reason = "";
};

// How a moderator appears in requests 7 to 10.
struct Identity
{
    enum class Kind { Known, Unknown, TotallyUnknown };
    Kind kind = Kind::Known;
    int position = 0; // only for Known

    static Identity known(int position) { return {Kind::Known, position}; }
    static Identity unknown() { return {Kind::Unknown, 0}; }
    static Identity totallyUnknown() { return {Kind::TotallyUnknown, 0}; }
    bool operator==(const Identity &) const = default;
};

// Texts the server puts in place of a hidden moderator's nick.
inline constexpr char HiddenKicker[] = "????";     // notice 12, identity "?"
inline constexpr char HiddenModerator[] = "???";   // notices 14, 15, 16, identity "?"
inline const QByteArray TotallyHidden = QByteArray(1, SepAe); // notices 12, 16, identity 0x60

// ---------------------------------------------------------------- requests
// Builders (client side). Positions are written in decimal.
QByteArray buildRegister(QByteArrayView nick, QByteArrayView name, QByteArrayView host);
QByteArray buildSay(QByteArrayView nick, QByteArrayView text);            // "<nick> text"
QByteArray buildWhoIs(int position, QByteArrayView nick);
QByteArray buildPrivate(int position, QByteArrayView nick, QByteArrayView text);
QByteArray buildQuit(int position);
QByteArray buildChangeNick(int position, QByteArrayView nick);
// Totally unknown kicks carry "@" as their reason whatever `reason` holds.
QByteArray buildKick(Identity who, QByteArrayView nick, QByteArrayView reason);
// Known or Unknown. These requests have no totally unknown form: a
// TotallyUnknown identity is written as its 0x60 all the same, and the server
// refuses it as a position that is not decimal.
QByteArray buildSetModerator(Identity who, QByteArrayView nick);
QByteArray buildSetTopic(Identity who, QByteArrayView topic);
QByteArray buildFreeze(Identity who, QByteArrayView nick);
QByteArray buildOfferFile(int position, QByteArrayView nick, QByteArrayView fileName);
QByteArray buildAcceptFile(int position, QByteArrayView nick, QByteArrayView address);
QByteArray buildDeclineFile(QByteArrayView nick);
QByteArray buildStartGame(int position, QByteArrayView answer, QByteArrayView question, QByteArrayView hint);
QByteArray buildCorrectAnswer(int position, QByteArrayView answer);
QByteArray buildModeratorLogin(QByteArrayView password);                 // framed only
// Framed only: at most `count` of the room's latest lines, of those after line
// number `after` (0: from the start).
QByteArray buildHistory(int count, qint64 after);
QByteArray buildFileSize(qint64 size);                                    // framed only
// Framed only: the next OfferFile can be bound by a secret (request 40); the
// accepter's secret (32 lower-case hex digits) and, for a transfer inside TLS,
// the fingerprint of its transfer certificate for `offerer`'s offer (41).
QByteArray buildSecuredOffer();
QByteArray buildTransferSecret(QByteArrayView offerer, QByteArrayView secret, QByteArrayView fingerprint);
// Framed only: the port on which this accepter of `offerer`'s offer receives
// its file (42).
QByteArray buildReceivingPort(QByteArrayView offerer, quint16 port);

// Readers (server side). Positions must be decimal and within 0..99.
struct RegisterRequest { QByteArray nick, name, host; };
struct SayRequest { QByteArray payload; };                         // everything after the CodeMark
struct WhoIsRequest { int position; QByteArray nick; };
struct PrivateRequest { int position; QByteArray nick, text; };
struct QuitRequest { int position; };
struct ChangeNickRequest { int position; QByteArray nick; };
// With a totally unknown kicker the reason is returned as it came ("@" from
// our client); the server does not use it.
struct KickRequest { Identity who; QByteArray nick, reason; };
struct SetModeratorRequest { Identity who; QByteArray nick; };
struct SetTopicRequest { Identity who; QByteArray topic; };
struct FreezeRequest { Identity who; QByteArray nick; };
struct OfferFileRequest { int position; QByteArray nick, fileName; };
struct AcceptFileRequest { int position; QByteArray nick, address; };
struct DeclineFileRequest { QByteArray nick; };
// The server reads the starter's position only while a game runs, so a bad
// position is not a rejection here: `position` is then empty.
struct StartGameRequest { std::optional<int> position; QByteArray payload; };
struct CorrectAnswerRequest { QByteArray payload; };
// The whole payload, as it came; the server judges it.
struct ModeratorLoginRequest { QByteArray password; };
// count 0..MaxHistoryCount, after a line number (0: none).
struct HistoryRequest { int count; qint64 after; };
inline constexpr int MaxHistoryCount = 100000;
struct FileSizeRequest { qint64 size; }; // decimal, 0..2147483647
struct SecuredOfferRequest {};          // empty payload
// nick A7 secret [A7 fingerprint]: 32 lower-case hex digits, "SHA256:" + 64
struct TransferSecretRequest { QByteArray nick, secret, fingerprint; };
// nick A7 port: decimal, 1..65535
struct ReceivingPortRequest { QByteArray nick; quint16 port; };

// The request code, accepted only when it is one of the catalogue's for the
// transport the message came over (isRequestCode).
Read<RequestCode> readRequestCode(QByteArrayView message, bool framed = false);

Read<RegisterRequest> readRegister(QByteArrayView message);
Read<SayRequest> readSay(QByteArrayView message);
Read<WhoIsRequest> readWhoIs(QByteArrayView message);
Read<PrivateRequest> readPrivate(QByteArrayView message);
Read<QuitRequest> readQuit(QByteArrayView message);
Read<ChangeNickRequest> readChangeNick(QByteArrayView message);
Read<KickRequest> readKick(QByteArrayView message);
Read<SetModeratorRequest> readSetModerator(QByteArrayView message);
Read<SetTopicRequest> readSetTopic(QByteArrayView message);
Read<FreezeRequest> readFreeze(QByteArrayView message);
Read<OfferFileRequest> readOfferFile(QByteArrayView message);
Read<AcceptFileRequest> readAcceptFile(QByteArrayView message);
Read<DeclineFileRequest> readDeclineFile(QByteArrayView message);
Read<StartGameRequest> readStartGame(QByteArrayView message);
Read<CorrectAnswerRequest> readCorrectAnswer(QByteArrayView message);
Read<ModeratorLoginRequest> readModeratorLogin(QByteArrayView message);
Read<HistoryRequest> readHistory(QByteArrayView message);
Read<FileSizeRequest> readFileSize(QByteArrayView message);
Read<SecuredOfferRequest> readSecuredOffer(QByteArrayView message);
Read<TransferSecretRequest> readTransferSecret(QByteArrayView message);
Read<ReceivingPortRequest> readReceivingPort(QByteArrayView message);

// ----------------------------------------------------------------- notices
// Builders (server side).
QByteArray buildJoined(QByteArrayView nick);
QByteArray buildChatLine(QByteArrayView sayPayload);
QByteArray buildNickList(const QList<QByteArray> &nicks);   // every nick followed by A7
QByteArray buildPosition(int position, QByteArrayView password);
QByteArray buildWhoIsName(QByteArrayView name);
QByteArray buildWhoIsHost(QByteArrayView host);
QByteArray buildPrivateFrom(QByteArrayView senderNick, QByteArrayView text);
QByteArray buildLeft(int position, int count);
QByteArray buildNickChanged(int position, QByteArrayView nick); // "11" F4 F4 pos A7 nick
QByteArray buildKicked(QByteArrayView kicker, QByteArrayView reason);
QByteArray buildModeratorOn(QByteArrayView password);
QByteArray buildMadeModerator(QByteArrayView setter);
QByteArray buildTopicSet(QByteArrayView setter, QByteArrayView topic);
QByteArray buildFrozen(QByteArrayView freezer);
QByteArray buildModeratorOff();
QByteArray buildFileOffered(QByteArrayView offererNick, QByteArrayView fileName);
QByteArray buildFileAccepted(QByteArrayView accepterNick, QByteArrayView address);
QByteArray buildFileDeclined();
QByteArray buildGameStarted(QByteArrayView startGamePayload);
QByteArray buildGameWon(QByteArrayView correctAnswerPayload);
QByteArray buildGameBusy();
// Framed only: the answers to a moderator login, and the refusal of a request
// that only a moderator may send (its code in decimal).
QByteArray buildModeratorGranted();
QByteArray buildModeratorRefused();
QByteArray buildNotModerator(RequestCode refused);
// Framed transport only: the dotted IPv4 address the next FileOffered's file
// will come from.
QByteArray buildOfferAddress(QByteArrayView address);
// Framed transport only: the room's history. A stored line: its number, its
// time (seconds since 1970 UTC), the notice it was (3 chat line, 15 topic,
// 23 game won) and that notice's payload, except that a game's winner is
// named by nick (nick A7 answer) since positions change. The end of an answer
// to request 30: how many lines it held and the number of the room's latest
// line. A live line with its number: the notice as everyone else gets it.
QByteArray buildEarlierLine(qint64 id, qint64 time, NoticeCode kind, QByteArrayView payload);
QByteArray buildHistoryEnd(int count, qint64 latest);
QByteArray buildNumberedLine(qint64 id, QByteArrayView notice);
// Framed transport only: the topic last set (setter A7 topic, as in
// TopicSet), for a user who joins; a user who left after a kick (request 7)
// or a freeze (10): the request's code A7 the leaver's old position A7 the
// moderator as the target was shown A7 the kick's reason; and, to the
// moderator, a kick or freeze relayed: the request's code A7 the target's
// nick as the server holds it.
QByteArray buildCurrentTopic(QByteArrayView setter, QByteArrayView topic);
QByteArray buildUserRemoved(RequestCode request, int position, QByteArrayView moderator, QByteArrayView reason);
QByteArray buildModerationRelayed(RequestCode request, QByteArrayView nick);
// Framed transport only: the size the offerer told (request 38), just before
// the FileOffered it belongs to.
QByteArray buildOfferSize(qint64 size);
// Framed transport only: the FileOffered that follows can be bound by a
// secret; `offererEncrypted`: its offerer is on TLS ("1", else "0").
QByteArray buildOfferSecured(bool offererEncrypted);
// Framed transport only: the accepter's secret (and fingerprint) for the
// offer it is about to accept, from request 41.
QByteArray buildTransferKey(QByteArrayView accepter, QByteArrayView secret, QByteArrayView fingerprint);
// Framed only: request 42 relayed to the offerer (42).
QByteArray buildAccepterPort(QByteArrayView accepter, quint16 port);
// Framed transport only: a nick change refused because another user has
// that nick; the nick as the request carried it.
QByteArray buildNickTaken(QByteArrayView nick);

// Readers (client side), at the character positions the client uses: the
// sender of 8 from character 3, the position of 10 from character 4, that of
// 11 from character 5 (after an A7 scan from character 3), the kicker of 12
// and the texts of 13 and 14 from character 4, and 12 and 16 silent when
// character 4 is E6. Every separator searched for lies within byte 255 (the
// nick list excepted); positions are decimal within 0..99.
struct JoinedNotice { QByteArray nick; };
struct ChatLineNotice { QByteArray line; };
// Read from the fixed character 3, whole, even when it runs beyond byte 255.
// Text after the last A7 is not a nick; a list without any A7 is refused.
// The server has MaxUsers slots: a longer list gives its first MaxUsers nicks
// and the rest is not looked at.
struct NickListNotice { QList<QByteArray> nicks; };
struct PositionNotice { int position; QByteArray password; };   // position 0..99
struct WhoIsNameNotice { QByteArray name; };
struct WhoIsHostNotice { QByteArray host; };
struct PrivateFromNotice { QByteArray sender, text; };
struct LeftNotice { int position; int count; };                 // position 0..99, count 0..100
struct NickChangedNotice { int position; QByteArray nick; };    // position 0..99
struct KickedNotice { QByteArray kicker, reason; bool silent; }; // silent: hidden kicker (E6)
struct ModeratorOnNotice { QByteArray password; };
struct MadeModeratorNotice { QByteArray setter; };
struct TopicSetNotice { QByteArray setter, topic; };
struct FrozenNotice { QByteArray freezer; bool silent; };
struct FileOfferedNotice { QByteArray nick, fileName; };
struct FileAcceptedNotice { QByteArray nick, address; };
struct GameStartedNotice { int position; QByteArray answer, question, hint; }; // position 0..99
struct GameWonNotice { int position; QByteArray answer; };      // position 0..99
struct OfferAddressNotice { QByteArray address; };              // the whole payload
struct NickTakenNotice { QByteArray nick; };                    // the whole payload
struct EmptyNotice {};
struct NotModeratorNotice { int request; };                     // a decimal code, 0..99
// kind is ChatLine, TopicSet or GameWon; payload is the last field, whole.
struct EarlierLineNotice { qint64 id; qint64 time; NoticeCode kind; QByteArray payload; };
struct HistoryEndNotice { int count; qint64 latest; };
// notice: the whole rest, a ChatLine, TopicSet or GameWon message.
struct NumberedLineNotice { qint64 id; QByteArray notice; };
struct CurrentTopicNotice { QByteArray setter, topic; };
// request 7 or 10, position 0..99; silent: a totally hidden moderator (E6)
struct UserRemovedNotice { int request; int position; QByteArray moderator, reason; bool silent; };
struct ModerationRelayedNotice { int request; QByteArray nick; }; // request 7 or 10
struct OfferSizeNotice { qint64 size; };                         // decimal, 0..2147483647
struct OfferSecuredNotice { bool offererEncrypted; };             // "1" or "0"
struct TransferKeyNotice { QByteArray nick, secret, fingerprint; }; // as request 41
struct AccepterPortNotice { QByteArray nick; quint16 port; };        // as request 42

// The notice code, accepted only when it is one of the catalogue's for the
// transport the message came over (isNoticeCode).
Read<NoticeCode> readNoticeCode(QByteArrayView message, bool framed = false);

Read<JoinedNotice> readJoined(QByteArrayView message);
Read<ChatLineNotice> readChatLine(QByteArrayView message);
Read<NickListNotice> readNickList(QByteArrayView message);
Read<PositionNotice> readPosition(QByteArrayView message);
Read<WhoIsNameNotice> readWhoIsName(QByteArrayView message);
Read<WhoIsHostNotice> readWhoIsHost(QByteArrayView message);
Read<PrivateFromNotice> readPrivateFrom(QByteArrayView message);
Read<LeftNotice> readLeft(QByteArrayView message);
Read<NickChangedNotice> readNickChanged(QByteArrayView message);
Read<KickedNotice> readKicked(QByteArrayView message);
Read<ModeratorOnNotice> readModeratorOn(QByteArrayView message);
Read<MadeModeratorNotice> readMadeModerator(QByteArrayView message);
Read<TopicSetNotice> readTopicSet(QByteArrayView message);
Read<FrozenNotice> readFrozen(QByteArrayView message);
Read<EmptyNotice> readModeratorOff(QByteArrayView message);
Read<FileOfferedNotice> readFileOffered(QByteArrayView message);
Read<FileAcceptedNotice> readFileAccepted(QByteArrayView message);
Read<EmptyNotice> readFileDeclined(QByteArrayView message);
Read<GameStartedNotice> readGameStarted(QByteArrayView message);
Read<GameWonNotice> readGameWon(QByteArrayView message);
Read<EmptyNotice> readGameBusy(QByteArrayView message);
Read<EmptyNotice> readModeratorGranted(QByteArrayView message);
Read<EmptyNotice> readModeratorRefused(QByteArrayView message);
Read<NotModeratorNotice> readNotModerator(QByteArrayView message);
Read<OfferAddressNotice> readOfferAddress(QByteArrayView message);
Read<EarlierLineNotice> readEarlierLine(QByteArrayView message);
Read<HistoryEndNotice> readHistoryEnd(QByteArrayView message);
Read<NumberedLineNotice> readNumberedLine(QByteArrayView message);
Read<CurrentTopicNotice> readCurrentTopic(QByteArrayView message);
Read<UserRemovedNotice> readUserRemoved(QByteArrayView message);
Read<ModerationRelayedNotice> readModerationRelayed(QByteArrayView message);
Read<OfferSizeNotice> readOfferSize(QByteArrayView message);
Read<OfferSecuredNotice> readOfferSecured(QByteArrayView message);
Read<TransferKeyNotice> readTransferKey(QByteArrayView message);
Read<AccepterPortNotice> readAccepterPort(QByteArrayView message);
Read<NickTakenNotice> readNickTaken(QByteArrayView message);

} // namespace chat
