#include "serversocketlink.h"

#include "servercore.h"

namespace server {

SocketLink::SocketLink(quint16 port, qint64 maxQueuedBytes, QObject *parent)
    : QObject(parent), m_port(port)
{
    m_socket.setMaxQueuedBytes(maxQueuedBytes);
}

void SocketLink::attach(ServerCore *core)
{
    // Direct connections: a closing connection stays listed only while the
    // core's close handling runs.
    connect(&m_socket, &chat::ServerSocket::clientConnected, core, &ServerCore::onConnected, Qt::DirectConnection);
    connect(&m_socket, &chat::ServerSocket::clientRead, core, &ServerCore::onRequest, Qt::DirectConnection);
    connect(&m_socket, &chat::ServerSocket::clientDisconnected, core, &ServerCore::onClosed, Qt::DirectConnection);
}

bool SocketLink::listen(QString *error)
{
    return m_socket.listen(m_port, error);
}

void SocketLink::stop()
{
    m_socket.stop();
}

bool SocketLink::isListening() const
{
    return m_socket.isListening();
}

quint16 SocketLink::port() const
{
    return m_socket.isListening() ? m_socket.port() : m_port;
}

QString SocketLink::hostName() const
{
    return chat::ServerSocket::localHostName();
}

int SocketLink::count() const
{
    return m_socket.count();
}

void SocketLink::send(int index, const QByteArray &message, int gapMs)
{
    m_socket.send(index, message, gapMs);
}

void SocketLink::close(int index)
{
    m_socket.closeConnection(index);
}

} // namespace server
