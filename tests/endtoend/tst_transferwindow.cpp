// File transfer through the real windows on the offscreen platform: the Send
// File dialog, the receiver that the main window opens at creation, and a
// whole transfer between two clients through the real headless server.

#include "chatview.h"
#include "clientwindowdriver.h"
#include "filereceiver.h"
#include "filesender.h"
#include "mainwindow.h"
#include "sendfiledialog.h"
#include "connectdialog.h"
#include "headlessserver.h"
#include "transfercontroller.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

struct Window : ClientWindowDriver
{
    QStringList saveTitles;
    QString saveAnswer;

    explicit Window(const client::ClientOptions &options) : ClientWindowDriver(options)
    {
        window->setSaveFileNameHook([this](const QString &title, const QString &filter, const QString &suffix) {
            saveTitles.append(title + u'|' + filter + u'|' + suffix);
            return saveAnswer;
        });
        window->show();
    }
    client::TransferController *transfer() const { return &session->transfer(); }
};

client::ClientOptions options(quint16 serverPort = 200, quint16 transferPort = 0)
{
    return ClientWindowDriver::options(serverPort, transferPort);
}

// A client on the server's framed transport inside TLS, trusting the
// certificate with `fingerprint`.
client::ClientOptions tlsOptions(quint16 serverPort, quint16 framedPort, const QString &fingerprint)
{
    client::ClientOptions o = ClientWindowDriver::options(serverPort, 0, framedPort);
    o.tls = true;
    o.trustFingerprint = fingerprint;
    return o;
}

// The fingerprint the server printed at start; empty when none.
QString printedFingerprint(const QByteArray &output)
{
    static const QRegularExpression line(QStringLiteral("^certificate fingerprint (SHA256:[0-9a-f]{64})$"),
                                         QRegularExpression::MultilineOption);
    return line.match(QString::fromLatin1(output)).captured(1);
}

// Answers the next file dialog from inside its own event loop, as a person
// does, once `ready` holds: presses Enter on what it proposes, or Esc. What
// the dialog proposed (its folder, its name field) is kept in `proposed`.
struct FileDialogAnswer
{
    bool enter;
    std::function<bool()> ready;
    QStringList proposed;
    bool answered = false;
    QTimer timer;

    FileDialogAnswer(bool pressEnter, std::function<bool()> when) : enter(pressEnter), ready(std::move(when))
    {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, &timer, [this] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || !ready())
                return;
            timer.stop();
            auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            proposed = QStringList{dialog->directory().absolutePath(), field ? field->text() : QString()};
            answered = true;
            if (enter && field)
                QTest::keyClick(field, Qt::Key_Return);
            else
                QTest::keyClick(dialog, Qt::Key_Escape);
        });
        timer.start();
    }
};

QByteArray randomBytes(qsizetype size)
{
    QByteArray data(size, Qt::Uninitialized);
    QRandomGenerator gen(7);
    for (qsizetype i = 0; i < size; ++i)
        data[i] = char(gen.generate() & 0xFF);
    return data;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<cannot read>");
}

} // namespace

class TestTransferWindow : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    HeadlessServer server;

    static void join(Window &w, const QString &nick)
    {
        w.window->connectButton->click();
        client::ConnectDialog *connectDialog = w.window->connectDialog();
        connectDialog->nameField->setText(nick + QStringLiteral(" N"));
        connectDialog->nickField->setText(nick);
        connectDialog->hostField->setText(QStringLiteral("127.0.0.1"));
        QTest::mouseClick(connectDialog->okButton, Qt::LeftButton);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void cleanupTestCase() { server.kill(); }

    void sendFileDialog()
    {
        Window w(options());
        client::SendFileDialog *f = w.window->sendFileDialog();
        QVERIFY(f->isHidden());
        QCOMPARE(f->windowTitle(), QStringLiteral("Send File"));
        QCOMPARE(f->sendingToLabel->text(), QStringLiteral("Sending File To"));
        QCOMPARE(f->nickLabel->text(), QStringLiteral("Nick"));
        QCOMPARE(f->fileLabel->text(), QStringLiteral("File Name :"));
        QCOMPARE(f->browseButton->text(), QStringLiteral("&Browse..."));
        QVERIFY(f->okButton->isDefault());

        w.window->sendFileItem->setEnabled(true);
        w.window->sendFileItem->trigger();
        QTRY_VERIFY(f->isVisible());
        QCOMPARE(f->pos(), QPoint(227, 123));

        // Browsing: a pick replaces the field, a cancel keeps it; a
        // double-click in the field browses too.
        QStringList picks{QStringLiteral("/data/one.txt"), QString(), QStringLiteral("/data/two.txt")};
        f->setOpenFileHook([&picks] { return picks.takeFirst(); });
        f->browseButton->click();
        QCOMPARE(f->fileField->text(), QStringLiteral("/data/one.txt"));
        f->browseButton->click();
        QCOMPARE(f->fileField->text(), QStringLiteral("/data/one.txt"));
        QTest::mouseDClick(f->fileField, Qt::LeftButton);
        QCOMPARE(f->fileField->text(), QStringLiteral("/data/two.txt"));

        // OK with an empty file field: the box, and the dialog stays open.
        f->fileField->clear();
        f->setNick(QStringLiteral("bob"));
        f->okButton->click();
        QCOMPARE(w.boxes, QStringList{QStringLiteral("Please enter filename")});
        QVERIFY(f->isVisible());
        // A file that is not there: refused before any offer, still open.
        f->fileField->setText(QStringLiteral("/data/two.txt"));
        f->okButton->click();
        QCOMPARE(w.boxes.last(), QStringLiteral("File /data/two.txt does not exist"));
        QVERIFY(f->isVisible());
        f->focusFileField();
        QTest::keyClick(f, Qt::Key_Escape);
        QTRY_VERIFY(f->isHidden());
        // Closing keeps the fields.
        QCOMPARE(f->nickField->text(), QStringLiteral("bob"));
        QCOMPARE(f->fileField->text(), QStringLiteral("/data/two.txt"));
        QVERIFY(w.lines().isEmpty());
    }

    void takenPortLeavesOneLine()
    {
        QTcpServer holder;
        QVERIFY(holder.listen(QHostAddress::Any, 0));
        Window w(options(200, holder.serverPort()));
        QTRY_COMPARE(w.lines().size(), 1);
        QVERIFY2(w.lines()[0].contains(QString::number(holder.serverPort())), qPrintable(w.lines()[0]));
        QCOMPARE(w.transfer()->listeningPort(), quint16(0));
        QVERIFY(w.boxes.isEmpty());
        QVERIFY(w.window->connectButton->isEnabled()); // the client runs on
    }

    void unsolicitedConnectionClosedUnread()
    {
        Window w(options());
        const quint16 port = w.transfer()->listeningPort();
        QVERIFY(port != 0);
        QTcpSocket peer;
        peer.connectToHost(QHostAddress::LocalHost, port);
        QVERIFY(peer.waitForConnected(10000));
        peer.write("0000        10abcdefghij");
        QTRY_COMPARE_WITH_TIMEOUT(peer.state(), QAbstractSocket::UnconnectedState, 10000);
        QVERIFY(peer.readAll().isEmpty());
        QTest::qWait(50);
        QVERIFY(w.saveTitles.isEmpty());
        QVERIFY(w.lines().isEmpty());
    }

    void transferBetweenTwoClients()
    {
        QVERIFY2(server.start(), "chatserver --headless did not start");
        Window ann(options(server.port()));
        Window bob(options(server.port()));
        const quint16 bobPort = bob.transfer()->listeningPort();
        QVERIFY(bobPort != 0);
        // Both on one machine: ann sends to the port bob listens on.
        ann.transfer()->setPeerPort(bobPort);
        join(ann, QStringLiteral("ann"));
        QTRY_COMPARE_WITH_TIMEOUT(ann.window->onlineList->count(), 1, 10000);
        join(bob, QStringLiteral("bob"));
        QTRY_COMPARE_WITH_TIMEOUT(ann.window->onlineList->count(), 2, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(bob.window->onlineList->count(), 2, 10000);

        const QByteArray data = randomBytes(100000);
        const QString source = dir.filePath(QStringLiteral("holiday.tar.gz"));
        {
            QFile f(source);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(data), qint64(data.size()));
        }
        bob.saveAnswer = dir.filePath(QStringLiteral("saved"));
        const int annBefore = ann.lines().size();

        client::SendFileDialog *f = ann.window->sendFileDialog();
        ann.window->showDialog(client::Dialog::SendFile);
        f->nickField->setText(QStringLiteral("BOB"));
        f->fileField->setText(source);
        f->okButton->click();
        QVERIFY(f->isHidden());

        const QString saved = dir.filePath(QStringLiteral("saved.tar.gz"));
        QTRY_VERIFY_WITH_TIMEOUT(bob.lines().contains(QStringLiteral("File Received: ") + saved), 15000);
        // The offer came in the bar above the input line (the legacy port
        // tells no size).
        QVERIFY(bob.boxes.isEmpty());
        QCOMPARE(bob.offers, QStringList{QStringLiteral("ann wants to send you file holiday.tar.gz")});
        QCOMPARE(bob.saveTitles, QStringList{QStringLiteral("Save Fife As|*.*|")});
        QCOMPARE(readFile(saved), data);
        QVERIFY(QDir(dir.path()).entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden).isEmpty());

        // The receiver's progress: one line, ending at the whole size.
        const QStringList got = bob.lines();
        QCOMPARE(got.filter(QStringLiteral(" received")).size(), 1);
        QVERIFY2(got.filter(QStringLiteral(" received")).first().startsWith(
                     QStringLiteral("100000 bytes  of 100000 bytes  received")),
                 qPrintable(got.join(u'|')));

        QTRY_VERIFY_WITH_TIMEOUT(ann.lines().contains(QStringLiteral("Files Sent")), 10000);
        const QStringList sent = ann.lines().mid(annBefore);
        QCOMPARE(sent.size(), 5);
        QCOMPARE(sent.mid(0, 3), (QStringList{QStringLiteral("Waiting for user BOB to acknowledge"),
                                              QStringLiteral("Request acknowledge, sending file"),
                                              QStringLiteral("connected")}));
        // One progress line, rewritten piece by piece, with the rate.
        QVERIFY2(sent[3].startsWith(QStringLiteral("100000 bytes  of 100000 bytes  sent")), qPrintable(sent[3]));
        QCOMPARE(sent[4], QStringLiteral("Files Sent"));
        // "Files Sent" says the last byte has left; the transfer runs on
        // until the receiver's reply is in, and can be cancelled till then.
        QTRY_VERIFY_WITH_TIMEOUT(!ann.window->cancelTransferItem->isEnabled(), 10000);
        QVERIFY(!bob.window->cancelTransferItem->isEnabled());
        // The sending component's lines keep the blue of the line before.
        const QList<QColor> colours = ann.window->chatView->colours().mid(annBefore);
        for (const QColor &c : colours)
            QCOMPARE(c, QColor(0x00, 0x00, 0xFF));
        QVERIFY(ann.boxes.isEmpty());

        // bob cancels the save of the next file: ann is told, through the
        // server, that it was not kept; nothing is written.
        bob.saveAnswer.clear();
        const int bobFiles = QDir(dir.path()).entryList(QDir::Files).size();
        ann.window->showDialog(client::Dialog::SendFile);
        f->okButton->click();
        QTRY_VERIFY_WITH_TIMEOUT(
            ann.lines().contains(QStringLiteral("The file sent to BOB was not saved by the receiver")), 15000);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), bobFiles);
        QVERIFY(!ann.lines().contains(QStringLiteral("User BOB has declined your request")));
    }

    // An encrypted file saved, or not, through the real Save File dialog:
    // its nested event loop runs while the transfer's TLS connection closes,
    // and the receiving window lives on. The dialog proposes the offered
    // name in the downloads folder. Each client receives on a port of its
    // own, which the accepter announces.
    void encryptedFileThroughTheSaveDialog_data()
    {
        QTest::addColumn<bool>("enter"); // else Esc
        QTest::newRow("Enter") << true;
        QTest::newRow("Esc") << false;
    }
    void encryptedFileThroughTheSaveDialog()
    {
        QFETCH(bool, enter);
        if (!QSslSocket::supportsSsl())
            QSKIP("no TLS backend");
        QTemporaryDir files;
        QVERIFY(files.isValid());
        const QString downloads = files.filePath(QStringLiteral("Downloads"));
        QVERIFY(QDir().mkpath(downloads));
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
        const auto restore = qScopeGuard([&] {
            qputenv("HOME", oldHome);
            oldConfig.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", oldConfig);
        });
        qputenv("HOME", QFile::encodeName(files.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(files.filePath(QStringLiteral("config"))));

        HeadlessServer tls;
        QVERIFY2(tls.start(), "chatserver --headless did not start");
        QVERIFY(tls.waitForOutput("certificate fingerprint "));
        const QString fingerprint = printedFingerprint(tls.output());
        Window ann(tlsOptions(tls.port(), tls.framedPort(), fingerprint));
        Window bob(tlsOptions(tls.port(), tls.framedPort(), fingerprint));
        bob.window->setSaveFileNameHook(nullptr);
        QVERIFY(bob.transfer()->listeningPort() != 0);
        QVERIFY(bob.transfer()->listeningPort() != ann.transfer()->listeningPort());
        join(ann, QStringLiteral("ann"));
        QTRY_COMPARE_WITH_TIMEOUT(ann.window->onlineList->count(), 1, 10000);
        join(bob, QStringLiteral("bob"));
        QTRY_COMPARE_WITH_TIMEOUT(ann.window->onlineList->count(), 2, 10000);
        QVERIFY(bob.session->socket().isEncrypted());

        const QByteArray data = randomBytes(300000);
        const QString source = files.filePath(QStringLiteral("report.pdf"));
        {
            QFile f(source);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(data), qint64(data.size()));
        }
        const QString kept = downloads + QStringLiteral("/report.pdf");
        // Answered once the sender has had its reply and both ends of the
        // transfer's connection are closed and gone, as when a person takes a
        // moment to choose.
        client::FileReceiver &receiver = bob.transfer()->receiver();
        FileDialogAnswer answer(enter, [&ann, &receiver] {
            return !ann.transfer()->isSending() && receiver.findChildren<QTcpSocket *>().isEmpty();
        });
        client::SendFileDialog *f = ann.window->sendFileDialog();
        ann.window->showDialog(client::Dialog::SendFile);
        f->nickField->setText(QStringLiteral("bob"));
        f->fileField->setText(source);
        f->okButton->click();

        if (!enter) {
            QTRY_VERIFY_WITH_TIMEOUT(
                ann.lines().contains(QStringLiteral("The file sent to bob was not saved by the receiver")), 20000);
            QVERIFY(!QFile::exists(kept));
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(bob.lines().contains(QStringLiteral("File Received: ") + kept), 20000);
            QCOMPARE(readFile(kept), data);
        }
        QVERIFY(answer.answered);
        QCOMPARE(answer.proposed, (QStringList{downloads, QStringLiteral("report.pdf")}));
        QVERIFY(ann.transfer()->sender().isEncrypted());
        QVERIFY(bob.transfer()->receiver().isEncrypted());
        // Both windows go on: a line from bob reaches ann.
        bob.window->inputLine()->setText(QStringLiteral("still here"));
        QTest::keyClick(bob.window->inputLine(), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!ann.lines().filter(QStringLiteral("still here")).isEmpty(), 10000);
        QVERIFY(bob.boxes.isEmpty());
    }

    // Cancel Transfer, halfway: nothing is kept on the receiving side, and
    // each side says its transfer ended.
    void cancelFromTheMenu()
    {
        QVERIFY2(server.start(), "chatserver --headless did not start");
        Window ann(options(server.port()));
        Window bob(options(server.port()));
        ann.transfer()->setPeerPort(bob.transfer()->listeningPort());
        join(ann, QStringLiteral("ann"));
        QTRY_COMPARE_WITH_TIMEOUT(ann.window->onlineList->count(), 1, 10000);
        join(bob, QStringLiteral("bob"));
        QTRY_COMPARE_WITH_TIMEOUT(ann.window->onlineList->count(), 2, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(bob.window->onlineList->count(), 2, 10000);

        const QString source = dir.filePath(QStringLiteral("big.bin"));
        {
            QFile f(source);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(64 * 1024 * 1024));
        }
        QTemporaryDir incoming;
        QVERIFY(incoming.isValid());
        bob.transfer()->receiver().setTemporaryFolder(incoming.path());
        // Cancelled from the receiver's menu once its first bytes are in and
        // the window has learnt that a transfer runs (the core hears of it
        // from the event loop, a turn later).
        bool cancelled = false;
        connect(&bob.transfer()->receiver(), &client::FileReceiver::progress, this, [&](qint64 received) {
            if (cancelled || received == 0 || !bob.window->cancelTransferItem->isEnabled())
                return;
            cancelled = true;
            bob.window->cancelTransferItem->trigger();
        });
        client::SendFileDialog *f = ann.window->sendFileDialog();
        f->nickField->setText(QStringLiteral("bob"));
        f->fileField->setText(source);
        f->okButton->click();

        QTRY_VERIFY2_WITH_TIMEOUT(!ann.lines().filter(QStringLiteral("The file transfer ended early")).isEmpty(),
                                  qPrintable(ann.lines().join(u'|') + u'#' + bob.lines().join(u'|') + u'#' + bob.boxes.join(u'|')),
                                  15000);
        QVERIFY(cancelled);
        QCOMPARE(bob.lines().filter(QStringLiteral("nothing was saved: The transfer was cancelled")).size(), 1);
        QVERIFY(bob.saveTitles.isEmpty());
        QCOMPARE(QDir(incoming.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QTRY_VERIFY(!ann.window->cancelTransferItem->isEnabled());
        QVERIFY(!bob.window->cancelTransferItem->isEnabled());
    }

    // The chat view rewrites a progress line where it stands, in its colour,
    // after lines that came since; a new transfer gets a new line.
    void progressLineRewrittenInPlace()
    {
        client::ChatView view;
        view.appendLine(QStringLiteral("Request acknowledge, sending file"), client::LineKind::Info);
        view.setProgressLine(client::TransferDirection::Sending, QStringLiteral("1 bytes  of 3 bytes  sent"),
                             client::LineKind::Progress);
        view.appendLine(QStringLiteral("<bob> hi"), client::LineKind::Chat);
        view.flush();
        view.setProgressLine(client::TransferDirection::Sending, QStringLiteral("3 bytes  of 3 bytes  sent"),
                             client::LineKind::Progress);
        view.endProgressLine(client::TransferDirection::Sending);
        view.setProgressLine(client::TransferDirection::Receiving, QStringLiteral("0 bytes  of 9 bytes  received"),
                             client::LineKind::Info);
        const QStringList expected{QStringLiteral("Request acknowledge, sending file"),
                                   QStringLiteral("3 bytes  of 3 bytes  sent"), QStringLiteral("<bob> hi"),
                                   QStringLiteral("0 bytes  of 9 bytes  received")};
        QCOMPARE(view.lines(), expected);
        view.flush();
        QCOMPARE(view.toPlainText(), expected.join(u'\n'));
        QCOMPARE(view.colours().at(1), QColor(0x00, 0x00, 0xFF)); // the blue of the line before
        const QTextBlock block = view.document()->findBlockByNumber(1);
        QCOMPARE(block.begin().fragment().charFormat().foreground().color(), QColor(0x00, 0x00, 0xFF));
    }
};

QTEST_MAIN(TestTransferWindow)
#include "tst_transferwindow.moc"
