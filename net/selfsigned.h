#pragma once

#include <QByteArray>
#include <QString>

// A fresh ECDSA P-256 key and a self-signed certificate for it, made with
// libcrypto (Qt can use keys and certificates but not make them). The server
// keeps one as its identity; a receiving client makes a short-lived one for
// the encrypted transfers it waits for.
namespace chat::selfsigned {

struct Pair
{
    QByteArray keyPem;
    QByteArray certificatePem;
};

// A certificate naming `hostName` (its common name and DNS name; anything
// but letters, digits, '-' and '.' gives "localhost") and `organisation`,
// valid from an hour ago (for clocks a little behind) for `validSeconds`.
// Empty PEMs when the library failed.
Pair make(const QString &hostName, const QByteArray &organisation, long validSeconds);

} // namespace chat::selfsigned
