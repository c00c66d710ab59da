/*
 * Checks ConnectionRateLimit by passing explicit millisecond timestamps to admit() instead of
 * reading a clock, so every verdict can be repeated exactly. The data-driven case replays lists of
 * Attempt records and compares each verdict one by one. The other two cases check how often
 * refusals are reported and that addresses gone quiet are dropped. Each case calls setLimit before
 * its first admit.
 */
#include "connectionratelimit.h"

#include <QTest>

using chat::ConnectionRateLimit;

// One connection attempt: from where, when, and whether it must be let in.
struct Attempt
{
    QString address;
    qint64 atMs;
    bool admitted;
};
// Registers the list type so that it can be a QTest data column for addColumn and QFETCH.
Q_DECLARE_METATYPE(QList<Attempt>)

namespace {

Attempt in(const char *address, qint64 atMs)
{
    return {QString::fromLatin1(address), atMs, true};
}

Attempt out(const char *address, qint64 atMs)
{
    return {QString::fromLatin1(address), atMs, false};
}

// All attempts share one timestamp, with the admitted ones first, so the refused ones come after
// the limit has been used up.
QList<Attempt> burst(const char *address, qint64 atMs, int admitted, int refused)
{
    QList<Attempt> attempts;
    for (int i = 0; i < admitted; ++i)
        attempts.append(in(address, atMs));
    for (int i = 0; i < refused; ++i)
        attempts.append(out(address, atMs));
    return attempts;
}

} // namespace

class TestConnectionRateLimit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void admitsUpToTheLimitPerAddressAndWindow_data();
    void admitsUpToTheLimitPerAddressAndWindow();
    void reportsOncePerAddressAndMinute();
    void forgetsQuietAddresses();
};

void TestConnectionRateLimit::admitsUpToTheLimitPerAddressAndWindow_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("windowMs");
    QTest::addColumn<QList<Attempt>>("attempts");

    QTest::newRow("up to the limit at once") << 3 << 1000 << burst("10.0.0.1", 0, 3, 2);
    QTest::newRow("loopback is not exempt") << 2 << 1000 << burst("127.0.0.1", 5, 2, 1);
    QTest::newRow("each address has its own count")
        << 2 << 1000
        << (burst("10.0.0.1", 0, 2, 1) + burst("10.0.0.2", 0, 2, 1) + burst("::ffff:10.0.0.3", 0, 2, 0));
    // Limit 2: the admissions at 0 and 400 fill the window, so 999 is refused. At 1000 the
    // admission from 0 is exactly windowMs old and no longer counts. At 1399 the ones at 400 and
    // 1000 still count, and at 1400 the one at 400 has left.
    QTest::newRow("an admission leaves the window after windowMs")
        << 2 << 1000
        << QList<Attempt>{in("10.0.0.1", 0), in("10.0.0.1", 400), out("10.0.0.1", 999),
                          in("10.0.0.1", 1000), out("10.0.0.1", 1399), in("10.0.0.1", 1400)};
    // Refusals at 50 and 99 leave no trace, so at 100 the admission from 0 has expired and this
    // one is let in; 200 is admitted the same way.
    QTest::newRow("refusals do not count, a steady caller keeps its share")
        << 1 << 100
        << QList<Attempt>{in("h", 0), out("h", 50), out("h", 99), in("h", 100), out("h", 150),
                          in("h", 200)};
    QTest::newRow("a storm of 100 under the default")
        << 120 << 10000 << burst("127.0.0.1", 0, 100, 0);
    QTest::newRow("33 a second is held to 120 in 10 s")
        << 120 << 10000
        << [] {
               QList<Attempt> a;
               // 33 a second for 10 s: the first 120 are let in, the rest
               // wait for the first ones to leave the window.
               for (int i = 0; i < 330; ++i)
                   a.append({QStringLiteral("127.0.0.2"), qint64(i) * 1000 / 33, i < 120});
               return a;
           }();
    // Limit 0 turns the check off, so none of the 500 attempts at one instant is refused.
    QTest::newRow("limit 0 is no limit") << 0 << 1000 << burst("10.0.0.1", 0, 500, 0);
}

void TestConnectionRateLimit::admitsUpToTheLimitPerAddressAndWindow()
{
    QFETCH(int, limit);
    QFETCH(int, windowMs);
    QFETCH(QList<Attempt>, attempts);

    ConnectionRateLimit rate;
    rate.setLimit(limit, windowMs);
    for (int i = 0; i < attempts.size(); ++i) {
        const Attempt &a = attempts.at(i);
        QVERIFY2(rate.admit(a.address, a.atMs).admitted == a.admitted,
                 qPrintable(QStringLiteral("attempt %1 (%2 at %3 ms) should be %4")
                                .arg(i)
                                .arg(a.address)
                                .arg(a.atMs)
                                .arg(a.admitted ? QStringLiteral("admitted") : QStringLiteral("refused"))));
    }
}

// The operator hears of an address's first refusal, then at most once a
// minute, with how many were refused since.
void TestConnectionRateLimit::reportsOncePerAddressAndMinute()
{
    ConnectionRateLimit rate;
    // The window is longer than the whole test, so every later attempt from a or b is refused.
    rate.setLimit(1, 1'000'000);
    QVERIFY(rate.admit(QStringLiteral("a"), 0).admitted);
    QVERIFY(rate.admit(QStringLiteral("b"), 0).admitted);

    const auto first = rate.admit(QStringLiteral("a"), 10);
    QVERIFY(!first.admitted);
    QVERIFY(first.report);
    QCOMPARE(first.refused, 1);
    // This covers t = 20 to 59020, which is 60 refusals; none comes within a minute of the report
    // at 10.
    for (qint64 t = 20; t < 60'010; t += 1000)
        QVERIFY(!rate.admit(QStringLiteral("a"), t).report);
    // Another address has its own minute.
    QVERIFY(rate.admit(QStringLiteral("b"), 30'000).report);

    const auto next = rate.admit(QStringLiteral("a"), 60'010);
    QVERIFY(!next.admitted);
    QVERIFY(next.report);
    QCOMPARE(next.refused, 61); // 60 silent ones and this one
    QVERIFY(!rate.admit(QStringLiteral("a"), 60'011).report);
}

// Connections from ever new addresses must not grow the table for good.
void TestConnectionRateLimit::forgetsQuietAddresses()
{
    ConnectionRateLimit rate;
    rate.setLimit(5, 1000);
    // Each address is admitted once, at time i, so the newest one is at 999 ms.
    for (int i = 0; i < 1000; ++i)
        QVERIFY(rate.admit(QStringLiteral("10.1.%1.%2").arg(i / 256).arg(i % 256), i).admitted);
    QVERIFY(rate.trackedAddresses() <= 1000);
    // At 5000 ms every earlier admission is older than the 1000 ms window, so admitting here
    // leaves only this address in the table.
    rate.admit(QStringLiteral("10.9.9.9"), 5000);
    QCOMPARE(rate.trackedAddresses(), 1);
}

// No application object is created, because the limiter runs without any event loop.
QTEST_APPLESS_MAIN(TestConnectionRateLimit)
#include "tst_connectionratelimit.moc"
