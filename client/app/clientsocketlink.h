#pragma once

#include "clientlink.h"

#include <QString>

#include <functional>

namespace chat {
class ClientSocket;
}

namespace client {

// ClientLink over the program's chat::ClientSocket. The socket's signals are
// wired to the core by the window (MainWindow), not here.
class ClientSocketLink : public ClientLink
{
public:
    explicit ClientSocketLink(chat::ClientSocket &socket);

    // The address announced for incoming files; empty: the first IPv4 address
    // the machine's host name resolves to.
    void setTransferAddress(const QString &address) { m_transferAddress = address; }
    // Which transport to try: the framed port first (0: the port after the
    // server port the core connects to), falling back to the legacy port;
    // or, with legacyOnly, the legacy port alone.
    void setTransport(quint16 framedPort, bool legacyOnly)
    {
        m_framedPort = framedPort;
        m_legacyOnly = legacyOnly;
    }

    void send(const QByteArray &request, int gapMs = 0) override;
    void close() override;
    void connectToHost(const QByteArray &host, quint16 port) override;
    bool isConnected() const override;
    QByteArray localHostName() const override;
    QByteArray localAddress() const override;
    bool isFramed() const override;
    bool isEncrypted() const override;

    // Where the trusted certificate of a server ("host:port" of its framed
    // port) is looked up before each connection; a server that has one is
    // held to TLS.
    void setTrustLookup(std::function<QString(const QString &server)> lookup) { m_trustLookup = std::move(lookup); }
    // Trusted on every server, without asking (--trust-fingerprint).
    void setTrustFingerprint(const QString &fingerprint) { m_trustFingerprint = fingerprint; }
    // The next connection may fall back to a plain one although the server
    // spoke TLS before: the user said so.
    void allowPlainOnce() { m_allowPlainOnce = true; }
    // "host:port" of the framed port of the last connection started.
    QString server() const { return m_server; }
    bool isUnicode() const override;

private:
    chat::ClientSocket &m_socket;
    QString m_transferAddress;
    quint16 m_framedPort = 0;
    bool m_legacyOnly = false;
    mutable QByteArray m_resolvedAddress;
    std::function<QString(const QString &)> m_trustLookup;
    QString m_trustFingerprint;
    bool m_allowPlainOnce = false;
    QString m_server;
};

} // namespace client
