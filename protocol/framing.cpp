/*
 * Builds frames for the framed wire and cuts an incoming byte stream back into messages.
 * appendFrame writes a 4-byte big-endian length and then the message, and encodeFrame wraps it.
 * FrameReader::feed first matches the greeting byte by byte, then alternates between reading a
 * header and reading a body. Across calls it keeps at most one unfinished greeting, header or
 * body. fail() sets a terminal error that feed, isMidFrame and bufferedBytes all honour.
 */
#include "framing.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace chat {

namespace framing {

bool appendFrame(QByteArray &out, QByteArrayView message)
{
    if (!canFrame(message))
        return false;
    char header[HeaderSize];
    qToBigEndian(quint32(message.size()), header);
    out.reserve(out.size() + HeaderSize + message.size());
    out.append(header, HeaderSize);
    out.append(message);
    return true;
}

QByteArray encodeFrame(QByteArrayView message)
{
    QByteArray frame;
    // A message that cannot be framed leaves the frame untouched, so the empty array is the
    // failure result.
    appendFrame(frame, message);
    return frame;
}

} // namespace framing

FrameReader::FrameReader(Start start)
    : m_helloSeen(start == Start::Hello ? 0 : framing::HelloSize)
{
}

bool FrameReader::fail(Error error, quint64 length)
{
    m_error = error;
    m_badLength = length;
    // Dropping the partial header and body means a failed reader holds nothing, and
    // bufferedBytes() reports 0.
    m_headerFill = 0;
    m_bodyWanted = 0;
    m_body = QByteArray();
    return false;
}

bool FrameReader::feed(QByteArrayView bytes, QList<QByteArray> *messages)
{
    if (hasFailed())
        return false;
    if (bytes.isEmpty())
        return true;
    const char *data = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype pos = 0;

    if (!helloReceived()) {
        // "CHAT/2\r\n" or "CHAT/3\r\n": the two differ in their version
        // byte only, which decides the layout of every frame after them.
        const qsizetype take = std::min(framing::HelloSize - m_helloSeen, size);
        for (qsizetype i = 0; i < take; ++i, ++m_helloSeen) {
            const char c = data[i];
            // At the version byte a '3' marks Unicode. Any other byte is compared with the CHAT/2
            // greeting, so '2' passes and anything else fails.
            if (m_helloSeen == framing::VersionAt && c == framing::UnicodeHello[framing::VersionAt])
                m_unicode = true;
            else if (c != framing::Hello[m_helloSeen])
                return fail(Error::BadHello);
        }
        pos = take;
    }

    while (pos < size) {
        if (m_bodyWanted > 0) {
            // The rest of a frame that began in an earlier chunk.
            const qsizetype take = std::min(m_bodyWanted - m_body.size(), size - pos);
            m_body.append(data + pos, take);
            pos += take;
            if (m_body.size() < m_bodyWanted)
                break;
            messages->append(std::exchange(m_body, QByteArray()));
            m_bodyWanted = 0;
            continue;
        }

        quint32 length;
        // With no header pending and four bytes at hand, the length is read in place and nothing
        // is copied into m_header.
        if (m_headerFill == 0 && size - pos >= framing::HeaderSize) {
            length = qFromBigEndian<quint32>(data + pos);
            pos += framing::HeaderSize;
        } else {
            const qsizetype take = std::min(framing::HeaderSize - m_headerFill, size - pos);
            std::memcpy(m_header + m_headerFill, data + pos, size_t(take));
            m_headerFill += take;
            pos += take;
            if (m_headerFill < framing::HeaderSize)
                break;
            m_headerFill = 0;
            length = qFromBigEndian<quint32>(m_header);
        }
        // Checked after the whole header has arrived, so a split header is judged only once it is
        // complete.
        if (length == 0)
            return fail(Error::EmptyFrame);
        if (length > quint32(framing::MaxMessageSize))
            return fail(Error::Oversized, length);

        if (size - pos >= qsizetype(length)) {
            // Whole in this chunk: copied once, straight into its message.
            messages->append(QByteArray(data + pos, qsizetype(length)));
            pos += length;
        } else {
            m_bodyWanted = length;
            m_body.reserve(length);
            // The length is larger than what remains, so all of the remainder is taken, pos
            // reaches size and the loop ends.
            m_body.append(data + pos, size - pos);
            pos = size;
        }
    }
    return true;
}

QString FrameReader::errorText() const
{
    switch (m_error) {
    case Error::None:
        return QString();
    case Error::BadHello:
        return QStringLiteral("the connection did not open with the CHAT/2 or CHAT/3 greeting");
    case Error::EmptyFrame:
        return QStringLiteral("a frame of length 0");
    case Error::Oversized:
        return QStringLiteral("a frame of length %1, above the limit of %2")
            .arg(m_badLength)
            .arg(framing::MaxMessageSize);
    }
    return QString();
}

bool FrameReader::isMidFrame() const
{
    // A server reader waiting for its greeting counts as mid-frame even when no byte has arrived.
    return !hasFailed() && (!helloReceived() || m_headerFill > 0 || m_bodyWanted > 0);
}

qsizetype FrameReader::bufferedBytes() const
{
    if (hasFailed())
        return 0;
    if (!helloReceived())
        return m_helloSeen;
    if (m_bodyWanted > 0)
        return framing::HeaderSize + m_body.size();
    return m_headerFill;
}

} // namespace chat
