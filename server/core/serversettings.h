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
// Each setting of the file (its key, default, range, the command-line option
// and the environment variable that give it too, what it does) is one row of
// the table in serversettingtable.cpp; a new object starts with the defaults
// that table gives.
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

    // Every setting of the file at its default (the table's).
    ServerSettings();

    quint16 port = chat::DefaultServerPort;
    // The framed transport's port; 0 picks a free one.
    quint16 framedPort = chat::DefaultServerPort + 1;
    bool legacyPort{};
    int legacyNoticeGapMs{};
    int legacyNoticeGapBoundMs{};
    QByteArray InitialModeratorPassword;
    // Empty: none set; the program puts the server's own here before the
    // core is made.
    QByteArray FramedModeratorPassword;
    int registrationGraceMs{};
    int registrationTimeoutMs{};
    qint64 maxQueuedBytes{};
    int maxQueueDelayMs{};
    int connectionRateLimit{};
    int connectionRateWindowMs{};
    bool history{};
    // The folder of the history file and its lock (--data-dir); empty: the
    // service's state directory, else the user's application data folder.
    QString dataFolder;
    int historyLines{};
    int historyDays{};
    bool requireEncryption{};
    QString certificateFile;
    QString keyFile;
    // The room's name announced on the LAN (UTF-8); empty: "Chat on" and
    // the host's name.
    QByteArray roomName;
    // Whether the server answers the finder's questions on UDP.
    bool discovery{};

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
// UTF-8 text with no control character (C0, DEL or C1) and no U+FFFD, which
// is also what bytes that are not UTF-8 read as.
inline constexpr qsizetype MaxPasswordLength = 255;
bool isPasswordText(QByteArrayView password);

} // namespace server
