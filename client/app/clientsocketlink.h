#pragma once

#include "clientlink.h"

#include <QString>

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

    void send(const QByteArray &request, int gapMs = 0) override;
    void close() override;
    void connectToHost(const QByteArray &host, quint16 port) override;
    bool isConnected() const override;
    QByteArray localHostName() const override;
    QByteArray localAddress() const override;

private:
    chat::ClientSocket &m_socket;
    QString m_transferAddress;
    mutable QByteArray m_resolvedAddress;
};

} // namespace client
