// A real client comes back by itself: the real headless server is stopped
// and started again on the same ports and data folder, lines are said while
// the client is away, and the client shows each of them once, below what it
// had, and keeps what its user was typing.

#include "catalogue.h"
#include "clientwindowdriver.h"
#include "connectdialog.h"
#include "headlessserver.h"
#include "mainwindow.h"
#include "rawclient.h"
#include "wirebytes.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QtEndian>

#include <memory>

namespace {

constexpr int Timeout = 15000;

// A framed raw client that registers as `nick` and says lines.
std::unique_ptr<RawClient> speaker(quint16 framedPort, const QByteArray &nick)
{
    auto client = std::make_unique<RawClient>(RawClient::Wire::Framed);
    if (!client->connectTo(framedPort))
        return nullptr;
    client->send(chat::buildRegister(nick, "N", "h"));
    return client;
}

int countEnding(const QStringList &lines, const QString &end)
{
    int n = 0;
    for (const QString &line : lines)
        n += line.endsWith(end) ? 1 : 0;
    return n;
}

} // namespace

class TestReconnectEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void comesBackAndShowsTheMissedLinesOnce()
    {
        HeadlessServer server;
        QVERIFY2(server.start(), "chatserver --headless did not start");
        const quint16 port = server.port();
        const quint16 framedPort = server.framedPort();

        ClientWindowDriver ann(QStringLiteral("Ann"), QStringLiteral("ann"), port, framedPort);
        ann.window->SpeedButton1->click();
        client::ConnectDialog *dialog = ann.window->connectDialog();
        QTest::keyClicks(dialog->Edit1, ann.name);
        QTest::keyClicks(dialog->Edit2, ann.nick);
        QTest::keyClicks(dialog->Edit3, QStringLiteral("127.0.0.1"));
        QTest::mouseClick(dialog->BitBtn1, Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(ann.window->ListBox1->count(), 1, Timeout);

        auto bob = speaker(framedPort, "bob");
        QVERIFY(bob);
        bob->send(chat::buildSay("bob", "before"));
        QTRY_VERIFY_WITH_TIMEOUT(ann.hasLine(QStringLiteral("<bob> before")), Timeout);
        bob.reset();

        // What the user is typing stays through it all.
        ann.window->Edit1->setText(QStringLiteral("half a sentence"));

        QVERIFY(server.stop());
        QTRY_VERIFY_WITH_TIMEOUT(ann.hasLine(QStringLiteral("Connection to the server lost")), Timeout);
        // The first try fails while the server is down; the next waits 2 s.
        QTRY_VERIFY_WITH_TIMEOUT(ann.hasLine(QStringLiteral("Reconnecting in 2 s")), Timeout);

        QVERIFY(server.start({QStringLiteral("--port"), QString::number(port), QStringLiteral("--framed-port"),
                              QString::number(framedPort)}));
        auto cid = speaker(framedPort, "cid");
        QVERIFY(cid);
        cid->send(chat::buildSay("cid", "missed one"));
        cid->send(chat::buildSay("cid", "missed two"));

        QTRY_VERIFY_WITH_TIMEOUT(ann.hasLine(QStringLiteral("Reconnected \u2014 2 lines you missed are above")), Timeout);
        cid->send(chat::buildSay("cid", "after"));
        QTRY_VERIFY_WITH_TIMEOUT(ann.hasLine(QStringLiteral("<cid> after")), Timeout);

        const QStringList lines = ann.lines();
        QCOMPARE(countEnding(lines, QStringLiteral("<bob> before")), 1);
        QCOMPARE(countEnding(lines, QStringLiteral("<cid> missed one")), 1);
        QCOMPARE(countEnding(lines, QStringLiteral("<cid> missed two")), 1);
        QCOMPARE(countEnding(lines, QStringLiteral("<cid> after")), 1);
        QVERIFY(lines.indexOf(QStringLiteral("<bob> before")) < lines.indexOf(QStringLiteral("<cid> after")));
        QCOMPARE(lines.filter(QStringLiteral("Reconnecting in")).size(), 2); // one per try
        QCOMPARE(ann.window->Edit1->text(), QStringLiteral("half a sentence"));
        // Registered again under its nick, behind cid.
        QTRY_COMPARE_WITH_TIMEOUT(ann.window->ListBox1->count(), 2, Timeout);
        QCOMPARE(ann.window->ListBox1->item(1)->text(), QStringLiteral("ann"));
    }
};

QTEST_MAIN(TestReconnectEndToEnd)
#include "tst_reconnectendtoend.moc"
