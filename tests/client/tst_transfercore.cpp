// The client core's side of file transfer, with recording fakes: the Send File
// dialog's checks and the offer, answering an offer, sending on FileAccepted (one at a
// time, only for the nick the dialog names), the lines of the sending
// component, and saving what arrives (name, overwrite question, cancel).

#include "fakeclientports.h"
#include "transferformat.h"

#include "catalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using client::BoxButton;
using client::BoxKind;
using client::Command;
using client::Dialog;
using client::LineKind;

namespace {

// A core online as "ann" at position 2 with bob and carl, with the fakes,
// and a folder for files to offer.
struct Client : fake::Client
{
    QTemporaryDir dir;

    Client() { online({"bob", "carl", "ann"}, 2); }

    // A file of a few bytes in the folder.
    QString file(const QString &name)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write("data") != 4)
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }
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
    void offersWaitForTheUser();
    void acceptedSendsTheDialogsFileNow();
    void acceptedForAnotherNickIgnored();
    void acceptedButFileCannotBeOpened();
    void secondAcceptedWhileSendingRefused();
    void declinedNamesTheRetypedNick();
    void unsavedFileIsNoDeclinedOffer();
    void senderLinesKeepCurrentColour();
    void offerAddressArmsForThatAddressOnly();
    void receiverProgressIsOneLine();
    void cancelWhileATransferRuns();
    void senderFailures();
    void savingAReceivedFile_data();
    void savingAReceivedFile();
    void saveDialogProposesTheOfferedName();
    void failedSaveKeepsNothing();
    void arrivalsDuringTheSaveDialogWaitTheirTurn();
    void receiverTroubleIsOneLine();
    void acceptingASecuredOffer_data();
    void acceptingASecuredOffer();
    void sendingWithTheAcceptersKey();
    void securedTransferLines();
};

void TestTransferCore::offerChecks_data()
{
    // The file field names a file in the test's folder: "notes.txt" and
    // "backup.tar.gz" are files, "folder" a folder, "locked.txt" a file
    // nobody may read, "huge.bin" a file of 2 GiB (sparse), "gone.txt" is
    // not there. In a box "%1" stands for the full path.
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QByteArray>("nick");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("box");      // empty: no box
    QTest::addColumn<QByteArray>("request");  // empty: nothing sent
    QTest::addColumn<QByteArray>("line");     // a red line instead of a box

    const QByteArray none;
    QTest::newRow("empty file field") << true << QByteArray("bob") << QString() << QByteArray("Please enter filename")
                                      << none << none;
    QTest::newRow("empty file field comes first")
        << true << QByteArray("nobody") << QString() << QByteArray("Please enter filename") << none << none;
    QTest::newRow("no such file") << true << QByteArray("bob") << QStringLiteral("gone.txt")
                                  << QByteArray("File %1 does not exist") << none << none;
    QTest::newRow("a folder") << true << QByteArray("bob") << QStringLiteral("folder")
                              << QByteArray("%1 is a folder; choose a file") << none << none;
    QTest::newRow("unreadable file") << true << QByteArray("bob") << QStringLiteral("locked.txt")
                                     << QByteArray("File %1 cannot be read") << none << none;
    QTest::newRow("file too large") << true << QByteArray("bob") << QStringLiteral("huge.bin")
                                    << QByteArray("File %1 is larger than 2147483647 bytes and cannot be sent") << none
                                    << none;
    QTest::newRow("file checked before the nick") << true << QByteArray("dave") << QStringLiteral("gone.txt")
                                                  << QByteArray("File %1 does not exist") << none << none;
    QTest::newRow("nick not online") << true << QByteArray("dave") << QStringLiteral("notes.txt")
                                     << QByteArray("User  \"dave \" does not exist") << none << none;
    QTest::newRow("empty nick") << true << QByteArray() << QStringLiteral("notes.txt")
                                << QByteArray("User  \" \" does not exist") << none << none;
    QTest::newRow("not connected: the file is checked all the same")
        << false << QByteArray("bob") << QStringLiteral("gone.txt") << QByteArray("File %1 does not exist") << none
        << none;
    QTest::newRow("not connected") << false << QByteArray("bob") << QStringLiteral("notes.txt") << none << none
                                   << QByteArray("Not connected \xE2\x80\x94 the line was not sent");
    QTest::newRow("other letter case goes out as typed")
        << true << QByteArray("BOB") << QStringLiteral("backup.tar.gz") << none
        << chat::buildOfferFile(2, "BOB", "backup.tar.gz") << none;
    QTest::newRow("backslash path") << true << QByteArray("carl") << QStringLiteral("C:\\in\\notes.txt") << none
                                    << chat::buildOfferFile(2, "carl", "notes.txt") << none;
}

void TestTransferCore::offerChecks()
{
    QFETCH(bool, connected);
    QFETCH(QByteArray, nick);
    QFETCH(QString, path);
    QFETCH(QByteArray, box);
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, line);
    Client c;
    c.link.connected = connected;
    for (const QString &name : {QStringLiteral("notes.txt"), QStringLiteral("backup.tar.gz"),
                                QStringLiteral("C:\\in\\notes.txt"), QStringLiteral("locked.txt"),
                                QStringLiteral("huge.bin")})
        c.file(name);
    QVERIFY(QDir(c.dir.path()).mkdir(QStringLiteral("folder")));
    QVERIFY(QFile::setPermissions(c.dir.filePath(QStringLiteral("locked.txt")), QFileDevice::Permissions()));
    if (path == QStringLiteral("locked.txt") && QFileInfo(c.dir.filePath(path)).isReadable())
        QSKIP("this user reads every file");
    QVERIFY(QFile::resize(c.dir.filePath(QStringLiteral("huge.bin")), qint64(1) << 31));
    const QString full = path.isEmpty() ? QString() : c.dir.filePath(path);
    const bool offered = c.core.offers().offerFile(nick, full);
    QCOMPARE(offered, !request.isEmpty());
    if (box.isEmpty()) {
        QVERIFY(c.view.boxes.isEmpty());
    } else {
        QCOMPARE(c.view.boxes.size(), 1);
        QCOMPARE(c.view.boxes[0].text, QByteArray(box).replace("%1", QFile::encodeName(full)));
        QCOMPARE(c.view.boxes[0].kind, box.startsWith("User") ? BoxKind::Plain : BoxKind::Information);
    }
    if (request.isEmpty()) {
        QVERIFY(c.link.sent.isEmpty());
        const QList<fake::Line> shown = line.isEmpty() ? QList<fake::Line>() : QList<fake::Line>{{line, LineKind::Error}};
        QCOMPARE(c.view.lines, shown);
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
    QTest::newRow("declined") << QByteArray("notes.txt") << QByteArray(".txt") << BoxButton::Ignore;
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
    // The offer is shown in the window, no box; once answered it goes.
    QVERIFY(c.view.boxes.isEmpty());
    QCOMPARE(c.view.offers, QList<QByteArray>{"Bob wants to send you file " + fileName});
    QCOMPARE(c.view.offerShown, QByteArray());
    if (answer != BoxButton::Ok) {
        QCOMPARE(c.link.sent, QList<QByteArray>{chat::buildDeclineFile("Bob")});
        QCOMPARE(c.transfer.arms, 0);
        // The decliner's own view says so.
        QCOMPARE(c.view.lines, (QList<fake::Line>{{"You declined " + fileName + " from Bob", LineKind::Info}}));
    } else {
        QVERIFY(c.view.lines.isEmpty());
        // The receiver lets the data in (from anywhere: no address was
        // given), and the own address goes back.
        QCOMPARE(c.link.sent, QList<QByteArray>{chat::buildAcceptFile(2, "Bob", "10.1.2.3")});
        QCOMPARE(c.transfer.armedFor, (QList<QPair<QByteArray, QByteArray>>{{"Bob", QByteArray()}}));
    }
}

// An offer stays shown until the user answers it; offers that come meanwhile
// wait their turn. On the framed transport the offer names the file's size,
// which the offerer sends just before it.
void TestTransferCore::offersWaitForTheUser()
{
    Client c;
    c.link.framed = true;
    c.view.holdOffers = true;
    c.core.onNotice(chat::buildOfferSize(20 * 1024 * 1024));
    c.core.onNotice(chat::buildFileOffered("ann", "big.iso"));
    c.core.onNotice(chat::buildFileOffered("bob", "b.txt"));
    QCOMPARE(c.view.offerShown, QByteArray("ann wants to send you file big.iso (20.0 MB)"));
    QVERIFY(c.link.sent.isEmpty());
    QCOMPARE(c.transfer.arms, 0);
    c.core.offers().answer(false);
    QCOMPARE(c.link.sent, QList<QByteArray>{chat::buildDeclineFile("ann")});
    QCOMPARE(c.view.lines, QList<fake::Line>{line("You declined big.iso from ann", LineKind::Info)});
    QCOMPARE(c.view.offerShown, QByteArray("bob wants to send you file b.txt")); // no size told
    c.core.offers().answer(true);
    // On the framed transport the port files arrive on goes just before
    // the acceptance.
    QCOMPARE(c.link.sent.mid(1), (QList<QByteArray>{chat::buildReceivingPort("bob", 6711),
                                                    chat::buildAcceptFile(2, "bob", "10.1.2.3")}));
    QCOMPARE(c.core.state().OfferedFileName, QByteArray("b.txt"));
    QCOMPARE(c.view.offerShown, QByteArray());
    c.core.offers().answer(true); // nothing waits: nothing happens
    QCOMPARE(c.link.sent.size(), 3);

    // A lost connection takes the waiting offer with it.
    c.core.onNotice(chat::buildFileOffered("carl", "c.txt"));
    c.link.connected = false;
    c.core.onDisconnected();
    QCOMPARE(c.view.offerShown, QByteArray());

    // Over the legacy port notice 38 means nothing.
    Client legacy;
    legacy.view.holdOffers = true;
    legacy.core.onNotice(chat::buildOfferSize(5));
    legacy.core.onNotice(chat::buildFileOffered("ann", "a.txt"));
    QCOMPARE(legacy.view.offerShown, QByteArray("ann wants to send you file a.txt"));

    // Our offer on the framed transport says it can be bound by a secret
    // and tells the size first.
    Client offerer;
    offerer.link.framed = true;
    const QString path = offerer.file(QStringLiteral("five.bin"));
    QVERIFY(offerer.core.offers().offerFile("bob", path));
    QCOMPARE(offerer.link.sent, (QList<QByteArray>{chat::buildSecuredOffer(), chat::buildFileSize(QFileInfo(path).size()),
                                                   chat::buildOfferFile(2, "bob", "five.bin")}));
}

void TestTransferCore::acceptedSendsTheDialogsFileNow()
{
    Client c;
    c.view.recipient = "bob";
    c.view.filePath = c.file(QStringLiteral("first.bin"));
    QVERIFY(c.core.offers().offerFile("bob", c.view.filePath));
    // Another file picked in the dialog after the offer, without OK.
    c.view.filePath = QStringLiteral("/second/pick.bin");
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
    c.view.recipient = "bob";
    c.view.filePath = QStringLiteral("/f.bin");
    c.core.onNotice(chat::buildFileAccepted("carl", "10.0.0.9"));
    c.core.onNotice(chat::buildFileAccepted("bobby", "10.0.0.9"));
    QVERIFY(c.view.lines.isEmpty());
    QVERIFY(c.transfer.starts.isEmpty());
    QVERIFY(c.view.boxes.isEmpty());
}

void TestTransferCore::acceptedButFileCannotBeOpened()
{
    Client c;
    c.view.recipient = "bob";
    c.view.filePath = QStringLiteral("/gone/away.txt");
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
    c.view.recipient = "bob";
    c.view.filePath = QStringLiteral("/f.bin");
    c.core.onNotice(chat::buildFileAccepted("bob", "10.0.0.9"));
    c.core.offers().onTransferConnect();
    c.view.lines.clear();
    c.core.onNotice(chat::buildFileAccepted("bob", "10.0.0.10"));
    QCOMPARE(c.transfer.starts.size(), 1); // the running one goes on alone
    QCOMPARE(c.view.boxes.size(), 1);
    QCOMPARE(c.view.boxes[0].kind, BoxKind::Error);
    QVERIFY(c.view.lines.isEmpty());
    // Once it has ended, the next answer is served.
    c.transfer.busy = false;
    c.core.offers().onTransferFinished(true, {});
    c.core.onNotice(chat::buildFileAccepted("bob", "10.0.0.10"));
    QCOMPARE(c.transfer.starts.size(), 2);
}

void TestTransferCore::declinedNamesTheRetypedNick()
{
    Client c;
    QVERIFY(c.core.offers().offerFile("bob", c.file(QStringLiteral("f.bin"))));
    c.view.recipient = "Carl"; // retyped after the offer
    c.view.lines.clear();
    c.link.sent.clear();
    c.core.onNotice(chat::buildFileDeclined());
    QCOMPARE(c.view.lines, QList<fake::Line>{line("User Carl has declined your request", LineKind::Info)});
    QVERIFY(c.link.sent.isEmpty());
}

// A receiver that lets an accepted file go unsaved declines the offer after
// the transfer; the sender that has just sent to it says so.
void TestTransferCore::unsavedFileIsNoDeclinedOffer()
{
    Client c;
    c.view.recipient = "bob";
    c.view.filePath = c.file(QStringLiteral("f.bin"));
    QVERIFY(c.core.offers().offerFile("bob", c.view.filePath));
    c.core.onNotice(chat::buildFileAccepted("bob", "10.0.0.9"));
    c.core.offers().onTransferConnect();
    c.core.offers().onTransferMessageSent();
    c.transfer.busy = false;
    c.core.offers().onTransferFinished(true, {});
    c.view.lines.clear();
    c.core.onNotice(chat::buildFileDeclined());
    QCOMPARE(c.view.lines,
             QList<fake::Line>{line("The file sent to bob was not saved by the receiver", LineKind::Info)});
    // A new offer turned down before any file went: a declined request again.
    QVERIFY(c.core.offers().offerFile("bob", c.view.filePath));
    c.view.lines.clear();
    c.core.onNotice(chat::buildFileDeclined());
    QCOMPARE(c.view.lines, QList<fake::Line>{line("User bob has declined your request", LineKind::Info)});
}

// The progress is one line, rewritten as the pieces go out, with the rate
// once it is known; a chat line that comes in between stays where it is.
void TestTransferCore::senderLinesKeepCurrentColour()
{
    Client c;
    c.core.offers().onTransferConnect();
    c.core.offers().onTransferPacketSent(16383, 40000);
    QCOMPARE(c.view.lines.last(), line("16383 bytes  of 40000 bytes  sent", LineKind::Progress));
    c.core.onNotice(chat::buildChatLine("<bob> hi"));
    c.core.offers().onTransferPacketSent(32766, 40000, 2048);
    c.core.offers().onTransferPacketSent(40000, 40000, 5 * 1024 * 1024 + 300 * 1024);
    c.core.offers().onTransferMessageSent();
    c.core.offers().onTransferFinished(true, {});
    const QList<fake::Line> expected{
        line("connected", LineKind::Progress),
        line("40000 bytes  of 40000 bytes  sent, 5.3 MiB/s", LineKind::Progress),
        line("<bob> hi", LineKind::Chat),
        line("Files Sent", LineKind::Progress),
    };
    QCOMPARE(c.view.lines, expected);
    QCOMPARE(c.view.progressUpdates, 3);
    QVERIFY(c.view.boxes.isEmpty());
    // The next transfer has a line of its own.
    c.core.offers().onTransferPacketSent(10, 20, 100);
    QCOMPARE(c.view.lines.size(), 5);
    QCOMPARE(c.view.lines.last().text, QByteArray("10 bytes  of 20 bytes  sent, 100 B/s"));
}

// On the framed transport notice 28 comes just before the offer and says
// where its file will come from; the accepted offer lets in that address
// only. It serves that one offer: the next one, without a notice 28 (or on
// the legacy port), is let in from anywhere, for a time.
void TestTransferCore::offerAddressArmsForThatAddressOnly()
{
    Client c;
    c.core.onNotice(chat::buildOfferAddress("192.168.1.7"));
    c.core.onNotice(chat::buildFileOffered("bob", "a.txt"));
    c.core.onNotice(chat::buildFileOffered("carl", "b.txt"));
    c.view.answers = {BoxButton::Ignore};
    c.core.onNotice(chat::buildOfferAddress("192.168.1.8"));
    c.core.onNotice(chat::buildFileOffered("carl", "c.txt")); // declined: the address goes with it
    c.core.onNotice(chat::buildFileOffered("bob", "d.txt"));
    QCOMPARE(c.transfer.armedFor,
             (QList<QPair<QByteArray, QByteArray>>{{"bob", "192.168.1.7"}, {"carl", QByteArray()}, {"bob", QByteArray()}}));
    QCOMPARE(c.view.lines, QList<fake::Line>{line("You declined c.txt from carl", LineKind::Info)});
    c.view.lines.clear();

    // An accepted offer whose file does not come is closed, with one line.
    c.core.offers().onReceiverDisarmed("bob", 60);
    QCOMPARE(c.view.lines.size(), 1);
    QCOMPARE(c.view.lines[0].kind, LineKind::Error);
    QVERIFY(c.view.lines[0].text.contains("bob"));
    QVERIFY(c.view.lines[0].text.contains("60 seconds"));
}

void TestTransferCore::receiverProgressIsOneLine()
{
    Client c;
    c.core.offers().onReceiveStarted();
    QCOMPARE(c.view.enabled.value(Command::CancelTransferItem), true);
    c.core.offers().onReceiveProgress(0, 3000000, -1);
    c.core.onNotice(chat::buildChatLine("<bob> here it comes"));
    c.core.offers().onReceiveProgress(1500000, 3000000, 750 * 1024);
    QCOMPARE(c.view.lines,
             (QList<fake::Line>{line("1500000 bytes  of 3000000 bytes  received, 750.0 KiB/s", LineKind::Info),
                                line("<bob> here it comes", LineKind::Chat)}));
    c.view.chosen.push_back(QString()); // the save dialog cancelled
    c.core.offers().onFileArrived(QStringLiteral("/tmp/part-9"), 3000000);
    QCOMPARE(c.view.enabled.value(Command::CancelTransferItem), false);
    // A later transfer that fails takes a fresh line and says why.
    c.core.offers().onReceiveStarted();
    c.core.offers().onReceiveProgress(10, 100, -1);
    c.core.offers().onReceiveFailed(QStringLiteral("The connection closed after 10 of 100 bytes"));
    QCOMPARE(c.view.lines.size(), 4);
    QCOMPARE(c.view.lines[2].text, QByteArray("10 bytes  of 100 bytes  received"));
    QCOMPARE(c.view.enabled.value(Command::CancelTransferItem), false);
}

// "Cancel Transfer" is there while a file goes out or comes in, and asks the
// components to end both.
void TestTransferCore::cancelWhileATransferRuns()
{
    Client c;
    c.view.recipient = "bob";
    c.view.filePath = QStringLiteral("/f.bin");
    c.core.onNotice(chat::buildFileAccepted("bob", "10.0.0.9"));
    QCOMPARE(c.view.enabled.value(Command::CancelTransferItem), true);
    c.core.offers().onReceiveStarted();
    c.core.offers().cancelTransfers();
    QCOMPARE(c.transfer.cancels, 1);
    // What the components answer: the send ended, the receive failed.
    c.transfer.busy = false;
    c.core.offers().onTransferFinished(false, QStringLiteral("The transfer was cancelled"));
    QCOMPARE(c.view.enabled.value(Command::CancelTransferItem), true); // the file coming in still runs
    c.core.offers().onReceiveFailed(QStringLiteral("The transfer was cancelled"));
    QCOMPARE(c.view.enabled.value(Command::CancelTransferItem), false);
}

void TestTransferCore::senderFailures()
{
    Client c;
    // No connection: the line, an error box, and nothing more at the end.
    c.core.offers().onTransferConnectionFailed(QStringLiteral("Connection refused"));
    c.core.offers().onTransferFinished(false, QStringLiteral("Connection refused"));
    QCOMPARE(c.view.lines, QList<fake::Line>{line("Connection Failed", LineKind::Progress)});
    QCOMPARE(c.view.boxes.size(), 1);
    QCOMPARE(c.view.boxes[0].kind, BoxKind::Error);
    QVERIFY(c.view.boxes[0].text.contains("Connection refused"));
    // Broken off after connecting: one line that says why.
    c.view.lines.clear();
    c.core.offers().onTransferConnect();
    c.core.offers().onTransferFinished(false, QStringLiteral("The transfer stalled"));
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
    QTest::newRow("extension typed already") << QByteArray("notes.txt") << QStringLiteral("report.txt")
                                             << QStringLiteral("report.txt") << false << BoxButton::None;
    QTest::newRow("extension typed already, file there") << QByteArray("notes.txt") << QStringLiteral("report.txt")
                                                         << QStringLiteral("report.txt") << true << BoxButton::Yes;
    QTest::newRow("another extension kept") << QByteArray("notes.txt") << QStringLiteral("report.md")
                                            << QStringLiteral("report.md.txt") << false << BoxButton::None;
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

    c.core.offers().onFileArrived(QStringLiteral("/tmp/part-1"), 123);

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
        // The sender of the accepted offer learns it was not kept.
        QCOMPARE(c.link.sent, QList<QByteArray>{chat::buildDeclineFile("bob")});
        return;
    }
    QVERIFY(c.link.sent.isEmpty());
    QCOMPARE(c.transfer.saves.size(), 1);
    QCOMPARE(c.transfer.saves[0].temp, QStringLiteral("/tmp/part-1"));
    QCOMPARE(c.transfer.saves[0].destination, dir.filePath(written));
    QCOMPARE(c.transfer.saves[0].replace, asked);
    QCOMPARE(c.core.state().ReceivedFilePath, dir.filePath(written));
    QVERIFY(c.transfer.discarded.isEmpty());
    // "File Received" names where the file went.
    QCOMPARE(c.view.unicodeTexts, QStringList{QStringLiteral("File Received: ") + dir.filePath(written)});
    QCOMPARE(c.view.lines.size(), 1);
    QCOMPARE(c.view.lines[0].kind, LineKind::Info);
}

// The Save File dialog proposes the offered name, cut to its last part, in
// the user's downloads folder; after a save, in the folder saved to while it
// is there; with no downloads folder, in the home folder.
void TestTransferCore::saveDialogProposesTheOfferedName()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString downloads = home.filePath(QStringLiteral("Fetched"));
    const QString elsewhere = home.filePath(QStringLiteral("elsewhere"));
    QVERIFY(QDir().mkpath(downloads) && QDir().mkpath(elsewhere) && QDir().mkpath(home.filePath(QStringLiteral("config"))));
    {
        QFile dirs(home.filePath(QStringLiteral("config/user-dirs.dirs")));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DOWNLOAD_DIR=\"$HOME/Fetched\"\n");
    }
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", oldHome);
        oldConfig.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", oldConfig);
    });
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));

    Client c;
    // Offered, then saved under `chosen` (empty: cancelled); what was proposed.
    auto arrive = [&c](const QByteArray &offered, const QString &chosen = QString()) {
        c.core.onNotice(chat::buildFileOffered("bob", offered));
        c.view.chosen.push_back(chosen);
        c.core.offers().onFileArrived(QStringLiteral("/tmp/part"), 1);
        return c.view.asks.last().proposed;
    };
    QCOMPARE(arrive("big.iso"), downloads + QStringLiteral("/big.iso"));
    QCOMPARE(arrive("..\\..\\up/there:notes.txt"), downloads + QStringLiteral("/notes.txt"));
    QCOMPARE(arrive("..\\.."), downloads + u'/'); // no name is left
    QCOMPARE(arrive("a.txt", elsewhere + QStringLiteral("/kept")), downloads + QStringLiteral("/a.txt"));
    QCOMPARE(c.transfer.saves.size(), 1);
    QCOMPARE(arrive("b.txt"), elsewhere + QStringLiteral("/b.txt"));
    QVERIFY(QDir(elsewhere).removeRecursively());
    QCOMPARE(arrive("c.txt"), downloads + QStringLiteral("/c.txt"));
    QVERIFY(QDir(downloads).removeRecursively());
    QCOMPARE(arrive("d.txt"), home.filePath(QStringLiteral("d.txt")));
}

void TestTransferCore::failedSaveKeepsNothing()
{
    Client c;
    c.transfer.saveWorks = false;
    c.view.chosen.push_back(QStringLiteral("/nowhere/x"));
    c.core.offers().onFileArrived(QStringLiteral("/tmp/part-2"), 5);
    QCOMPARE(c.transfer.discarded, QStringList{QStringLiteral("/tmp/part-2")});
    QCOMPARE(c.view.boxes.size(), 1);
    QCOMPARE(c.view.boxes[0].kind, BoxKind::Error);
    QVERIFY(c.view.boxes[0].text.startsWith("Cannot create file /nowhere/x"));
    QVERIFY(c.view.lines.isEmpty());
    QVERIFY(c.link.sent.isEmpty()); // no offer was accepted: nobody to tell
    // After an accepted offer its sender is told.
    c.core.onNotice(chat::buildFileOffered("carl", "a.txt"));
    c.link.sent.clear();
    c.view.chosen.push_back(QStringLiteral("/nowhere/y"));
    c.core.offers().onFileArrived(QStringLiteral("/tmp/part-3"), 5);
    QCOMPARE(c.link.sent, QList<QByteArray>{chat::buildDeclineFile("carl")});
}

void TestTransferCore::arrivalsDuringTheSaveDialogWaitTheirTurn()
{
    Client c;
    c.view.chosen = {QStringLiteral("/in/first"), QStringLiteral("/in/second")};
    // A second file completes while the first save dialog is open.
    c.view.whileAsking = [&c] { c.core.offers().onFileArrived(QStringLiteral("/tmp/part-b"), 1); };
    c.core.offers().onFileArrived(QStringLiteral("/tmp/part-a"), 1);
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
    c.core.offers().onReceiveFailed(QStringLiteral("The connection closed after 10 of 20 bytes"));
    c.core.offers().onReceiverListenFailed(6711, QStringLiteral("The bound address is already in use"));
    QCOMPARE(c.view.lines.size(), 2);
    QVERIFY(c.view.lines[0].text.contains("10 of 20 bytes"));
    QVERIFY(c.view.lines[1].text.contains("6711"));
    QVERIFY(c.view.boxes.isEmpty());
    QVERIFY(c.view.asks.isEmpty());
}

// The accepter of an offer that can be bound makes a fresh secret, arms
// with it (inside TLS when both ends are on TLS) and sends it, with the
// fingerprint of a TLS arm, just before its acceptance. A legacy peer on
// either side: the acceptance alone, as of old.
void TestTransferCore::acceptingASecuredOffer_data()
{
    QTest::addColumn<bool>("framed");
    QTest::addColumn<bool>("encrypted");      // this client on TLS
    QTest::addColumn<QByteArray>("secured");  // notice 40's payload; empty: none came
    QTest::addColumn<int>("expect");          // 0: as of old, 1: secret in clear, 2: inside TLS
    QTest::newRow("both on TLS") << true << true << QByteArray("1") << 2;
    QTest::newRow("the offerer in clear") << true << true << QByteArray("0") << 1;
    QTest::newRow("this client in clear") << true << false << QByteArray("1") << 1;
    QTest::newRow("an offerer that cannot bind") << true << true << QByteArray() << 0;
    QTest::newRow("this client on the legacy port") << false << false << QByteArray("1") << 0;
}

void TestTransferCore::acceptingASecuredOffer()
{
    QFETCH(bool, framed);
    QFETCH(bool, encrypted);
    QFETCH(QByteArray, secured);
    QFETCH(int, expect);
    Client c;
    c.link.framed = framed;
    c.link.encrypted = encrypted;
    if (!secured.isEmpty())
        c.core.onNotice(chat::buildOfferSecured(secured == "1"));
    c.transfer.listening = 7002;
    c.core.onNotice(chat::buildFileOffered("bob", "report.pdf"));
    c.core.offers().answer(true);
    QCOMPARE(c.transfer.arms, 1);
    // On the framed transport the port comes just before the acceptance.
    QList<QByteArray> accept{chat::buildAcceptFile(2, "bob", "10.1.2.3")};
    if (framed)
        accept.prepend(chat::buildReceivingPort("bob", 7002));
    if (expect == 0) {
        QVERIFY(c.transfer.securedArms.isEmpty());
        QCOMPARE(c.link.sent, accept);
        return;
    }
    QCOMPARE(c.transfer.securedArms.size(), 1);
    // A copy: the list grows below.
    const auto arm = c.transfer.securedArms[0];
    QCOMPARE(arm.offerer, QByteArray("bob"));
    QCOMPARE(arm.fileName, QByteArray("report.pdf"));
    QCOMPARE(arm.secret.size(), client::TransferSecretLength);
    QCOMPARE(arm.tls, expect == 2);
    const QByteArray fingerprint = expect == 2 ? c.transfer.armFingerprint.toLatin1() : QByteArray();
    QCOMPARE(c.link.sent, QList<QByteArray>{chat::buildTransferSecret("bob", arm.secret, fingerprint)} + accept);

    // The next offer gets a secret of its own.
    c.core.onNotice(chat::buildOfferSecured(true));
    c.core.onNotice(chat::buildFileOffered("bob", "other.pdf"));
    c.core.offers().answer(true);
    QCOMPARE(c.transfer.securedArms.size(), 2);
    QVERIFY(c.transfer.securedArms[1].secret != arm.secret);
}

// The offerer sends with the secret (and fingerprint) and to the port that
// came just before the acceptance from the same user; none otherwise.
void TestTransferCore::sendingWithTheAcceptersKey()
{
    const QByteArray secret(32, 'c');
    const QByteArray fingerprint = "SHA256:" + QByteArray(64, 'd');
    Client c;
    c.link.framed = true;
    c.view.recipient = "bob";
    c.view.filePath = c.file(QStringLiteral("report.pdf"));
    QVERIFY(c.core.offers().offerFile("bob", c.view.filePath));
    c.core.onNotice(chat::buildTransferKey("bob", secret, fingerprint));
    c.core.onNotice(chat::buildAccepterPort("bob", 7002));
    c.core.onNotice(chat::buildFileAccepted("bob", "192.168.1.7"));
    QCOMPARE(c.transfer.keys, (QList<QPair<QByteArray, QString>>{{secret, QString::fromLatin1(fingerprint)}}));
    QCOMPARE(c.transfer.ports, QList<quint16>{7002});

    // A key and a port from someone else, or none: the transfer as of old.
    c.transfer.busy = false;
    c.core.onNotice(chat::buildTransferKey("carl", secret, QByteArray()));
    c.core.onNotice(chat::buildAccepterPort("carl", 7003));
    c.core.onNotice(chat::buildFileAccepted("bob", "192.168.1.7"));
    c.transfer.busy = false;
    c.core.onNotice(chat::buildFileAccepted("bob", "192.168.1.7"));
    QCOMPARE(c.transfer.keys.size(), 3);
    QCOMPARE(c.transfer.keys[1], (QPair<QByteArray, QString>{}));
    QCOMPARE(c.transfer.keys[2], (QPair<QByteArray, QString>{}));
    QCOMPARE(c.transfer.ports, (QList<quint16>{7002, 0, 0}));

    // Over the legacy port notice 41 means nothing.
    Client legacy;
    legacy.view.recipient = "bob";
    legacy.view.filePath = legacy.file(QStringLiteral("a.bin"));
    QVERIFY(legacy.core.offers().offerFile("bob", legacy.view.filePath));
    QCOMPARE(legacy.link.sent, QList<QByteArray>{chat::buildOfferFile(2, "bob", "a.bin")});
    legacy.core.onNotice(chat::buildTransferKey("bob", secret, fingerprint));
    legacy.core.onNotice(chat::buildAccepterPort("bob", 7002));
    legacy.core.onNotice(chat::buildFileAccepted("bob", "192.168.1.7"));
    QCOMPARE(legacy.transfer.keys, (QList<QPair<QByteArray, QString>>{{}}));
    QCOMPARE(legacy.transfer.ports, QList<quint16>{0});
}

// A refused connection is one line naming the offer; an encrypted transfer's
// progress line says so.
void TestTransferCore::securedTransferLines()
{
    Client c;
    c.core.offers().onReceiveRefused("ann", "report.pdf");
    QCOMPARE(c.view.lines,
             QList<fake::Line>{line("The connection for report.pdf did not come from ann; refused", LineKind::Error)});
    c.view.lines.clear();
    c.core.offers().onReceiveStarted(true);
    c.core.offers().onReceiveProgress(10, 100, -1);
    QCOMPARE(c.view.lines[0].text, QByteArray("10 bytes  of 100 bytes  received, encrypted"));
    c.core.offers().onTransferConnect(true);
    c.core.offers().onTransferPacketSent(5, 10, -1);
    QVERIFY(c.view.lines.last().text.endsWith(", encrypted"));
    Client plain;
    plain.core.offers().onReceiveStarted(false);
    plain.core.offers().onReceiveProgress(20, 100, -1);
    QCOMPARE(plain.view.lines[0].text, QByteArray("20 bytes  of 100 bytes  received"));
}

QTEST_GUILESS_MAIN(TestTransferCore)
#include "tst_transfercore.moc"
