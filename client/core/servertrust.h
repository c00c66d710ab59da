#pragma once

#include "corecontext.h"

#include <QByteArray>
#include <QString>

namespace client {

class AutoReconnect;

// The questions about the server's identity on an encrypted connection,
// asked of the user: a certificate seen for the first time, a certificate
// that changed, a server that spoke TLS before and now would not. The
// answers are the user's; what follows from them (remembering a
// certificate, connecting again) is the session's. `server` is "host:port"
// as wire text.
class ServerTrust
{
public:
    ServerTrust(CoreContext &core, AutoReconnect &reconnect, ConnectionLife &life);

    // A certificate seen for the first time: its fingerprint in groups. True
    // when the answer is to go on.
    bool confirmNewCertificate(const QByteArray &server, const QString &fingerprint);
    // A certificate other than the one trusted before; a warning, default no.
    bool confirmChangedCertificate(const QByteArray &server, const QString &previous, const QString &fingerprint);
    // The user did not trust a certificate seen for the first time: one line
    // says so.
    void onCertificateNotTrusted(const QByteArray &server);
    // A server that spoke TLS before cannot be reached in TLS now, but in
    // clear it can: connect in clear? A warning, default no. Asked once per
    // loss; the automatic reconnect keeps trying TLS meanwhile, and when it
    // gets through the question is withdrawn (false). A no says so in a line.
    bool confirmPlainConnection(const QByteArray &server, const QString &reason);

    // A connection opened: an open question about connecting in clear has
    // no more to decide, and a no to it is forgotten.
    void onConnected();
    // A Connect of the user's own: a no to connecting in clear is forgotten.
    void forgetRefusal() { m_plainRefused = false; }

private:
    // Stops the reconnect and asks Yes/No about the server's identity.
    bool askAboutServerIdentity(BoxKind kind, const QByteArray &text);

    CoreContext &m_core;
    AutoReconnect &m_reconnect;
    ConnectionLife &m_life;
    // The question about a connection in clear is open; the user said no
    // to it (until the next connection or Connect).
    bool m_askingPlain = false;
    bool m_plainRefused = false;
};

} // namespace client
