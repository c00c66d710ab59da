#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

namespace client {

// Where the registration dialog's host field says to connect.
struct ServerAddress
{
    QByteArray host;
    quint16 port = 0;
};

// Reads the host field: a host name or address, optionally followed by
// ":port" ("chat.lan:2000", "[::1]:2000"). A bare IPv6 address ("::1") has
// no port. Blanks around the text are dropped. Without a port the address
// takes `defaultPort`. A port that is not a decimal number from 1 to 65535
// gives nullopt; an empty host is returned empty for the caller to refuse.
std::optional<ServerAddress> readHostField(QByteArrayView field, quint16 defaultPort);

} // namespace client
