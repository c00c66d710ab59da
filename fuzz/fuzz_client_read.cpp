// One read from the server, handled by the client core.
//
// The first input byte sets the starting state: how many users are online
// (none, 1, 3, 99 or a full 100), which position is ours, whether moderator
// mode is on, whether we are a moderator and whether a word game runs. With
// its top bit set, the rest holds up to eight reads cut at "\n\x01", so that
// states one notice cannot reach get fuzzed too; otherwise the rest is one
// notice.

#include "clientharness.h"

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
        h.notice(chat::buildGameStarted("0" "\xA7" "apple" "\xE6" "ppale" "\xB1" "fruit"));

    if (setup & 0x80) {
        for (const QByteArray &message : fuzz::splitReads(rest, 8))
            h.notice(message);
    } else {
        h.notice(rest);
    }
    return 0;
}
