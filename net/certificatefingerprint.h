#pragma once

#include "fingerprint.h"

#include <QSslCertificate>
#include <QString>

namespace chat::fingerprint {

// "SHA256:<64 hex digits>" of `certificate`; empty for a null certificate.
QString of(const QSslCertificate &certificate);

} // namespace chat::fingerprint
