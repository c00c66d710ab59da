/*
 * Builds and reads the byte items of the file-transfer connection, and derives the progress texts
 * and file names around a transfer. transferHeader() and transferReply() write items 1 to 3 and
 * item 5; parseTransferHeader() reads items 1 to 3 again from whatever bytes have arrived,
 * answering NeedMore until item 3 is whole. ProgressMeter keeps its start time and the time of the
 * last shown line between calls, so start() comes before isDue() and bytesPerSecond(). The name
 * helpers cut offered names and extensions after the last separator before they reach a saved
 * path.
 */
#include "transferformat.h"

#include "clienttexts.h"

#include <QRandomGenerator>

namespace client {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isSeparator(char c)
{
    return c == '\\' || c == '/';
}

} // namespace

QByteArray transferHeader(qint64 size, QByteArrayView senderName)
{
    Q_ASSERT(size >= 0 && size <= MaxTransferSize);
    Q_ASSERT(senderName.size() <= 9999);
    // Example: a 5-byte name gives "0005", and a size of 40000 gives "     40000", five spaces
    // then five digits.
    QByteArray header = QByteArray::number(senderName.size()).rightJustified(TransferNameLengthSize, '0');
    header += senderName;
    header += QByteArray::number(size).rightJustified(TransferSizeFieldSize, ' ');
    return header;
}

QByteArray transferReply()
{
    return QByteArrayLiteral("OK") + QByteArray(TransferReplySize - 2, ' ');
}

TransferHeader parseTransferHeader(QByteArrayView bytes)
{
    TransferHeader h;
    // Returns a copy of h marked Invalid, so each check below ends the parse with its own
    // translated reason.
    auto invalid = [&h](const QString &why) {
        h.state = TransferHeader::State::Invalid;
        h.error = why;
        return h;
    };

    // Item 1: four decimal digits, checked as far as they have arrived.
    const qsizetype lengthBytes = qMin<qsizetype>(bytes.size(), TransferNameLengthSize);
    for (qsizetype i = 0; i < lengthBytes; ++i) {
        if (!isDigit(bytes[i]))
            return invalid(texts::translated(QT_TRANSLATE_NOOP("ClientTexts", "The sender name length is not a decimal number")));
        h.nameLength = h.nameLength * 10 + (bytes[i] - '0');
    }
    // With fewer than four bytes the partial number is reset to 0, and the state stays NeedMore.
    if (lengthBytes < TransferNameLengthSize) {
        h.nameLength = 0;
        return h;
    }

    // Item 2: the name, taken as it is.
    const qsizetype nameEnd = TransferNameLengthSize + h.nameLength;
    // The name has not fully arrived: NeedMore, with senderName still empty.
    if (bytes.size() < nameEnd)
        return h;
    h.senderName = bytes.sliced(TransferNameLengthSize, h.nameLength).toByteArray();

    // Item 3: spaces on the left, then digits up to the end of the field.
    const qsizetype sizeEnd = nameEnd + TransferSizeFieldSize;
    const qsizetype available = qMin(bytes.size(), sizeEnd);
    bool seenDigit = false;
    qint64 size = 0;
    for (qsizetype i = nameEnd; i < available; ++i) {
        const char c = bytes[i];
        // Only leading spaces are skipped; a space after a digit reaches the digit test and is
        // invalid, so "   12 3" is refused.
        if (c == ' ' && !seenDigit)
            continue;
        if (!isDigit(c))
            return invalid(texts::translated(QT_TRANSLATE_NOOP("ClientTexts", "The file size is not a decimal number")));
        seenDigit = true;
        size = size * 10 + (c - '0');
        // Checked after every digit, so size is at most MaxTransferSize before the next
        // multiplication and can never overflow qint64.
        if (size > MaxTransferSize)
            return invalid(texts::translated(QT_TRANSLATE_NOOP("ClientTexts", "The file size is larger than 2147483647 bytes")));
    }
    // Digits so far are valid but the field is incomplete; h.size stays 0 until the tenth byte
    // arrives.
    if (available < sizeEnd)
        return h;
    // Ten spaces and no digit are refused.
    if (!seenDigit)
        return invalid(texts::translated(QT_TRANSLATE_NOOP("ClientTexts", "The file size is not a decimal number")));

    h.size = size;
    h.headerLength = sizeEnd;
    h.state = TransferHeader::State::Complete;
    return h;
}

bool isTransferReply(QByteArrayView bytes)
{
    return bytes == transferReply();
}

QByteArray makeTransferSecret()
{
    quint32 words[4];
    // Four 32-bit words give 16 random bytes, and toHex() turns them into 32 lower-case digits,
    // which is TransferSecretLength.
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex();
}

QByteArray progressLine(qint64 sentSoFar, qint64 total)
{
    return texts::progress(QByteArray::number(sentSoFar), QByteArray::number(total));
}

QByteArray progressLine(TransferDirection direction, qint64 done, qint64 total, qint64 bytesPerSecond)
{
    QByteArray line = direction == TransferDirection::Sending
        ? progressLine(done, total)
        : QByteArray::number(done) + " bytes  of " + QByteArray::number(total) + " bytes  received";
    if (bytesPerSecond >= 0)
        line += ", " + rateText(bytesPerSecond);
    return line;
}

QByteArray rateText(qint64 bytesPerSecond)
{
    // Example: 1536 gives "1.5 KiB/s", and 1048575 gives "1024.0 KiB/s" because one decimal rounds
    // it up.
    if (bytesPerSecond < 1024)
        return QByteArray::number(bytesPerSecond) + " B/s";
    if (bytesPerSecond < 1024 * 1024)
        return QByteArray::number(double(bytesPerSecond) / 1024, 'f', 1) + " KiB/s";
    return QByteArray::number(double(bytesPerSecond) / (1024 * 1024), 'f', 1) + " MiB/s";
}

void ProgressMeter::start(qint64 nowMs)
{
    m_startMs = nowMs;
    m_lastShownMs = -1;
}

bool ProgressMeter::isDue(qint64 nowMs, qint64 done, qint64 total)
{
    // A line is due when none has been shown since start(), when done has reached total, or once
    // 250 ms have passed. Example: shown at 1000, a call at 1200 is not due, but one at 1250 is.
    if (m_lastShownMs >= 0 && done < total && nowMs - m_lastShownMs < IntervalMs)
        return false;
    m_lastShownMs = nowMs;
    return true;
}

qint64 ProgressMeter::bytesPerSecond(qint64 nowMs, qint64 done) const
{
    const qint64 elapsed = nowMs - m_startMs;
    // Example: 40000 bytes after 2000 ms give 20000 bytes per second.
    return elapsed > 0 ? done * 1000 / elapsed : -1;
}

QByteArray offerFileName(QByteArrayView path)
{
    // The backwards search starts at the next-to-last character.
    for (qsizetype i = path.size() - 2; i >= 0; --i) {
        // A path of zero or one character skips the loop and is returned whole; "dir/sub/" gives
        // "sub/".
        if (isSeparator(path[i]))
            return path.sliced(i + 1).toByteArray();
    }
    return path.toByteArray();
}

QByteArray offeredFileExt(QByteArrayView offeredName)
{
    qsizetype start = 0;
    for (qsizetype i = offeredName.size() - 1; i >= 0; --i) {
        // A colon ends the last part here too, unlike in offerFileName().
        if (isSeparator(offeredName[i]) || offeredName[i] == ':') {
            start = i + 1;
            break;
        }
    }
    const QByteArrayView lastPart = offeredName.sliced(start);
    // The first dot counts, so "a.tar.gz" gives ".tar.gz".
    const qsizetype dot = lastPart.indexOf('.');
    if (dot < 0)
        return {};
    return lastPart.sliced(dot).toByteArray();
}

namespace {

// What follows the last folder separator or drive colon of a name a peer sent.
QStringView lastNamePart(QStringView name)
{
    for (qsizetype i = name.size() - 1; i >= 0; --i) {
        const QChar c = name.at(i);
        if (c == u'\\' || c == u'/' || c == u':')
            return name.sliced(i + 1);
    }
    return name;
}

} // namespace

QString proposedFileName(const QString &offeredName)
{
    QString name;
    for (const QChar c : lastNamePart(offeredName)) {
        // Control characters are dropped before trimming, so spaces they hid at an end are trimmed
        // as well.
        if (c.category() != QChar::Other_Control)
            name += c;
    }
    name = name.trimmed();
    if (name == u"." || name == u"..")
        return QString();
    return name;
}

QString savedFilePath(const QString &chosenPath, const QString &offeredExt)
{
    const QStringView ext = lastNamePart(offeredExt);
    // A name that ends with the extension already keeps it once: "report.txt"
    // stays "report.txt" (letters without case, as the user may type ".TXT").
    if (!ext.isEmpty() && chosenPath.size() > ext.size() && chosenPath.endsWith(ext, Qt::CaseInsensitive))
        return chosenPath;
    return chosenPath + ext;
}

} // namespace client
