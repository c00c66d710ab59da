#include "serversocketlink.h"

#include "servercore.h"

namespace server {

ServerSocketLink::ServerSocketLink(quint16 port, qint64 maxQueuedBytes, QObject *parent)
    : QObject(parent), m_port(port)
{
    m_socket.setMaxQueuedBytes(maxQueuedBytes);
}

void ServerSocketLink::attach(ServerCore *core)
{
    // Direct connections: a closing connection stays listed only while the
    // core's close handling runs.
    connect(&m_socket, &chat::ServerSocket::clientConnected, core, &ServerCore::onConnected, Qt::DirectConnection);
    connect(&m_socket, &chat::ServerSocket::clientRead, core, &ServerCore::onRequest, Qt::DirectConnection);
    connect(&m_socket, &chat::ServerSocket::clientDisconnected, core, &ServerCore::onClosed, Qt::DirectConnection);
}

bool ServerSocketLink::listen(QString *error)
{
    return m_socket.listen(m_port, error);
}

void ServerSocketLink::stop()
{
    m_socket.stop();
}

bool ServerSocketLink::isListening() const
{
    return m_socket.isListening();
}

quint16 ServerSocketLink::port() const
{
    return m_socket.isListening() ? m_socket.port() : m_port;
}

QString ServerSocketLink::hostName() const
{
    return chat::ServerSocket::localHostName();
}

int ServerSocketLink::count() const
{
    return m_socket.count();
}

void ServerSocketLink::send(int index, const QByteArray &message, int gapMs)
{
    m_socket.send(index, message, gapMs);
}

void ServerSocketLink::close(int index)
{
    m_socket.closeConnection(index);
}

} // namespace server
