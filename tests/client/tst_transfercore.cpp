// The client core's side of file transfer, with recording fakes: the Send File
// dialog's checks and the offer, answering an offer, sending on FileAccepted (one at a
// time, only for the nick the dialog names), the lines of the sending
// component, and saving what arrives (name, overwrite question, cancel).

#include "fakeclientports.h"

#include "catalogue.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using client::BoxButton;
using client::BoxKind;
using client::Dialog;
using client::LineKind;

namespace {

// A core online as "ann" at position 2 with bob and carl, with the fakes.
struct Client : fake::Client
{
    Client() { online({"bob", "carl", "ann"}, 2); }
};

fake::Line line(const char *text, LineKind kind)
{
    return {QByteArray(text), kind};
}

} // namespace

class TestTransferCore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void offerChecks_data();
    void offerChecks();
    void answeringAnOffer_data();
    void answeringAnOffer();
    void acceptedSendsTheDialogsFileNow();
    void acceptedForAnotherNickIgnored();
    void acceptedButFileCannotBeOpened();
    void secondAcceptedWhileSendingRefused();
    void declinedNamesTheRetypedNick();
    void senderLinesKeepCurrentColour();
    void senderFailures();
    void savingAReceivedFile_data();
    void savingAReceivedFile();
    void failedSaveKeepsNothing();
    void arrivalsDuringTheSaveDialogWaitTheirTurn();
    void receiverTroubleIsOneLine();
};

void TestTransferCore::offerChecks_data()
{
    QTest::addColumn<QByteArray>("nick");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("box");      // empty: no box
    QTest::addColumn<QByteArray>("request");  // empty: nothing sent

    QTest::newRow("empty file field") << QByteArray("bob") << QString() << QByteArray("Please enter filename")
                                      << QByteArray();
    QTest::newRow("empty file field comes first")
        << QByteArray("nobody") << QString() << QByteArray("Please enter filename") << QByteArray();
    QTest::newRow("nick not online") << QByteArray("dave") << QStringLiteral("/tmp/a.txt")
                                     << QByteArray("User  \"dave \" does not exist") << QByteArray();
    QTest::newRow("empty nick") << QByteArray() << QStringLiteral("/tmp/a.txt")
                                << QByteArray("User  \" \" does not exist") << QByteArray();
    QTest::newRow("other letter case goes out as typed")
        << QByteArray("BOB") << QStringLiteral("/home/ann/backup.tar.gz") << QByteArray()
        << chat::buildOfferFile(2, "BOB", "backup.tar.gz");
    QTest::newRow("backslash path") << QByteArray("carl") << QStringLiteral("C:\\in\\notes.txt") << QByteArray()
                                    << chat::buildOfferFile(2, "carl", "notes.txt");
    QTest::newRow("typed name without folder") << QByteArray("carl") << QStringLiteral("notes.txt") << QByteArray()
                                               << chat::buildOfferFile(2, "carl", "notes.txt");
}

void TestTransferCore::offerChecks()
{
    QFETCH(QByteArray, nick);
    QFETCH(QString, path);
    QFETCH(QByteArray, box);
    QFETCH(QByteArray, request);
    Client c;
    const bool offered = c.core.offerFile(nick, path);
    QCOMPARE(offered, !request.isEmpty());
    if (box.isEmpty()) {
        QVERIFY(c.view.boxes.isEmpty());
    } else {
        QCOMPARE(c.view.boxes.size(), 1);
        QCOMPARE(c.view.boxes[0].text, box);
        QCOMPARE(c.view.boxes[0].kind, box.startsWith("Please") ? BoxKind::Information : BoxKind::Plain);
    }
    if (request.isEmpty()) {
        QVERIFY(c.link.sent.isEmpty());
        QVERIFY(c.view.lines.isEmpty());
        QVERIFY(c.view.hidden.isEmpty()); // the dialog stays open
        return;
    }
    QCOMPARE(c.link.sent, QList<QByteArray>{request});
    QCOMPARE(c.view.lines, QList<fake::Line>{fake::Line({"Waiting for user " + nick + " to acknowledge", LineKind::Info})});
    QCOMPARE(c.view.hidden, QList<Dialog>{Dialog::SendFile});
}

void TestTransferCore::answeringAnOffer_data()
{
    QTest::addColumn<QByteArray>("fileName");
    QTest::addColumn<QByteArray>("ext");
    QTest::addColumn<BoxButton>("answer");

    QTest::newRow("two extensions, accepted") << QByteArray("backup.tar.gz") << QByteArray(".tar.gz") << BoxButton::Ok;
    QTest::newRow("no dot, accepted") << QByteArray("README") << QByteArray() << BoxButton::Ok;
    QTest::newRow("path characters never reach the extension")
        << QByteArray("..\\..\\x.d/evil:run.sh") << QByteArray(".sh") << BoxButton::Ok;
    QTest::newRow("ignored") << QByteArray("notes.txt") << QByteArray(".txt") << BoxButton::Ignore;
}

void TestTransferCore::answeringAnOffer()
{
    QFETCH(QByteArray, fileName);
    QFETCH(QByteArray, ext);
    QFETCH(BoxButton, answer);
    Client c;
    c.view.answers.push_back(answer);
    c.core.onNotice(chat::buildFileOffered("Bob", fileName));
    QCOMPARE(c.core.state().OfferedFileName, fileName);
    QCOMPARE(c.core.state().OfferedFileExt, ext);
    QCOMPARE(c.view.boxes.size(), 1);
    QCOMPARE(c.view.boxes[0].kind, BoxKind::Information);
    QCOMPARE(c.view.boxes[0].text, "Bob wants to send you file " + fileName);
    QCOMPARE(c.view.boxes[0].buttons, BoxButton::Ok | BoxButton::Ignore);
    QVERIFY(c.view.lines.isEmpty());
    if (answer == BoxButton::Ignore) {
        QCOMPARE(c.link.sent, QList<QByteArray>{chat::buildDeclineFile("Bob")});
        QCOMPARE(c.transfer.arms, 0);
    } else {
        // The receiver lets the data in, and the own address goes back.
        QCOMPARE(c.link.sent, QList<QByteArray>{chat::buildAcceptFile(2, "Bob", "10.1.2.3")});
        QCOMPARE(c.transfer.arms, 1);
    }
}

void TestTransferCore::acceptedSendsTheDialogsFileNow()
{
    Client c;
    c.transfer.recipient = "bob";
    c.transfer.filePath = QStringLiteral("/first/pick.bin");
    c.core.offerFile("bob", c.transfer.filePath);
    // Another file picked in the dialog after the offer, without OK.
    c.transfer.filePath = QStringLiteral("/second/pick.bin");
    c.view.lines.clear();
    c.core.onNotice(chat::buildFileAccepted("BOB", "192.168.1.7"));
    QCOMPARE(c.view.lines, QList<fake::Line>{line("Request acknowledge, sending file", LineKind::Info)});
    QCOMPARE(c.transfer.starts.size(), 1);
    QCOMPARE(c.transfer.starts[0].first, QByteArray("192.168.1.7"));
    QCOMPARE(c.transfer.starts[0].second, QStringLiteral("/second/pick.bin"));
    QVERIFY(c.view.boxes.isEmpty());
}

void TestTransferCore::acceptedForAnotherNickIgnored()
{
    Client c;
    c.transfer.recipient = "bob";
    c.transfer.filePath = QStringLiteral("/f.bin");
    c.core.onNotice(chat::buildFileAccepted("carl", "10.0.0.9"));
    c.core.onNotice(chat::buildFileAccepted("bobby", "10.0.0.9"));
    QVERIFY(c.view.lines.isEmpty());
    QVERIFY(c.transfer.starts.isEmpty());
    QVERIFY(c.view.boxes.isEmpty());
}

void TestTransferCore::acceptedButFileCannotBeOpened()
{
    Client c;
    c.transfer.recipient = "bob";
    c.transfer.filePath = QStringLiteral("/gone/away.txt");
    c.transfer.canOpen = false;
    c.core.onNotice(chat::buildFileAccepted("bob", "10.0.0.9"));
    QCOMPARE(c.view.lines, QList<fake::Line>{line("Request acknowledge, sending file", LineKind::Info)});
    QCOMPARE(c.view.boxes.size(), 1);
    QCOMPARE(c.view.boxes[0].kind, BoxKind::Error);
    QCOMPARE(c.view.boxes[0].text, QByteArray("Cannot open file /gone/away.txt"));
    QVERIFY(c.transfer.starts.isEmpty());
}

void TestTransferCore::secondAcceptedWhileSendingRefused()
{
    Client c;
    c.transfer.recipient = "bob";
    c.transfer.filePath = QStringLiteral("/f.bin");
    c.core.onNotice(chat::buildFileAccepted("bob", "10.0.0.9"));
    c.core.onTransferConnect();
    c.view.lines.clear();
    c.core.onNotice(chat::buildFileAccepted("bob", "10.0.0.10"));
    QCOMPARE(c.transfer.starts.size(), 1); // the running one goes on alone
    QCOMPARE(c.view.boxes.size(), 1);
    QCOMPARE(c.view.boxes[0].kind, BoxKind::Error);
    QVERIFY(c.view.lines.isEmpty());
    // Once it has ended, the next answer is served.
    c.transfer.busy = false;
    c.core.onTransferFinished(true, {});
    c.core.onNotice(chat::buildFileAccepted("bob", "10.0.0.10"));
    QCOMPARE(c.transfer.starts.size(), 2);
}

void TestTransferCore::declinedNamesTheRetypedNick()
{
    Client c;
    c.core.offerFile("bob", QStringLiteral("/f.bin"));
    c.transfer.recipient = "Carl"; // retyped after the offer
    c.view.lines.clear();
    c.link.sent.clear();
    c.core.onNotice(chat::buildFileDeclined());
    QCOMPARE(c.view.lines, QList<fake::Line>{line("User Carl has declined your request", LineKind::Info)});
    QVERIFY(c.link.sent.isEmpty());
}

void TestTransferCore::senderLinesKeepCurrentColour()
{
    Client c;
    c.core.onTransferConnect();
    c.core.onTransferPacketSent(16383, 40000);
    c.core.onTransferPacketSent(32766, 40000);
    c.core.onTransferPacketSent(40000, 40000);
    c.core.onTransferMessageSent();
    c.core.onTransferFinished(true, {});
    const QList<fake::Line> expected{
        line("connected", LineKind::Progress),
        line("16383 bytes  of 40000 bytes  sent", LineKind::Progress),
        line("32766 bytes  of 40000 bytes  sent", LineKind::Progress),
        line("40000 bytes  of 40000 bytes  sent", LineKind::Progress),
        line("Files Sent", LineKind::Progress),
    };
    QCOMPARE(c.view.lines, expected);
    QVERIFY(c.view.boxes.isEmpty());
}

void TestTransferCore::senderFailures()
{
    Client c;
    // No connection: the line, an error box, and nothing more at the end.
    c.core.onTransferConnectionFailed(QStringLiteral("Connection refused"));
    c.core.onTransferFinished(false, QStringLiteral("Connection refused"));
    QCOMPARE(c.view.lines, QList<fake::Line>{line("Connection Failed", LineKind::Progress)});
    QCOMPARE(c.view.boxes.size(), 1);
    QCOMPARE(c.view.boxes[0].kind, BoxKind::Error);
    QVERIFY(c.view.boxes[0].text.contains("Connection refused"));
    // Broken off after connecting: one line that says why.
    c.view.lines.clear();
    c.core.onTransferConnect();
    c.core.onTransferFinished(false, QStringLiteral("The transfer stalled"));
    QCOMPARE(c.view.lines.size(), 2);
    QVERIFY(c.view.lines[1].text.contains("The transfer stalled"));
    QCOMPARE(c.view.boxes.size(), 1);
}

void TestTransferCore::savingAReceivedFile_data()
{
    QTest::addColumn<QByteArray>("offered");
    QTest::addColumn<QString>("chosen");       // relative to the folder; empty: cancel
    QTest::addColumn<QString>("written");      // relative; empty: nothing
    QTest::addColumn<bool>("existing");       // report.txt is there already
    QTest::addColumn<BoxButton>("overwrite");  // the answer when asked; None: not asked

    QTest::newRow("two extensions") << QByteArray("backup.tar.gz") << QStringLiteral("old")
                                    << QStringLiteral("old.tar.gz") << false << BoxButton::None;
    QTest::newRow("own extension kept") << QByteArray("notes.txt") << QStringLiteral("report.txt")
                                        << QStringLiteral("report.txt.txt") << true << BoxButton::None;
    QTest::newRow("no offer ever: the name as chosen") << QByteArray() << QStringLiteral("plain")
                                                       << QStringLiteral("plain") << false << BoxButton::None;
    QTest::newRow("overwrite yes") << QByteArray("notes.txt") << QStringLiteral("report")
                                   << QStringLiteral("report.txt") << true << BoxButton::Yes;
    QTest::newRow("overwrite no") << QByteArray("notes.txt") << QStringLiteral("report") << QString() << true
                                  << BoxButton::No;
    QTest::newRow("overwrite cancel") << QByteArray("notes.txt") << QStringLiteral("report") << QString() << true
                                      << BoxButton::Cancel;
    QTest::newRow("save dialog cancelled") << QByteArray("notes.txt") << QString() << QString() << false
                                           << BoxButton::None;
}

void TestTransferCore::savingAReceivedFile()
{
    QFETCH(QByteArray, offered);
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QFETCH(bool, existing);
    QFETCH(BoxButton, overwrite);
    const bool asked = overwrite != BoxButton::None;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    Client c;
    if (!offered.isEmpty())
        c.core.onNotice(chat::buildFileOffered("bob", offered));
    c.link.sent.clear();
    c.view.boxes.clear();
    const QString target = dir.filePath(QStringLiteral("report.txt"));
    if (existing) {
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    c.view.chosen.push_back(chosen.isEmpty() ? QString() : dir.filePath(chosen));
    if (asked)
        c.view.answers.push_back(overwrite);

    c.core.onFileArrived(QStringLiteral("/tmp/part-1"), 123);

    QCOMPARE(c.view.asks.size(), 1);
    QCOMPARE(c.view.asks[0].title, QStringLiteral("Save Fife As"));
    QCOMPARE(c.view.asks[0].filter, QStringLiteral("*.*"));
    QCOMPARE(c.view.asks[0].suffix, QString());
    if (asked) {
        QCOMPARE(c.view.boxes.size(), 1);
        QCOMPARE(c.view.boxes[0].kind, BoxKind::Confirmation);
        QCOMPARE(c.view.boxes[0].text, "OK to overwrite " + QFile::encodeName(target));
        QCOMPARE(c.view.boxes[0].buttons, BoxButton::Yes | BoxButton::No | BoxButton::Cancel);
    } else {
        QVERIFY(c.view.boxes.isEmpty());
    }
    if (written.isEmpty()) {
        QVERIFY(c.transfer.saves.isEmpty());
        QCOMPARE(c.transfer.discarded, QStringList{QStringLiteral("/tmp/part-1")});
        QVERIFY(c.view.lines.isEmpty());
        return;
    }
    QCOMPARE(c.transfer.saves.size(), 1);
    QCOMPARE(c.transfer.saves[0].temp, QStringLiteral("/tmp/part-1"));
    QCOMPARE(c.transfer.saves[0].destination, dir.filePath(written));
    QCOMPARE(c.transfer.saves[0].replace, asked);
    QCOMPARE(c.core.state().ReceivedFilePath, dir.filePath(written));
    QVERIFY(c.transfer.discarded.isEmpty());
    QCOMPARE(c.view.lines, QList<fake::Line>{line("File Received", LineKind::Info)});
}

void TestTransferCore::failedSaveKeepsNothing()
{
    Client c;
    c.transfer.saveWorks = false;
    c.view.chosen.push_back(QStringLiteral("/nowhere/x"));
    c.core.onFileArrived(QStringLiteral("/tmp/part-2"), 5);
    QCOMPARE(c.transfer.discarded, QStringList{QStringLiteral("/tmp/part-2")});
    QCOMPARE(c.view.boxes.size(), 1);
    QCOMPARE(c.view.boxes[0].kind, BoxKind::Error);
    QVERIFY(c.view.boxes[0].text.startsWith("Cannot create file /nowhere/x"));
    QVERIFY(c.view.lines.isEmpty());
}

void TestTransferCore::arrivalsDuringTheSaveDialogWaitTheirTurn()
{
    Client c;
    c.view.chosen = {QStringLiteral("/in/first"), QStringLiteral("/in/second")};
    // A second file completes while the first save dialog is open.
    c.view.whileAsking = [&c] { c.core.onFileArrived(QStringLiteral("/tmp/part-b"), 1); };
    c.core.onFileArrived(QStringLiteral("/tmp/part-a"), 1);
    QCOMPARE(c.view.asks.size(), 2);
    QCOMPARE(c.transfer.saves.size(), 2);
    QCOMPARE(c.transfer.saves[0].temp, QStringLiteral("/tmp/part-a"));
    QCOMPARE(c.transfer.saves[0].destination, QStringLiteral("/in/first"));
    QCOMPARE(c.transfer.saves[1].temp, QStringLiteral("/tmp/part-b"));
    QCOMPARE(c.transfer.saves[1].destination, QStringLiteral("/in/second"));
}

void TestTransferCore::receiverTroubleIsOneLine()
{
    Client c;
    c.core.onReceiveFailed(QStringLiteral("The connection closed after 10 of 20 bytes"));
    c.core.onReceiverListenFailed(6711, QStringLiteral("The bound address is already in use"));
    QCOMPARE(c.view.lines.size(), 2);
    QVERIFY(c.view.lines[0].text.contains("10 of 20 bytes"));
    QVERIFY(c.view.lines[1].text.contains("6711"));
    QVERIFY(c.view.boxes.isEmpty());
    QVERIFY(c.view.asks.isEmpty());
}

QTEST_GUILESS_MAIN(TestTransferCore)
#include "tst_transfercore.moc"
