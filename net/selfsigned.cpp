/*
 * Makes a fresh P-256 key and a self-signed X.509 v3 certificate for it, and returns both as PEM.
 * The steps run in order: allocate, fill in version, serial, validity and public key, then subject
 * and issuer, then the extensions, then sign, then write out. Any library failure returns an empty
 * Pair, and the unique_ptr handles free whatever was made on every return.
 */
#include "selfsigned.h"

#include "opensslhandles.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <utility>

namespace chat::selfsigned {

namespace {

using namespace chat::openssl;

// A host name as it may stand in a certificate's DNS name.
QByteArray dnsName(const QString &hostName)
{
    // Lowercasing first lets "Chat.Example" pass as "chat.example"; a character outside Latin-1
    // becomes '?', which the check below turns into "localhost".
    QByteArray name = hostName.toLatin1().toLower();
    for (char c : std::as_const(name))
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'))
            return QByteArrayLiteral("localhost");
    return name.isEmpty() ? QByteArrayLiteral("localhost") : name;
}

} // namespace

Pair make(const QString &hostName, const QByteArray &organisation, long validSeconds)
{
    PKey key(EVP_EC_gen("P-256"));
    X509Ptr cert(X509_new());
    BigNum serial(BN_new());
    if (!key || !cert || !serial)
        return {};
    const QByteArray host = dnsName(hostName);
    // Version 2 is zero-based and means v3, which extensions need; the random serial has at most
    // 127 bits, so it stays positive and within 16 bytes.
    if (X509_set_version(cert.get(), 2) != 1
        || BN_rand(serial.get(), 127, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) != 1
        || !BN_to_ASN1_INTEGER(serial.get(), X509_get_serialNumber(cert.get()))
        || !X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600)
        || !X509_gmtime_adj(X509_getm_notAfter(cert.get()), validSeconds)
        || X509_set_pubkey(cert.get(), key.get()) != 1)
        return {};
    // The same name becomes the issuer, since the certificate signs itself.
    X509_NAME *name = X509_get_subject_name(cert.get());
    if (X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char *>(host.constData()), -1, -1, 0)
            != 1
        || X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                                      reinterpret_cast<const unsigned char *>(organisation.constData()), -1, -1, 0)
               != 1
        || X509_set_issuer_name(cert.get(), name) != 1)
        return {};
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The certificate is both issuer and subject here, so the extensions are built against itself.
    X509V3_set_ctx(&context, cert.get(), cert.get(), nullptr, nullptr, 0);
    // For example, host "chat.example" gives "DNS:chat.example".
    const QByteArray altNames = "DNS:" + host;
    for (const auto &[nid, value] : {std::pair<int, QByteArray>{NID_subject_alt_name, altNames},
                                     {NID_basic_constraints, QByteArrayLiteral("critical,CA:FALSE")}}) {
        Extension ext(X509V3_EXT_conf_nid(nullptr, &context, nid, value.constData()));
        if (!ext || X509_add_ext(cert.get(), ext.get(), -1) != 1)
            return {};
    }
    // X509_sign returns the signature's size, so zero or less is a failure.
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) <= 0)
        return {};

    Bio keyBio(BIO_new(BIO_s_mem()));
    Bio certBio(BIO_new(BIO_s_mem()));
    if (!keyBio || !certBio
        || PEM_write_bio_PrivateKey(keyBio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1
        || PEM_write_bio_X509(certBio.get(), cert.get()) != 1)
        return {};
    return Pair{bioBytes(keyBio.get()), bioBytes(certBio.get())};
}

} // namespace chat::selfsigned
