#pragma once

// Message codes and separator bytes of the chat protocol.
//
// Every message is: decimal code, CodeMark, payload. No length, no
// terminator, no escaping. Requests travel client -> server, notices
// server -> client; the two enumerations share numbers but not meanings.
//
// The bytes below are those of the Unicode layout, the one form every core
// and the whole catalogue hold: text is UTF-8 and the CodeMark and every
// separator are bytes that UTF-8 never produces (0xF9 to 0xFF), so no text
// can end a field. The Unicode framed transport carries this form as it is.
// The legacy wire (the legacy port, and the framed transport opened with the
// old greeting) carries Windows-1252 with the old separator bytes; it is a
// byte-for-byte map of this form, made at each connection's edge
// (wireform.h), where every old separator byte stands for its byte here.

#include <QtGlobal>

namespace chat {

enum class RequestCode : int {
    Register = 1,
    Say = 2,
    WhoIs = 3,
    Private = 4,
    Quit = 5,
    ChangeNick = 6,
    Kick = 7,
    SetModerator = 8,
    SetTopic = 9,
    Freeze = 10,
    // there is no request 11
    OfferFile = 12,
    AcceptFile = 13,
    DeclineFile = 14,
    StartGame = 15,
    CorrectAnswer = 16,
    // framed transport only (see isRequestCode)
    ModeratorLogin = 25,
    // Framed transport only: the room's recent lines, or those after a line
    // the client already has.
    History = 30,
    // Framed transport only: the size of the file the next OfferFile offers.
    FileSize = 38,
    // Framed transport only: the next OfferFile's transfer can be bound to
    // its offer by a secret (and go inside TLS); the receiver's secret (and
    // the fingerprint of its transfer certificate) for an offer it accepts.
    SecuredOffer = 40,
    TransferSecret = 41,
    // Framed transport only: the port on which the accepter of an offer
    // receives its file, told to the offerer with the acceptance.
    ReceivingPort = 42,
};

enum class NoticeCode : int {
    Joined = 2,
    ChatLine = 3,
    NickList = 4,
    Position = 5,
    WhoIsName = 6,
    WhoIsHost = 7,
    PrivateFrom = 8,
    Left = 10,
    NickChanged = 11,
    Kicked = 12,
    ModeratorOn = 13,
    MadeModerator = 14,
    TopicSet = 15,
    Frozen = 16,
    ModeratorOff = 17,
    FileOffered = 19,
    FileAccepted = 20,
    FileDeclined = 21,
    GameStarted = 22,
    GameWon = 23,
    GameBusy = 24,
    // framed transport only (see isNoticeCode)
    ModeratorGranted = 25,
    ModeratorRefused = 26,
    NotModerator = 27,
    // Framed transport only: where the offer that follows comes from.
    OfferAddress = 28,
    // Framed transport only: a nick change refused, the nick is in use.
    NickTaken = 29,
    // Framed transport only: the room's history. One stored line, the end of
    // an answer to request 30, and a live line with its number.
    EarlierLine = 30,
    HistoryEnd = 31,
    NumberedLine = 32,
    // Framed transport only: the room's topic for a newcomer; a kicked or
    // frozen user's leaving, told to the others; a moderator's kick or
    // freeze relayed, told to that moderator.
    CurrentTopic = 35,
    UserRemoved = 36,
    ModerationRelayed = 37,
    // Framed transport only: the size of the file the offer that follows
    // offers, as its sender told it.
    OfferSize = 38,
    // Framed transport only: the offer that follows can be bound by a secret
    // (and whether its offerer is on TLS); an accepter's secret for the
    // offer it accepts, just before its FileAccepted.
    OfferSecured = 40,
    TransferKey = 41,
    // Framed transport only: the port the accepter receives on, just before
    // its FileAccepted.
    AccepterPort = 42,
};

// Ends the decimal code at the start of every message (legacy wire: 0xF4).
inline constexpr char CodeMark = '\xFF';

// Field separators, each named for the Windows-1252 byte it is on the legacy
// wire. UTF-8 text never holds them; on the legacy wire they are ordinary
// characters and are never escaped, so there only the last field of a
// message may safely contain them. A separator byte that stands inside a
// field here came from a legacy sender's text and is that character.
inline constexpr char SepSection = '\xFE';   // legacy 0xA7; requests 6-10,12,15,16; notices 4,5,10,11,12,15,19,20,22,23
inline constexpr char SepGrave = '\xFD';     // legacy 0x60; requests 1,3,4, notice 8; "totally unknown" identity
inline constexpr char SepBang = '\xFC';      // legacy "!"; requests 1 and 4
inline constexpr char SepAe = '\xFB';        // legacy 0xE6; requests 7,12,13,15, notice 22; hidden moderator in notices 12,16
inline constexpr char SepPound = '\xFA';     // legacy 0xA3; request 13
inline constexpr char SepPlusMinus = '\xF9'; // legacy 0xB1; request 15, notice 22; also "no game" answer

// Receivers of the legacy wire walk messages with 8-bit counters: every
// separator a receiver searches for must lie within the first 255
// characters (bytes on the legacy wire; here a UTF-8 sequence or a separator
// byte counts one, so a legacy message keeps its count).
inline constexpr int MaxSeparatorPosition = 255;

// The server's user table has this many slots; positions are 0..MaxUsers-1.
inline constexpr int MaxUsers = 100;

// Where the programs meet unless told otherwise: the server's port, and the
// port on which a client receives files straight from another client.
inline constexpr quint16 DefaultServerPort = 200;
inline constexpr quint16 DefaultTransferPort = 6711;

// Codes above 24 travel on the framed transport only: on the legacy port they
// stay what they have always been there, codes of no message, so that no
// legacy program ever sees one. `framed` says which transport the message
// came over.
inline constexpr bool isRequestCode(int code, bool framed = false)
{
    return (code >= 1 && code <= 10) || (code >= 12 && code <= 16) || (framed && (code == 25 || code == 30))
           || (framed && (code == 38 || code == 40 || code == 41 || code == 42));
}

inline constexpr bool isNoticeCode(int code, bool framed = false)
{
    return (code >= 2 && code <= 8) || (code >= 10 && code <= 17) || (code >= 19 && code <= 24)
           || (framed && ((code >= 25 && code <= 29) || (code >= 30 && code <= 32)))
           || (framed && ((code >= 35 && code <= 38) || code == 40 || code == 41 || code == 42));
}

} // namespace chat
