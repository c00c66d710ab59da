#pragma once

#include <QAbstractSocket>
#include <QObject>
#include <QTcpSocket>

namespace client {

// Lets go of a transfer connection that its owner has already detached from.
// Graceful: what is still queued (the reply, the last data) is written out
// before the connection closes; otherwise it is dropped at once. Either way
// the socket deletes itself from the event loop.
inline void releaseTransferSocket(QTcpSocket *socket, bool graceful)
{
    if (graceful) {
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        socket->disconnectFromHost();
        if (socket->state() == QAbstractSocket::UnconnectedState)
            socket->deleteLater();
    } else {
        socket->abort();
        socket->deleteLater();
    }
}

} // namespace client
