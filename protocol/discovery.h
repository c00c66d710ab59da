#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <optional>

// The finder's datagrams on the LAN, bytes only: a client asks from an
// ephemeral UDP port by broadcast (and to 127.0.0.1), and each server
// answers from the UDP port with its framed port's number.
//
// A question is QuestionMagic, the line "txtvers=1\n" and padding (any
// bytes, NUL by the finder) up to at least QuestionBytes and at most
// MaxQuestionBytes. An answer is AnswerMagic and then lines "key=value\n"
// as a DNS-SD TXT record holds them: txtvers=1 first, name (the room's
// name, UTF-8), port (the framed port), legacy (the legacy port), tls=1 or
// tls=0, fp=SHA256:<64 hex digits> when the framed port speaks TLS, users
// (how many are registered). An answer is never longer than AnswerFactor
// times the question it answers, so that the server cannot be used to
// multiply anyone's traffic; the padding buys that budget.
namespace chat::discovery {

inline constexpr char QuestionMagic[] = "LANCHAT?";
inline constexpr char AnswerMagic[] = "LANCHAT!\n";
inline constexpr qsizetype QuestionBytes = 128;
inline constexpr qsizetype MaxQuestionBytes = 512;
inline constexpr qsizetype AnswerFactor = 2;
// The longest room name in bytes of UTF-8, as a DNS-SD instance name.
inline constexpr qsizetype MaxRoomNameBytes = 63;
inline constexpr int MaxUsers = 1'000'000;

// What a server says of its room.
struct Room
{
    QString name;
    // 0: that port is closed.
    quint16 framedPort = 0;
    quint16 legacyPort = 0;
    bool tls = false;
    // "SHA256:<hex>" as chat::fingerprint writes it; empty without TLS.
    QString fingerprint;
    int users = 0;

    friend bool operator==(const Room &, const Room &) = default;
};

// The question the finder sends: QuestionBytes long.
QByteArray question();

// Whether `datagram` is a question this server answers.
bool isQuestion(QByteArrayView datagram);

// The answer for `room` in at most `budget` bytes: a name too long for the
// budget (or longer than MaxRoomNameBytes) is cut at a character's end.
// Empty when even a one-character name does not fit.
QByteArray answer(const Room &room, qsizetype budget);

// The room an answer names; nullopt for anything malformed: another magic,
// another txtvers, a line without '=', a key given twice, a name that is
// empty, too long, not UTF-8 or holds a control character, a port or a user
// count that is not a decimal number in range, no port at all, tls other
// than 0 or 1, a fingerprint not of the written form or without tls=1.
// Keys it does not know are skipped, for later versions.
std::optional<Room> readAnswer(QByteArrayView datagram);

} // namespace chat::discovery
