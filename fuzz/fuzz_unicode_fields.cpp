// Any Unicode text in every text field of every message: what a builder
// writes, its reader gives back exactly, and nothing a user can type ends a
// field. The same message through the legacy wire's byte map comes back
// byte for byte, and no character vanishes on the way to Windows-1252.
//
// The input is cut into up to six texts; each is a run of code points drawn
// from three bytes each (any scalar value from U+0000 to U+10FFFF, the
// surrogates skipped), at most 40 per text, so that every field but the last
// stands within the 255 characters the readers search.

#include "catalogue.h"
#include "fuzzsupport.h"
#include "textcodec.h"
#include "wireform.h"

#include <cstddef>
#include <cstdint>

namespace {

QList<QString> texts(const uint8_t *data, size_t size)
{
    QList<QString> out(6);
    int field = 0;
    for (size_t i = 0; i + 2 < size && field < 6; i += 3) {
        const char32_t raw = (char32_t(data[i]) << 16 | char32_t(data[i + 1]) << 8 | data[i + 2]) % 0x110000;
        if (raw == 0x10FFFE) { // a field boundary of the input, not of the message
            ++field;
            continue;
        }
        if (raw >= 0xD800 && raw <= 0xDFFF)
            continue;
        if (out[field].size() >= 80)
            ++field;
        if (field < 6)
            out[field] += QString::fromUcs4(&raw, 1);
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QString> t = texts(data, size);
    QList<QByteArray> u;
    for (const QString &text : t) {
        const QByteArray bytes = chat::toWire(text);
        // UTF-8 never holds a byte of the layout's own.
        for (const char c : bytes)
            FUZZ_CHECK(static_cast<unsigned char>(c) < 0xF5, "a separator byte in text: " + fuzz::shown(bytes));
        FUZZ_CHECK(chat::fromWire(bytes) == text, "text did not come back: " + fuzz::shown(bytes));
        u.append(bytes);
    }
    const auto same = [](const QByteArray &got, const QByteArray &want, const char *what) {
        FUZZ_CHECK(got == want, QByteArray(what) + ": " + fuzz::shown(got) + " instead of " + fuzz::shown(want));
    };

    const auto reg = chat::readRegister(chat::buildRegister(u[0], u[1], u[2]));
    FUZZ_CHECK(reg, "Register refused");
    same(reg->nick, u[0], "Register nick");
    same(reg->name, u[1], "Register name");
    same(reg->host, u[2], "Register host");
    const auto say = chat::readSay(chat::buildSay(u[0], u[3]));
    FUZZ_CHECK(say, "Say refused");
    same(say->payload, "<" + u[0] + "> " + u[3], "Say payload");
    const auto priv = chat::readPrivate(chat::buildPrivate(7, u[1], u[4]));
    FUZZ_CHECK(priv && priv->position == 7, "Private refused");
    same(priv->nick, u[1], "Private nick");
    same(priv->text, u[4], "Private text");
    const auto nick = chat::readChangeNick(chat::buildChangeNick(3, u[5]));
    FUZZ_CHECK(nick, "ChangeNick refused");
    same(nick->nick, u[5], "ChangeNick nick");
    const auto kick = chat::readKick(chat::buildKick(chat::Identity::known(2), u[0], u[1]));
    FUZZ_CHECK(kick, "Kick refused");
    same(kick->nick, u[0], "Kick nick");
    same(kick->reason, u[1], "Kick reason");
    const auto topic = chat::readSetTopic(chat::buildSetTopic(chat::Identity::unknown(), u[2]));
    FUZZ_CHECK(topic, "SetTopic refused");
    same(topic->topic, u[2], "SetTopic topic");
    const auto offer = chat::readOfferFile(chat::buildOfferFile(1, u[3], u[4]));
    FUZZ_CHECK(offer, "OfferFile refused");
    same(offer->nick, u[3], "OfferFile nick");
    same(offer->fileName, u[4], "OfferFile file");
    const auto accept = chat::readAcceptFile(chat::buildAcceptFile(1, u[5], u[0]));
    FUZZ_CHECK(accept, "AcceptFile refused");
    same(accept->nick, u[5], "AcceptFile nick");
    same(accept->address, u[0], "AcceptFile address");
    const QByteArray start = chat::buildStartGame(4, u[1], u[2], u[3]);
    const auto game = chat::readGameStarted(chat::buildGameStarted(start.mid(3)));
    FUZZ_CHECK(game && game->position == 4, "GameStarted refused");
    same(game->answer, u[1], "GameStarted answer");
    same(game->question, u[2], "GameStarted question");
    same(game->hint, u[3], "GameStarted hint");
    const auto list = chat::readNickList(chat::buildNickList({u[0], u[1], u[2], u[3], u[4], u[5]}));
    FUZZ_CHECK(list && list->nicks.size() == 6, "NickList refused");
    for (int i = 0; i < 6; ++i)
        same(list->nicks[i], u[i], "NickList nick");
    const auto from = chat::readPrivateFrom(chat::buildPrivateFrom(u[4], u[5]));
    FUZZ_CHECK(from, "PrivateFrom refused");
    same(from->sender, u[4], "PrivateFrom sender");
    same(from->text, u[5], "PrivateFrom text");
    const auto changed = chat::readNickChanged(chat::buildNickChanged(9, u[0]));
    FUZZ_CHECK(changed && changed->position == 9, "NickChanged refused");
    same(changed->nick, u[0], "NickChanged nick");
    const auto kicked = chat::readKicked(chat::buildKicked(u[1], u[2]));
    FUZZ_CHECK(kicked, "Kicked refused");
    if (!kicked->silent) {
        same(kicked->kicker, u[1], "Kicked kicker");
        same(kicked->reason, u[2], "Kicked reason");
    }
    const auto topicSet = chat::readTopicSet(chat::buildTopicSet(u[3], u[4]));
    FUZZ_CHECK(topicSet, "TopicSet refused");
    same(topicSet->setter, u[3], "TopicSet setter");
    same(topicSet->topic, u[4], "TopicSet topic");
    const auto offered = chat::readFileOffered(chat::buildFileOffered(u[5], u[0]));
    FUZZ_CHECK(offered, "FileOffered refused");
    same(offered->nick, u[5], "FileOffered nick");
    same(offered->fileName, u[0], "FileOffered file");
    const auto taken = chat::readNickTaken(chat::buildNickTaken(u[1]));
    FUZZ_CHECK(taken, "NickTaken refused");
    same(taken->nick, u[1], "NickTaken nick");

    // The legacy wire: the byte map is exact both ways on any bytes, and a
    // text reaches Windows-1252 with a "?" at most per character.
    const QByteArray raw(reinterpret_cast<const char *>(data), qsizetype(size));
    same(chat::toLegacy(chat::fromLegacy(raw)), raw, "legacy bytes through the map");
    for (const QString &text : t) {
        const QByteArray legacy = chat::toWindows1252(text);
        // Composing can lengthen a text (U+0F75 is U+0F71 U+0F74 in NFC):
        // the bound is the composed form, a "?" or a byte per character.
        const QString composed = text.normalized(QString::NormalizationForm_C);
        FUZZ_CHECK(legacy.size() <= composed.size(), "more bytes than characters: " + fuzz::shown(legacy));
        FUZZ_CHECK(text.isEmpty() == legacy.isEmpty(), "a text vanished");
    }
    return 0;
}
