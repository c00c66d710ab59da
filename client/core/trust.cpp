// The questions of an encrypted connection: a server's certificate seen for
// the first time, a certificate that changed, a server that spoke TLS before
// and now would not, and the moderator password on a connection in clear.
// The answers are the user's; what follows from them (remembering a
// certificate, connecting again) is the session's.

#include "clientcore.h"

#include "clienttexts.h"
#include "fingerprint.h"
#include "textcodec.h"

namespace client {

// A question about the server's identity is no loss to retry: the automatic
// reconnect ends here, and a yes connects anew.
bool ClientCore::askAboutServerIdentity(BoxKind kind, const QByteArray &text)
{
    stopReconnecting();
    return m_view.messageBox(kind, text, BoxButton::Yes | BoxButton::No) == BoxButton::Yes;
}

bool ClientCore::confirmNewCertificate(const QByteArray &server, const QString &fingerprint)
{
    const QByteArray text = texts::wireText(
        QT_TRANSLATE_NOOP("ClientTexts",
                          "The server %1 shows a certificate that this computer does not know yet.\n\n"
                          "Compare its fingerprint with the one the server's operator gives you:\n\n%2\n\n"
                          "Trust this certificate and connect?"),
        {server, chat::toWire(chat::fingerprint::grouped(fingerprint))});
    return askAboutServerIdentity(BoxKind::Confirmation, text);
}

bool ClientCore::confirmChangedCertificate(const QByteArray &server, const QString &previous,
                                           const QString &fingerprint)
{
    const QByteArray text = texts::wireText(
        QT_TRANSLATE_NOOP("ClientTexts",
                          "WARNING: the certificate of the server %1 has changed.\n\n"
                          "Someone may be listening in between. Connect only if the server's operator "
                          "confirms the new fingerprint.\n\nBefore:\n%2\n\nNow:\n%3\n\n"
                          "Trust the new certificate and connect?"),
        {server, chat::toWire(chat::fingerprint::grouped(previous)),
         chat::toWire(chat::fingerprint::grouped(fingerprint))});
    return askAboutServerIdentity(BoxKind::Danger, text);
}

bool ClientCore::confirmPlainConnection(const QByteArray &server, const QString &reason)
{
    // Asked once: the tries that go on meanwhile, and after a no, meet the
    // same answer in clear and are not asked about again.
    if (m_askingPlain || m_plainRefused)
        return false;
    const QByteArray text = texts::wireText(
        QT_TRANSLATE_NOOP("ClientTexts",
                          "The server %1 spoke encrypted before, but now it cannot be reached with "
                          "encryption (%2).\n\nSomeone may be blocking it to read the chat. Connect "
                          "without encryption, so that anyone on the network can read what you send "
                          "and receive?"),
        {server, chat::toWire(reason)});
    // Unlike the certificate questions this one leaves the automatic
    // reconnect running: it goes on trying TLS while the user reads, and a
    // server that answers in TLS again settles the question.
    m_askingPlain = true;
    const bool yes = m_view.messageBox(BoxKind::Danger, text, BoxButton::Yes | BoxButton::No) == BoxButton::Yes;
    m_askingPlain = false;
    if (m_link.isConnected())
        return false;
    if (yes)
        return true;
    m_plainRefused = true;
    if (m_reconnect.isActive())
        m_view.appendLine(texts::wireText(QT_TRANSLATE_NOOP("ClientTexts",
                                                            "Not connected: the server %1 answers only without "
                                                            "encryption now, and you chose not to connect that "
                                                            "way. Trying again with encryption."),
                                          {server}),
                          LineKind::Error);
    else
        m_view.appendLine(texts::wireText(QT_TRANSLATE_NOOP("ClientTexts",
                                                            "Not connected: the server %1 answers only without "
                                                            "encryption now, and you chose not to connect that "
                                                            "way."),
                                          {server}),
                          LineKind::Error);
    return false;
}

void ClientCore::connectInClear()
{
    // After a loss this is the same session going on: the lines missed
    // meanwhile fill the gap, and nothing shown before comes again.
    if (!m_reconnect.isActive()) {
        connectToServer();
        return;
    }
    if (m_stopReconnectTimer)
        m_stopReconnectTimer();
    if (!startConnecting(m_connectHost))
        m_reconnect.stop();
}

bool ClientCore::confirmPasswordInClear()
{
    const QByteArray text = texts::wireText(
        QT_TRANSLATE_NOOP("ClientTexts", "This connection is not encrypted: anyone on the network can read the "
                                         "moderator password. Send it anyway?"));
    return m_view.messageBox(BoxKind::Danger, text, BoxButton::Yes | BoxButton::No) == BoxButton::Yes;
}

} // namespace client
