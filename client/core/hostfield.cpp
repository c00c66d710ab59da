/*
 * Splits the host field into a host and a port, using the default port when none is written.
 */
#include "hostfield.h"

namespace client {

namespace {

std::optional<quint16> readPort(QByteArrayView text)
{
    // More than five characters can never be a valid port, and this also keeps the accumulated
    // value far below uint overflow.
    if (text.isEmpty() || text.size() > 5)
        return std::nullopt;
    uint value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + uint(c - '0');
    }
    // Five digits still reach 99999, so "70000" is refused here, as is "0".
    if (value == 0 || value > 65535)
        return std::nullopt;
    return quint16(value);
}

} // namespace

std::optional<ServerAddress> readHostField(QByteArrayView field, quint16 defaultPort)
{
    const QByteArrayView text = field.trimmed();
    if (text.startsWith('[')) {
        // "[v6 address]" or "[v6 address]:port"
        const qsizetype close = text.indexOf(']');
        // An unclosed bracket keeps the whole text, bracket included, as the host.
        if (close < 0)
            return ServerAddress{text.toByteArray(), defaultPort};
        const QByteArrayView rest = text.sliced(close + 1);
        const QByteArray host = text.sliced(1, close - 1).toByteArray();
        if (rest.isEmpty())
            return ServerAddress{host, defaultPort};
        if (!rest.startsWith(':'))
            return std::nullopt;
        const std::optional<quint16> port = readPort(rest.sliced(1));
        if (!port)
            return std::nullopt;
        return ServerAddress{host, *port};
    }
    const qsizetype colon = text.indexOf(':');
    // No colon, or more than one: a plain host name or a bare IPv6 address.
    if (colon < 0 || text.lastIndexOf(':') != colon)
        return ServerAddress{text.toByteArray(), defaultPort};
    const std::optional<quint16> port = readPort(text.sliced(colon + 1));
    if (!port)
        return std::nullopt;
    return ServerAddress{text.first(colon).toByteArray(), *port};
}

} // namespace client
