#pragma once

#include "codes.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <array>

namespace client {

// The byte that stands alone in GameAnswer while no word game is known: the
// separator before the hint, which no answer can hold. An empty input line
// therefore never counts as an answer.
inline constexpr char NoGameByte = chat::SepPlusMinus;

// The client's program-wide state. It lives as long as the program and is only
// touched on the event thread. Text fields hold wire text: UTF-8, as
// every core holds text (textcodec.h); the legacy wire's Windows-1252 is made
// at the connection's edge.
//
// The own nick is deliberately not here: it is the text of the registration
// dialog's nick field (its Edit2), which the core reads and writes through
// ClientView::ownNick() / setOwnNick(), so that what the user sees in that
// field is always what the next chat line and the next Register carry.
struct ClientState
{
    // Own position on the server, written into every request that names the
    // sender.
    quint8 MyIndex = 0;
    // How many slots of Nicks are online users (slots 0..UserCount-1).
    quint8 UserCount = 0;
    // Nick of the user at each position; slots behind UserCount keep stale
    // text that is never shown.
    std::array<QByteArray, chat::MaxUsers> Nicks;
    // Correct game answers sent since the last disconnect; wraps 255 -> 0.
    quint8 Score = 0;
    // Copy of the server's moderator password (notices Position and
    // ModeratorOn), compared with what the user types in the
    // moderator password dialog.
    QByteArray ModeratorPassword;
    // True: "/moderator" opens the password dialog.
    bool ModeratorMode = false;
    // True: this client is a moderator; a kick or freeze aimed at it only warns.
    bool IsModerator = false;
    // Answer of the running word game, or the lone NoGameByte.
    QByteArray GameAnswer = QByteArray(1, NoGameByte);
    // Name and extension of the last file offered to this client.
    QByteArray OfferedFileName;
    QByteArray OfferedFileExt;
    // Where the last received file was written (a local path, not wire text).
    QString ReceivedFilePath;
};

} // namespace client
