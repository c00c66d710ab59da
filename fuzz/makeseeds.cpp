// Writes the seed corpora of the fuzz targets from the catalogue's builders,
// so that every seed holds exactly the bytes the programs send.
//
//   makeseeds <folder>    creates <folder>/<target>/seed-NNN for each target

#include "catalogue.h"
#include "framing.h"
#include "transferformat.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QList>
#include <QTextStream>

#include <cstdio>

namespace {

// Client requests for the server targets, each built by the catalogue with ordinary and edge
// arguments: empty Register fields, an upper-case nick, codes 0, 11 and 17 for buildMessage, and
// each Identity form for the moderator builders.
QList<QByteArray> requests()
{
    using chat::Identity;
    return {
        chat::buildRegister("eve", "Eve Adams", "pc-eve"),
        chat::buildRegister("ANN", "Ann Again", "pc-ann2"),
        chat::buildRegister("", "", ""),
        chat::buildSay("ann", "hello \xC3\xB4 \xC2\xA7 ` all \xF0\x9F\x91\x8D"),
        chat::buildWhoIs(0, "bob"),
        chat::buildPrivate(0, "BOB", "hi! there!"),
        chat::buildQuit(0),
        chat::buildQuit(3),
        chat::buildChangeNick(2, "charlie"),
        chat::buildKick(Identity::known(0), "bob", "spam"),
        chat::buildKick(Identity::unknown(), "bob", "spam"),
        chat::buildKick(Identity::totallyUnknown(), "bob", "spam"),
        chat::buildSetModerator(Identity::known(12), "carl"),
        chat::buildSetModerator(Identity::unknown(), "carl"),
        chat::buildSetTopic(Identity::known(1), "news"),
        chat::buildSetTopic(Identity::unknown(), "news"),
        chat::buildFreeze(Identity::known(0), "dave"),
        chat::buildFreeze(Identity::totallyUnknown(), "dave"),
        chat::buildMessage(11, {"x"}),
        chat::buildMessage(0, {}),
        chat::buildMessage(17, {"y"}),
        chat::buildOfferFile(0, "bob", "notes.txt"),
        chat::buildAcceptFile(1, "ann", "10.0.0.7"),
        chat::buildDeclineFile("ann"),
        chat::buildStartGame(2, "apple", "ppale", "fruit"),
        chat::buildCorrectAnswer(3, "apple"),
    };
}

// Server notices for the client target, with edge values among them: an empty nick inside a
// NickList, an empty Position name, a Left whose first number exceeds the second, TotallyHidden in
// both Kicked fields, and a file name with backslashes.
QList<QByteArray> notices()
{
    // The two game notices are fed a request built for the server, with its first three bytes cut
    // off by mid(3).
    return {
        chat::buildJoined("eve"),
        chat::buildChatLine("<ann> hello \xC3\xB4 there"),
        chat::buildNickList({"ann", "bob"}),
        chat::buildNickList({"ann", "", "bob"}),
        chat::buildPosition(1, "mirvok"),
        chat::buildPosition(99, ""),
        chat::buildWhoIsName("Bob Jones"),
        chat::buildWhoIsHost("pc-bob"),
        chat::buildPrivateFrom("bob", "hi"),
        chat::buildLeft(1, 2),
        chat::buildLeft(0, 0),
        chat::buildLeft(5, 2),
        chat::buildNickChanged(0, "annie"),
        chat::buildNickChanged(3, "dan"),
        chat::buildKicked("ann", "spam"),
        chat::buildKicked("????", "spam"),
        chat::buildKicked(chat::TotallyHidden, chat::TotallyHidden),
        chat::buildModeratorOn("mirvok"),
        chat::buildMadeModerator("???"),
        chat::buildTopicSet("ann", "news"),
        chat::buildFrozen("bob"),
        chat::buildFrozen(chat::TotallyHidden),
        chat::buildModeratorOff(),
        chat::buildFileOffered("bob", "backup.tar.gz"),
        chat::buildFileOffered("bob", "..\\evil\\x.txt"),
        chat::buildFileAccepted("bob", "10.0.0.7"),
        chat::buildFileDeclined(),
        chat::buildGameStarted(chat::buildStartGame(1, "apple", "ppale", "fruit").mid(3)),
        chat::buildGameWon(chat::buildCorrectAnswer(2, "apple").mid(3)),
        chat::buildGameBusy(),
        chat::buildMessage(9, {}),
        chat::buildMessage(25, {}),
    };
}

// Typed input lines: commands with and without arguments, one answer in three spellings, an empty
// line, and one entry holding three lines joined by "\n\x01". That literal is split after each
// \x01 so that the following "a" is not read as another hex digit of the escape.
QList<QByteArray> lines()
{
    return {"hello", "/nick newname", "/nick", "/pm bob hi there", "/whois bob", "/whois nobody", "/q",
            "/help", "/score", "/game", "/moderator", "apple", "APPLE", "Big Apple", "",
            "/nick x\n\x01" "apple\n\x01" "/score"};
}

// Transfer streams: two headers from transferHeader followed by as many bytes as they announce, an
// empty transfer, and two hand-written byte strings that do not come from the builder.
QList<QByteArray> transfers()
{
    const QByteArray file = "hello, file";
    return {
        client::transferHeader(file.size()) + file,
        client::transferHeader(0),
        client::transferHeader(3, "sender") + "abc",
        QByteArray("0000   12x45678"),
        QByteArray("00a0"),
    };
}

// One count for every seed in all folders, so file numbers continue from folder to folder instead
// of restarting at 000.
int written = 0;

void write(const QString &folder, const QByteArray &bytes)
{
    QDir().mkpath(folder);
    // Names are seed-000, seed-001 and so on, padded to three digits; past 999 the number simply
    // grows wider.
    QFile f(folder + QStringLiteral("/seed-%1").arg(written++, 3, 10, QLatin1Char('0')));
    // A file that cannot be opened, or that takes fewer bytes than given, ends the program with
    // status 1, before the closing count is printed.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
        std::exit(1);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Exactly one argument, the root folder, is accepted; anything else prints the usage line and
    // returns 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: makeseeds <folder>\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);

    // One read: a setup byte (sender, game) in front of each message.
    for (const QByteArray &r : requests()) {
        // Each request becomes three seeds: two in fuzz_server_read behind the setup bytes 0 and
        // 0x13, and one bare in fuzz_server_sequence.
        write(root + QStringLiteral("/fuzz_server_read"), char(0) + r);
        write(root + QStringLiteral("/fuzz_server_read"), char(0x13) + r);
        write(root + QStringLiteral("/fuzz_server_sequence"), r);
    }
    for (const QByteArray &n : notices()) {
        // Each notice goes into fuzz_client_read twice, behind the setup bytes 2 and 0x7C.
        write(root + QStringLiteral("/fuzz_client_read"), char(2) + n);
        write(root + QStringLiteral("/fuzz_client_read"), char(0x7C) + n);
    }
    // A Left and then a Joined as two reads, split by "\n\x01", behind the setup byte 0x82.
    write(root + QStringLiteral("/fuzz_client_read"), char(0x82) + chat::buildLeft(1, 100) + "\n\x01" + chat::buildJoined("x"));
    // bob, named in Send File, accepts three times: the first send cannot open
    // its file, the second runs, the third finds it still running.
    const QByteArray accepted = chat::buildFileAccepted("bob", "10.0.0.7");
    write(root + QStringLiteral("/fuzz_client_read"),
          char(0x82) + accepted + "\n\x01" + accepted + "\n\x01" + accepted);
    // The framed transport: every notice in one stream, one frame cut across
    // the two reads.
    QByteArray stream;
    for (const QByteArray &n : notices())
        chat::framing::appendFrame(stream, n);
    // The cut is at size / 2, so with an odd size the second read gets the extra byte; the Hello
    // opens the first read only.
    write(root + QStringLiteral("/fuzz_client_read"),
          char(0x82) + QByteArray(chat::framing::Hello) + stream.left(stream.size() / 2) + "\n\x01"
              + stream.mid(stream.size() / 2));
    for (const QByteArray &l : lines()) {
        write(root + QStringLiteral("/fuzz_input_line"), char(0) + l);
        write(root + QStringLiteral("/fuzz_input_line"), char(0x19) + l);
    }
    for (const QByteArray &t : transfers()) {
        // Five setup bytes, all 0x02 or all 0x08, come before each transfer stream.
        write(root + QStringLiteral("/fuzz_transfer"), QByteArray(5, '\x02') + t);
        write(root + QStringLiteral("/fuzz_transfer"), QByteArray(5, '\x08') + t);
    }
    // The framed port: the plain (Unicode) greeting and a Register, in clear and with
    // encryption required; the start of a TLS hello (a handshake record of
    // TLS 1.0's record version holding the start of a ClientHello).
    const QByteArray greeting = QByteArray(chat::framing::UnicodeHello)
                                + chat::framing::encodeFrame(chat::buildRegister("ann", "Ann Smith", "pc-ann"));
    write(root + QStringLiteral("/fuzz_framed_port"), char(0) + greeting);
    write(root + QStringLiteral("/fuzz_framed_port"), char(1) + greeting);
    const QByteArray hello = QByteArray::fromHex("16030100310100002d0303") + QByteArray(32, '\x11')
                             + QByteArray::fromHex("000002130101000002002b0003020304");
    write(root + QStringLiteral("/fuzz_framed_port"), char(0) + hello);
    write(root + QStringLiteral("/fuzz_framed_port"), char(1) + hello);
    // Texts as three bytes per code point: scripts, emoji, the characters of
    // the legacy separators, the last code point; 0x10FFFE ends a text.
    {
        const QList<QList<char32_t>> texts = {
            {0x141, 'u', 'k', 'a', 's', 'z'}, {0x4F60, 0x597D}, {0x1F44D, 0x1F3FD, ' ', 0x5E9, 0x5DC},
            {0xE7, 0xA7, 0xB1, 0xE6, 0xA3, '`', '!', 0xF4}, {'e', 0x301, 0x10FFFF}, {0x81, 0x9D, 0}};
        QByteArray seed;
        for (const QList<char32_t> &text : texts) {
            // Each text is followed by 0x10FFFE, so the six texts give 27 code points plus 6 ends,
            // 33 in all, or 99 bytes.
            for (const char32_t c : text + QList<char32_t>{0x10FFFE}) {
                // Big-endian, three bytes per code point: 0x1F44D becomes 0x01 0xF4 0x4D, and the
                // 0 that ends the last text becomes three zero bytes.
                seed.append(char(c >> 16));
                seed.append(char((c >> 8) & 0xFF));
                seed.append(char(c & 0xFF));
            }
        }
        write(root + QStringLiteral("/fuzz_unicode_fields"), seed);
        // Half of the 99 bytes is 49: 16 whole code points and one byte of the next, so this seed
        // stops inside a code point.
        write(root + QStringLiteral("/fuzz_unicode_fields"), seed.mid(0, seed.size() / 2));
    }
    // With the lists as they stand, the total is 193: 78 from requests, 64 from notices, 3 further
    // client reads, 32 lines, 10 transfers, 4 framed-port and 2 Unicode seeds.
    std::printf("%d seeds written under %s\n", written, argv[1]);
    return 0;
}
