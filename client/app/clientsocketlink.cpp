#include "clientsocketlink.h"

#include "clientsocket.h"
#include "textcodec.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>

#include <utility>

namespace client {

ClientSocketLink::ClientSocketLink(chat::ClientSocket &socket) : m_socket(socket)
{
}

void ClientSocketLink::send(const QByteArray &request, int gapMs)
{
    m_socket.send(request, gapMs);
}

void ClientSocketLink::close()
{
    m_socket.close();
}

void ClientSocketLink::connectToHost(const QByteArray &host, quint16 port)
{
    if (m_legacyOnly) {
        m_socket.connectToHost(chat::fromWire(host), port);
        return;
    }
    // The framed transport sits beside the legacy port unless told otherwise;
    // past the last port there is none to try.
    const quint16 framedPort = m_framedPort != 0 ? m_framedPort : port < 65535 ? quint16(port + 1) : quint16(0);
    m_server = chat::fromWire(host) + QLatin1Char(':') + QString::number(framedPort);
    // The certificate trusted for this server, if any; a server that has one
    // has spoken TLS to us and must not be talked to in clear unasked.
    const QString remembered = m_trustLookup ? m_trustLookup(m_server) : QString();
    m_socket.setTrustedFingerprint(m_trustFingerprint.isEmpty() ? remembered : m_trustFingerprint);
    m_socket.setRequireTls(!std::exchange(m_allowPlainOnce, false)
                           && (!remembered.isEmpty() || !m_trustFingerprint.isEmpty()));
    m_socket.connectToHost(chat::fromWire(host), port, framedPort, chat::Transport::Framed);
}

bool ClientSocketLink::isConnected() const
{
    return m_socket.isConnected();
}

bool ClientSocketLink::isEncrypted() const
{
    return m_socket.isEncrypted();
}

bool ClientSocketLink::isUnicode() const
{
    if (m_socket.isConnected())
        return m_socket.isUnicode();
    return !m_legacyOnly;
}

bool ClientSocketLink::isFramed() const
{
    return m_socket.isConnected() && m_socket.transport() == chat::Transport::Framed;
}

QByteArray ClientSocketLink::localHostName() const
{
    return chat::toWire(chat::ClientSocket::localHostName());
}

QByteArray ClientSocketLink::localAddress() const
{
    if (!m_transferAddress.isEmpty())
        return chat::toWire(m_transferAddress);
    if (!m_resolvedAddress.isEmpty())
        return m_resolvedAddress;
    // The first IPv4 address of the own host name; failing that, the first
    // IPv4 address of an interface that is up, so that the offering side at
    // least gets a dotted address.
    const QHostInfo info = QHostInfo::fromName(QHostInfo::localHostName());
    for (const QHostAddress &a : info.addresses()) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol) {
            m_resolvedAddress = a.toString().toLatin1();
            return m_resolvedAddress;
        }
    }
    for (const QHostAddress &a : QNetworkInterface::allAddresses()) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) {
            m_resolvedAddress = a.toString().toLatin1();
            return m_resolvedAddress;
        }
    }
    m_resolvedAddress = QByteArray("127.0.0.1");
    return m_resolvedAddress;
}

} // namespace client
