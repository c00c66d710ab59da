#pragma once

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>

namespace chat {

// The server side of a TLS connection of ours (the framed port, and a
// receiving client's encrypted transfer): this certificate and key, TLS 1.2
// at the least, no client certificate asked for.
inline QSslConfiguration serverTlsConfiguration(const QSslCertificate &certificate, const QSslKey &key)
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(certificate);
    config.setPrivateKey(key);
    config.setProtocol(QSsl::TlsV1_2OrLater);
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    return config;
}

} // namespace chat
