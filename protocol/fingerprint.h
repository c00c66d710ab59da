#pragma once

#include <QString>

// How a server's certificate is named to people: "SHA256:" and the 64
// lower-case hex digits of the SHA-256 hash of the DER certificate. The
// operator reads it from the server, the user compares it in the client.
// Taking it from a certificate is the socket layer's part
// (certificatefingerprint.h); here is only its written form.
namespace chat::fingerprint {

inline constexpr char Prefix[] = "SHA256:";

// The same hex digits in groups of four, eight groups a line, for a person
// to compare aloud: "SHA256:" on a line of its own first.
QString grouped(const QString &fingerprint);

// The fingerprint in the form of(), from what a person or a script typed:
// the prefix is optional and case, colons and spaces between the digits are
// ignored. Empty when it is not 64 hex digits.
QString parse(const QString &text);

} // namespace chat::fingerprint
