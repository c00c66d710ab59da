// Throughput and memory of a direct file transfer between two clients.
//
// Run without a mode it drives everything: it makes a test file, copies it
// once over loopback with socat (64 KiB buffers, disk to disk) as the yardstick,
// then starts itself twice as separate processes, a receiving client and a
// sending client, each a client core with its transfer components (the
// client's whole transfer engine) and a small view of the benchmark's own. The
// offer and its acceptance go straight into the two cores, as the server would
// hand them over; the file itself travels between the two clients as it always
// does. The sender's progress (one line, rewritten a few times a second) goes
// into a real chat view, the widget the main window shows it in, since what
// that view costs is part of the figure; that is the one widget the benchmark needs. The
// receiver's save question is answered by the benchmark and the file moved
// into place. It prints the figures, and as its last line:
//
//   bytes=... mib_per_s=... socket_copy_mib_per_s=... ratio=... sender_rss_mib=...
//   receiver_rss_mib=... identical=yes|no
//
// Options: --size BYTES (default 1 GiB), --dir FOLDER (default: a new folder
// in the system's temporary folder, removed at the end), --no-view-run (also
// time a transfer whose progress lines go nowhere, to show what the view costs),
// --encrypted (then also the same transfer as two clients on an encrypted room
// make it: bound by the offer's secret, inside TLS to the certificate the
// receiver made for the offer; the secret and fingerprint go from the
// receiving child to the sending one as the server would carry them, and the
// last line is that run's, with encrypted=yes, plain_mib_per_s= and
// encrypted_ratio= added; without it the line ends encrypted=no).
//
// The child modes are internal:
//   transfer_bench receive OFFERED_NAME CHOSEN_PATH [--encrypted]
//   transfer_bench send PORT FILE [--no-view] [--key SECRET,FINGERPRINT]

#include "catalogue.h"
#include "chatview.h"
#include "clientcore.h"
#include "clientlink.h"
#include "clientview.h"
#include "filereceiver.h"
#include "filesender.h"
#include "textcodec.h"
#include "transfercontroller.h"
#include "transferformat.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <memory>

#include <unistd.h>

using namespace client;

namespace {

// Peak resident set size of this process in KiB, from the kernel's own count.
qint64 peakRssKib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

void say(const QByteArray &line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Random-looking bytes (xorshift), fast enough that making 1 GiB is quick.
bool makeFile(const QString &path, qint64 size)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QByteArray block(1 << 20, Qt::Uninitialized);
    quint64 x = 0x9E3779B97F4A7C15ULL;
    for (qint64 done = 0; done < size;) {
        auto *words = reinterpret_cast<quint64 *>(block.data());
        for (qsizetype i = 0; i < block.size() / 8; ++i) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            words[i] = x;
        }
        const qint64 n = qMin<qint64>(block.size(), size - done);
        if (f.write(block.constData(), n) != n)
            return false;
        done += n;
    }
    return true;
}

bool sameContent(const QString &a, const QString &b)
{
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    QByteArray ba(1 << 20, Qt::Uninitialized), bb(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 na = fa.read(ba.data(), ba.size());
        const qint64 nb = fb.read(bb.data(), bb.size());
        if (na != nb || na < 0)
            return false;
        if (na == 0)
            return true;
        if (memcmp(ba.constData(), bb.constData(), size_t(na)) != 0)
            return false;
    }
}

// key=value pairs of a child's report line.
QHash<QByteArray, QByteArray> fields(const QByteArray &line)
{
    QHash<QByteArray, QByteArray> out;
    for (const QByteArray &pair : line.trimmed().split(' ')) {
        const qsizetype eq = pair.indexOf('=');
        if (eq > 0)
            out.insert(pair.left(eq), pair.mid(eq + 1));
    }
    return out;
}

QByteArray lastLine(const QByteArray &output)
{
    const QList<QByteArray> lines = output.trimmed().split('\n');
    return lines.isEmpty() ? QByteArray() : lines.last();
}

// The port a receiving child announced, from its first whole line that
// starts with "port="; empty while none has arrived.
QByteArray portLine(const QByteArray &output)
{
    const QList<QByteArray> lines = output.split('\n');
    // The last piece is a line still on its way.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (lines.at(i).startsWith("port="))
            return lines.at(i).mid(5).trimmed();
    }
    return QByteArray();
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// True once something listens on 127.0.0.1:port (read from the kernel's
// table, since a probing connection would be taken as the transfer).
bool isListening(quint16 port)
{
    QFile tcp(QStringLiteral("/proc/net/tcp"));
    if (!tcp.open(QIODevice::ReadOnly))
        return false;
    const QByteArray local = QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    for (const QByteArray &line : tcp.readAll().split('\n')) {
        const QList<QByteArray> cols = line.simplified().split(' ');
        if (cols.size() > 3 && cols.at(1).endsWith(QByteArray(":" + local)) && cols.at(3) == "0A")
            return true;
    }
    return false;
}

// ---- the client around the transfer engine ----------------------------

// No server: the offer and its answer go straight into the cores.
class NoServer : public ClientLink
{
public:
    // An encrypted run: a framed connection inside TLS, as far as the core
    // can tell; what it sends is kept for the benchmark to carry over.
    bool encrypted = false;
    QList<QByteArray> sent;
    bool isFramed() const override { return encrypted; }
    bool isEncrypted() const override { return encrypted; }
    void send(const QByteArray &message, int) override { sent.append(message); }
    void close() override {}
    void connectToHost(const QByteArray &, quint16) override {}
    bool isConnected() const override { return false; }
    QByteArray localHostName() const override { return "bench"; }
    QByteArray localAddress() const override { return "127.0.0.1"; }
};

// What a user would see: the lines (into a chat view when there is one), the
// boxes answered OK, the save question answered with `chosenPath`.
class BenchView : public ClientView
{
public:
    ChatView *chatView = nullptr;
    QString chosenPath;
    qint64 lineCount = 0;
    qint64 progressUpdates = 0;
    bool fileReceived = false;

    void appendLine(const QByteArray &text, LineKind kind) override
    {
        ++lineCount;
        if (text == "File Received")
            fileReceived = true;
        if (chatView)
            chatView->appendLine(chat::fromWire(text), kind);
    }
    void appendText(const QString &text, LineKind kind) override
    {
        // "File Received: " and the path.
        if (text.startsWith(QStringLiteral("File Received")))
            fileReceived = true;
        appendLine(chat::toWire(text), kind);
    }
    void setProgressLine(TransferDirection direction, const QByteArray &text, LineKind kind) override
    {
        ++progressUpdates;
        if (chatView)
            chatView->setProgressLine(direction, chat::fromWire(text), kind);
    }
    void endProgressLine(TransferDirection direction) override
    {
        if (chatView)
            chatView->endProgressLine(direction);
    }
    void setOnlineList(const QList<QByteArray> &) override {}
    void setOwnNickLabel(const QByteArray &) override {}
    void setTopicLabel(const QByteArray &) override {}
    void setStatusPanel(int, const QByteArray &) override {}
    void setCommandEnabled(Command, bool) override {}
    void setCommandVisible(Command, bool) override {}
    void showDialog(Dialog) override {}
    void hideDialog(Dialog) override {}
    BoxButton messageBox(BoxKind, const QByteArray &text, BoxButtons) override
    {
        say("box: " + chat::fromWire(text).toUtf8());
        return BoxButton::Ok;
    }
    QString askSaveFileName(const QString &, const QString &, const QString &, const QString &) override
    {
        return chosenPath;
    }
    // The offer waits for an answer; runReceiver gives it.
    void showFileOffer(const QByteArray &) override {}
    void hideFileOffer() override {}
    void freezeMainWindow() override {}
    void endProgram() override {}
    QByteArray ownName() const override { return "Bench"; }
    QByteArray ownNick() const override { return "bench"; }
    QByteArray serverHost() const override { return "127.0.0.1"; }
    void setOwnNick(const QByteArray &) override {}
    // The Send File dialog's fields.
    QByteArray recipient;
    QString filePath;
    QByteArray offerRecipient() const override { return recipient; }
    QString offerFilePath() const override { return filePath; }
};

// A client core with its transfer components, as a session wires them.
struct BenchClient
{
    NoServer link;
    BenchView view;
    ClientCore core{link, view};
    TransferController transfer{core};

    BenchClient() { core.offers().setTransferLink(&transfer); }
};

// ---- child: the receiving client -------------------------------------

// A client that accepts an offer for OFFERED_NAME and answers the save
// question with CHOSEN_PATH. The offer comes straight into the core, as the
// server would deliver it.
int runReceiver(const QByteArray &offeredName, const QString &chosenPath, bool encrypted)
{
    BenchClient client;
    client.view.chosenPath = chosenPath;
    client.link.encrypted = encrypted;
    // Any free port; the sender is told which.
    client.transfer.listen(QHostAddress::LocalHost, 0);
    const quint16 port = client.transfer.listeningPort();
    if (port == 0) {
        say("receiver cannot listen: " + client.transfer.receiver().errorString().toUtf8());
        return 1;
    }
    if (encrypted)
        client.core.onNotice(chat::buildOfferSecured(true));
    client.core.onNotice(chat::buildFileOffered("ann", offeredName));
    client.core.offers().answer(true);
    // The secret and fingerprint for the sender, before the port.
    for (const QByteArray &m : std::as_const(client.link.sent)) {
        if (const auto r = chat::readTransferSecret(m))
            say("key=" + r->secret + ',' + r->fingerprint);
    }
    say("port=" + QByteArray::number(port));

    FileReceiver &receiver = client.transfer.receiver();
    QElapsedTimer timer;
    QObject::connect(&receiver, &FileReceiver::transferStarted, [&] { timer.start(); });
    // The core hears of the arrival from the event loop; the report is
    // queued behind it, so the file has been saved (or not) when it runs.
    QObject::connect(&receiver, &FileReceiver::fileArrived, [&](const QString &, qint64 size) {
        const double seconds = timer.nsecsElapsed() / 1e9;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [&client, size, seconds] {
            const bool saved = client.view.fileReceived;
            const QString destination = client.core.state().ReceivedFilePath;
            say("received ok=" + QByteArray(saved ? "1" : "0") + " bytes=" + QByteArray::number(size)
                + " seconds=" + QByteArray::number(seconds, 'f', 3) + " path=" + QFile::encodeName(destination)
                + " rss_kib=" + QByteArray::number(peakRssKib()));
            QCoreApplication::exit(saved ? 0 : 1);
        }, Qt::QueuedConnection);
    });
    QObject::connect(&receiver, &FileReceiver::transferFailed, [&](const QString &reason) {
        say("received ok=0 reason=" + reason.toUtf8().replace(' ', '_') + " rss_kib=" + QByteArray::number(peakRssKib()));
        QCoreApplication::exit(1);
    });
    return QCoreApplication::exec();
}

// ---- child: the sending client ---------------------------------------

// Prints the sender's report line once the transfer has ended.
void reportSent(FileSender &sender, const QElapsedTimer &timer, ChatView *view, qint64 lineCount, bool ok,
                const QString &reason)
{
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (view)
        view->flush(); // the lines still waiting count too
    const double withFlush = timer.nsecsElapsed() / 1e9;
    say("sent ok=" + QByteArray(ok ? "1" : "0") + " bytes=" + QByteArray::number(sender.totalBytes())
        + " seconds=" + QByteArray::number(seconds, 'f', 3) + " seconds_with_view_flush="
        + QByteArray::number(withFlush, 'f', 3) + " lines=" + QByteArray::number(lineCount)
        + " view_lines=" + QByteArray::number(view ? view->lineCount() : 0)
        + " view_blocks=" + QByteArray::number(view ? view->document()->blockCount() : 0)
        + " reason=" + reason.toUtf8().replace(' ', '_') + " rss_kib=" + QByteArray::number(peakRssKib()));
}

// A client whose Send File fields name FILE for "bob"; bob's acceptance comes
// straight into the core, and every line goes into a chat view, shown as the
// main window shows it.
int runSenderWithView(quint16 port, const QString &path, const QByteArray &key)
{
    ChatView view;
    view.resize(400, 250);
    view.show();
    BenchClient client;
    client.view.chatView = &view;
    client.transfer.setPeerPort(port);
    client.view.recipient = "bob";
    client.view.filePath = path;

    FileSender &sender = client.transfer.sender();
    QElapsedTimer timer;
    QObject::connect(&sender, &FileSender::finished, [&](bool ok, const QString &reason) {
        reportSent(sender, timer, &view, view.lineCount(), ok, reason);
        QCoreApplication::exit(ok ? 0 : 1);
    });
    timer.start();
    if (!key.isEmpty()) {
        client.link.encrypted = true;
        const QList<QByteArray> parts = key.split(',');
        client.core.onNotice(chat::buildTransferKey("bob", parts.value(0), parts.value(1)));
    }
    client.core.onNotice(chat::buildFileAccepted("bob", "127.0.0.1"));
    if (!sender.isBusy()) {
        say("sent ok=0 reason=" + sender.errorString().toUtf8().replace(' ', '_'));
        return 1;
    }
    return QCoreApplication::exec();
}

// The sending component alone, its lines going nowhere: what the transfer
// costs without any window.
int runSenderBare(quint16 port, const QString &path)
{
    qint64 lineCount = 0;
    FileSender sender;
    QElapsedTimer timer;
    QObject::connect(&sender, &FileSender::packetSent, [&](qint64 sent, qint64 total) {
        lineCount += progressLine(sent, total).isEmpty() ? 0 : 1;
    });
    QObject::connect(&sender, &FileSender::finished, [&](bool ok, const QString &reason) {
        reportSent(sender, timer, nullptr, lineCount, ok, reason);
        QCoreApplication::exit(ok ? 0 : 1);
    });
    timer.start();
    if (!sender.send(QStringLiteral("127.0.0.1"), port, path)) {
        say("sent ok=0 reason=" + sender.errorString().toUtf8().replace(' ', '_'));
        return 1;
    }
    return QCoreApplication::exec();
}

// ---- driver ----------------------------------------------------------

struct TransferRun
{
    bool ok = false;
    double senderSeconds = 0;
    double receiverSeconds = 0;
    qint64 senderRssKib = 0;
    qint64 receiverRssKib = 0;
    QString savedPath;
    QByteArray senderLine;
    QByteArray receiverLine;
};

// The line starting with `key` of a child's output, without the key.
QByteArray lineOf(const QByteArray &output, const QByteArray &key)
{
    const QList<QByteArray> lines = output.split('\n');
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (lines.at(i).startsWith(key))
            return lines.at(i).mid(key.size()).trimmed();
    }
    return QByteArray();
}

TransferRun runTransfer(const QString &source, const QString &chosen, bool withView, bool encrypted = false)
{
    TransferRun run;
    // Start from a clean page cache so that the last phase's writes do not
    // slow this one down.
    ::sync();
    const QString self = QCoreApplication::applicationFilePath();
    QProcess receiver;
    receiver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList receiverArgs{QStringLiteral("receive"), QFileInfo(source).fileName(), chosen};
    if (encrypted)
        receiverArgs << QStringLiteral("--encrypted");
    receiver.start(self, receiverArgs);
    // The receiver says what its view shows (the offer's box) as well as its
    // port: wait for the whole "port=" line, wherever it comes.
    QByteArray out;
    QByteArray port = portLine(out);
    while (port.isEmpty() && receiver.waitForReadyRead(30000)) {
        out += receiver.readAllStandardOutput();
        port = portLine(out);
    }
    if (port.isEmpty()) {
        std::fprintf(stderr, "receiver did not start: %s\n", out.constData());
        receiver.kill();
        receiver.waitForFinished();
        return run;
    }

    QProcess sender;
    sender.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList args{QStringLiteral("send"), QString::fromLatin1(port), source};
    if (!withView)
        args << QStringLiteral("--no-view");
    if (encrypted)
        args << QStringLiteral("--key") << QString::fromLatin1(lineOf(out, "key="));
    sender.start(self, args);
    sender.waitForFinished(-1);
    receiver.waitForFinished(60000);
    run.senderLine = lastLine(sender.readAllStandardOutput());
    run.receiverLine = lastLine(out + receiver.readAllStandardOutput());
    const auto s = fields(run.senderLine);
    const auto r = fields(run.receiverLine);
    run.ok = s.value("ok") == "1" && r.value("ok") == "1";
    run.senderSeconds = s.value("seconds").toDouble();
    run.receiverSeconds = r.value("seconds").toDouble();
    run.senderRssKib = s.value("rss_kib").toLongLong();
    run.receiverRssKib = r.value("rss_kib").toLongLong();
    run.savedPath = QFile::decodeName(r.value("path"));
    return run;
}

// Seconds for socat to copy the file over loopback, disk to disk.
double socketCopy(const QString &source, const QString &target)
{
    ::sync();
    const quint16 port = freePort();
    QProcess listener;
    listener.setProcessChannelMode(QProcess::ForwardedChannels);
    listener.start(QStringLiteral("socat"),
                   {QStringLiteral("-u"), QStringLiteral("-b"), QStringLiteral("65536"),
                    QStringLiteral("TCP-LISTEN:%1,bind=127.0.0.1,reuseaddr").arg(port),
                    QStringLiteral("OPEN:%1,creat,trunc").arg(target)});
    if (!listener.waitForStarted())
        return -1;
    QElapsedTimer wait;
    wait.start();
    while (!isListening(port) && wait.elapsed() < 10000)
        QThread::msleep(2);

    QElapsedTimer timer;
    timer.start();
    QProcess sender;
    sender.setProcessChannelMode(QProcess::ForwardedChannels);
    sender.start(QStringLiteral("socat"),
                 {QStringLiteral("-u"), QStringLiteral("-b"), QStringLiteral("65536"),
                  QStringLiteral("OPEN:%1").arg(source), QStringLiteral("TCP:127.0.0.1:%1").arg(port)});
    sender.waitForFinished(-1);
    listener.waitForFinished(-1);
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (sender.exitCode() != 0 || listener.exitCode() != 0)
        return -1;
    return seconds;
}

int runDriver(const QStringList &args)
{
    qint64 size = qint64(1) << 30;
    QString dirArg;
    bool noViewRun = false;
    bool encryptedRun = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args.at(i) == QStringLiteral("--size") && i + 1 < args.size())
            size = args.at(++i).toLongLong();
        else if (args.at(i) == QStringLiteral("--dir") && i + 1 < args.size())
            dirArg = args.at(++i);
        else if (args.at(i) == QStringLiteral("--no-view-run"))
            noViewRun = true;
        else if (args.at(i) == QStringLiteral("--encrypted"))
            encryptedRun = true;
        else {
            std::fprintf(stderr, "usage: transfer_bench [--size BYTES] [--dir FOLDER] [--no-view-run] [--encrypted]\n");
            return 2;
        }
    }
    if (size < 0 || size > MaxTransferSize) {
        std::fprintf(stderr, "size must lie in 0..%lld\n", static_cast<long long>(MaxTransferSize));
        return 2;
    }

    std::unique_ptr<QTemporaryDir> tempDir;
    QString dir = dirArg;
    if (dir.isEmpty()) {
        tempDir = std::make_unique<QTemporaryDir>();
        if (!tempDir->isValid())
            return 1;
        dir = tempDir->path();
    } else {
        QDir().mkpath(dir);
    }
    const QString source = dir + QStringLiteral("/backup.tar.gz");
    const QString copyTarget = dir + QStringLiteral("/socat-copy.bin");
    const QString chosen = dir + QStringLiteral("/received");

    std::printf("file: %lld bytes in %s\n", static_cast<long long>(size), qPrintable(dir));
    if (!makeFile(source, size)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(source));
        return 1;
    }

    const double copySeconds = socketCopy(source, copyTarget);
    const bool copyIdentical = copySeconds >= 0 && sameContent(source, copyTarget);
    QFile::remove(copyTarget);
    const double mib = size / (1024.0 * 1024.0);
    const double copyRate = copySeconds > 0 ? mib / copySeconds : 0;
    std::printf("socket copy (socat -b 65536): %.3f s, %.1f MiB/s%s\n", copySeconds, copyRate,
                copyIdentical ? "" : " (copy differs!)");

    double noViewRate = 0;
    if (noViewRun) {
        const TransferRun bare = runTransfer(source, chosen, false);
        noViewRate = bare.senderSeconds > 0 ? mib / bare.senderSeconds : 0;
        std::printf("transfer without chat view: %s, %.3f s, %.1f MiB/s, sender rss %.1f MiB\n",
                    bare.ok ? "ok" : "FAILED", bare.senderSeconds, noViewRate, bare.senderRssKib / 1024.0);
        if (!bare.savedPath.isEmpty())
            QFile::remove(bare.savedPath);
    }

    const TransferRun run = runTransfer(source, chosen, true);
    std::printf("sender:   %s\nreceiver: %s\n", run.senderLine.constData(), run.receiverLine.constData());
    const double rate = run.ok && run.senderSeconds > 0 ? mib / run.senderSeconds : 0;
    const bool identical = run.ok && sameContent(source, run.savedPath);
    std::printf("transfer with chat view: %s, %.3f s, %.1f MiB/s\n", run.ok ? "ok" : "FAILED", run.senderSeconds, rate);
    if (noViewRun && noViewRate > 0)
        std::printf("chat view cost: %.1f%% of the throughput without it\n", 100.0 * (1.0 - rate / noViewRate));
    if (!run.savedPath.isEmpty())
        QFile::remove(run.savedPath);

    if (!encryptedRun) {
        if (!tempDir)
            QFile::remove(source);
        std::printf("bytes=%lld mib_per_s=%.1f socket_copy_mib_per_s=%.1f ratio=%.3f sender_rss_mib=%.1f "
                    "receiver_rss_mib=%.1f identical=%s encrypted=no\n",
                    static_cast<long long>(size), rate, copyRate, copyRate > 0 ? rate / copyRate : 0.0,
                    run.senderRssKib / 1024.0, run.receiverRssKib / 1024.0, identical ? "yes" : "no");
        std::fflush(stdout);
        return run.ok && identical ? 0 : 1;
    }

    // The same transfer between two clients of an encrypted room.
    const TransferRun secured = runTransfer(source, chosen, true, true);
    std::printf("sender:   %s\nreceiver: %s\n", secured.senderLine.constData(), secured.receiverLine.constData());
    const double securedRate = secured.ok && secured.senderSeconds > 0 ? mib / secured.senderSeconds : 0;
    const bool securedIdentical = secured.ok && sameContent(source, secured.savedPath);
    std::printf("encrypted transfer with chat view: %s, %.3f s, %.1f MiB/s (%.2f of the plain run)\n",
                secured.ok ? "ok" : "FAILED", secured.senderSeconds, securedRate, rate > 0 ? securedRate / rate : 0.0);
    if (!secured.savedPath.isEmpty())
        QFile::remove(secured.savedPath);
    if (!tempDir)
        QFile::remove(source);
    std::printf("bytes=%lld mib_per_s=%.1f socket_copy_mib_per_s=%.1f ratio=%.3f sender_rss_mib=%.1f "
                "receiver_rss_mib=%.1f identical=%s encrypted=yes plain_mib_per_s=%.1f encrypted_ratio=%.3f "
                "plain_identical=%s\n",
                static_cast<long long>(size), securedRate, copyRate, copyRate > 0 ? securedRate / copyRate : 0.0,
                secured.senderRssKib / 1024.0, secured.receiverRssKib / 1024.0, securedIdentical ? "yes" : "no", rate,
                rate > 0 ? securedRate / rate : 0.0, identical ? "yes" : "no");
    std::fflush(stdout);
    return run.ok && identical && secured.ok && securedIdentical ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == QStringLiteral("send")) {
        if (argc < 4)
            return 2;
        bool withView = true;
        QByteArray key;
        for (int i = 4; i < argc; ++i) {
            if (QByteArray(argv[i]) == "--no-view")
                withView = false;
            else if (QByteArray(argv[i]) == "--key" && i + 1 < argc)
                key = argv[++i];
        }
        if (withView) {
            QApplication app(argc, argv);
            return runSenderWithView(QByteArray(argv[2]).toUShort(), QString::fromLocal8Bit(argv[3]), key);
        }
        QCoreApplication app(argc, argv);
        return runSenderBare(QByteArray(argv[2]).toUShort(), QString::fromLocal8Bit(argv[3]));
    }
    if (mode == QStringLiteral("receive")) {
        if (argc < 4)
            return 2;
        // The receiving side shows nothing while the file comes in.
        QCoreApplication app(argc, argv);
        return runReceiver(QByteArray(argv[2]), QString::fromLocal8Bit(argv[3]),
                           argc > 4 && QByteArray(argv[4]) == "--encrypted");
    }
    // The clients run without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    return runDriver(app.arguments());
}
