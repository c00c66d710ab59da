#pragma once

#include "historystore.h"

#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class QLockFile;

namespace server {

// The room's history in an SQLite file (Qt SQL, QSQLITE), history.sqlite in
// the server's data folder, readable and writable by the server's user only.
//
// The hot path is cheap: append() numbers the line and keeps it in memory;
// a timer writes what waits in one transaction every CommitIntervalMs, with
// write-ahead logging. A server killed outright (kill -9) therefore loses at
// most the lines of the last CommitIntervalMs; what was committed survives
// (synchronous=NORMAL: a power cut may also take the transactions since the
// last checkpoint). Answers to history requests see the waiting lines too.
// Numbers are never given twice, not even after such a kill: they are
// written as handed out, ReservedIds at a time, so the next run starts
// after the last block (a gap in the numbers, never a number that a client
// already holds for another line).
//
// Failures never stop the chat:
//  - a write that fails (disk full, read-only file, I/O error) pauses the
//    history with one log line; the lines keep waiting in memory (at most
//    MaxWaitingLines, the oldest go first) and the store tries again every
//    RetryIntervalMs, resuming with one log line;
//  - a file that is not a database, or a corrupt one, is renamed
//    history.sqlite.corrupt-DATE-TIME with one log line and a new one is
//    started;
//  - the folder's lock file (chatserver.lock) keeps a second server away
//    from the same folder: open() refuses it and says which process has it.
class SqliteHistory : public QObject, public HistoryStore
{
    Q_OBJECT
public:
    static constexpr int CommitIntervalMs = 100;
    static constexpr int RetryIntervalMs = 2000;
    static constexpr int MaxWaitingLines = 20000;
    static constexpr int PruneIntervalMs = 60 * 1000;
    static constexpr int ReservedIds = 1000;

    enum class OpenResult { Opened, Locked, Failed };

    // maxLines: lines kept (the oldest go first); maxDays: age kept.
    SqliteHistory(const QString &folder, int maxLines, int maxDays, QObject *parent = nullptr);
    ~SqliteHistory() override;

    // Creates the folder when needed, takes its lock and opens (or starts)
    // the database. On Locked or Failed, *error says why, in words for the
    // operator.
    OpenResult open(QString *error);

    qint64 append(chat::NoticeCode kind, const QString &sender, const QString &text) override;
    qint64 lastId() const override { return m_nextId - 1; }
    QList<HistoryLine> lines(qint64 after, qint64 upTo, int count) const override;
    void clear() override;
    void setLogger(std::function<void(const QString &)> log) override { m_log = std::move(log); }

    // Writes what waits, now. Runs from the timer and on destruction.
    void flush();
    // Drops the lines beyond the count and the age; runs at open and from
    // flush() once a minute.
    void prune();
    bool isPaused() const { return m_paused; }
    QString filePath() const;

    // For tests: the clock that stamps lines (ms since 1970), and a cap on
    // the file's size in pages, which makes writes fail as on a full disk.
    void setClock(std::function<qint64()> msSinceEpoch) { m_clock = std::move(msSinceEpoch); }
    void setMaxPages(int pages);

private:
    bool openDatabase(QString *error);
    void closeDatabase();
    bool moveAside(const QString &why);
    bool writeWaiting(QString *error, bool *corrupt);
    void pause(const QString &reason);
    bool writeReserved(qint64 upTo);
    void log(const QString &text) const;

    QString m_folder;
    int m_maxLines;
    int m_maxDays;
    QString m_connection;
    QSqlDatabase m_db;
    std::unique_ptr<QLockFile> m_lock;
    QList<HistoryLine> m_waiting;
    qint64 m_nextId = 1;
    qint64 m_reservedUpTo = 0; // numbers up to this are written as handed out
    int m_dropped = 0;
    bool m_paused = false;
    qint64 m_lastPruneMs = 0;
    QTimer m_timer;
    std::function<qint64()> m_clock;
    std::function<void(const QString &)> m_log;
};

} // namespace server
