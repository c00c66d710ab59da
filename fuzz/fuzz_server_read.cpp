// One read from a connection, handled by the server core.
//
// The server starts with four registered users (ann, bob, carl, dave at
// positions 0 to 3) and a fifth connection that has not registered yet. The
// first input byte picks the connection that sends and whether a word game
// runs; the rest is the message, exactly as one read delivers it.

#include "serverharness.h"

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
    const QByteArray message(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    fuzz::ServerHarness h;
    h.join("ann", "Ann Smith", "pc-ann");
    h.join("bob", "Bob Jones", "pc-bob");
    h.join("carl", "Carl", "pc-carl");
    h.join("dave", "Dave", "pc-dave");
    h.connect();
    if (setup & 0x10)
        h.read(1, chat::buildStartGame(1, "apple", "ppale", "fruit"));
    h.check();

    h.read(setup % 5, message);
    h.check();
    h.drainCloses();
    h.check();
    return 0;
}
