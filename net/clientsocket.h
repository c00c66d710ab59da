#pragma once

#include "framing.h"
#include "socketgraveyard.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QSslError>
#include <QString>
#include <QTimer>

class QTcpSocket;

namespace chat {

class SendQueue;

// The client's one connection to the chat server, non-blocking on the event
// thread. Errors never raise or show anything; the last one stays readable
// through lastError() so that the caller can tell the user why.
//
// Two wires (see framing.h). Legacy: one read is one message. Framed: the
// client opens with "CHAT/3\r\n", then every message is one frame; the bytes
// of all reads are joined and each whole frame is one read(message), several
// per read if they came together; sends are framed, their gaps ignored, and
// all sends within 2 ms of the first (at least one whole pass of the event
// loop) leave in one write.
//
// With the framed wire preferred the client tries the framed port first and
// falls back to the legacy port, emitting fellBack(reason) once, when that
// attempt does not settle: the port refuses or closes, something that is not
// a valid frame arrives, or no whole frame arrives within
// FramedAnswerTimeoutMs of starting the attempt. The attempt is settled by the
// server's first whole frame; only then is connected() emitted, and that
// frame is the first read(). A host that cannot be found is reported as an
// error at once, since the legacy port would not find it either.
//
// TLS: the framed attempt speaks TLS (1.3, 1.2 at the least) below the
// greeting. A certificate that chains to the system's authorities and names
// the host is taken silently; one that does not is taken only when its
// fingerprint is the trusted one (setTrustedFingerprint). Any other ends the
// attempt with certificateRejected() and error(), and never falls back: a
// certificate nobody trusts is no reason to speak in clear. When the TLS
// attempt fails otherwise, the client tries a plain framed connection on the
// same port (if the TCP connection was made at all) and then the legacy port,
// each step reported by fellBack(), unless TLS is required
// (setRequireTls). Then the same steps run silently, to learn whether the
// server answers in clear at all: the first that would connect ends the
// attempt with downgradeRefused() and error(), before anything is sent on
// it; when none would (the server is down: both ports refuse), the attempt
// ends with error() alone, as any connection that could not be made.
//
// Once settled, a broken frame from the server (a length of 0 or above
// 65 536) ends the connection like a server close, with error(reason) first.
class ClientSocket : public QObject
{
    Q_OBJECT
public:
    static constexpr int FramedAnswerTimeoutMs = 2000;
    // The least time between two requests on the legacy wire, the server's
    // default spacing of its notices: a server of the old protocol takes
    // each read as one request, so the lines of a paste must not arrive in
    // one read.
    static constexpr int LegacyRequestSpacingMs = 3;

    explicit ClientSocket(QObject *parent = nullptr);
    ~ClientSocket() override;

    // Starts connecting to the legacy port without waiting. An attempt still
    // pending is dropped first (without a disconnected() signal, since it
    // never connected); an open connection is closed first as by close().
    // lastError() is cleared.
    void connectToHost(const QString &host, quint16 port);

    // The same, on the wire `preferred`: Framed tries `framedPort` first and
    // falls back to `legacyPort` as described above (a framedPort of 0 goes
    // to the legacy port at once, without fellBack); Legacy connects to
    // `legacyPort` exactly as connectToHost(host, legacyPort).
    void connectToHost(const QString &host, quint16 legacyPort, quint16 framedPort,
                       Transport preferred);

    bool isConnected() const;
    // True from connectToHost() until connected() or failure, the framed
    // attempt and a fallback included.
    bool isConnecting() const;

    // The wire in use once connected; while connecting, the one being tried.
    Transport transport() const { return m_transport; }
    // The framed wire speaks the Unicode layout the client's core holds
    // (codes.h); on the legacy wire every message is turned into and from
    // Windows-1252 here, at the connection's edge (wireform.h).
    bool isUnicode() const { return m_transport == Transport::Framed; }

    // For the next connectToHost(): whether the framed attempt opens with TLS
    // (when the TLS library is there). Off unless set.
    void setTlsEnabled(bool enabled) { m_tlsEnabled = enabled; }
    // For the next connectToHost(): the fingerprint ("SHA256:<hex>") of a
    // certificate to take without its chain being trusted; empty for none.
    void setTrustedFingerprint(const QString &fingerprint) { m_trustedFingerprint = fingerprint; }
    // For the next connectToHost(): true, when the framed attempt cannot be
    // made in TLS, ends it (downgradeRefused) instead of falling back to a
    // plain framed or a legacy connection.
    void setRequireTls(bool required) { m_requireTls = required; }

    // True while connected inside TLS.
    bool isEncrypted() const;
    // The server's certificate on an encrypted connection, null otherwise.
    QSslCertificate peerCertificate() const;
    // "TLS 1.3, TLS_AES_256_GCM_SHA384": the protocol and cipher of an
    // encrypted connection; empty otherwise.
    QString tlsSummary() const;

    // Queues a message; sends nothing while not connected. gapMs is a minimum
    // pause before it on the legacy wire, ignored on the framed one; on the
    // legacy wire LegacyRequestSpacingMs holds between any two. On the
    // framed wire an empty message or one above 65 536 bytes is dropped.
    void send(const QByteArray &message, int gapMs = 0);

    // Closes the connection. What is queued is still written out first. If it
    // was connected, disconnected() is emitted before close() returns; a
    // pending attempt is simply dropped.
    void close();

    // Reason of the last failure (refused, host not found, broken frame, ...),
    // empty if none. The server closing the connection is not a failure, and
    // neither is falling back to the legacy port.
    QString lastError() const { return m_lastError; }

    void setMaxQueuedBytes(qint64 bytes);

    static QString localHostName();

Q_SIGNALS:
    void connected();
    void read(const QByteArray &message);
    void disconnected();
    // A connection attempt failed or an open connection broke; `reason` is
    // the system's text, or what was wrong with a frame. Emitted before
    // disconnected() when both apply.
    void error(const QString &reason);
    // The framed attempt was given up and the legacy port is being tried;
    // `reason` is one short line for the user. At most once per
    // connectToHost(), before the legacy attempt's connected() or error().
    void fellBack(const QString &reason);
    // The server showed a certificate that is neither trusted by the system
    // for this host nor the trusted fingerprint: `fingerprint` is the one it
    // showed, `trusted` the one expected (empty when none was). Followed by
    // error(); the attempt is over.
    void certificateRejected(const QString &fingerprint, const QString &trusted);
    // The framed attempt could not be made in TLS while TLS is required,
    // and the server would have been reached in clear; `reason` says why
    // TLS failed. Followed by error(); the attempt is over.
    void downgradeRefused(const QString &reason);

private:
    void startAttempt(Transport transport, quint16 port, bool tls = false);
    void onEncrypted();
    void onSslErrors(const QList<QSslError> &errors);
    void endAttempt(const QString &reason);
    void onConnected();
    void onReadyRead();
    void readFramed(const QByteArray &bytes);
    void onSocketDisconnected();
    void onError(QAbstractSocket::SocketError socketError);
    void onOverflow();
    void fallBack(const QString &why);
    void breakConnection(const QString &reason);
    void refuseDowngrade();
    void dropSocket();
    void bury(QTcpSocket *socket);
    bool isProbing() const;

    QTcpSocket *m_socket = nullptr;
    SendQueue *m_queue = nullptr;
    QString m_lastError;
    qint64 m_maxQueued;
    bool m_connected = false;
    Transport m_transport = Transport::Legacy;
    bool m_tls = false;          // the framed attempt or connection speaks TLS
    bool m_tcpConnected = false; // the current attempt's TCP connection was made
    QString m_trustedFingerprint;
    bool m_requireTls = false;
    // TLS was required and failed: the steps in clear run only to learn
    // whether the server answers that way (downgradeRefused) or not at all.
    bool m_probingClear = false;
    QString m_downgradeReason;
    bool m_tlsEnabled = false;
    FrameReader m_reader;
    // Where to fall back to while the framed attempt runs.
    QString m_host;
    quint16 m_legacyPort = 0;
    quint16 m_framedPort = 0;
    QTimer m_answerTimer;
    // Sockets let go of while one of our socket handlers runs wait here
    // until the outermost one returns.
    SocketGraveyard m_graveyard;
};

} // namespace chat
