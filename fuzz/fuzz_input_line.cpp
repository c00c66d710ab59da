// The input line of a client that is online while a word game runs.
//
// The first input byte picks the game's answer (a word, words with blanks,
// one that looks like a command, one holding separator bytes) and the own
// position; the rest is what the user types, up to eight lines cut at
// "\n\x01", each ended with Enter.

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
    static const QByteArray Answers[] = {"apple", "Big Apple", "/score", "a\xC2\xA7" "b", "/q", "x"};
    const uint8_t setup = data[0];
    const QByteArray rest(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    fuzz::ClientHarness h;
    const QList<QByteArray> nicks{"ann", "bob", "carl", "dave"};
    const int position = (setup >> 4) % nicks.size();
    h.online(nicks, position);
    if (setup & 0x08)
        h.notice(chat::buildModeratorOn("secret"));
    const QByteArray answer = Answers[(setup & 0x07) % std::size(Answers)];
    h.notice(chat::buildGameStarted(chat::buildStartGame(2, answer, "qq", "hint").mid(3)));
    FUZZ_CHECK(h.state().GameAnswer == answer, "the game did not start: " + fuzz::shown(h.state().GameAnswer));

    for (const QByteArray &line : fuzz::splitReads(rest, 8)) {
        const quint8 scoreBefore = h.state().Score;
        const QByteArray answerBefore = h.state().GameAnswer;
        const qsizetype sentBefore = h.sent().size();
        h.enter(line);
        // While online, only a line equal to the answer scores, one point, and it sends
        // exactly one request: the win.
        if (h.connected() && h.state().Score != scoreBefore) {
            FUZZ_CHECK(chat::nickEquals(line, answerBefore), "scored for " + fuzz::shown(line));
            FUZZ_CHECK(quint8(scoreBefore + 1) == h.state().Score, "score jumped");
            FUZZ_CHECK(h.sent().size() == sentBefore + 1, "an answer sent more than one request");
        }
    }
    return 0;
}
