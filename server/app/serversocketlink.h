#pragma once

#include "serverlink.h"
#include "serversocket.h"

#include <QObject>

namespace server {

class ServerCore;

// The server core's link to the network: chat::ServerSocket on the port the
// operator chose, its events handed to the core.
class ServerSocketLink : public QObject, public ServerLink
{
    Q_OBJECT
public:
    ServerSocketLink(quint16 port, qint64 maxQueuedBytes, QObject *parent = nullptr);

    void attach(ServerCore *core);

    bool listen(QString *error) override;
    void stop() override;
    bool isListening() const override;
    quint16 port() const override;
    QString hostName() const override;
    int count() const override;
    void send(int index, const QByteArray &message, int gapMs = 0) override;
    void close(int index) override;

private:
    chat::ServerSocket m_socket;
    quint16 m_port;
};

} // namespace server
