#pragma once

#include "serverconnection.h"

namespace chat {

// A connection on the legacy port: one read is one message, in the legacy
// bytes (Windows-1252, see wireform.h), both ways. A read that holds several
// whole requests of its sender is cut into them (legacysplit.h) once the
// sender's nick is known. What is sent leaves one message at a time, spaced
// by the legacy notice gap (SendQueue's paced mode), so that each arrives as
// a read of its own.
class LegacyConnection : public ServerConnection
{
    Q_OBJECT
public:
    LegacyConnection(QTcpSocket *socket, ConnectionHost &host);

    Transport transport() const override { return Transport::Legacy; }
    void send(const QByteArray &message, int gapMs) override;
    bool readSome() override;
    void setSpeakerNick(const QByteArray &nick) override;
    void applySettings() override;

private:
    void read(const QByteArray &bytes);

    QByteArray m_nick; // as the legacy wire spells it, where the splitting looks for it
};

} // namespace chat
