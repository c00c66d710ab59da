/*
 * Gives a certificate's SHA-256 digest as Prefix plus lowercase hex, or an empty string for a null
 * certificate.
 */
#include "certificatefingerprint.h"

#include <QCryptographicHash>

namespace chat::fingerprint {

QString of(const QSslCertificate &certificate)
{
    if (certificate.isNull())
        return QString();
    return QLatin1String(Prefix)
           + QString::fromLatin1(certificate.digest(QCryptographicHash::Sha256).toHex());
}

} // namespace chat::fingerprint
