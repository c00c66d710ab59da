// The receiving side of a file-transfer connection: items 1 to 4 arriving in
// pieces of any size, read the way FileReceiver reads them (the header
// collected up to its longest possible length and parsed after every piece,
// then the data counted up to the announced size).
//
// Checks: the header parser never asks for more once the longest header is
// there, gives the same answer however the bytes are split, never takes back
// an Invalid or a Complete, agrees with a plain reading of the format, and a
// stream that holds the whole file always completes.
//
// Input: the first byte picks a raw stream or a well-formed header (size
// and name from the input, then a few bytes changed); then a seed for the
// piece sizes; the rest is the stream (or the name and data).

#include "fuzzsupport.h"

#include "transferformat.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace {

using client::TransferHeader;
using State = TransferHeader::State;

constexpr qsizetype MaxHeaderLength = client::TransferNameLengthSize + 9999 + client::TransferSizeFieldSize;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The format read plainly from a complete stream: the header's fields, or
// nothing when the stream cannot begin with a valid header.
struct Plain
{
    bool valid = false;
    bool complete = false;  // valid and every header byte there
    int nameLength = 0;
    qint64 size = 0;
};

Plain readPlain(QByteArrayView s)
{
    Plain p;
    for (int i = 0; i < 4 && i < s.size(); ++i)
        if (!isDigit(s[i]))
            return p;
    if (s.size() < 4) {
        p.valid = true;
        return p;
    }
    p.nameLength = (s[0] - '0') * 1000 + (s[1] - '0') * 100 + (s[2] - '0') * 10 + (s[3] - '0');
    const qsizetype sizeAt = 4 + p.nameLength;
    const QByteArrayView field = s.size() > sizeAt ? s.sliced(sizeAt).first(qMin<qsizetype>(10, s.size() - sizeAt))
                                                   : QByteArrayView();
    qsizetype i = 0;
    while (i < field.size() && field[i] == ' ')
        ++i;
    qint64 value = 0;
    bool digits = false;
    for (; i < field.size(); ++i) {
        if (!isDigit(field[i]))
            return p;
        digits = true;
        value = value * 10 + (field[i] - '0');
    }
    p.valid = true;
    // Digits are right-aligned in the ten bytes: once one is seen, every
    // byte after it is one too, so the value can only grow.
    qint64 least = value;
    for (qsizetype k = field.size(); digits && k < 10 && least <= client::MaxTransferSize; ++k)
        least *= 10;
    if (digits && least > client::MaxTransferSize) {
        p.valid = false;
        return p;
    }
    if (field.size() == 10) {
        if (!digits || value > client::MaxTransferSize) {
            p.valid = false;
            return p;
        }
        p.complete = true;
        p.size = value;
    }
    return p;
}

struct Pieces
{
    uint32_t state;
    int maxPiece;
    qsizetype next()
    {
        state = state * 1103515245u + 12345u;
        return 1 + qsizetype((state >> 8) % uint32_t(maxPiece));
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::initQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    const uint8_t mode = in.ConsumeIntegral<uint8_t>();
    static const int MaxPieces[] = {1, 3, 16, 700, 20000};
    Pieces pieces{in.ConsumeIntegral<uint32_t>(), MaxPieces[(mode >> 1) % 5]};

    QByteArray stream;
    if (mode & 1) {
        const qint64 fileSize = in.ConsumeIntegralInRange<qint64>(0, in.ConsumeBool() ? 3000 : client::MaxTransferSize);
        const QByteArray name = QByteArray::fromStdString(in.ConsumeRandomLengthString(in.ConsumeBool() ? 40 : 9999));
        stream = client::transferHeader(fileSize, name);
        const TransferHeader h = client::parseTransferHeader(stream);
        FUZZ_CHECK(h.state == State::Complete && h.size == fileSize && h.senderName == name
                       && h.headerLength == stream.size(),
                   "a header we build does not read back: " + fuzz::shown(stream, 40));
        const int edits = in.ConsumeIntegralInRange<int>(0, 3);
        for (int e = 0; e < edits && !stream.isEmpty(); ++e)
            stream[in.ConsumeIntegralInRange<qsizetype>(0, stream.size() - 1)] = char(in.ConsumeIntegral<uint8_t>());
    }
    const std::string rest = in.ConsumeRemainingBytesAsString();
    stream += QByteArray(rest.data(), qsizetype(rest.size()));

    const Plain plain = readPlain(stream);

    // The receiver's reading, piece by piece.
    QByteArray header;
    std::optional<TransferHeader> done;
    State last = State::NeedMore;
    qint64 received = 0;
    qsizetype at = 0;
    bool failed = false;
    while (at < stream.size() && !failed) {
        const qsizetype piece = qMin(pieces.next(), stream.size() - at);
        qsizetype available = piece;
        if (!done) {
            const qsizetype take = qMin(MaxHeaderLength - header.size(), available);
            header += stream.mid(at, take);
            at += take;
            available -= take;
            const TransferHeader h = client::parseTransferHeader(header);
            FUZZ_CHECK(!(last == State::Invalid && h.state != State::Invalid), "an Invalid header became readable");
            last = h.state;
            if (h.state == State::Invalid) {
                FUZZ_CHECK(!h.error.isEmpty(), "Invalid without a reason");
                FUZZ_CHECK(!plain.valid,
                           "rejected a valid header: " + fuzz::shown(header, 40) + " / " + h.error.toUtf8());
                failed = true;
                break;
            }
            FUZZ_CHECK(!(plain.valid == false && h.state == State::Complete), "accepted a bad header: "
                       + fuzz::shown(header, 40));
            if (h.state == State::NeedMore) {
                // Once the longest header is in, there is nothing to wait for.
                FUZZ_CHECK(header.size() < MaxHeaderLength, "NeedMore after " + QByteArray::number(header.size()));
                if (plain.complete)
                    FUZZ_CHECK(header.size() < 4 + plain.nameLength + 10, "NeedMore with the whole header there");
                continue;
            }
            FUZZ_CHECK(plain.complete && h.nameLength == plain.nameLength && h.size == plain.size
                           && h.headerLength == 4 + plain.nameLength + 10 && h.headerLength <= header.size()
                           && h.senderName == QByteArrayView(stream).sliced(4, h.nameLength),
                       "header fields differ from the plain reading: " + fuzz::shown(header, 40));
            FUZZ_CHECK(h.size >= 0 && h.size <= client::MaxTransferSize, QByteArray::number(h.size));
            done = h;
            // Whatever came after the header is the first data.
            received = qMin<qint64>(header.size() - h.headerLength, h.size);
            at -= (header.size() - h.headerLength) - received;
            header.clear();
            continue;
        }
        const qint64 want = qMin<qint64>(done->size - received, available);
        received += want;
        at += want;
        if (received == done->size)
            break;
    }

    // Every byte has arrived: a stream holding the whole file is complete.
    if (!failed && plain.complete && stream.size() >= 4 + plain.nameLength + 10 + plain.size) {
        FUZZ_CHECK(done.has_value(), "the whole file arrived but the header never completed");
        FUZZ_CHECK(received == done->size, "the whole file arrived but only "
                   + QByteArray::number(received) + " of " + QByteArray::number(done->size) + " bytes were taken");
    }
    // Splitting never changes the answer for the whole stream.
    const TransferHeader whole = client::parseTransferHeader(QByteArrayView(stream).first(qMin(stream.size(), MaxHeaderLength)));
    if (done)
        FUZZ_CHECK(whole.state == State::Complete && whole.size == done->size && whole.headerLength == done->headerLength,
                   "pieces and the whole stream read differently");
    if (failed)
        FUZZ_CHECK(whole.state == State::Invalid, "pieces and the whole stream read differently");
    return 0;
}
