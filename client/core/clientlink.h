#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace client {

// What the client core needs from its connection to the chat server. The
// program implements it over chat::ClientSocket (ClientSocketLink); tests record.
//
// Contract the core relies on:
// - send() while not connected sends nothing and reports nothing.
// - Requests leave in the order they were sent; a gap is a minimum pause
//   before that request, kept by a timer, never by blocking the event thread.
// - close() first writes out everything still queued (a Quit just sent
//   included) and then closes. If the link was connected, the core's
//   onDisconnected() has run before close() returns. This is why the client
//   needs no 50 ms wait between a Quit and the close: the Quit cannot be
//   overtaken, and the disconnect handling still runs at the point where the
//   lines of the chat view expect it.
class ClientLink
{
public:
    virtual ~ClientLink() = default;

    virtual void send(const QByteArray &request, int gapMs = 0) = 0;
    virtual void close() = 0;
    // Starts connecting without waiting; an attempt still pending is dropped
    // first. The outcome arrives as onConnected() or onSocketError().
    virtual void connectToHost(const QByteArray &host, quint16 port) = 0;
    virtual bool isConnected() const = 0;
    // The local machine's host name as wire text; empty when unknown.
    virtual QByteArray localHostName() const = 0;
    // The own IPv4 address in dotted decimal, where file transfers arrive.
    virtual QByteArray localAddress() const = 0;
    // True while the connection speaks the framed transport, where the server
    // checks the moderator password and its own messages travel.
    virtual bool isFramed() const { return false; }
    // True while the connection speaks inside TLS.
    virtual bool isEncrypted() const { return false; }
    // True when text in any script reaches the server as typed: while
    // connected, the connection speaks the Unicode layout (the framed
    // transport); while not, the next connection tries the framed transport
    // first. On the legacy wire text outside Windows-1252 would become "?".
    virtual bool isUnicode() const { return false; }
};

} // namespace client
