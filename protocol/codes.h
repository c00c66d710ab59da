#pragma once

// Message codes and separator bytes of the chat protocol.
//
// Every message is: decimal code, CodeMark (0xF4), payload. No length, no
// terminator, no escaping. One read of a connection is taken as one message.
// Requests travel client -> server, notices server -> client; the two
// enumerations share numbers but not meanings.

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
};

// Ends the decimal code at the start of every message.
inline constexpr char CodeMark = '\xF4';

// Field separators. They are ordinary Windows-1252 characters and are never
// escaped, so only the last field of a message may safely contain them.
inline constexpr char SepSection = '\xA7'; // requests 6-10,12,15,16; notices 4,5,10,11,12,15,19,20,22,23
inline constexpr char SepGrave = '\x60';   // requests 1,3,4, notice 8; "totally unknown" identity
inline constexpr char SepBang = '!';       // requests 1 and 4
inline constexpr char SepAe = '\xE6';      // requests 7,12,13,15, notice 22; hidden moderator in notices 12,16
inline constexpr char SepPound = '\xA3';   // request 13
inline constexpr char SepPlusMinus = '\xB1'; // request 15, notice 22; also "no game" answer

// Receivers walk messages with 8-bit counters: every separator a receiver
// searches for must lie within the first 255 bytes.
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
           || (framed && (code == 38 || code == 40 || code == 41));
}

inline constexpr bool isNoticeCode(int code, bool framed = false)
{
    return (code >= 2 && code <= 8) || (code >= 10 && code <= 17) || (code >= 19 && code <= 24)
           || (framed && ((code >= 25 && code <= 28) || (code >= 30 && code <= 32)))
           || (framed && ((code >= 35 && code <= 38) || code == 40 || code == 41));
}

} // namespace chat
