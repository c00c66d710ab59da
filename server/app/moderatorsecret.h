#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace server {

// The server's own moderator password for the framed transport, used when
// the setting FramedModeratorPassword gives none: made at random on first
// start and kept in the data folder, in a file only the server's user can
// read (0600), as the UTF-8 text and a line break. The console's "password
// framed" command writes a new one there. Never logged.
struct ModeratorSecret
{
    static constexpr char FileName[] = "framed-moderator-password";

    QByteArray password;
    QString file;
    // Made by this call: the operator has not seen it yet.
    bool created = false;

    // The password kept in `folder`, made there first when there is none.
    // A file that holds no usable password is an error (the reason in
    // words in *error), never replaced: the operator decides.
    static std::optional<ModeratorSecret> loadOrCreate(const QString &folder, QString *error);
    // Keeps `password` in `file`, whole or not at all, for the owner only.
    static bool keep(const QString &file, const QByteArray &password, QString *error);
    // Sixteen letters and digits that cannot be mistaken for one another,
    // in groups of four ("k7mx-p2qa-9dtw-hc4e"): about 79 bits.
    static QByteArray generate();
};

} // namespace server
