/*
 * Creates X.509 certificates and private keys at test time through OpenSSL's libcrypto. The make
 * function does all the work and returns a Pair. A Pair that make returned can serve as the issuer
 * of a later call: make reads only that Pair's PEM fields and parses them back into OpenSSL
 * objects to sign with. The helpers in detail wrap memory BIOs, PEM parsing and X.509v3 extension
 * building. Serial numbers come from one counter shared by every call in the process.
 */
#pragma once

// Certificates made by the tests themselves, with libcrypto: a test
// authority and the certificates it signs, or self-signed ones, each with a
// fresh ECDSA P-256 key. Link OpenSSL::Crypto to use it.

#include <QByteArray>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace testpki {

// Holds each result twice, as Qt objects for the code under test and as PEM bytes; make reads an
// issuer only through the two PEM fields.
struct Pair
{
    QSslCertificate certificate;
    QSslKey key;
    QByteArray certificatePem;
    QByteArray keyPem;
};

namespace detail {

inline QByteArray pemOf(BIO *bio)
{
    char *data = nullptr;
    // The pointer refers into the BIO's own buffer, so the QByteArray built from it must be made
    // before the BIO is freed, as make does.
    const long size = BIO_get_mem_data(bio, &data);
    return QByteArray(data, int(size));
}

inline bool addExtension(X509 *cert, X509 *issuer, int nid, const QByteArray &value)
{
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The context tells the config parser which certificate is the issuer and which is the
    // subject, so that extension values may refer to either.
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &context, nid, value.constData());
    if (!ext)
        return false;
    // X509_add_ext keeps its own copy, so the local extension is freed whatever the outcome.
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

inline EVP_PKEY *readKey(const QByteArray &pem)
{
    BIO *bio = BIO_new_mem_buf(pem.constData(), int(pem.size()));
    // The result is null when the PEM does not parse, and the caller must free it.
    EVP_PKEY *key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    return key;
}

inline X509 *readCertificate(const QByteArray &pem)
{
    BIO *bio = BIO_new_mem_buf(pem.constData(), int(pem.size()));
    X509 *cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    return cert;
}

} // namespace detail

// A certificate for `commonName` (also its DNS name, or its IP address when
// `commonName` is one), signed by `issuer` or, with no issuer, by itself. A
// `ca` is an authority that may sign others.
inline Pair make(const QByteArray &commonName, const Pair *issuer = nullptr, bool ca = false)
{
    Pair out;
    // A fresh P-256 key for every certificate, including authorities.
    EVP_PKEY *key = EVP_EC_gen("P-256");
    X509 *cert = X509_new();
    EVP_PKEY *issuerKey = issuer ? detail::readKey(issuer->keyPem) : nullptr;
    X509 *issuerCert = issuer ? detail::readCertificate(issuer->certificatePem) : nullptr;
    // Shared by all calls and pre-incremented, so the first certificate gets serial 1001, the next
    // 1002, and so on.
    static long serial = 1000;
    // The value 2 means X.509 version 3, which the extensions below need.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), ++serial);
    // The certificate is valid from one hour ago (-3600 s) to 30 days ahead (86400 × 30 s).
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400L * 30);
    X509_set_pubkey(cert, key);
    X509_NAME *name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char *>(commonName.constData()), -1, -1, 0);
    // Without an issuer, the certificate names itself as issuer, which makes it self-signed.
    X509_set_issuer_name(cert, issuerCert ? X509_get_subject_name(issuerCert) : name);
    X509 *signer = issuerCert ? issuerCert : cert;
    if (ca) {
        detail::addExtension(cert, signer, NID_basic_constraints, "critical,CA:TRUE");
        detail::addExtension(cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        const bool isAddress = !commonName.isEmpty() && commonName.at(0) >= '0' && commonName.at(0) <= '9';
        detail::addExtension(cert, signer, NID_subject_alt_name,
                             (isAddress ? "IP:" : "DNS:") + commonName);
        detail::addExtension(cert, signer, NID_ext_key_usage, "serverAuth");
    }
    // Signs with the issuer's key when there is one, otherwise with the certificate's own key.
    X509_sign(cert, issuerKey ? issuerKey : key, EVP_sha256());

    BIO *certBio = BIO_new(BIO_s_mem());
    BIO *keyBio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(certBio, cert);
    PEM_write_bio_PrivateKey(keyBio, key, nullptr, nullptr, 0, nullptr, nullptr);
    out.certificatePem = detail::pemOf(certBio);
    out.keyPem = detail::pemOf(keyBio);
    BIO_free(certBio);
    BIO_free(keyBio);
    // Freeing a null issuer certificate or key is a no-op in OpenSSL, so the self-signed path
    // needs no extra checks.
    X509_free(cert);
    X509_free(issuerCert);
    EVP_PKEY_free(key);
    EVP_PKEY_free(issuerKey);
    out.certificate = QSslCertificate(out.certificatePem, QSsl::Pem);
    out.key = QSslKey(out.keyPem, QSsl::Ec, QSsl::Pem, QSsl::PrivateKey);
    return out;
}

} // namespace testpki
