#include "moderatorsecret.h"

#include "serversettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSaveFile>

namespace server {

namespace {

constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

QString tr(const char *text)
{
    return QCoreApplication::translate("ModeratorSecret", text);
}

} // namespace

QByteArray ModeratorSecret::generate()
{
    // No 0/o, 1/l/i: read off a screen and typed without doubt.
    static constexpr char Alphabet[] = "abcdefghjkmnpqrstuvwxyz23456789";
    constexpr int AlphabetSize = sizeof Alphabet - 1;
    QRandomGenerator *random = QRandomGenerator::system();
    QByteArray out;
    for (int i = 0; i < 16; ++i) {
        if (i > 0 && i % 4 == 0)
            out += '-';
        out += Alphabet[random->bounded(AlphabetSize)];
    }
    return out;
}

bool ModeratorSecret::keep(const QString &file, const QByteArray &password, QString *error)
{
    QSaveFile out(file);
    // The permissions go on the new file before its first byte.
    if (!out.open(QIODevice::WriteOnly) || !out.setPermissions(OwnerOnly)) {
        out.cancelWriting();
        *error = tr("cannot write %1: %2").arg(file, out.errorString());
        return false;
    }
    const QByteArray bytes = password + '\n';
    if (out.write(bytes) != bytes.size() || !out.commit()) {
        *error = tr("cannot write %1: %2").arg(file, out.errorString());
        return false;
    }
    return true;
}

std::optional<ModeratorSecret> ModeratorSecret::loadOrCreate(const QString &folder, QString *error)
{
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        *error = tr("cannot make the data folder %1").arg(folder);
        return std::nullopt;
    }
    const QDir dir(folder);
    ModeratorSecret secret;
    secret.file = dir.filePath(QLatin1String(FileName));
    // Two servers starting at once on one folder end up with one password.
    QLockFile lock(dir.filePath(QStringLiteral("framed-moderator-password.lock")));
    if (!lock.tryLock(10000)) {
        *error = tr("cannot lock %1 to make the moderator password").arg(folder);
        return std::nullopt;
    }
    if (!QFile::exists(secret.file)) {
        secret.password = generate();
        if (!keep(secret.file, secret.password, error))
            return std::nullopt;
        secret.created = true;
        return secret;
    }
    QFile in(secret.file);
    // More than a password and its line break is not a file of ours.
    constexpr qint64 MostBytes = 4 * MaxPasswordLength + 2;
    if (!in.open(QIODevice::ReadOnly)) {
        *error = tr("cannot read %1: %2").arg(secret.file, in.errorString());
        return std::nullopt;
    }
    QByteArray bytes = in.read(MostBytes + 1);
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    if (bytes.size() > MostBytes || !isPasswordText(bytes)) {
        *error = tr("%1 holds no usable moderator password (1 to %2 characters, no control characters): "
                    "correct it, or remove it to have a new one made")
                     .arg(secret.file)
                     .arg(MaxPasswordLength);
        return std::nullopt;
    }
    // A copy put there by hand may be readable by others; the server keeps
    // it to its own user from now on.
    if ((in.permissions() & ~(OwnerOnly | QFileDevice::ReadUser | QFileDevice::WriteUser)) != 0)
        in.setPermissions(OwnerOnly);
    secret.password = bytes;
    return secret;
}

} // namespace server
