/*
 * Reads or makes the certificate and private key the server shows on TLS connections. loadOrCreate
 * makes the data folder and takes a lock file in it. When the key file or the certificate file is
 * missing, it has makePair produce a new pair and writes both with writeAtomically, key first. It
 * then hands both paths to load, the same path a site's own pair takes. load reads the two files,
 * parses them with OpenSSL, checks that the key belongs to the certificate and rewrites the key in
 * a form Qt accepts; every failure returns nullopt with a translated reason in *error.
 */
#include "serveridentity.h"

#include "opensslhandles.h"
#include "selfsigned.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSaveFile>

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace server {

namespace {

using namespace chat::openssl;

// Makes an ECDSA P-256 key and a self-signed certificate for `hostName`, valid
// for ten years, both as PEM. False when the library failed.
bool makePair(const QString &hostName, QByteArray *keyPem, QByteArray *certificatePem)
{
    // The lifetime is given in seconds: 3650 × 24 × 3600 = 315,360,000, ten years of 365 days.
    const chat::selfsigned::Pair pair =
        chat::selfsigned::make(hostName, QByteArrayLiteral("LAN chat server"), 3650L * 24 * 3600);
    // Either half empty counts as a library failure, and the outputs are then left untouched.
    if (pair.keyPem.isEmpty() || pair.certificatePem.isEmpty())
        return false;
    *keyPem = pair.keyPem;
    *certificatePem = pair.certificatePem;
    return true;
}

// Writes `bytes` to `path` whole or not at all; `ownerOnly` keeps it from
// every other user from its first byte on.
bool writeAtomically(const QString &path, const QByteArray &bytes, bool ownerOnly, QString *error)
{
    // QSaveFile writes to a temporary file and puts it in place of path only on commit(), so each
    // early return leaves any earlier file at path as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = QCoreApplication::translate("ServerIdentity", "cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // The permissions are set on the temporary file before the first byte goes in, so the key is
    // never readable by others, not even briefly: 0600 for the key, 0644 for the certificate.
    if (!file.setPermissions(ownerOnly ? owner
                                       : owner | QFileDevice::ReadGroup | QFileDevice::ReadOther)) {
        file.cancelWriting();
        *error = QCoreApplication::translate("ServerIdentity", "cannot set the permissions of %1").arg(path);
        return false;
    }
    // A short write and a failed commit both leave path unchanged.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        *error = QCoreApplication::translate("ServerIdentity", "cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

// Fills *bytes only when the file opens; otherwise only *error is set.
bool readFile(const QString &path, QByteArray *bytes, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QCoreApplication::translate("ServerIdentity", "cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    *bytes = file.readAll();
    return true;
}

} // namespace

std::optional<ServerIdentity> ServerIdentity::load(const QString &certificateFile, const QString &keyFile,
                                                   QString *error)
{
    QByteArray certPem;
    QByteArray keyPem;
    // The certificate is read first, so when both files are missing the error names the
    // certificate file.
    if (!readFile(certificateFile, &certPem, error) || !readFile(keyFile, &keyPem, error))
        return std::nullopt;

    // Memory BIOs over the PEM bytes read the QByteArray buffers in place, so certPem and keyPem
    // must outlive them.
    Bio certBio(BIO_new_mem_buf(certPem.constData(), int(certPem.size())));
    Bio keyBio(BIO_new_mem_buf(keyPem.constData(), int(keyPem.size())));
    // Only the first certificate in the file is read.
    X509Ptr cert(certBio ? PEM_read_bio_X509(certBio.get(), nullptr, nullptr, nullptr) : nullptr);
    if (!cert) {
        *error = QCoreApplication::translate("ServerIdentity", "%1 holds no PEM certificate").arg(certificateFile);
        return std::nullopt;
    }
    // An empty passphrase: a key that needs one cannot be read unattended.
    char empty[] = "";
    PKey key(keyBio ? PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, empty) : nullptr);
    if (!key) {
        *error = QCoreApplication::translate("ServerIdentity", "%1 holds no PEM private key without a passphrase").arg(keyFile);
        return std::nullopt;
    }
    // A result of 1 means the certificate's public key matches the private key; anything else is
    // refused.
    if (X509_check_private_key(cert.get(), key.get()) != 1) {
        *error = QCoreApplication::translate("ServerIdentity", "the key in %1 does not belong to the certificate in %2").arg(keyFile, certificateFile);
        return std::nullopt;
    }
    QSsl::KeyAlgorithm algorithm;
    // OpenSSL's key type picks the QSsl algorithm; any other type, such as Ed25519, is refused
    // here.
    switch (EVP_PKEY_get_base_id(key.get())) {
    case EVP_PKEY_RSA:
        algorithm = QSsl::Rsa;
        break;
    case EVP_PKEY_EC:
        algorithm = QSsl::Ec;
        break;
    case EVP_PKEY_DSA:
        algorithm = QSsl::Dsa;
        break;
    default:
        *error = QCoreApplication::translate("ServerIdentity", "the key in %1 is of a kind the server cannot use (RSA, ECDSA or DSA)").arg(keyFile);
        return std::nullopt;
    }
    // Handed to Qt as unencrypted PKCS #8, whatever form the file had.
    Bio outBio(BIO_new(BIO_s_mem()));
    if (!outBio
        || PEM_write_bio_PrivateKey(outBio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1) {
        *error = QCoreApplication::translate("ServerIdentity", "cannot read the key in %1").arg(keyFile);
        return std::nullopt;
    }
    ServerIdentity identity;
    // Qt parses the certificate from the original PEM bytes, not from the parsed X509; the null
    // check below catches Qt refusing either one.
    identity.certificate = QSslCertificate(certPem, QSsl::Pem);
    identity.key = QSslKey(bioBytes(outBio.get()), algorithm, QSsl::Pem, QSsl::PrivateKey);
    identity.certificateFile = certificateFile;
    identity.keyFile = keyFile;
    if (identity.certificate.isNull() || identity.key.isNull()) {
        *error = QCoreApplication::translate("ServerIdentity", "the TLS library cannot use the certificate in %1 with the key in %2")
                     .arg(certificateFile, keyFile);
        return std::nullopt;
    }
    return identity;
}

std::optional<ServerIdentity> ServerIdentity::loadOrCreate(const QString &folder, const QString &hostName,
                                                           QString *error)
{
    // mkpath also succeeds when the folder already exists; an empty path is refused before it is
    // tried.
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        *error = QCoreApplication::translate("ServerIdentity", "cannot make the data folder %1").arg(folder);
        return std::nullopt;
    }
    const QDir dir(folder);
    const QString keyFile = dir.filePath(QLatin1String(KeyFileName));
    const QString certificateFile = dir.filePath(QLatin1String(CertificateFileName));

    // A second server starting on the same folder waits here for up to 10 s. Once it gets the
    // lock, both files already exist and it only loads them.
    QLockFile lock(dir.filePath(QStringLiteral("server-identity.lock")));
    if (!lock.tryLock(10000)) {
        *error = QCoreApplication::translate("ServerIdentity", "cannot lock %1 to make the server's certificate").arg(folder);
        return std::nullopt;
    }
    // One file missing is enough to make a new pair, which replaces the file that is still there.
    if (!QFile::exists(keyFile) || !QFile::exists(certificateFile)) {
        QByteArray keyPem;
        QByteArray certPem;
        if (!makePair(hostName, &keyPem, &certPem)) {
            *error = QCoreApplication::translate("ServerIdentity", "cannot make the server's key and certificate");
            return std::nullopt;
        }
        // The key first: a certificate on its own is never taken for a pair.
        if (!writeAtomically(keyFile, keyPem, true, error)
            || !writeAtomically(certificateFile, certPem, false, error))
            return std::nullopt;
    }
    // A pair just made is checked by load in exactly the way a site's own pair is.
    return load(certificateFile, keyFile, error);
}

} // namespace server
