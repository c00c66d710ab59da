#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QString>

#include <optional>

namespace server {

// The certificate and private key the server shows on TLS connections.
//
// Either a site's own pair, named by --certificate/--key (or the settings
// Certificate/Key), or the server's own: made on first start (an ECDSA P-256
// key and a self-signed certificate naming the host, valid for ten years)
// and kept in the data folder, the key readable by the server's user alone.
// Both files are written whole or not at all, and made under a lock, so that
// two servers starting at once on one data folder end up with one pair.
struct ServerIdentity
{
    static constexpr char KeyFileName[] = "server-key.pem";
    static constexpr char CertificateFileName[] = "server-certificate.pem";

    QSslCertificate certificate;
    QSslKey key;
    QString certificateFile;
    QString keyFile;

    // Reads a PEM certificate and the PEM private key that belongs to it
    // (RSA, ECDSA or DSA, not protected by a passphrase). The reason in
    // words for the operator in *error when they cannot be used.
    static std::optional<ServerIdentity> load(const QString &certificateFile, const QString &keyFile,
                                              QString *error);

    // The server's own pair in `folder`, made there first when it is not
    // there yet; `hostName` goes into a new certificate.
    static std::optional<ServerIdentity> loadOrCreate(const QString &folder, const QString &hostName,
                                                      QString *error);
};

} // namespace server
