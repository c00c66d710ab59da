/*
 * Reads the server's settings from one INI file and the environment into a ServerSettings, with
 * every field handled by a row of the settings table. The constructor fills each field by running
 * the table's default text through the same Setting::assign() that load() uses for read values, so
 * a default is parsed exactly as a written value would be. load() picks the file, then for each
 * row takes the environment variable, else the file's key, else keeps the default. It then checks
 * the pairs of settings that must agree with each other.
 */
#include "serversettings.h"

#include "serversettingtable.h"
#include "textcodec.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace server {

// Decodes before measuring, so the limit counts characters, not bytes: 255 two-byte characters
// (510 bytes) pass, 256 fail. An empty password is refused here; the callers decide whether empty
// means none.
bool isPasswordText(QByteArrayView password)
{
    if (password.isEmpty())
        return false;
    const QString text = chat::fromWire(password);
    if (text.size() > MaxPasswordLength)
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Below 0x20 is C0, tab and newline included; 0x7F to 0x9F is DEL and C1; U+FFFD is also
        // what undecodable bytes come out as.
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0xFFFD)
            return false;
    }
    return true;
}

ServerSettings::ServerSettings()
{
    for (const Setting &row : settingTable()) {
        QString unused;
        // A password row's empty default passes, because assign() only checks non-empty bytes. The
        // static_assert in the table keeps number defaults within their ranges.
        [[maybe_unused]] const bool ok = row.assign(*this, row.defaultText(), &unused);
        Q_ASSERT(ok);
    }
}

QString ServerSettings::defaultFile(QSettings::Scope scope)
{
    // The QSettings is built only to ask which path it would use for that scope; nothing is read
    // or written.
    return QSettings(QSettings::IniFormat, scope, QString::fromLatin1(OrganizationName),
                     QString::fromLatin1(ApplicationName))
        .fileName();
}

QString ServerSettings::dataFolderOrDefault() const
{
    if (!dataFolder.isEmpty())
        return dataFolder;
    // systemd's StateDirectory= names it; it may list several, the first is ours.
    const QString state = qEnvironmentVariable("STATE_DIRECTORY").section(QLatin1Char(':'), 0, 0);
    if (!state.isEmpty())
        return state;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

std::optional<ServerSettings> ServerSettings::load(const QString &configFile, QString *error)
{
    // Lets a caller pass a null error while every failure path below still writes *error
    // unconditionally.
    QString scratch;
    if (!error)
        error = &scratch;
    ServerSettings s;

    std::optional<QSettings> ini;
    if (configFile.isEmpty()) {
        // One whole file, never a mix of two: the operator's own when there
        // is one, otherwise the machine's (where a service reads it).
        const QString user = defaultFile(QSettings::UserScope);
        ini.emplace(QFileInfo::exists(user) ? user : defaultFile(QSettings::SystemScope), QSettings::IniFormat);
    } else {
        // QSettings reads a missing file as an empty one; a file the operator
        // named must exist.
        const QFileInfo info(configFile);
        if (!info.isFile() || !info.isReadable()) {
            *error = QCoreApplication::translate("ServerSettings", "cannot read configuration file %1").arg(configFile);
            return std::nullopt;
        }
        ini.emplace(configFile, QSettings::IniFormat);
    }
    if (ini->status() != QSettings::NoError) {
        *error = QCoreApplication::translate("ServerSettings", "configuration file %1 is not a valid INI file").arg(ini->fileName());
        return std::nullopt;
    }

    for (const Setting &row : settingTable()) {
        // The environment wins even when the file has the key. An empty variable counts as unset,
        // so a variable cannot blank a value the file gives.
        const QString fromEnvironment = row.environment ? qEnvironmentVariable(row.environment) : QString();
        if (!fromEnvironment.isEmpty()) {
            if (!row.assign(s, fromEnvironment, error))
                return std::nullopt;
            continue;
        }
        const QString key = QString::fromLatin1(row.key);
        if (!ini->contains(key))
            continue;
        // Text is taken as written; a number, a switch or a file name without
        // the spaces around it.
        QString value = ini->value(key).toString();
        if (row.kind() != Setting::Kind::Text)
            value = value.trimmed();
        // The first bad value ends loading, so the error names only that row and the rows after it
        // are not read.
        if (!row.assign(s, value, error))
            return std::nullopt;
    }
    // Exactly one of the two given is refused; both empty means the server's own identity is used.
    if (s.certificateFile.isEmpty() != s.keyFile.isEmpty()) {
        *error = QCoreApplication::translate("ServerSettings", "settings Certificate and Key go together: give both or neither");
        return std::nullopt;
    }
    // An empty framed password means none is set yet and skips the comparison; the two are
    // compared as the stored bytes.
    if (!s.FramedModeratorPassword.isEmpty() && s.FramedModeratorPassword == s.InitialModeratorPassword) {
        *error = QCoreApplication::translate("ServerSettings", "setting %1 must differ from the legacy moderator "
                                                               "password, which every legacy client is sent")
                     .arg(QStringLiteral("FramedModeratorPassword"));
        return std::nullopt;
    }
    return s;
}

} // namespace server
