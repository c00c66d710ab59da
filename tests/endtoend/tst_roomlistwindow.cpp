// The connection dialog's list of rooms found on the LAN: a real client
// finds the real headless server (asking 127.0.0.1 only) and connects to the
// room chosen in the running dialog, on the framed port the room announced;
// and, driven by a hand-filled list, the dialog marks a room whose announced
// certificate is not the one trusted for it.

#include "clientsession.h"
#include "connectdialog.h"
#include "foundrooms.h"
#include "headlessserver.h"
#include "mainwindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTreeView>

using client::ClientSession;
using client::ConnectDialog;
using client::FoundRooms;

namespace {

constexpr int Timeout = 15000;

const QString Trusted = QStringLiteral("SHA256:") + QString(64, QLatin1Char('a'));
const QString Other = QStringLiteral("SHA256:") + QString(64, QLatin1Char('b'));

} // namespace

class TestRoomListWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The first start opens the dialog; the room shows up in its list and
    // choosing it (double-click, or Enter in the list) connects on the room's
    // framed port, which is not the one after the legacy port the options
    // would try. The dialog runs its own event loop meanwhile.
    void choosingTheRoomConnects_data()
    {
        QTest::addColumn<bool>("byEnter");
        QTest::newRow("double-click") << false;
        QTest::newRow("Enter") << true;
    }
    void choosingTheRoomConnects()
    {
        QFETCH(bool, byEnter);
        HeadlessServer server;
        QVERIFY(server.start({QStringLiteral("--room-name"), QStringLiteral("Lab 3")}));
        QVERIFY(server.port() + 1 != server.framedPort());

        client::ClientOptions options;
        options.findRooms = true;
        options.discover = QStringLiteral("127.0.0.1:%1").arg(server.framedPort());
        options.name = QStringLiteral("Ann");
        options.nick = QStringLiteral("ann");
        options.transferPort = 0;
        ClientSession session(options);
        session.show();
        ConnectDialog *dialog = session.window().connectDialog();
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->hostField->text().isEmpty());
        dialog->hide();

        // Once the dialog runs its own loop: wait for the room, then choose it.
        bool chosen = false;
        QString shownName;
        QTimer chooser;
        connect(&chooser, &QTimer::timeout, this, [&] {
            QTreeView *list = dialog->roomList;
            if (!dialog->isVisible() || chosen || list->model()->rowCount() == 0)
                return;
            chosen = true;
            const QModelIndex row = list->model()->index(0, FoundRooms::NameColumn);
            shownName = row.data().toString();
            if (byEnter) {
                list->setFocus();
                list->setCurrentIndex(row);
                QTest::keyClick(list, Qt::Key_Return);
            } else {
                list->scrollTo(row);
                const QPoint at = list->visualRect(row).center();
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
            }
        });
        chooser.start(50);
        QTimer stopper;
        stopper.setSingleShot(true);
        connect(&stopper, &QTimer::timeout, dialog, &QDialog::reject);
        stopper.start(Timeout);
        dialog->exec();
        QVERIFY2(chosen, "no room was listed");
        QVERIFY(stopper.isActive());
        // The lock: the server speaks TLS.
        QCOMPARE(shownName, QStringLiteral("\U0001F512 Lab 3"));
        QCOMPARE(dialog->hostField->text(), QStringLiteral("127.0.0.1:%1").arg(server.port()));
        QTRY_VERIFY_WITH_TIMEOUT(session.socket().isConnected(), Timeout);
        // The client's events run between the looks at the server's output.
        QTRY_VERIFY_WITH_TIMEOUT(server.waitForOutput("registered at position 0: nick ann", 0, 0), Timeout);
        QCOMPARE(session.socket().transport(), chat::Transport::Framed);
        // Connected, nobody looks any more.
        QVERIFY(!session.finder().isRunning());
    }

    // A room announcing another certificate than the one trusted for that
    // server is marked; one announcing the trusted one, one of a server
    // nothing is trusted for and one without TLS are not. The list follows
    // the rooms as they change.
    void otherCertificateIsMarked()
    {
        ClientSession session;
        ConnectDialog *dialog = session.window().connectDialog();
        FoundRooms rooms;
        dialog->setRooms(&rooms);
        dialog->setTrustLookup([](const QString &server) {
            return server == QLatin1String("10.0.0.1:2001") || server == QLatin1String("10.0.0.2:2001") ? Trusted
                                                                                                     : QString();
        });
        rooms.heard(QStringLiteral("10.0.0.1"), {QStringLiteral("Same"), 2001, 2000, true, Trusted, 3}, 0);
        rooms.heard(QStringLiteral("10.0.0.2"), {QStringLiteral("Impostor"), 2001, 2000, true, Other, 1}, 0);
        rooms.heard(QStringLiteral("10.0.0.3"), {QStringLiteral("New"), 2001, 2000, true, Other, 0}, 0);
        rooms.heard(QStringLiteral("10.0.0.4"), {QStringLiteral("Clear"), 2001, 2000, false, QString(), 0}, 0);

        const QAbstractItemModel *shown = dialog->roomList->model();
        QCOMPARE(shown->rowCount(), 4);
        const auto marked = [shown](int row) { return shown->index(row, 0).data(ConnectDialog::MarkedRole).toBool(); };
        QCOMPARE(QList<bool>({marked(0), marked(1), marked(2), marked(3)}), QList<bool>({false, true, false, false}));
        QVERIFY(shown->index(1, 0).data().toString().startsWith(QStringLiteral("\u26A0")));
        QVERIFY(!shown->index(1, 0).data(Qt::ToolTipRole).toString().isEmpty());
        QCOMPARE(shown->index(3, 0).data().toString(), QStringLiteral("Clear"));
        QCOMPARE(shown->index(0, FoundRooms::HostColumn).data().toString(), QStringLiteral("10.0.0.1"));

        // Live: a count changes in place, a room heard no more goes.
        rooms.heard(QStringLiteral("10.0.0.1"), {QStringLiteral("Same"), 2001, 2000, true, Trusted, 4}, 10);
        QCOMPARE(shown->index(0, FoundRooms::UsersColumn).data().toInt(), 4);
        rooms.forgetBefore(5);
        QCOMPARE(shown->rowCount(), 1);
        QCOMPARE(shown->index(0, FoundRooms::NameColumn).data().toString(), QStringLiteral("\U0001F512 Same"));
    }

    // A server answers at each address a question reached (the broadcast
    // and 127.0.0.1 on its own machine): one row, at the address heard
    // first, kept while any of them answers. Rooms that differ in name or
    // certificate, or that have none to tell them apart, stay apart.
    void oneServerIsOneRow_data()
    {
        QTest::addColumn<QString>("secondName");
        QTest::addColumn<QString>("secondFingerprint");
        QTest::addColumn<QString>("firstFingerprint");
        QTest::addColumn<int>("rows");
        QTest::newRow("same room, two addresses") << "Pokój" << Trusted << Trusted << 1;
        QTest::newRow("another name") << "Druga" << Trusted << Trusted << 2;
        QTest::newRow("another certificate") << "Pokój" << Other << Trusted << 2;
        QTest::newRow("no TLS, nothing to tell") << "Pokój" << QString() << QString() << 2;
    }

    void oneServerIsOneRow()
    {
        QFETCH(QString, secondName);
        QFETCH(QString, secondFingerprint);
        QFETCH(QString, firstFingerprint);
        QFETCH(int, rows);
        FoundRooms rooms;
        const auto room = [](const QString &name, const QString &fingerprint, int users) {
            return chat::discovery::Room{name, 2001, 2000, !fingerprint.isEmpty(), fingerprint, users};
        };
        rooms.heard(QStringLiteral("192.0.2.7"), room(QStringLiteral("Pokój"), firstFingerprint, 1), 0);
        rooms.heard(QStringLiteral("127.0.0.1"), room(secondName, secondFingerprint, 2), 1);
        QCOMPARE(rooms.rowCount(), rows);
        QCOMPARE(rooms.index(0, FoundRooms::HostColumn).data().toString(), QStringLiteral("192.0.2.7"));
        if (rows == 1) {
            QCOMPARE(rooms.index(0, FoundRooms::UsersColumn).data().toInt(), 2);
            // Heard at the second address alone, the room stays.
            rooms.heard(QStringLiteral("127.0.0.1"), room(secondName, secondFingerprint, 2), 10);
            rooms.forgetBefore(5);
            QCOMPARE(rooms.rowCount(), 1);
        }
    }
};

QTEST_MAIN(TestRoomListWindow)
#include "tst_roomlistwindow.moc"
