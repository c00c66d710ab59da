#include "legacyconnection.h"

#include "legacysplit.h"
#include "wireform.h"

#include <QPointer>
#include <QTcpSocket>

namespace chat {

LegacyConnection::LegacyConnection(QTcpSocket *socket, ConnectionHost &host)
    : ServerConnection(socket, SendQueue::Mode::Paced, host)
{
    queue()->setMinSpacingMs(settings().legacyGapMs);
    queue()->setSpacingBoundMs(settings().legacyGapBoundMs);
}

void LegacyConnection::send(const QByteArray &message, int gapMs)
{
    // A refusal needs no action here: an overflow reports itself through
    // overflowed(), a dead socket through its own error and disconnect.
    queue()->enqueue(host().legacyBytes(message), gapMs);
}

bool LegacyConnection::readSome()
{
    // A read is one message and is taken whole.
    const QByteArray bytes = socket()->readAll();
    if (bytes.isEmpty())
        return false;
    read(bytes);
    return true;
}

void LegacyConnection::read(const QByteArray &bytes)
{
    const QList<QByteArrayView> pieces = splitLegacyRead(bytes, m_nick, host().positionOf(this));
    if (pieces.size() == 1) {
        deliver(fromLegacy(bytes));
        return;
    }
    const QPointer<LegacyConnection> guard(this);
    for (const QByteArrayView piece : pieces) {
        if (!guard || !deliver(fromLegacy(piece)))
            return;
    }
}

void LegacyConnection::setSpeakerNick(const QByteArray &nick)
{
    m_nick = toLegacy(nick);
}

void LegacyConnection::applySettings()
{
    ServerConnection::applySettings();
    queue()->setMinSpacingMs(settings().legacyGapMs);
    queue()->setSpacingBoundMs(settings().legacyGapBoundMs);
}

} // namespace chat
