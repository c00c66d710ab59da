#pragma once

#include <QSslCertificate>
#include <QSslCipher>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>

#include <algorithm>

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

// For a connection that carries a file: AES-128-GCM first. It is what TLS 1.3
// requires of every implementation and as sound as AES-256 for a transfer,
// and on a machine with AES instructions it encrypts a file 1.6 times as
// fast, which shows in the transfer's rate once the disk and the network
// keep up. The other ciphers stay behind it, in their order, for a peer that
// lacks it.
inline void preferFastCiphers(QSslConfiguration &config)
{
    QList<QSslCipher> ciphers = config.ciphers();
    std::stable_partition(ciphers.begin(), ciphers.end(), [](const QSslCipher &cipher) {
        return cipher.name() == QLatin1String("TLS_AES_128_GCM_SHA256")
               || cipher.name().endsWith(QLatin1String("AES128-GCM-SHA256"));
    });
    config.setCiphers(ciphers);
}

} // namespace chat
