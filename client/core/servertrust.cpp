// The questions of an encrypted connection about the server's identity: a
// certificate seen for the first time, a certificate that changed, a server
// that spoke TLS before and now would not.

#include "servertrust.h"

#include "autoreconnect.h"
#include "clienttexts.h"
#include "fingerprint.h"
#include "textcodec.h"

namespace client {

ServerTrust::ServerTrust(CoreContext &core, AutoReconnect &reconnect, ConnectionLife &life)
    : m_core(core), m_reconnect(reconnect), m_life(life)
{
}

// A question about the server's identity is no loss to retry: the automatic
// reconnect ends here, and a yes connects anew.
bool ServerTrust::askAboutServerIdentity(BoxKind kind, const QByteArray &text)
{
    m_life.stopReconnecting();
    return m_core.view.messageBox(kind, text, BoxButton::Yes | BoxButton::No) == BoxButton::Yes;
}

bool ServerTrust::confirmNewCertificate(const QByteArray &server, const QString &fingerprint)
{
    const QByteArray text = texts::wireText(
        QT_TRANSLATE_NOOP("ClientTexts",
                          "The server %1 shows a certificate that this computer does not know yet.\n\n"
                          "Compare its fingerprint with the one the server's operator gives you:\n\n%2\n\n"
                          "Trust this certificate and connect?"),
        {server, chat::toWire(chat::fingerprint::grouped(fingerprint))});
    return askAboutServerIdentity(BoxKind::Confirmation, text);
}

bool ServerTrust::confirmChangedCertificate(const QByteArray &server, const QString &previous,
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

bool ServerTrust::confirmPlainConnection(const QByteArray &server, const QString &reason)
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
    const bool yes = m_core.view.messageBox(BoxKind::Danger, text, BoxButton::Yes | BoxButton::No) == BoxButton::Yes;
    m_askingPlain = false;
    if (m_core.link.isConnected())
        return false;
    if (yes)
        return true;
    m_plainRefused = true;
    if (m_reconnect.isActive())
        m_core.view.appendLine(texts::wireText(QT_TRANSLATE_NOOP("ClientTexts",
                                                            "Not connected: the server %1 answers only without "
                                                            "encryption now, and you chose not to connect that "
                                                            "way. Trying again with encryption."),
                                          {server}),
                          LineKind::Error);
    else
        m_core.view.appendLine(texts::wireText(QT_TRANSLATE_NOOP("ClientTexts",
                                                            "Not connected: the server %1 answers only without "
                                                            "encryption now, and you chose not to connect that "
                                                            "way."),
                                          {server}),
                          LineKind::Error);
    return false;
}

void ServerTrust::onCertificateNotTrusted(const QByteArray &server)
{
    m_core.view.appendLine(texts::wireText(QT_TRANSLATE_NOOP("ClientTexts", "Not connected to %1: its certificate was "
                                                                            "not trusted"),
                                           {server}),
                           LineKind::Info);
}

void ServerTrust::onConnected()
{
    m_plainRefused = false;
    // A question about connecting in clear has no more to decide.
    if (m_askingPlain)
        m_core.view.withdrawQuestion();
}

} // namespace client
