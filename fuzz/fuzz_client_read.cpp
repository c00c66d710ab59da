// One read from the server, handled by the client core.
//
// The first input byte sets the starting state: how many users are online
// (none, 1, 3, 99 or a full 100), which position is ours, whether moderator
// mode is on, whether we are a moderator and whether a word game runs. With
// its top bit set, the rest holds up to eight reads cut at "\n\x01", so that
// states one notice cannot reach get fuzzed too; otherwise the rest is one
// notice. With the top bit set and the rest opening with "CHAT/2\r\n", the
// reads after it carry a framed stream, as the framed transport delivers it:
// every whole frame is one notice, frames cut across reads are joined, and a
// broken stream ends the connection.

#include "clientharness.h"
#include "framing.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::initQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t setup = data[0];
    const QByteArray rest(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    fuzz::ClientHarness h;
    const QList<QByteArray> nicks = fuzz::startingNicks(setup);
    const int position = nicks.isEmpty() ? 0 : (setup >> 3) % nicks.size();
    h.online(nicks, position);
    if (setup & 0x08)
        h.notice(chat::buildModeratorOn("secret"));
    if (setup & 0x20)
        h.state().IsModerator = true;
    if (setup & 0x40)
        h.notice(chat::buildGameStarted(chat::buildStartGame(0, "apple", "ppale", "fruit").mid(3)));

    const QByteArray framedMark = QByteArray(chat::framing::hello().data(), chat::framing::HelloSize);
    if ((setup & 0x80) && rest.startsWith(framedMark)) {
        chat::FrameReader frames(chat::FrameReader::Start::Frames);
        for (const QByteArray &read : fuzz::splitReads(rest.mid(framedMark.size()), 8)) {
            QList<QByteArray> messages;
            const bool ok = frames.feed(read, &messages);
            for (const QByteArray &message : messages) {
                FUZZ_CHECK(!message.isEmpty() && message.size() <= chat::framing::MaxMessageSize,
                           "frame of " + QByteArray::number(message.size()) + " bytes");
                h.notice(message);
            }
            if (!ok)
                break;
        }
    } else if (setup & 0x80) {
        for (const QByteArray &message : fuzz::splitReads(rest, 8))
            h.notice(message);
    } else {
        h.notice(rest);
    }
    return 0;
}
