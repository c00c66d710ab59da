// Cutting a legacy read that holds several requests of its sender into them,
// on the legacy wire's own bytes.

#include "legacysplit.h"

#include <QTest>

namespace {

// The legacy wire's bytes, spelled out: this is the edge, whatever form the
// cores hold.
QByteArray legacy(const char *text)
{
    // A QByteArray built from a C string stops at the first NUL, so every read in these tables is
    // NUL-free and its size is the length of its text.
    return QByteArray(text);
}

} // namespace

class TestLegacySplit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cutsOnlyWhereEveryPieceIsTheSenders_data();
    void cutsOnlyWhereEveryPieceIsTheSenders();
};

// Each row gives the raw read, the sender's nick and position, and the pieces the split must yield
// in order. The nick and position decide which requests count as this sender's.
void TestLegacySplit::cutsOnlyWhereEveryPieceIsTheSenders_data()
{
    QTest::addColumn<QByteArray>("read");
    QTest::addColumn<QByteArray>("nick");
    QTest::addColumn<int>("position");
    QTest::addColumn<QList<QByteArray>>("pieces");

    const QByteArray ann = "ann";
    // Three chat lines of the same shape: code 2, the 0xF4 mark, then the sender's "<ann>" prefix.
    const QByteArray one = legacy("2\xF4<ann> pasted one");
    const QByteArray two = legacy("2\xF4<ann> pasted two");
    const QByteArray three = legacy("2\xF4<ann> pasted three");

    // Cut: every piece opens as this sender's request.
    QTest::newRow("one request") << one << ann << 3 << QList<QByteArray>{one};
    // Three chat lines back to back: the cut falls before each "2", mark and "<ann>", giving three
    // pieces.
    QTest::newRow("three chat lines") << one + two + three << ann << 3 << QList<QByteArray>{one, two, three};
    // Each piece opens with a different code. The private and quit pieces count as the sender's
    // because position 3 follows their mark.
    QTest::newRow("chat line, private, quit")
        << one + legacy("4\xF4" "3`bob!psst") + legacy("5\xF4" "3") << ann << 3
        << QList<QByteArray>{one, legacy("4\xF4" "3`bob!psst"), legacy("5\xF4" "3")};
    // Joined, the read holds "room 122" and then the mark. The cut still lands before the last
    // "2", so "12" stays at the end of the first piece.
    QTest::newRow("chat line ending in a digit, then another")
        << legacy("2\xF4<ann> room 12") + two << ann << 3 << QList<QByteArray>{legacy("2\xF4<ann> room 12"), two};
    // The sender stands at position 12 here, so the whois piece's "12`" is what ties it to the
    // sender.
    QTest::newRow("whois with a two-digit position, then a chat line")
        << legacy("3\xF4" "12`bob") + one << ann << 12 << QList<QByteArray>{legacy("3\xF4" "12`bob"), one};
    // A '?' identity before the 0xA7 byte is still taken as this sender's topic request.
    QTest::newRow("unknown moderator's topic, then a chat line")
        << legacy("9\xF4?\xA7" "Friday") + one << ann << 3 << QList<QByteArray>{legacy("9\xF4?\xA7" "Friday"), one};
    QTest::newRow("the line quotes its own prefix") << legacy("2\xF4<ann> I typed 2\xF4<ann> hi") << ann << 3
                                                    << QList<QByteArray>{legacy("2\xF4<ann> I typed "),
                                                                         legacy("2\xF4<ann> hi")};

    // Not cut: the read stays one request, as ever.
    const auto whole = [](const QByteArray &read) { return QList<QByteArray>{read}; };
    // No "<ann>" follows this mark, so nothing inside the line opens a request.
    const QByteArray contains = legacy("2\xF4<ann> the code is 2\xF4 then text");
    QTest::newRow("a chat line that merely contains 2 and the mark") << contains << ann << 3 << whole(contains);
    const QByteArray otherNick = one + legacy("2\xF4<bob> not mine");
    // The second piece would be another sender's. One such piece keeps the entire read whole,
    // including the sender's own first line.
    QTest::newRow("another nick's prefix") << otherNick << ann << 3 << whole(otherNick);
    const QByteArray longerNick = one + legacy("2\xF4<anna> not mine");
    // The nick must be closed by '>', so "<anna>" does not match "ann".
    QTest::newRow("a nick that starts with the sender's") << longerNick << ann << 3 << whole(longerNick);
    const QByteArray cut = one + legacy("2\xF4<an");
    // The second request stops inside the nick, so it cannot be shown to be the sender's.
    QTest::newRow("a request cut short") << cut << ann << 3 << whole(cut);
    const QByteArray otherPosition = one + legacy("4\xF4" "7`bob!psst");
    // Position 7 is not the sender's 3, so this private request ties to no one here.
    QTest::newRow("another position") << otherPosition << ann << 3 << whole(otherPosition);
    const QByteArray quitAndMore = one + legacy("5\xF4" "3 and more");
    // A quit counts only when the position is its whole payload.
    QTest::newRow("a quit that is more than the position") << quitAndMore << ann << 3 << whole(quitAndMore);
    // "16" + mark + "3" + 0xA7 opens a CorrectAnswer, and from its second
    // digit a ChangeNick.
    const QByteArray twoCodes = one + legacy("16\xF4" "3\xA7" "apple");
    QTest::newRow("16 or 6 in front of the mark") << twoCodes << ann << 3 << whole(twoCodes);
    const QByteArray register_ = legacy("1\xF4" "ann`Ann!pc1") + one;
    // Because the read opens with a register, even the sender's chat line behind it is not split
    // off.
    QTest::newRow("a register never starts a cut") << register_ << ann << 3 << whole(register_);
    const QByteArray decline = one + legacy("14\xF4" "bob");
    // A decline holds only a nick, so no piece of this read can be tied to the sender.
    QTest::newRow("a decline carries no sender") << decline << ann << 3 << whole(decline);
    // A null nick turns splitting off, even for two of the sender's chat lines.
    QTest::newRow("no nick yet") << one + two << QByteArray() << 3 << whole(one + two);
    const QByteArray noMark = legacy("hello 2\xF4<ann> hi");
    // The read opens with plain text, not with a code and mark.
    QTest::newRow("a read that is no request") << noMark << ann << 3 << whole(noMark);
    // An empty read still yields one piece: the empty read itself.
    QTest::newRow("an empty read") << QByteArray() << ann << 3 << whole(QByteArray());
}

void TestLegacySplit::cutsOnlyWhereEveryPieceIsTheSenders()
{
    QFETCH(QByteArray, read);
    QFETCH(QByteArray, nick);
    QFETCH(int, position);
    QFETCH(QList<QByteArray>, pieces);
    QList<QByteArray> got;
    // The split yields views. Each one is copied to a QByteArray so the list can be compared with
    // the table and joined.
    for (const QByteArrayView piece : chat::splitLegacyRead(read, nick, position))
        got.append(piece.toByteArray());
    QCOMPARE(got, pieces);
    // However it is cut, nothing is lost or doubled.
    QCOMPARE(got.join(), read);
}

QTEST_GUILESS_MAIN(TestLegacySplit)
#include "tst_legacysplit.moc"
