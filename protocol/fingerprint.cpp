/*
 * Turns a fingerprint into its two written forms. grouped() spaces out the stored digits for
 * reading aloud; parse() rebuilds the stored lower-case form from loose input.
 */
#include "fingerprint.h"

namespace chat::fingerprint {

QString grouped(const QString &fingerprint)
{
    QString hex = fingerprint;
    if (hex.startsWith(QLatin1String(Prefix)))
        hex.remove(0, int(sizeof(Prefix) - 1));
    QString out = QLatin1String(Prefix);
    for (int i = 0; i < hex.size(); i += 4) {
        // A newline comes before the groups that start at digits 0 and 32, so 64 digits give two
        // lines of eight groups under the prefix line.
        out += QLatin1Char(i % 32 == 0 ? '\n' : ' ');
        out += hex.mid(i, 4);
    }
    return out;
}

QString parse(const QString &text)
{
    QString rest = text.trimmed();
    if (rest.startsWith(QLatin1String(Prefix), Qt::CaseInsensitive))
        rest.remove(0, int(sizeof(Prefix) - 1));
    QString hex;
    for (const QChar c : rest) {
        if (c == QLatin1Char(':') || c.isSpace())
            continue;
        // Lower-casing first means one range check covers both cases, and the result always holds
        // lower-case digits.
        const QChar lower = c.toLower();
        if (!((lower >= QLatin1Char('0') && lower <= QLatin1Char('9'))
              || (lower >= QLatin1Char('a') && lower <= QLatin1Char('f'))))
            return QString();
        hex += lower;
    }
    if (hex.size() != 64)
        return QString();
    return QLatin1String(Prefix) + hex;
}

} // namespace chat::fingerprint
