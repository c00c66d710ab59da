/*
 * Builds and reads the UDP datagrams that let a client find chat rooms on the network: a
 * fixed-size question, and an answer made of "key=value" lines after a magic prefix and a version
 * line. answer() and readAnswer() are each other's counterparts: every field answer() writes falls
 * inside the ranges readAnswer() accepts. readAnswer() rejects the whole datagram on any
 * malformed, duplicated or contradictory field.
 */
#include "discovery.h"

#include "fingerprint.h"
#include "message.h"

#include <QList>
#include <QStringDecoder>

namespace chat::discovery {

namespace {

constexpr char VersionLine[] = "txtvers=1\n";

QByteArray line(const char *key, const QByteArray &value)
{
    return QByteArray(key) + '=' + value + '\n';
}

// A decimal number from `min` to `max`, digits only.
std::optional<int> number(QByteArrayView text, int min, int max)
{
    const std::optional<int> value = parseDecimal(text, max);
    if (!value || *value < min)
        return std::nullopt;
    return value;
}

// The room's name from its bytes: UTF-8 without control characters.
std::optional<QString> roomName(QByteArrayView bytes)
{
    // Empty or oversized names are rejected before any decoding.
    if (bytes.isEmpty() || bytes.size() > MaxRoomNameBytes)
        return std::nullopt;
    // Stateless, so no partial sequence carries over between calls; invalid UTF-8 shows up in
    // hasError().
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString name = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    // A literal U+FFFD is rejected as well, even when it was validly encoded.
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control || c == QChar::ReplacementCharacter)
            return std::nullopt;
    return name;
}

} // namespace

QByteArray question()
{
    QByteArray bytes = QByteArray(QuestionMagic) + VersionLine;
    // The question is padded with NUL bytes to exactly QuestionBytes.
    bytes.append(QuestionBytes - bytes.size(), '\0');
    return bytes;
}

bool isQuestion(QByteArrayView datagram)
{
    // The padding after the version line is not checked; any datagram from QuestionBytes to
    // MaxQuestionBytes long with the right start counts.
    return datagram.size() >= QuestionBytes && datagram.size() <= MaxQuestionBytes
           && datagram.startsWith(QByteArrayView(QuestionMagic))
           && datagram.sliced(sizeof(QuestionMagic) - 1).startsWith(QByteArrayView(VersionLine));
}

QByteArray answer(const Room &room, qsizetype budget)
{
    QByteArray rest;
    if (room.framedPort != 0)
        rest += line("port", QByteArray::number(room.framedPort));
    if (room.legacyPort != 0)
        rest += line("legacy", QByteArray::number(room.legacyPort));
    rest += line("tls", room.tls ? "1" : "0");
    if (room.tls && !room.fingerprint.isEmpty())
        rest += line("fp", room.fingerprint.toLatin1());
    // Clamped to the same 0..MaxUsers range that readAnswer() accepts.
    rest += line("users", QByteArray::number(qBound(0, room.users, MaxUsers)));
    const QByteArray head = QByteArray(AnswerMagic) + VersionLine;

    // The name takes what the budget leaves, cut at a character's end.
    const qsizetype roomForName = qMin(budget - head.size() - rest.size() - qsizetype(sizeof("name=\n") - 1),
                                         MaxRoomNameBytes);
    // Control characters are stripped, since readAnswer() would refuse a name holding one.
    QString name;
    for (const QChar c : room.name)
        if (c.category() != QChar::Other_Control)
            name += c;
    // For example, with a budget of 100, a 20-byte head, 40 bytes of other lines and 6 for
    // "name=\n", the name gets at most 34 bytes (or MaxRoomNameBytes if smaller).
    QByteArray nameBytes = name.toUtf8();
    // Characters are chopped from the end one at a time until the UTF-8 fits.
    while (nameBytes.size() > roomForName && !name.isEmpty()) {
        // Never leave half of a surrogate pair behind.
        name.chop(name.size() >= 2 && name.at(name.size() - 1).isLowSurrogate() ? 2 : 1);
        nameBytes = name.toUtf8();
    }
    // Nothing fits, or the name was all control characters: an empty array instead of a nameless
    // answer.
    if (nameBytes.isEmpty())
        return QByteArray();
    return head + line("name", nameBytes) + rest;
}

std::optional<Room> readAnswer(QByteArrayView datagram)
{
    const QByteArrayView magic(AnswerMagic);
    if (!datagram.startsWith(magic) || !datagram.endsWith('\n'))
        return std::nullopt;
    // The final newline is removed before splitting, so no empty trailing entry appears.
    const QList<QByteArray> lines = datagram.sliced(magic.size()).chopped(1).toByteArray().split('\n');
    if (lines.isEmpty() || lines.first() != QByteArrayView(VersionLine).chopped(1))
        return std::nullopt;
    Room room;
    bool hasName = false;
    bool hasTls = false;
    bool hasUsers = false;
    QList<QByteArray> seen;
    for (const QByteArray &entry : lines.mid(1)) {
        const qsizetype equals = entry.indexOf('=');
        // Rejects a line without '=', a line with an empty key, and an empty line.
        if (equals <= 0)
            return std::nullopt;
        const QByteArray key = entry.first(equals);
        const QByteArrayView value = QByteArrayView(entry).sliced(equals + 1);
        // Unknown keys are skipped but still recorded, so repeating one rejects the datagram too.
        if (seen.contains(key) || key == "txtvers")
            return std::nullopt;
        seen.append(key);
        if (key == "name") {
            const std::optional<QString> name = roomName(value);
            if (!name)
                return std::nullopt;
            room.name = *name;
            hasName = true;
        } else if (key == "port" || key == "legacy") {
            const std::optional<int> port = number(value, 1, 65535);
            if (!port)
                return std::nullopt;
            (key == "port" ? room.framedPort : room.legacyPort) = quint16(*port);
        } else if (key == "tls") {
            if (value != "0" && value != "1")
                return std::nullopt;
            room.tls = value == "1";
            hasTls = true;
        } else if (key == "fp") {
            const QString written = QString::fromLatin1(value);
            // The fingerprint must already be in exactly the form parse() returns.
            if (written.isEmpty() || chat::fingerprint::parse(written) != written)
                return std::nullopt;
            room.fingerprint = written;
        } else if (key == "users") {
            const std::optional<int> users = number(value, 0, MaxUsers);
            if (!users)
                return std::nullopt;
            room.users = int(*users);
            hasUsers = true;
        }
    }
    // Name, tls and users are required, at least one port must be given, and a fingerprint is only
    // valid together with tls=1.
    if (!hasName || !hasTls || !hasUsers || (room.framedPort == 0 && room.legacyPort == 0)
        || (!room.fingerprint.isEmpty() && !room.tls))
        return std::nullopt;
    return room;
}

} // namespace chat::discovery
