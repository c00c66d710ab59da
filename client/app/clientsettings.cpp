/*
 * Keeps what the client remembers in an INI file, opening a fresh QSettings on that file in every
 * call, so each load, save or lookup sees what is on disk at that moment. load starts from
 * RememberedSettings' defaults and replaces a field only with a value that reads well. save writes
 * the dialog fields, geometry and view settings but neither Connection/Discover nor the
 * TrustedServers group; setTrustedFingerprint writes that group, one key per server.
 */
#include "clientsettings.h"

#include <QSettings>

namespace client {

namespace {

// Keys of the INI file.
const QString NameKey = QStringLiteral("Connection/Name");
const QString NickKey = QStringLiteral("Connection/Nick");
const QString HostKey = QStringLiteral("Connection/Host");
const QString GeometryKey = QStringLiteral("Window/Geometry");
const QString TimestampsKey = QStringLiteral("View/Timestamps");
// On unless turned off: the tray's setting before it (TrayNotifications),
// off by default and written as such, is not read.
const QString NotificationsKey = QStringLiteral("View/DesktopNotifications");
const QString HistoryKey = QStringLiteral("View/HistoryLines");
const QString ZoomKey = QStringLiteral("View/Zoom");
const QString DiscoverKey = QStringLiteral("Connection/Discover");

// A missing key gives an invalid QVariant, which cannot convert, so absent and unreadable values
// both come back empty.
QString text(const QSettings &ini, const QString &key)
{
    const QVariant value = ini.value(key);
    return value.canConvert<QString>() ? value.toString() : QString();
}

bool flag(const QSettings &ini, const QString &key, bool otherwise = false)
{
    // Only the INI file's own spellings count; anything else is `otherwise`.
    const QString value = text(ini, key).trimmed().toLower();
    // For example " True " trims and lowers to "true"; "yes" or an empty value falls through to
    // `otherwise`.
    if (value == QLatin1String("true") || value == QLatin1String("1"))
        return true;
    if (value == QLatin1String("false") || value == QLatin1String("0"))
        return false;
    return otherwise;
}

} // namespace

ClientSettings::ClientSettings(const QString &file) : m_file(file)
{
    // QSettings is built here only to learn its per-user INI path; every later call opens that
    // path by name.
    if (m_file.isEmpty()) {
        const QSettings ini(QSettings::IniFormat, QSettings::UserScope, QString::fromLatin1(OrganizationName),
                            QString::fromLatin1(ApplicationName));
        m_file = ini.fileName();
    }
}

RememberedSettings ClientSettings::load() const
{
    const QSettings ini(m_file, QSettings::IniFormat);
    RememberedSettings s;
    s.name = text(ini, NameKey);
    s.nick = text(ini, NickKey);
    s.host = text(ini, HostKey);
    const QVariant geometry = ini.value(GeometryKey);
    // Only a byte array, as QSettings writes one, is kept, so restoreGeometry is never fed plain
    // text.
    if (geometry.typeId() == QMetaType::QByteArray)
        s.windowGeometry = geometry.toByteArray();
    s.timestamps = flag(ini, TimestampsKey);
    // The default passed in is true, so a missing key leaves notifications on.
    s.desktopNotifications = flag(ini, NotificationsKey, s.desktopNotifications);
    // A number in range, else the default.
    bool ok = false;
    // "250" gives 250; "1500", "-3" or "abc" keeps the default of 100.
    const int lines = text(ini, HistoryKey).trimmed().toInt(&ok);
    if (ok && lines >= 0 && lines <= RememberedSettings::MaxHistoryLines)
        s.historyLines = lines;
    // toInt sets `ok` afresh, so reusing it is sound; "12" is above MaxZoom and leaves zoom at 0.
    const int zoom = text(ini, ZoomKey).trimmed().toInt(&ok);
    if (ok && zoom >= RememberedSettings::MinZoom && zoom <= RememberedSettings::MaxZoom)
        s.zoom = zoom;
    return s;
}

QString ClientSettings::discover() const
{
    const QSettings ini(m_file, QSettings::IniFormat);
    // Unquoted, the INI format reads "a, b" as a list.
    const QVariant value = ini.value(DiscoverKey);
    // Joined back with commas, a list reads the same as the quoted string would.
    return value.typeId() == QMetaType::QStringList ? value.toStringList().join(QLatin1Char(','))
                                                    : text(ini, DiscoverKey);
}

QString ClientSettings::trustedFingerprint(const QString &server) const
{
    const QSettings ini(m_file, QSettings::IniFormat);
    // One key per "host:port"; a server never trusted reads as empty.
    return text(ini, QStringLiteral("TrustedServers/") + server);
}

bool ClientSettings::setTrustedFingerprint(const QString &server, const QString &fingerprint) const
{
    QSettings ini(m_file, QSettings::IniFormat);
    ini.setValue(QStringLiteral("TrustedServers/") + server, fingerprint);
    // sync writes at once, so status() tells whether the file could be written.
    ini.sync();
    return ini.status() == QSettings::NoError;
}

bool ClientSettings::save(const RememberedSettings &s) const
{
    QSettings ini(m_file, QSettings::IniFormat);
    ini.setValue(NameKey, s.name);
    ini.setValue(NickKey, s.nick);
    ini.setValue(HostKey, s.host);
    ini.setValue(GeometryKey, s.windowGeometry);
    ini.setValue(TimestampsKey, s.timestamps);
    ini.setValue(NotificationsKey, s.desktopNotifications);
    ini.setValue(HistoryKey, s.historyLines);
    ini.setValue(ZoomKey, s.zoom);
    ini.sync();
    return ini.status() == QSettings::NoError;
}

} // namespace client
