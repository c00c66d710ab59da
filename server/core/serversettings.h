#pragma once

#include "codes.h"

#include <QByteArray>
#include <QSettings>
#include <QString>

#include <optional>

namespace server {

// The server's settings. They come from one INI file and the environment.
// The file is the one given with --config; otherwise the per-user file
// (QSettings' user scope, on Linux ~/.config/lanchat/chatserver.ini) when it
// exists, else the system-wide one (QSettings' system scope,
// /etc/xdg/lanchat/chatserver.ini, which the server package installs and its
// service reads). Keys are never mixed from two files.
// The settings:
//   InitialModeratorPassword  text, default "mirvok"; the environment variable
//                             CHATSERVER_INITIAL_MODERATOR_PASSWORD, when set
//                             and not empty, wins over the file. The legacy
//                             port sends it to every legacy client
//   FramedModeratorPassword   the password of moderator logins on the framed
//                             transport, which never travels to a client;
//                             default none: the server's own, made at random
//                             on first start and kept in the data folder.
//                             1 to 255 characters, no control characters,
//                             not the same as InitialModeratorPassword
//   RegistrationGraceMs       how long a Register waits for the connections
//                             ahead of it, default 500
//   RegistrationTimeoutMs     how long a connection may stay unregistered,
//                             default 30000
//   MaxQueuedBytes            bytes a connection's send queue may hold before
//                             the connection is closed, default 1 MiB
//   LegacyPort                false closes the legacy port (a site with no
//                             legacy clients), default true
//   LegacyNoticeGapMs         least time between two messages to one legacy
//                             connection, so that each arrives as a read of
//                             its own, default DefaultLegacyNoticeGapMs
//   LegacyNoticeGapBoundMs    how long the oldest message waiting for a
//                             legacy connection may wait before that spacing
//                             gives way to the backlog, default
//                             DefaultLegacyNoticeGapBoundMs; 0: never
//   MaxQueueDelayMs           how long the oldest message in a connection's
//                             send queue may wait before the connection is
//                             closed as a stalled reader, default 30000; 0 off
//   ConnectionRateLimit       new connections one address may open within
//                             ConnectionRateWindowMs, default
//                             DefaultConnectionRateLimit; 0 off
//   ConnectionRateWindowMs    the window of that limit, default 10000
//   History                   false keeps no history of the room, default true
//   HistoryLines              lines of the room's history kept, default 1000
//   HistoryDays               days a line of it is kept, default 30
//   RequireEncryption         true refuses plain framed connections: only
//                             TLS on the framed port, default false
//   Certificate, Key          a PEM certificate and its private key to use
//                             for TLS instead of the server's own pair; both
//                             or neither, default neither
// The ports are not settings of the file: --port N, by default the protocol's
// DefaultServerPort, and --framed-port N, by default the port after it.
struct ServerSettings
{
    static constexpr char OrganizationName[] = "lanchat";
    static constexpr char ApplicationName[] = "chatserver";
    static constexpr char PasswordVariable[] = "CHATSERVER_INITIAL_MODERATOR_PASSWORD";

    // The least spacing at which a registration storm of 100 on loopback
    // reached every legacy receiver with no two notices in one read, run
    // after run (2 ms still let some merge). It caps a legacy connection at
    // about 330 notices a second.
    static constexpr int DefaultLegacyNoticeGapMs = 3;
    // Past this the spacing only adds delay: a legacy connection in a room
    // busier than the spacing allows gets its backlog at once, together,
    // rather than falling further behind (and being closed by the delay
    // bound). Short queues stay spaced: the least bound at which a
    // registration storm of 100 on loopback (up to 99 notices queued at once
    // for the first to join, about half a second at the spacing) still
    // reached every legacy receiver with no two notices in one read, run
    // after run (200 and 400 ms let dozens merge).
    static constexpr int DefaultLegacyNoticeGapBoundMs = 600;

    // Room for a whole room of 100 connecting at once from one address (the
    // benchmark, a registration storm, a classroom behind one NAT) and a
    // fifth more for reconnects; a host that keeps connecting is held to
    // 12 a second.
    static constexpr int DefaultConnectionRateLimit = 120;

    quint16 port = chat::DefaultServerPort;
    // The framed transport's port; 0 picks a free one.
    quint16 framedPort = chat::DefaultServerPort + 1;
    bool legacyPort = true;
    int legacyNoticeGapMs = DefaultLegacyNoticeGapMs;
    int legacyNoticeGapBoundMs = DefaultLegacyNoticeGapBoundMs;
    QByteArray InitialModeratorPassword = QByteArrayLiteral("mirvok");
    // Empty: none set; the program puts the server's own here before the
    // core is made.
    QByteArray FramedModeratorPassword;
    int registrationGraceMs = 500;
    int registrationTimeoutMs = 30000;
    qint64 maxQueuedBytes = 1024 * 1024;
    int maxQueueDelayMs = 30000;
    int connectionRateLimit = DefaultConnectionRateLimit;
    int connectionRateWindowMs = 10000;
    bool history = true;
    // The folder of the history file and its lock (--data-dir); empty: the
    // service's state directory, else the user's application data folder.
    QString dataFolder;
    int historyLines = 1000;
    int historyDays = 30;
    bool requireEncryption = false;
    QString certificateFile;
    QString keyFile;

    // The file read when --config is not given: QSettings' location for the
    // server in `scope`.
    static QString defaultFile(QSettings::Scope scope);

    // The folder of the history and of the server's TLS identity: dataFolder
    // when set, else systemd's state directory (the first one it names),
    // else the user's application data folder.
    QString dataFolderOrDefault() const;

    // Reads the file (empty name: the per-user file, or the system-wide one
    // when there is no per-user file) and the environment.
    // A file named explicitly that cannot be read, or a value out of range,
    // gives an empty result and the reason in *error.
    static std::optional<ServerSettings> load(const QString &configFile, QString *error);
};

// A password as a user types it: 1 to MaxPasswordLength characters of
// UTF-8 text with no control character (C0 or C1; the five bytes that
// Windows-1252 leaves undefined are C1 controls here).
inline constexpr qsizetype MaxPasswordLength = 255;
bool isPasswordText(QByteArrayView password);

} // namespace server
