/*
 * Holds the one constexpr table of setting rows and the functions over it. settingTable() hands
 * out the whole table, and findSetting() looks a row up by its key. Each row's kind(),
 * defaultText() and assign() turn the row's member pointer into text handling. defaultText()
 * writes a default in the form assign() reads, which is how ServerSettings() sets its defaults. A
 * compile-time check stops the build when a number default lies outside its range, an int field's
 * range exceeds int, or a key repeats. Fields a row leaves out take Setting's own defaults: no
 * range, no text, no option.
 */
#include "serversettingtable.h"

#include "textcodec.h"

#include <QCoreApplication>

#include <limits>
#include <string_view>

namespace server {

namespace {

// Milliseconds in a day, 86,400,000; it is the max of several int fields and is well below int's
// 2,147,483,647.
constexpr qint64 Day = 24 * 3600 * 1000;

// The order is the one the example file and the manual page follow.
constexpr Setting Table[] = {
    {.key = "InitialModeratorPassword",
     .member = &ServerSettings::InitialModeratorPassword,
     .text = "mirvok",
     .environment = ServerSettings::PasswordVariable,
     .help = "The legacy port's moderator password, set anew each time the server is activated. The legacy "
             "port sends it to every legacy client."},
    {.key = "FramedModeratorPassword",
     .member = &ServerSettings::FramedModeratorPassword,
     .password = true,
     .help = "The password of moderator logins on the framed transport, which never travels to a client; not "
             "the same as InitialModeratorPassword. None: the server's own, made at random on first start and "
             "kept in the data folder."},
    {.key = "RegistrationGraceMs",
     .member = &ServerSettings::registrationGraceMs,
     .number = 500,
     .min = 0,
     .max = 60'000,
     .help = "How long a Register waits for the connections ahead of it."},
    {.key = "RegistrationTimeoutMs",
     .member = &ServerSettings::registrationTimeoutMs,
     .number = 30'000,
     .min = 1,
     .max = Day,
     .help = "How long a connection may stay unregistered."},
    {.key = "MaxQueuedBytes",
     .member = &ServerSettings::maxQueuedBytes,
     .number = 1024 * 1024,
     .min = 1024,
     .max = qint64(1) << 30,
     .help = "Bytes a connection's send queue may hold before the connection is closed."},
    {.key = "MaxQueueDelayMs",
     .member = &ServerSettings::maxQueueDelayMs,
     .number = 30'000,
     .min = 0,
     .max = Day,
     .help = "How long the oldest message in a connection's send queue may wait before the connection is "
             "closed as a stalled reader; 0: no bound."},
    {.key = "ConnectionRateLimit",
     .member = &ServerSettings::connectionRateLimit,
     .number = ServerSettings::DefaultConnectionRateLimit,
     .min = 0,
     .max = 1'000'000,
     .help = "New connections one address may open within ConnectionRateWindowMs; 0: no limit."},
    {.key = "ConnectionRateWindowMs",
     .member = &ServerSettings::connectionRateWindowMs,
     .number = 10'000,
     .min = 1,
     .max = Day,
     .help = "The window of ConnectionRateLimit."},
    {.key = "LegacyPort",
     .member = &ServerSettings::legacyPort,
     .number = 1,
     .option = "no-legacy",
     .optionValue = "false",
     .help = "false closes the legacy port (a site with no legacy clients)."},
    {.key = "LegacyNoticeGapMs",
     .member = &ServerSettings::legacyNoticeGapMs,
     .number = ServerSettings::DefaultLegacyNoticeGapMs,
     .min = 0,
     .max = 1000,
     .help = "Least time between two messages to one legacy connection, so that each arrives as a read of "
             "its own."},
    {.key = "LegacyNoticeGapBoundMs",
     .member = &ServerSettings::legacyNoticeGapBoundMs,
     .number = ServerSettings::DefaultLegacyNoticeGapBoundMs,
     .min = 0,
     .max = 60'000,
     .help = "How long the oldest message waiting for a legacy connection may wait before that spacing gives "
             "way to the backlog; 0: never."},
    {.key = "History",
     .member = &ServerSettings::history,
     .number = 1,
     .help = "false keeps no history of the room."},
    {.key = "HistoryLines",
     .member = &ServerSettings::historyLines,
     .number = 1000,
     .min = 1,
     .max = 100'000'000,
     .help = "Lines of the room's history kept."},
    {.key = "HistoryDays",
     .member = &ServerSettings::historyDays,
     .number = 30,
     .min = 1,
     .max = 100'000,
     .help = "Days a line of the room's history is kept."},
    {.key = "RequireEncryption",
     .member = &ServerSettings::requireEncryption,
     .number = 0,
     .option = "require-encryption",
     .optionValue = "true",
     .help = "true refuses plain framed connections: only TLS on the framed port."},
    {.key = "Certificate",
     .member = &ServerSettings::certificateFile,
     .option = "certificate",
     .help = "A PEM certificate for TLS instead of the server's own; with Key."},
    {.key = "Key",
     .member = &ServerSettings::keyFile,
     .option = "key",
     .help = "The PEM private key of Certificate; with Certificate."},
    {.key = "RoomName",
     .member = &ServerSettings::roomName,
     .option = "room-name",
     .help = "The room's name that the server announces on the LAN, cut to 63 bytes of UTF-8. None: \"Chat "
             "on HOSTNAME\"."},
    {.key = "Discovery",
     .member = &ServerSettings::discovery,
     .number = 1,
     .help = "false answers no client that looks for rooms on the LAN (UDP questions on the framed port's "
             "number)."},
};

// A whole number fits its field, a default its range, and a key is used once.
constexpr bool wellFormed()
{
    // A number row needs min ≤ default ≤ max, e.g. RegistrationGraceMs 0 ≤ 500 ≤ 60000. Switch,
    // text and path rows skip this check.
    for (const Setting &row : Table) {
        const bool number = std::holds_alternative<int ServerSettings::*>(row.member)
                            || std::holds_alternative<qint64 ServerSettings::*>(row.member);
        if (number && (row.min > row.number || row.number > row.max))
            return false;
        // assign() casts an in-range value to int, so an int field's whole range must fit in int
        // for that cast to lose nothing. MaxQueuedBytes, with its max of 2^30, is a qint64 field
        // and is not held to this.
        if (std::holds_alternative<int ServerSettings::*>(row.member)
            && (row.min < std::numeric_limits<int>::min() || row.max > std::numeric_limits<int>::max()))
            return false;
        // Compares every pair of distinct rows by their key text (not their pointers), skipping
        // the row itself by address.
        for (const Setting &other : Table)
            if (&other != &row && std::string_view(other.key) == std::string_view(row.key))
                return false;
    }
    return true;
}
// A row that breaks a rule stops compilation rather than surfacing when the server loads.
static_assert(wellFormed(), "a row of the settings table is out of shape");

} // namespace

std::span<const Setting> settingTable()
{
    return Table;
}

const Setting *findSetting(QStringView key)
{
    // Linear, exact and case-sensitive: "roomname" finds nothing. Keys are unique, so the first
    // match is the only one.
    for (const Setting &row : Table)
        if (key == QLatin1String(row.key))
            return &row;
    return nullptr;
}

Setting::Kind Setting::kind() const
{
    // The index follows the alternatives' order in Member: int, qint64, bool, QByteArray, QString.
    // That makes QByteArray rows Text and QString rows Path, so reordering the variant silently
    // changes every row's kind.
    switch (member.index()) {
    case 0:
    case 1:
        return Kind::Number;
    case 2:
        return Kind::Switch;
    case 3:
        return Kind::Text;
    default:
        return Kind::Path;
    }
}

QString Setting::defaultText() const
{
    switch (kind()) {
    case Kind::Number:
        // Written in decimal, e.g. a default of 30000 gives "30000", which assign() reads back
        // unchanged.
        return QString::number(number);
    case Kind::Switch:
        // Any non-zero number gives "true".
        return number ? QStringLiteral("true") : QStringLiteral("false");
    case Kind::Text:
    case Kind::Path:
        break;
    }
    // Text and path defaults come from the UTF-8 text; the empty default gives an empty string,
    // meaning none.
    return QString::fromUtf8(text);
}

bool Setting::assign(ServerSettings &settings, const QString &value, QString *error) const
{
    const QString name = QString::fromLatin1(key);
    // Tries the alternatives one by one. Every branch writes the field only after its checks pass,
    // so a refused value leaves the field as it was.
    if (const auto field = std::get_if<QByteArray ServerSettings::*>(&member)) {
        const QByteArray bytes = chat::toWire(value);
        // Empty bytes mean no password and are stored as such; any other value must pass
        // isPasswordText.
        if (password && !bytes.isEmpty() && !isPasswordText(bytes)) {
            *error = QCoreApplication::translate("ServerSettings", "setting %1 must be 1 to %2 characters without "
                                                                   "control characters")
                         .arg(name)
                         .arg(MaxPasswordLength);
            return false;
        }
        settings.*(*field) = bytes;
        return true;
    }
    if (const auto field = std::get_if<QString ServerSettings::*>(&member)) {
        // A path is stored unchecked; load() has already trimmed the spaces around it.
        settings.*(*field) = value;
        return true;
    }
    if (const auto field = std::get_if<bool ServerSettings::*>(&member)) {
        // Lowered first, so "TRUE", "True" and "1" all mean true; "yes" or "on" is refused.
        const QString text = value.toLower();
        if (text == QLatin1String("true") || text == QLatin1String("1"))
            settings.*(*field) = true;
        else if (text == QLatin1String("false") || text == QLatin1String("0"))
            settings.*(*field) = false;
        else {
            *error = QCoreApplication::translate("ServerSettings", "setting %1 must be true or false").arg(name);
            return false;
        }
        return true;
    }
    // Only the int and qint64 alternatives reach here.
    bool ok = false;
    // Base 10, so "0x10" fails; a value beyond qint64 also clears ok.
    const qint64 value64 = value.toLongLong(&ok);
    // E.g. "60001" for RegistrationGraceMs exceeds its max of 60000 and gives "must be a whole
    // number from 0 to 60000".
    if (!ok || value64 < min || value64 > max) {
        *error = QCoreApplication::translate("ServerSettings", "setting %1 must be a whole number from %2 to %3")
                     .arg(name)
                     .arg(min)
                     .arg(max);
        return false;
    }
    // The value already lies within min..max, which the compile-time check keeps inside int for
    // int fields.
    if (const auto field = std::get_if<int ServerSettings::*>(&member))
        settings.*(*field) = int(value64);
    else
        settings.*std::get<qint64 ServerSettings::*>(member) = value64;
    return true;
}

} // namespace server
