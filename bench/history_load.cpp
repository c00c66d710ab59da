// history_load: figures of the room's history.
//
//   history_load query [--lines N] [--joins J]
//     fills a fresh history file (HistoryLines = N, default 1 000 000) with N
//     lines, then times J history queries of a join (the latest 100 lines)
//     and J of a reconnect (the lines after one 100 back), through the
//     server's own store, as a join or a reconnect runs them.
//   history_load storm --server PATH [--clients C] [--lines L]
//     starts `chatserver --headless` on free ports with a fresh data folder,
//     has one framed client say L lines (default 100), then connects C framed
//     clients at once (default 100), each registering and asking for the
//     latest L lines, and times until every one has all of them.
//
// The last line of the output is key=value pairs.

#include "catalogue.h"
#include "framing.h"
#include "sqlitehistory.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Flushes after every line so each figure is written out as soon as it is known rather than held
// in the stdout buffer.
void say(const QString &text)
{
    std::printf("%s\n", qPrintable(text));
    std::fflush(stdout);
}

// Takes the values by copy, so sorting here leaves the caller's vector in its order. An empty list
// gives 0. The index is p times the last index, rounded to nearest: for 200 values, p = 0.5 gives
// index 100, p = 0.99 gives 197.51, so 197, and p = 1.0 gives 199, the maximum.
double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // The min keeps the index inside the list even for p above 1.
    const size_t i = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[i];
}

int runQuery(int lines, int joins)
{
    QTemporaryDir dir;
    // The store lives in a temporary folder that is removed when `dir` goes out of scope, so every
    // run starts from an empty history.
    server::SqliteHistory store(dir.path(), lines, 30);
    QString error;
    if (store.open(&error) != server::SqliteHistory::OpenResult::Opened) {
        say(QStringLiteral("history_load: %1").arg(error));
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    const QString text = QStringLiteral("<f001x> a line of some ordinary length, as people type them");
    // Flushes every 20 000 appends, so 1 000 000 lines make 50 flushes in the loop. The flush
    // after the loop writes any remainder when N is not a multiple of 20 000. The fill time
    // includes every flush.
    for (int i = 1; i <= lines; ++i) {
        store.append(chat::NoticeCode::ChatLine, QStringLiteral("f001x"), text);
        if (i % 20000 == 0)
            store.flush();
    }
    store.flush();
    const double fillS = clock.elapsed() / 1000.0;
    say(QStringLiteral("filled %1 lines in %2 s").arg(lines).arg(fillS, 0, 'f', 1));

    // Both queries below end at this id, the newest line stored.
    const qint64 last = store.lastId();
    std::vector<double> join, reconnect;
    for (int j = 0; j < joins; ++j) {
        clock.restart();
        // A join asks for at most 100 lines after id 0. The check then requires exactly 100 lines
        // with `last` as the final one, so a run with fewer than 100 stored lines fails here.
        const auto got = store.lines(0, last, 100);
        // nsecsElapsed divided by 1e6 keeps fractions of a millisecond, which the reports print to
        // three places.
        join.push_back(clock.nsecsElapsed() / 1e6);
        if (got.size() != 100 || got.last().id != last) {
            say(QStringLiteral("history_load: a join's query returned %1 lines").arg(got.size()));
            return 1;
        }
        clock.restart();
        // The starting id moves back by j % 50, so the reconnects ask for between 100 and 149
        // lines. For example, j = 57 starts at last - 107 and must return exactly 107 lines.
        const auto missed = store.lines(last - 100 - j % 50, last, chat::MaxHistoryCount);
        reconnect.push_back(clock.nsecsElapsed() / 1e6);
        if (missed.size() != 100 + j % 50) {
            say(QStringLiteral("history_load: a reconnect's query returned %1 lines").arg(missed.size()));
            return 1;
        }
    }
    say(QStringLiteral("join query (latest 100 of %1): p50 %2 ms, p99 %3 ms, max %4 ms")
            .arg(lines)
            .arg(percentile(join, 0.5), 0, 'f', 3)
            .arg(percentile(join, 0.99), 0, 'f', 3)
            .arg(percentile(join, 1.0), 0, 'f', 3));
    say(QStringLiteral("reconnect query (100-149 missed): p50 %1 ms, p99 %2 ms, max %3 ms")
            .arg(percentile(reconnect, 0.5), 0, 'f', 3)
            .arg(percentile(reconnect, 0.99), 0, 'f', 3)
            .arg(percentile(reconnect, 1.0), 0, 'f', 3));
    // Written last, as key=value pairs, so the figures can be read from the final line alone.
    say(QStringLiteral("mode=query stored_lines=%1 fill_s=%2 join_p50_ms=%3 join_p99_ms=%4 join_max_ms=%5 "
                       "reconnect_p99_ms=%6")
            .arg(lines)
            .arg(fillS, 0, 'f', 1)
            .arg(percentile(join, 0.5), 0, 'f', 3)
            .arg(percentile(join, 0.99), 0, 'f', 3)
            .arg(percentile(join, 1.0), 0, 'f', 3)
            .arg(percentile(reconnect, 0.99), 0, 'f', 3));
    return 0;
}

// A 4-byte big-endian length comes before the message bytes. A 5-byte message gives 00 00 00 05
// followed by the five bytes.
QByteArray frame(const QByteArray &message)
{
    QByteArray out(4, '\0');
    qToBigEndian(quint32(message.size()), out.data());
    return out + message;
}

// Takes every whole frame out of `buffer`.
QList<QByteArray> frames(QByteArray &buffer)
{
    QList<QByteArray> out;
    // Stops at the first frame whose bytes have not all arrived. That frame, and any short length
    // header, stays in `buffer` for the next read.
    while (buffer.size() >= 4) {
        const quint32 n = qFromBigEndian<quint32>(buffer.constData());
        if (buffer.size() < 4 + qsizetype(n))
            break;
        out.append(buffer.mid(4, n));
        buffer.remove(0, 4 + n);
    }
    return out;
}

// One joining client. `earlier` counts the messages with code 30, and `done` is set by the first
// message with code 31. `doneNs` is measured from the start of the storm clock.
struct Joiner
{
    std::unique_ptr<QTcpSocket> socket;
    QByteArray buffer;
    int earlier = 0;
    bool done = false;
    qint64 doneNs = 0;
};

int runStorm(const QString &serverPath, int clients, int lines)
{
    QTemporaryDir dir;
    QProcess server;
    server.setProcessChannelMode(QProcess::MergedChannels);
    // Port 0 for both transports lets the server choose free ports. The framed port is then read
    // back from its merged output.
    server.start(serverPath, {QStringLiteral("--headless"), QStringLiteral("--port"), QStringLiteral("0"),
                              QStringLiteral("--framed-port"), QStringLiteral("0"), QStringLiteral("--data-dir"),
                              dir.path()});
    QByteArray out;
    quint16 port = 0;
    QElapsedTimer wait;
    wait.start();
    // Waits at most 15 s in all, and at most 1 s for each piece of output. A second without new
    // output, or a process that has ended, leaves `port` at 0.
    while (port == 0 && wait.elapsed() < 15000 && server.waitForReadyRead(1000)) {
        out += server.readAll();
        const qsizetype at = out.indexOf("framed transport on port ");
        // The newline must have arrived so the whole number is present. 25 is the length of
        // "framed transport on port ".
        if (at >= 0 && out.indexOf('\n', at) > at)
            port = quint16(out.mid(at + 25, out.indexOf('\n', at) - at - 25).trimmed().toUInt());
    }
    if (port == 0) {
        say(QStringLiteral("history_load: the server did not start: %1").arg(QString::fromLocal8Bit(out)));
        return 1;
    }

    // One speaker fills the room's history and waits for its own lines.
    QTcpSocket speaker;
    speaker.connectToHost(QStringLiteral("127.0.0.1"), port);
    speaker.waitForConnected(5000);
    // The hello, the Register frame and all L Say frames leave in quick succession, without
    // waiting for replies.
    speaker.write(chat::framing::unicodeHello().toByteArray() + frame(chat::buildRegister("f000x", "Speaker", "bench")));
    for (int i = 1; i <= lines; ++i)
        speaker.write(frame(chat::buildSay("f000x", QByteArray("line " + QByteArray::number(i)))));
    QByteArray speakerIn;
    int echoed = 0;
    // Counts only messages that begin with "3" and then the CodeMark. Codes 30 and 31 do not
    // match, because their second byte is a digit. The loop gives up after 5 s with no data.
    while (echoed < lines && speaker.waitForReadyRead(5000)) {
        speakerIn += speaker.readAll();
        for (const QByteArray &m : frames(speakerIn))
            echoed += m.startsWith(QByteArray(QByteArray("3") + chat::CodeMark)) ? 1 : 0;
    }
    if (echoed < lines) {
        say(QStringLiteral("history_load: only %1 of %2 lines came back").arg(echoed).arg(lines));
        return 1;
    }

    // The speaker leaves: the room has 100 places, all for the joiners.
    speaker.disconnectFromHost();
    if (speaker.state() != QAbstractSocket::UnconnectedState)
        speaker.waitForDisconnected(5000);
    QElapsedTimer settle;
    settle.start();
    // Runs the event loop for 300 ms so the speaker's departure can take effect before the joiners
    // connect.
    while (settle.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    // The vector is sized once and never resized, because the readyRead lambdas hold references to
    // its elements.
    std::vector<Joiner> joiners(static_cast<size_t>(clients));
    int finished = 0;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < clients; ++i) {
        Joiner &j = joiners[size_t(i)];
        j.socket = std::make_unique<QTcpSocket>();
        QTcpSocket *s = j.socket.get();
        // i = 0 gives "f001x" and i = 41 gives "f042x", so none clashes with the speaker's
        // "f000x". From i = 999 on, the number has four digits.
        const QByteArray nick = "f" + QByteArray::number(i + 1).rightJustified(3, '0') + "x";
        // Hello, Register and the history request (100, 0) go out in one write as soon as the
        // socket connects.
        QObject::connect(s, &QTcpSocket::connected, s, [s, nick] {
            s->write(chat::framing::unicodeHello().toByteArray() + frame(chat::buildRegister(nick, "Joiner", "bench"))
                     + frame(chat::buildHistory(100, 0)));
        });
        QObject::connect(s, &QTcpSocket::readyRead, s, [&j, &finished, &clock, s] {
            j.buffer += s->readAll();
            for (const QByteArray &m : frames(j.buffer)) {
                if (m.startsWith(QByteArray(QByteArray("30") + chat::CodeMark)))
                    ++j.earlier;
                else if (m.startsWith(QByteArray(QByteArray("31") + chat::CodeMark)) && !j.done) {
                    j.done = true;
                    j.doneNs = clock.nsecsElapsed();
                    ++finished;
                }
            }
        });
        s->connectToHost(QStringLiteral("127.0.0.1"), port);
    }
    // Waits up to 30 s for every joiner. Each processEvents call blocks for at most 50 ms.
    while (finished < clients && clock.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const double totalMs = clock.nsecsElapsed() / 1e6;
    int complete = 0;
    std::vector<double> each;
    for (const Joiner &j : joiners) {
        complete += j.done && j.earlier == std::min(lines, 100) ? 1 : 0;
        if (j.done)
            each.push_back(j.doneNs / 1e6);
    }
    // The server is killed before the report is printed, whatever the outcome.
    server.kill();
    server.waitForFinished();
    say(QStringLiteral("%1 framed joins, each asking for the latest 100 of %2 lines: %3 complete, all done in %4 ms "
                       "(p50 %5 ms)")
            .arg(clients)
            .arg(lines)
            .arg(complete)
            .arg(totalMs, 0, 'f', 1)
            .arg(percentile(each, 0.5), 0, 'f', 1));
    say(QStringLiteral("mode=storm clients=%1 history_lines=%2 complete=%3 storm_ms=%4 p50_ms=%5")
            .arg(clients)
            .arg(lines)
            .arg(complete)
            .arg(totalMs, 0, 'f', 1)
            .arg(percentile(each, 0.5), 0, 'f', 1));
    // Exits with 0 only when every joiner is complete.
    return complete == clients ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Figures of the room's history: query or storm."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("mode"), QStringLiteral("query or storm"));
    const QCommandLineOption serverOpt(QStringLiteral("server"), QStringLiteral("chatserver to start (storm)."),
                                       QStringLiteral("path"));
    const QCommandLineOption linesOpt(QStringLiteral("lines"), QStringLiteral("Lines stored (query: 1000000; storm: 100)."),
                                      QStringLiteral("N"));
    const QCommandLineOption joinsOpt(QStringLiteral("joins"), QStringLiteral("Queries timed (query, default 200)."),
                                      QStringLiteral("J"), QStringLiteral("200"));
    const QCommandLineOption clientsOpt(QStringLiteral("clients"), QStringLiteral("Joiners (storm, default 100)."),
                                        QStringLiteral("C"), QStringLiteral("100"));
    parser.addOptions({serverOpt, linesOpt, joinsOpt, clientsOpt});
    parser.process(app);
    const QString mode = parser.positionalArguments().value(0);
    // Query stores 1 000 000 lines unless --lines is given. --joins defaults to 200.
    if (mode == QLatin1String("query"))
        return runQuery(parser.isSet(linesOpt) ? parser.value(linesOpt).toInt() : 1'000'000, parser.value(joinsOpt).toInt());
    // Storm needs --server. Any other mode, or storm without a path, shows the help, which ends
    // the process with exit code 2.
    if (mode == QLatin1String("storm") && parser.isSet(serverOpt))
        return runStorm(parser.value(serverOpt), parser.value(clientsOpt).toInt(),
                        parser.isSet(linesOpt) ? parser.value(linesOpt).toInt() : 100);
    parser.showHelp(2);
}
