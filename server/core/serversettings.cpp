#include "serversettings.h"

#include "textcodec.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace server {

namespace {

// Reads a whole number in [min, max] under `key`; a missing key keeps
// `fallback`, anything else that is not such a number is an error.
bool readNumber(const QSettings &ini, const char *key, qint64 min, qint64 max, qint64 *value, QString *error)
{
    const QString name = QString::fromLatin1(key);
    if (!ini.contains(name))
        return true;
    bool ok = false;
    const qint64 number = ini.value(name).toString().trimmed().toLongLong(&ok);
    if (!ok || number < min || number > max) {
        *error = QCoreApplication::translate("ServerSettings", "setting %1 must be a whole number from %2 to %3").arg(name).arg(min).arg(max);
        return false;
    }
    *value = number;
    return true;
}

// true/1 or false/0 under `key`; a missing key keeps *value.
bool readSwitch(const QSettings &ini, const char *key, bool *value, QString *error)
{
    const QString name = QString::fromLatin1(key);
    if (!ini.contains(name))
        return true;
    const QString text = ini.value(name).toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        *value = true;
    else if (text == QLatin1String("false") || text == QLatin1String("0"))
        *value = false;
    else {
        *error = QCoreApplication::translate("ServerSettings", "setting %1 must be true or false").arg(name);
        return false;
    }
    return true;
}

} // namespace

bool isPasswordText(QByteArrayView password)
{
    if (password.isEmpty())
        return false;
    const QString text = chat::fromWire(password);
    if (text.size() > MaxPasswordLength)
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0xFFFD)
            return false;
    }
    return true;
}

QString ServerSettings::defaultFile(QSettings::Scope scope)
{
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

    const QString passwordKey = QStringLiteral("InitialModeratorPassword");
    if (ini->contains(passwordKey))
        s.InitialModeratorPassword = chat::toWire(ini->value(passwordKey).toString());

    qint64 grace = s.registrationGraceMs;
    qint64 timeout = s.registrationTimeoutMs;
    qint64 queue = s.maxQueuedBytes;
    qint64 legacyGap = s.legacyNoticeGapMs;
    qint64 legacyGapBound = s.legacyNoticeGapBoundMs;
    qint64 queueDelay = s.maxQueueDelayMs;
    qint64 rateLimit = s.connectionRateLimit;
    qint64 rateWindow = s.connectionRateWindowMs;
    if (!readNumber(*ini, "RegistrationGraceMs", 0, 60'000, &grace, error)
        || !readNumber(*ini, "RegistrationTimeoutMs", 1, 24 * 3600 * 1000, &timeout, error)
        || !readNumber(*ini, "MaxQueuedBytes", 1024, qint64(1) << 30, &queue, error)
        || !readNumber(*ini, "LegacyNoticeGapMs", 0, 1000, &legacyGap, error)
        || !readNumber(*ini, "LegacyNoticeGapBoundMs", 0, 60'000, &legacyGapBound, error)
        || !readNumber(*ini, "MaxQueueDelayMs", 0, 24 * 3600 * 1000, &queueDelay, error)
        || !readNumber(*ini, "ConnectionRateLimit", 0, 1'000'000, &rateLimit, error)
        || !readNumber(*ini, "ConnectionRateWindowMs", 1, 24 * 3600 * 1000, &rateWindow, error))
        return std::nullopt;
    s.legacyNoticeGapMs = int(legacyGap);
    s.legacyNoticeGapBoundMs = int(legacyGapBound);
    s.maxQueueDelayMs = int(queueDelay);
    s.connectionRateLimit = int(rateLimit);
    s.connectionRateWindowMs = int(rateWindow);

    qint64 historyLines = s.historyLines;
    qint64 historyDays = s.historyDays;
    if (!readNumber(*ini, "HistoryLines", 1, 100'000'000, &historyLines, error)
        || !readNumber(*ini, "HistoryDays", 1, 100'000, &historyDays, error))
        return std::nullopt;
    s.historyLines = int(historyLines);
    s.historyDays = int(historyDays);

    if (!readSwitch(*ini, "LegacyPort", &s.legacyPort, error) || !readSwitch(*ini, "History", &s.history, error)
        || !readSwitch(*ini, "RequireEncryption", &s.requireEncryption, error))
        return std::nullopt;
    s.certificateFile = ini->value(QStringLiteral("Certificate")).toString().trimmed();
    s.keyFile = ini->value(QStringLiteral("Key")).toString().trimmed();
    if (s.certificateFile.isEmpty() != s.keyFile.isEmpty()) {
        *error = QCoreApplication::translate("ServerSettings", "settings Certificate and Key go together: give both or neither");
        return std::nullopt;
    }
    s.registrationGraceMs = int(grace);
    s.registrationTimeoutMs = int(timeout);
    s.maxQueuedBytes = queue;

    const QString fromEnvironment = qEnvironmentVariable(PasswordVariable);
    if (!fromEnvironment.isEmpty())
        s.InitialModeratorPassword = chat::toWire(fromEnvironment);

    const QString framedKey = QStringLiteral("FramedModeratorPassword");
    s.FramedModeratorPassword = chat::toWire(ini->value(framedKey).toString());
    if (!s.FramedModeratorPassword.isEmpty() && !isPasswordText(s.FramedModeratorPassword)) {
        *error = QCoreApplication::translate("ServerSettings", "setting %1 must be 1 to %2 characters without "
                                                               "control characters")
                     .arg(framedKey)
                     .arg(MaxPasswordLength);
        return std::nullopt;
    }
    if (!s.FramedModeratorPassword.isEmpty() && s.FramedModeratorPassword == s.InitialModeratorPassword) {
        *error = QCoreApplication::translate("ServerSettings", "setting %1 must differ from the legacy moderator "
                                                               "password, which every legacy client is sent")
                     .arg(framedKey);
        return std::nullopt;
    }
    return s;
}

} // namespace server
