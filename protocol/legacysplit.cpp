#include "legacysplit.h"

namespace chat {

namespace {

// The legacy wire's bytes, whatever form the cores hold.
constexpr char Mark = '\xF4';
constexpr char Section = '\xA7';
constexpr char Grave = '\x60';
constexpr char Ae = '\xE6';

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The separator that follows the sender's position in request `code`, or 0
// when the request does not open with a position.
char separatorAfterPosition(int code)
{
    switch (code) {
    case 3:
    case 4:
        return Grave;
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 15:
    case 16:
        return Section;
    case 12:
    case 13:
        return Ae;
    default:
        return 0;
    }
}

// True when `rest`, the bytes after the CodeMark of a request `code`, start
// as that request would from this sender. For a Quit the whole rest counts.
bool opensAsSender(int code, QByteArrayView rest, QByteArrayView nick, QByteArrayView position,
                   bool wholePiece)
{
    if (code == 2) {
        return rest.size() >= nick.size() + 3 && rest.front() == '<' && rest.sliced(1, nick.size()) == nick
            && rest.sliced(1 + nick.size(), 2) == "> ";
    }
    if (code == 5)
        return wholePiece ? rest == position : rest.startsWith(position);
    const char separator = separatorAfterPosition(code);
    if (separator == 0)
        return false;
    if (code >= 7 && code <= 10 && rest.size() >= 2 && rest.at(1) == Section) {
        if (rest.front() == '?')
            return true;
        if (rest.front() == Grave && (code == 7 || code == 10))
            return true;
    }
    return rest.size() > position.size() && rest.startsWith(position) && rest.at(position.size()) == separator;
}

// The request code of the digits read[from, mark), or 0 when they are not
// one that may start a piece.
int pieceCode(QByteArrayView read, qsizetype from, qsizetype mark)
{
    const qsizetype digits = mark - from;
    if (digits < 1 || digits > 2 || read.at(from) == '0')
        return 0;
    int code = 0;
    for (qsizetype i = from; i < mark; ++i) {
        if (!isDigit(read.at(i)))
            return 0;
        code = code * 10 + (read.at(i) - '0');
    }
    return code >= 2 && code <= 16 && code != 11 && code != 14 ? code : 0;
}

} // namespace

QList<QByteArrayView> splitLegacyRead(QByteArrayView read, QByteArrayView nick, int position)
{
    const QList<QByteArrayView> whole{read};
    if (nick.isEmpty() || position < 0)
        return whole;
    const QByteArray pos = QByteArray::number(position);

    // Where each piece starts, and its code.
    QList<qsizetype> starts;
    QList<int> codes;
    const qsizetype firstMark = read.indexOf(Mark);
    const int firstCode = firstMark < 0 ? 0 : pieceCode(read, 0, firstMark);
    if (firstCode == 0 || !opensAsSender(firstCode, read.sliced(firstMark + 1), nick, pos, false))
        return whole;
    starts.append(0);
    codes.append(firstCode);

    for (qsizetype mark = read.indexOf(Mark, firstMark + 1); mark >= 0; mark = read.indexOf(Mark, mark + 1)) {
        // A code of one or two digits in front of the mark, not inside the
        // piece's own code.
        int found = 0;
        qsizetype foundAt = -1;
        for (qsizetype from = mark - 1; from >= mark - 2 && from > starts.last(); --from) {
            if (!isDigit(read.at(from)))
                break;
            const int code = pieceCode(read, from, mark);
            if (code == 0 || !opensAsSender(code, read.sliced(mark + 1), nick, pos, false))
                continue;
            if (found != 0)
                return whole;   // "12" + mark: a 12 or a 2, who can tell
            found = code;
            foundAt = from;
        }
        if (found == 0)
            continue;
        starts.append(foundAt);
        codes.append(found);
    }
    if (starts.size() == 1)
        return whole;

    QList<QByteArrayView> pieces;
    for (qsizetype i = 0; i < starts.size(); ++i) {
        const qsizetype end = i + 1 < starts.size() ? starts.at(i + 1) : read.size();
        const QByteArrayView piece = read.sliced(starts.at(i), end - starts.at(i));
        // A Quit is its position and nothing more.
        if (codes.at(i) == 5 && !opensAsSender(5, piece.sliced(piece.indexOf(Mark) + 1), nick, pos, true))
            return whole;
        pieces.append(piece);
    }
    return pieces;
}

} // namespace chat
