// Sequences of events for the server core: connections opening and closing,
// reads of valid, mutated and random requests, closes the core asked for, the
// deadline check and the operator's actions, across up to 120 connections;
// on framed connections the requests arrive as a stream of frames cut into
// reads anywhere.
// The input is read as a small program, one operation after another; the
// invariants are checked after every step.

#include "serverharness.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

namespace {

const QByteArray NickPool[] = {"ann", "ANN", "bob", "", "Guest1", "carl", "x\xC2\xA7y", "a`b", "n!ck", "\xC5\x81ukasz", "\xC5\x82UKASZ", "?ukasz"};

QByteArray pickNick(FuzzedDataProvider &in, const server::ServerCore &core)
{
    const int k = in.ConsumeIntegralInRange<int>(0, 11);
    if (k < int(std::size(NickPool)))
        return NickPool[k];
    if (k == 9) {
        // A nick somebody has right now.
        const server::ServerState &s = core.state();
        if (s.NextSlot == 0)
            return "ann";
        return s.Table.UserNicks[in.ConsumeIntegralInRange<int>(0, s.NextSlot - 1)];
    }
    return QByteArray::fromStdString(in.ConsumeRandomLengthString(40));
}

QByteArray text(FuzzedDataProvider &in, size_t max = 60)
{
    return QByteArray::fromStdString(in.ConsumeRandomLengthString(max));
}

chat::Identity identity(FuzzedDataProvider &in, int position)
{
    switch (in.ConsumeIntegralInRange<int>(0, 2)) {
    case 0: return chat::Identity::known(position);
    case 1: return chat::Identity::unknown();
    default: return chat::Identity::totallyUnknown();
    }
}

// A request as a client builds it; the position is usually the sender's own.
QByteArray validRequest(FuzzedDataProvider &in, const server::ServerCore &core, int sender)
{
    const int position = in.ConsumeBool() ? sender : in.ConsumeIntegralInRange<int>(0, 130);
    switch (in.ConsumeIntegralInRange<int>(1, 16)) {
    case 1: return chat::buildRegister(pickNick(in, core), text(in, 20), text(in, 20));
    case 2: return chat::buildSay(pickNick(in, core), text(in));
    case 3: return chat::buildWhoIs(position, pickNick(in, core));
    case 4: return chat::buildPrivate(position, pickNick(in, core), text(in));
    case 5: return chat::buildQuit(position);
    case 6: return chat::buildChangeNick(position, pickNick(in, core));
    case 7: return chat::buildKick(identity(in, position), pickNick(in, core), text(in, 20));
    case 8: return chat::buildSetModerator(identity(in, position), pickNick(in, core));
    case 9: return chat::buildSetTopic(identity(in, position), text(in));
    case 10: return chat::buildFreeze(identity(in, position), pickNick(in, core));
    case 11: return chat::buildMessage(11, {text(in, 10)});
    case 12: return chat::buildOfferFile(position, pickNick(in, core), text(in, 20));
    case 13: return chat::buildAcceptFile(position, pickNick(in, core), "10.0.0.7");
    case 14: return chat::buildDeclineFile(pickNick(in, core));
    case 15: return chat::buildStartGame(position, "word", "drow", text(in, 20));
    default: return chat::buildCorrectAnswer(position, "word");
    }
}

QByteArray mutated(FuzzedDataProvider &in, QByteArray message)
{
    static const char Special[] = {chat::CodeMark, chat::SepSection, chat::SepGrave, chat::SepBang, chat::SepAe,
                                   chat::SepPound, chat::SepPlusMinus, '?', '0', '9', '-', '`', '!', '\xC3'};
    const int edits = in.ConsumeIntegralInRange<int>(1, 4);
    for (int e = 0; e < edits; ++e) {
        const qsizetype at = message.isEmpty() ? 0 : in.ConsumeIntegralInRange<qsizetype>(0, message.size() - 1);
        const char byte = in.ConsumeBool() ? Special[in.ConsumeIntegralInRange<int>(0, sizeof Special - 1)]
                                           : char(in.ConsumeIntegral<uint8_t>());
        switch (in.ConsumeIntegralInRange<int>(0, 3)) {
        case 0: if (!message.isEmpty()) message[at] = byte; break;
        case 1: message.insert(at, byte); break;
        case 2: message.remove(at, 1); break;
        default: message.truncate(at); break;
        }
    }
    return message;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::initQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    server::ServerSettings settings = fuzz::ServerHarness::quickSettings();
    // Deadlines of 0 ms have run out at once, so the deadline check below
    // can close waiting connections; long ones never run out in a run.
    settings.registrationGraceMs = in.ConsumeBool() ? 0 : 1000000;
    settings.registrationTimeoutMs = in.ConsumeBool() ? 0 : 1000000;
    fuzz::ServerHarness h(settings);

    for (int step = 0; step < 2000 && in.remaining_bytes() > 0; ++step) {
        const int op = in.ConsumeIntegralInRange<int>(0, 16);
        const int who = h.count() == 0 ? 0 : in.ConsumeIntegralInRange<int>(0, h.count() - 1);
        switch (op) {
        case 0: case 1: case 2:
            h.connect();
            break;
        case 3: { // connect several at once, so that 100 and more are reached
            const int n = in.ConsumeIntegralInRange<int>(1, 40);
            for (int i = 0; i < n; ++i)
                h.connect();
            break;
        }
        case 4:
            h.close(who);
            break;
        case 5: case 6:
            h.drainCloses();
            break;
        case 7: case 8: case 9:
            h.read(who, validRequest(in, h.core(), who));
            break;
        case 10: case 11:
            h.read(who, mutated(in, validRequest(in, h.core(), who)));
            break;
        case 12:
            h.read(who, QByteArray::fromStdString(in.ConsumeRandomLengthString(300)));
            break;
        case 13: // every unregistered connection registers, in order
            for (int i = 0; i < h.count(); ++i)
                if (!h.conn(i).registered)
                    h.read(i, chat::buildRegister(pickNick(in, h.core()), "N", "H"));
            break;
        case 14:
            h.core().checkDeadlines();
            break;
        case 15: { // a framed stream, cut into reads anywhere
            if (h.count() == 0)
                break;
            QByteArray stream;
            if (!h.conn(who).frames)
                stream += in.ConsumeIntegralInRange<int>(0, 15) == 0 ? mutated(in, "CHAT/2\r\n") : "CHAT/2\r\n";
            const int frames = in.ConsumeIntegralInRange<int>(1, 8);
            for (int f = 0; f < frames; ++f) {
                const QByteArray message = in.ConsumeBool() ? validRequest(in, h.core(), who)
                                                            : mutated(in, validRequest(in, h.core(), who));
                if (in.ConsumeIntegralInRange<int>(0, 15) == 0) // a length that lies
                    stream += QByteArray::fromStdString(in.ConsumeBytesAsString(4)) + message;
                else
                    chat::framing::appendFrame(stream, message);
            }
            qsizetype at = 0;
            while (at < stream.size()) {
                const qsizetype cut = in.ConsumeIntegralInRange<qsizetype>(1, stream.size() - at);
                h.readFramed(who, stream.mid(at, cut));
                at += cut;
            }
            break;
        }
        default:
            switch (in.ConsumeIntegralInRange<int>(0, 4)) {
            case 0: h.core().modeOn(); break;
            case 1: h.core().modeOff(); break;
            case 2: h.core().setPassword("mirvok", "new", "new"); break;
            case 3: h.core().setPassword("wrong", "new", "new"); break;
            default: h.deactivate(); break;
            }
            break;
        }
        h.check();
    }
    h.drainCloses();
    h.check();
    return 0;
}
