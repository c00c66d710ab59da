#pragma once

#include "serversettings.h"

#include <QString>
#include <QStringView>

#include <span>
#include <variant>

namespace server {

// One setting of the server's INI file: a row of the one table from which the
// settings are read (ServerSettings::load), their defaults come
// (ServerSettings()), the command line lists them (--help) and gives those it
// has an option for. The commented example file and the manual page are
// checked against it.
struct Setting
{
    // The field of ServerSettings that holds the value; its type says how
    // the file writes it (see Kind).
    using Member = std::variant<int ServerSettings::*, qint64 ServerSettings::*, bool ServerSettings::*,
                                QByteArray ServerSettings::*, QString ServerSettings::*>;

    enum class Kind {
        Number, // a whole number from min to max
        Switch, // true or false (1 or 0)
        Text,   // text as written, held as the cores hold text (UTF-8)
        Path,   // a file name, without the spaces around it
    };

    // The key in the file's [General] section.
    const char *key;
    Member member;
    // The default of a number, or of a switch (1: true).
    qint64 number = 0;
    // The default of a text or a path; empty: none.
    const char *text = "";
    // The range of a number.
    qint64 min = 0;
    qint64 max = 0;
    // The command-line option (without "--") that gives this setting too,
    // winning over the file, and the value it gives: the option's argument
    // when optionValue is null.
    const char *option = nullptr;
    const char *optionValue = nullptr;
    // An environment variable that, when set and not empty, wins over the
    // file.
    const char *environment = nullptr;
    // A moderator password: 1 to MaxPasswordLength characters with no
    // control character (isPasswordText), when one is given.
    bool password = false;
    // What the setting does.
    const char *help = "";

    Kind kind() const;
    // The default as the file writes it: "500", "true", "mirvok"; empty for
    // none.
    QString defaultText() const;

    // Sets the field from `text` as the file writes it (an option's value
    // too). A value the setting does not take leaves the field as it was
    // and gives false and the reason in *error.
    bool assign(ServerSettings &settings, const QString &text, QString *error) const;
};

// Every setting of the file, in the order --help, the example file and the
// manual page list them.
std::span<const Setting> settingTable();

// The row of `key`, or null.
const Setting *findSetting(QStringView key);

} // namespace server
