#pragma once

#include "framing.h"

#include <QByteArray>
#include <QString>

namespace server {

// What the server core asks of the network: the listening socket and its
// connection list. Index i is the connection at position i of the list, in
// opening order. Sends are queued per connection and never close a
// connection on the spot; close() closes it from the event loop, after which
// the core hears of it through onClosed().
class ServerLink
{
public:
    virtual ~ServerLink() = default;

    // Starts listening on the configured ports; on failure returns false with
    // the reason, in words for the operator, in *error.
    virtual bool listen(QString *error) = 0;
    // Stops listening and closes every connection without close events.
    virtual void stop() = 0;
    virtual bool isListening() const = 0;
    // The legacy port, 0 while it is closed.
    virtual quint16 port() const = 0;
    // The framed transport's port, 0 while it is closed.
    virtual quint16 framedPort() const { return 0; }
    virtual QString hostName() const = 0;

    // Queues `message` for connection `index`; it leaves no sooner than
    // `gapMs` after the message before it.
    virtual void send(int index, const QByteArray &message, int gapMs = 0) = 0;
    virtual void close(int index) = 0;
    // The nick connection `index` now speaks under (registered or changed),
    // so that the link can tell its requests apart on a wire without frames.
    virtual void setNick(int index, const QByteArray &nick)
    {
        Q_UNUSED(index);
        Q_UNUSED(nick);
    }
    // The transport connection `index` came in on. The core asks once, when
    // the connection opens: what it may send and receive depends on it.
    virtual chat::Transport transport(int index) const
    {
        Q_UNUSED(index);
        return chat::Transport::Legacy;
    }

    // True when connection `index` speaks inside TLS (its handshake done).
    virtual bool isEncrypted(int index) const
    {
        Q_UNUSED(index);
        return false;
    }
    // "SHA256:" and the hex digits of the certificate shown on TLS
    // connections; empty when the framed port speaks no TLS.
    virtual QString certificateFingerprint() const { return {}; }

    // For notices of the framed transport only: the IPv4 address connection
    // `index` comes from and the own IPv4 address it reached, dotted (empty
    // when not IPv4 or not known).
    virtual QByteArray peerAddress(int) const { return {}; }
    virtual QByteArray localAddress(int) const { return {}; }
};

} // namespace server
