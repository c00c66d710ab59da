#pragma once

#include "serverconnection.h"

#include <QList>
#include <QTimer>

namespace chat {

// A connection on the framed port, in clear or inside TLS. The client opens
// with "CHAT/3\r\n" (Unicode layout) or "CHAT/2\r\n" (Windows-1252); then
// every message in either direction is one frame (framing.h).
//
// On a port with a TLS identity its socket is a QSslSocket, and its first
// byte decides: a TLS hello (a handshake record) starts the handshake (TLS
// 1.2 or later) and the greeting and frames follow inside TLS; anything else
// goes on in clear, unless encryption is required, which rejects it.
//
// What is sent before the first byte has decided, before a handshake is
// done, or before the greeting has said which layout the connection speaks
// is held here, in the cores' layout, under the same byte bound as the
// queue; then it leaves in the connection's layout. The greeting, a frame and
// a TLS handshake must each be finished within the stall timeout of their
// start; a connection idle between frames is never closed for it. A
// connection that breaks the framed wire, stalls or fails its handshake is
// rejected: closed with its reason, after the messages of the frames in
// front of the fault were delivered.
//
// A turn reads at most ReadChunkBytes; what is left waits for every other
// connection's turn (ConnectionHost::readLater), so that a flood holds up no
// other connection.
class FramedConnection : public ServerConnection
{
    Q_OBJECT
public:
    // The most a turn takes.
    static constexpr qint64 ReadChunkBytes = 2048;
    // The most the socket takes from the system ahead of our reading. Beyond
    // it the bytes wait in the system, whose window then slows the writer
    // down, instead of piling up in our memory.
    static constexpr qint64 ReadBufferBytes = 64 * 1024;

    FramedConnection(QTcpSocket *socket, ConnectionHost &host);

    Transport transport() const override { return Transport::Framed; }
    bool isEncrypted() const override;
    // True once the greeting said "CHAT/3".
    bool isUnicode() const override;
    void send(const QByteArray &message, int gapMs) override;
    bool readSome() override;
    qint64 queuedBytes() const override;
    void socketFailed() override;
    void flushForClose() override;
    void shutDown() override;

private:
    enum class Mode {
        Undecided, // no byte yet: plain greeting or TLS hello
        Plain,
        Tls,       // handshaking, or encrypted once `m_ready`
    };
    struct Held
    {
        QByteArray message;
        int gapMs;
    };

    void enqueue(const QByteArray &message);
    void flushHeld();
    bool decideMode();
    void releaseHeld();
    void read(const QByteArray &bytes);
    void reject(const QString &reason);
    void onStall();

    FrameReader m_reader;
    QTimer m_stall;
    bool m_rejected = false;
    Mode m_mode = Mode::Plain;
    // Output may go to the socket once ready (the handshake is done, or the
    // first byte said plain) and the greeting has said which layout the
    // connection speaks; until then it waits in m_held.
    bool m_ready = true;
    QList<Held> m_held;
    qint64 m_heldBytes = 0;
};

} // namespace chat
