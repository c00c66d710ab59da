// The real headless server and three real clients: their main windows run
// offscreen in this process and are driven through their controls only (the
// registration dialog's fields and OK button, the input line and Enter).

#include "chatview.h"
#include "clientsocket.h"
#include "clientwindowdriver.h"
#include "mainwindow.h"
#include "connectdialog.h"
#include "headlessserver.h"
#include "textcodec.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

struct Participant : ClientWindowDriver
{
    using ClientWindowDriver::ClientWindowDriver;

    QStringList list() const
    {
        QStringList out;
        for (int i = 0; i < window->onlineList->count(); ++i)
            out.append(window->onlineList->item(i)->text());
        return out;
    }
};

// Lines whose text depends on the clock are compared by their start.
QStringList stampless(QStringList lines)
{
    for (QString &line : lines) {
        for (const QString &start : {QStringLiteral("Starts at "), QStringLiteral("Ends at ")}) {
            if (line.startsWith(start))
                line = start + QStringLiteral("...");
        }
    }
    return lines;
}

} // namespace

class TestClientEndToEnd : public QObject
{
    Q_OBJECT

private:
    HeadlessServer server{{{QStringLiteral("CHATSERVER_INITIAL_MODERATOR_PASSWORD"), QStringLiteral("e2epass")}}};

    std::unique_ptr<Participant> makeParticipant(const QString &name, const QString &nick)
    {
        return std::make_unique<Participant>(name, nick, server.port(), server.framedPort());
    }

    // Fills the registration dialog and presses OK, as a user would.
    static void join(Participant &p)
    {
        p.window->connectButton->click();
        client::ConnectDialog *connectDialog = p.window->connectDialog();
        QTest::keyClicks(connectDialog->nameField, p.name);
        QTest::keyClicks(connectDialog->nickField, p.nick);
        QTest::keyClicks(connectDialog->hostField, QStringLiteral("127.0.0.1"));
        QTest::mouseClick(connectDialog->okButton, Qt::LeftButton);
    }

    // Types a line into the input line (as typed or pasted text) and presses Enter.
    static void type(Participant &p, const QString &line)
    {
        p.window->inputLine()->setFocus();
        p.window->inputLine()->insert(line);
        QTest::keyClick(p.window->inputLine(), Qt::Key_Return);
        QCOMPARE(p.window->inputLine()->text(), QString());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(server.start(), "chatserver --headless did not start");
    }

    void cleanupTestCase() { server.kill(); }

    void threeClientsChat()
    {
        auto ann = makeParticipant(QStringLiteral("Ann Anders"), QStringLiteral("ann"));
        auto bob = makeParticipant(QStringLiteral("Bob Brown"), QStringLiteral("bob"));
        auto carl = makeParticipant(QStringLiteral("Carl Çelik"), QStringLiteral("carl"));
        const int timeout = 15000;

        // Join one after another, so that positions are 0, 1, 2.
        join(*ann);
        QTRY_COMPARE_WITH_TIMEOUT(ann->list(), QStringList{QStringLiteral("ann")}, timeout);
        join(*bob);
        QTRY_COMPARE_WITH_TIMEOUT(bob->list(), (QStringList{QStringLiteral("ann"), QStringLiteral("bob")}), timeout);
        join(*carl);
        const QStringList three{QStringLiteral("ann"), QStringLiteral("bob"), QStringLiteral("carl")};
        QTRY_COMPARE_WITH_TIMEOUT(carl->list(), three, timeout);
        QTRY_COMPARE_WITH_TIMEOUT(ann->list(), three, timeout);
        QTRY_COMPARE_WITH_TIMEOUT(bob->list(), three, timeout);
        QCOMPARE(carl->window->ownNickLabel->text(), QStringLiteral("carl"));
        QCOMPARE(carl->session->core().state().MyIndex, quint8(2));

        // Public chat in text beyond ASCII.
        const QString greeting = QStringLiteral("<ann> Grüße, café — ô");
        type(*ann, QStringLiteral("Grüße, café — ô"));
        for (Participant *p : {ann.get(), bob.get(), carl.get()})
            QTRY_VERIFY_WITH_TIMEOUT(p->hasLine(greeting), timeout);

        // A private message: only the addressee sees it.
        type(*bob, QStringLiteral("/pm carl! psst, carl"));
        QTRY_VERIFY_WITH_TIMEOUT(carl->hasLine(QStringLiteral("\" psst, carl \"")), timeout);

        // Who is ann? Asked in capitals.
        type(*carl, QStringLiteral("/whois ANN"));
        const QString host = chat::fromWire(chat::toWire(chat::ClientSocket::localHostName()));
        QTRY_VERIFY_WITH_TIMEOUT(carl->hasLine(QStringLiteral("Local Host : ") + host), timeout);

        // A nick change reaches everyone.
        type(*bob, QStringLiteral("/nick bobby"));
        const QString renamed = QStringLiteral("bob is now known as \" bobby \"");
        for (Participant *p : {ann.get(), bob.get(), carl.get()})
            QTRY_VERIFY_WITH_TIMEOUT(p->hasLine(renamed), timeout);
        QCOMPARE(bob->window->ownNickLabel->text(), QStringLiteral("bobby"));
        QCOMPARE(bob->window->connectDialog()->nickField->text(), QStringLiteral("bobby"));

        // ann leaves; the others move down one position. Each of them gets a
        // Position and then Left, and must get them as two reads: a client
        // takes one read as one message.
        type(*ann, QStringLiteral("/q"));
        const QStringList two{QStringLiteral("bobby"), QStringLiteral("carl")};
        QTRY_COMPARE_WITH_TIMEOUT(bob->list(), two, timeout);
        QTRY_COMPARE_WITH_TIMEOUT(carl->list(), two, timeout);
        QTRY_COMPARE_WITH_TIMEOUT(carl->session->core().state().MyIndex, quint8(1), timeout);
        QCOMPARE(bob->session->core().state().MyIndex, quint8(0));
        QVERIFY(!ann->session->socket().isConnected());
        QCOMPARE(ann->list(), QStringList());

        // The renumbered users still reach each other, under their own names.
        // One read is one message: wait for each notice before causing the
        // next one to the same client, as people typing do.
        type(*carl, QStringLiteral("still here"));
        QTRY_VERIFY_WITH_TIMEOUT(bob->hasLine(QStringLiteral("<carl> still here")), timeout);
        QTRY_VERIFY_WITH_TIMEOUT(carl->hasLine(QStringLiteral("<carl> still here")), timeout);
        type(*bob, QStringLiteral("/pm CARL! after"));
        QTRY_VERIFY_WITH_TIMEOUT(carl->hasLine(QStringLiteral("\" after \"")), timeout);

        QCOMPARE(stampless(ann->lines()), (QStringList{
            QStringLiteral("Starts at ..."),
            QStringLiteral("bob has join the chatroom"),
            QStringLiteral("carl has join the chatroom"),
            greeting,
            renamed,
            QStringLiteral("Ends at ..."),
        }));
        QCOMPARE(stampless(bob->lines()), (QStringList{
            QStringLiteral("Starts at ..."),
            QStringLiteral("carl has join the chatroom"),
            greeting,
            QStringLiteral("Message Sent to carl"),
            QStringLiteral("\u2192 carl: psst, carl"),
            renamed,
            QStringLiteral("ann has quit"),
            QStringLiteral("<carl> still here"),
            QStringLiteral("Message Sent to CARL"),
            QStringLiteral("\u2192 CARL: after"),
        }));
        QCOMPARE(stampless(carl->lines()), (QStringList{
            QStringLiteral("Starts at ..."),
            greeting,
            QStringLiteral("Private Message From bob"),
            QStringLiteral("\" psst, carl \""),
            QStringLiteral("Who is ANN:"), // the nick as asked
            QStringLiteral("Nama User : Ann Anders"),
            QStringLiteral("Local Host : ") + host,
            renamed,
            QStringLiteral("ann has quit"),
            QStringLiteral("<carl> still here"),
            QStringLiteral("Private Message From bobby"),
            QStringLiteral("\" after \""),
        }));
        // Colours as the notices give them: the view's own for chat lines,
        // crimson, magenta, dark blue, red.
        const QColor own;
        const QColor crimson(0xF4, 0x24, 0x5E);
        const QColor magenta(0xF2, 0x02, 0xC8);
        const QColor darkBlue(0x16, 0x04, 0x95);
        const QColor red(0xFF, 0x00, 0x00);
        const QList<QColor> carlColours = carl->window->chatView->colours();
        QCOMPARE(carlColours.mid(1), (QList<QColor>{own, crimson, crimson, magenta, magenta, magenta, darkBlue, red,
                                                   own, crimson, crimson}));
        for (Participant *p : {ann.get(), bob.get(), carl.get()})
            QVERIFY2(p->boxes.isEmpty(), qPrintable(p->boxes.join(QLatin1Char('|'))));

        // The last two leave too.
        type(*bob, QStringLiteral("/q"));
        QTRY_COMPARE_WITH_TIMEOUT(carl->list(), QStringList{QStringLiteral("carl")}, timeout);
        QTRY_VERIFY_WITH_TIMEOUT(carl->hasLine(QStringLiteral("bobby has quit")), timeout);
        type(*carl, QStringLiteral("/q"));
        QVERIFY(!carl->session->socket().isConnected());
    }

    // Typing mistakes are red lines, not boxes, and the line stays to be
    // corrected; a "/" line that is no command reaches nobody.
    void typingMistakesStayInTheInputLine()
    {
        auto dan = makeParticipant(QStringLiteral("Dan"), QStringLiteral("dan"));
        auto eve = makeParticipant(QStringLiteral("Eve"), QStringLiteral("eve"));
        join(*dan);
        QTRY_COMPARE_WITH_TIMEOUT(dan->list(), QStringList{QStringLiteral("dan")}, 15000);
        join(*eve);
        QTRY_COMPARE_WITH_TIMEOUT(dan->list(), (QStringList{QStringLiteral("dan"), QStringLiteral("eve")}), 15000);
        for (const QString &line : {QStringLiteral("/whois nobody"), QStringLiteral("/nick DAN"),
                                    QStringLiteral("/mgs eve secret")}) {
            dan->window->inputLine()->setText(line);
            QTest::keyClick(dan->window->inputLine(), Qt::Key_Return);
            QCOMPARE(dan->window->inputLine()->text(), line);
        }
        QCOMPARE(dan->lines().mid(dan->lines().size() - 3),
                 (QStringList{QStringLiteral("User nobody does not exist"), QStringLiteral("Nick DAN is currently used"),
                              QString::fromUtf8("Unknown command /mgs \u2014 type /help")}));
        QVERIFY(dan->boxes.isEmpty());
        // Corrected, the message goes to eve alone; the room saw nothing.
        dan->window->inputLine()->clear();
        type(*dan, QStringLiteral("/msg eve secret"));
        QTRY_VERIFY_WITH_TIMEOUT(eve->hasLine(QStringLiteral("\" secret \"")), 15000);
        type(*dan, QStringLiteral("//me waves"));
        QTRY_VERIFY_WITH_TIMEOUT(eve->hasLine(QStringLiteral("<dan> /me waves")), 15000);
        QVERIFY(!eve->hasLine(QStringLiteral("<dan> /mgs eve secret")));
        type(*eve, QStringLiteral("/q"));
        type(*dan, QStringLiteral("/q"));
        QVERIFY(!dan->session->socket().isConnected());
    }

    // The client tries the framed port first and falls back to the legacy
    // one; whichever it ends on, the chat works the same.
    void framedFirstThenLegacy_data()
    {
        QTest::addColumn<QString>("framedPort"); // "server", "closed", "garbage" or "legacy only"
        QTest::addColumn<QString>("transport");
        QTest::addColumn<bool>("fallbackLine");
        QTest::newRow("framed port answers") << QStringLiteral("server") << QStringLiteral("framed") << false;
        QTest::newRow("framed port closed") << QStringLiteral("closed") << QStringLiteral("legacy") << true;
        QTest::newRow("framed port answers garbage") << QStringLiteral("garbage") << QStringLiteral("legacy") << true;
        QTest::newRow("--legacy") << QStringLiteral("legacy only") << QStringLiteral("legacy") << false;
    }

    void framedFirstThenLegacy()
    {
        QFETCH(QString, framedPort);
        QFETCH(QString, transport);
        QFETCH(bool, fallbackLine);

        // A port where nobody listens, and one where a stranger talks nonsense.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 closedPort = closed.serverPort();
        closed.close();
        QTcpServer stranger;
        QVERIFY(stranger.listen(QHostAddress::LocalHost));
        connect(&stranger, &QTcpServer::newConnection, &stranger, [&stranger] {
            while (QTcpSocket *s = stranger.nextPendingConnection())
                s->write("SSH-2.0-OpenSSH_9.2\r\n");
        });

        client::ClientOptions options = ClientWindowDriver::options(server.port());
        options.legacyOnly = framedPort == QStringLiteral("legacy only");
        options.framedPort = framedPort == QStringLiteral("server")    ? server.framedPort()
                             : framedPort == QStringLiteral("closed")  ? closedPort
                             : framedPort == QStringLiteral("garbage") ? stranger.serverPort()
                                                                       : quint16(0);
        Participant ann(options);
        ann.name = QStringLiteral("Ann");
        ann.nick = QStringLiteral("ann");
        ann.window->show();
        join(ann);
        QTRY_COMPARE_WITH_TIMEOUT(ann.list(), QStringList{QStringLiteral("ann")}, 15000);
        QCOMPARE(ann.window->TransportPanel->text(), transport);
        QCOMPARE(ann.session->socket().transport() == chat::Transport::Framed, transport == QStringLiteral("framed"));

        type(ann, QStringLiteral("over either wire"));
        QTRY_VERIFY_WITH_TIMEOUT(ann.hasLine(QStringLiteral("<ann> over either wire")), 15000);
        const qsizetype said = ann.lines().filter(QStringLiteral("legacy port")).size();
        QCOMPARE(said, fallbackLine ? 1 : 0);

        type(ann, QStringLiteral("/q"));
        QTRY_VERIFY_WITH_TIMEOUT(ann.window->TransportPanel->text().isEmpty(), 15000);
    }
};

QTEST_MAIN(TestClientEndToEnd)
#include "tst_clientendtoend.moc"
