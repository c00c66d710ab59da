/*
 * Keeps the room's chat lines in an SQLite file guarded by a folder lock, numbering each line at
 * once and writing the lines in batches. open() takes the lock, opens the database and prunes it.
 * append() hands out a number and, when the current block is used up, first records a new block of
 * numbers in the meta table; it then queues the line and arms the single-shot timer that calls
 * flush(). flush() writes the queue in one transaction through writeWaiting(). On corruption it
 * moves the file aside and tries once more; on any other failure it pauses and retries on the
 * timer. lines() merges the in-memory queue with rows from the file, and clear() empties both
 * while recording the last number, so numbering never restarts.
 */
#include "sqlitehistory.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace server {

namespace {

constexpr char FileName[] = "history.sqlite";
constexpr char LockName[] = "chatserver.lock";

// SQLite's primary result codes that mean the file is not a sound database.
bool isCorrupt(const QSqlError &error)
{
    // The low byte is SQLite's primary result code, since extended codes are a primary code plus a
    // multiple of 256, so extended variants of these two codes match as well; an empty native code
    // turns into 0 and is not counted as corrupt.
    const int code = error.nativeErrorCode().toInt() & 0xFF;
    return code == 11 /* SQLITE_CORRUPT */ || code == 26 /* SQLITE_NOTADB */;
}

QString reasonOf(const QSqlError &error)
{
    // The driver's own message is preferred over Qt's combined text, and a fixed phrase stands in
    // when both are empty, so *error and the log never get a blank reason.
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return text.isEmpty() ? QStringLiteral("unknown error") : text;
}

constexpr auto OwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

} // namespace

// Limits below 1 are raised to 1. The connection name carries this object's address in hex, so two
// stores in one process get separate Qt SQL connections. The default clock is wall time in ms,
// which setClock() replaces.
SqliteHistory::SqliteHistory(const QString &folder, int maxLines, int maxDays, QObject *parent)
    : QObject(parent),
      m_folder(folder),
      m_maxLines(std::max(1, maxLines)),
      m_maxDays(std::max(1, maxDays)),
      m_connection(QStringLiteral("history-%1").arg(quintptr(this), 0, 16)),
      m_clock([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    // Single-shot: append() starts it only when idle and pause() rearms it, so one pending flush
    // covers any number of appends.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SqliteHistory::flush);
}

SqliteHistory::~SqliteHistory()
{
    // Writing lastId() rather than the block end lowers the mark. With a block reserved up to 2000
    // and the last number 1234, the next run starts at 1235, not 2001. The mark is written even if
    // the flush above failed.
    if (m_db.isOpen()) {
        flush();
        // Every number handed out is written: the next run goes on from the
        // last one, without a gap.
        writeReserved(lastId());
    }
    // Also reached when the database never opened; closeDatabase() returns early if no connection
    // was added.
    closeDatabase();
}

bool SqliteHistory::writeReserved(qint64 upTo)
{
    // Without an open database nothing is recorded. append() ignores the result, so a failed
    // reservation never holds up a line.
    if (!m_db.isOpen())
        return false;
    QSqlQuery q(m_db);
    // One row under the key 'reserved', replaced on each call. openDatabase() reads it back as one
    // of three lower bounds for the next number.
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO meta (key, value) VALUES ('reserved', ?)"));
    q.addBindValue(upTo);
    return q.exec();
}

QString SqliteHistory::filePath() const
{
    return QDir(m_folder).filePath(QLatin1String(FileName));
}

void SqliteHistory::log(const QString &text) const
{
    if (m_log)
        m_log(text);
}

SqliteHistory::OpenResult SqliteHistory::open(QString *error)
{
    QDir dir(m_folder);
    if (!dir.exists()) {
        // mkpath also creates missing parents. Only a folder created here gets its rights
        // narrowed; an existing folder keeps its own.
        if (!QDir().mkpath(m_folder)) {
            *error = tr("cannot create the data folder %1").arg(m_folder);
            return OpenResult::Failed;
        }
        // A folder of our own: nobody else needs to look in.
        QFile::setPermissions(m_folder, OwnerOnly | QFile::ExeOwner);
    }
    // The lock object lives as long as this store, so the folder stays held until destruction.
    m_lock = std::make_unique<QLockFile>(dir.filePath(QLatin1String(LockName)));
    // A lock whose process has died (a crash, kill -9) is taken over.
    m_lock->setStaleLockTime(0);
    // Timeout 0 means a single try with no waiting, so a second server is refused at once.
    if (!m_lock->tryLock(0)) {
        qint64 pid = 0;
        QString host, app;
        // Read before the error is examined, so the message can name the process that holds the
        // lock when that is known.
        const bool known = m_lock->getLockInfo(&pid, &host, &app);
        // LockFailedError means another process holds the lock. Any other error is a problem
        // writing the lock file and is reported as Failed.
        if (m_lock->error() == QLockFile::LockFailedError) {
            *error = known ? tr("another chatserver (process %1) already uses the data folder %2")
                                 .arg(pid)
                                 .arg(m_folder)
                           : tr("another chatserver already uses the data folder %1").arg(m_folder);
            // With m_lock null again, a later open() builds a fresh lock object.
            m_lock.reset();
            return OpenResult::Locked;
        }
        *error = tr("cannot write the lock file in the data folder %1").arg(m_folder);
        m_lock.reset();
        return OpenResult::Failed;
    }
    QString why;
    if (!openDatabase(&why)) {
        *error = tr("cannot open the history %1: %2").arg(filePath(), why);
        return OpenResult::Failed;
    }
    // Pruning at once cuts a history left from a larger limit, or aged during downtime, before any
    // request reads it.
    prune();
    return OpenResult::Opened;
}

bool SqliteHistory::openDatabase(QString *error)
{
    // There are at most two tries. The second runs only after a corrupt file was moved aside, so
    // it builds a new empty database in its place.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // The file is made first, so that it is the owner's alone from its
        // first byte; SQLite gives its -wal and -shm files the same rights.
        QFile file(filePath());
        // The file is created only when absent; an existing history is never truncated.
        if (!file.exists() && file.open(QIODevice::WriteOnly))
            file.close();
        // Applied on every open, also to a file that was already there.
        QFile::setPermissions(filePath(), OwnerOnly);

        // The connection is registered under this store's own name. closeDatabase() removes it
        // before any retry, so the name is never added twice.
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        m_db.setDatabaseName(filePath());
        if (!m_db.open()) {
            *error = reasonOf(m_db.lastError());
            closeDatabase();
            return false;
        }
        QSqlQuery q(m_db);
        // WAL lets each timed commit append to the log rather than rewrite pages, and
        // synchronous=NORMAL drops the per-commit sync that WAL mode does not need.
        const char *setup[] = {
            "PRAGMA journal_mode=WAL",
            "PRAGMA synchronous=NORMAL",
            "CREATE TABLE IF NOT EXISTS lines (id INTEGER PRIMARY KEY, time INTEGER NOT NULL,"
            " kind INTEGER NOT NULL, sender TEXT NOT NULL, text TEXT NOT NULL)",
            "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value INTEGER NOT NULL)",
        };
        QSqlError failed;
        for (const char *statement : setup) {
            // The first failing statement stops the rest, and its error decides below whether the
            // file counts as corrupt.
            if (!q.exec(QLatin1String(statement))) {
                failed = q.lastError();
                break;
            }
        }
        qint64 last = 0;
        if (!failed.isValid()) {
            // Numbers go on after the last line, the last cleared one, or
            // the last handed out: a server killed outright has given out
            // numbers it never wrote, and clients hold them.
            if (q.exec(QStringLiteral("SELECT max(coalesce((SELECT max(id) FROM lines), 0),"
                                      " coalesce((SELECT value FROM meta WHERE key = 'cleared'), 0),"
                                      " coalesce((SELECT value FROM meta WHERE key = 'reserved'), 0))"))
                && q.next())
                last = q.value(0).toLongLong();
            else
                failed = q.lastError();
        }
        if (!failed.isValid()) {
            // max keeps numbers rising when writeWaiting() reopens the file mid-run, because
            // m_nextId may already be past what the file holds. Example: max id 40, cleared 0 and
            // reserved 1000 give a next number of 1001.
            m_nextId = std::max(m_nextId, last + 1);
            return true;
        }
        // The query is released before its connection is removed, so the connection is no longer
        // in use when removeDatabase() runs.
        q = QSqlQuery();
        closeDatabase();
        // Only corruption on the first attempt earns a second one. Other errors, or corruption
        // again in the fresh file, end here.
        if (attempt > 0 || !isCorrupt(failed)) {
            *error = reasonOf(failed);
            return false;
        }
        // If the file cannot be renamed, a retry would open the same damaged file, so the method
        // gives up.
        if (!moveAside(reasonOf(failed))) {
            *error = reasonOf(failed);
            return false;
        }
    }
    return false;
}

void SqliteHistory::closeDatabase()
{
    // This guard makes a second close harmless, for example the destructor's call after
    // openDatabase() already closed on failure.
    if (!QSqlDatabase::contains(m_connection))
        return;
    m_db.close();
    // m_db is emptied first, so no handle to the connection remains when it is removed.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
}

// The damaged file and its companions go aside under one new name, so that
// whoever looks into it later finds them together.
bool SqliteHistory::moveAside(const QString &why)
{
    // The new name is the file path plus ".corrupt-" and the local time as yyyyMMdd-HHmmss.
    const QString aside = filePath() + QStringLiteral(".corrupt-")
                          + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const bool moved = QFile::rename(filePath(), aside);
    // A -wal or -shm file that cannot follow its database is deleted, so no leftover log stays
    // beside the fresh file.
    for (const char *suffix : {"-wal", "-shm"}) {
        const QString companion = filePath() + QLatin1String(suffix);
        if (QFile::exists(companion) && !QFile::rename(companion, aside + QLatin1String(suffix)))
            QFile::remove(companion);
    }
    if (moved)
        log(tr("history file %1 is damaged (%2); moved aside to %3, a new one is started")
                .arg(filePath(), why, aside));
    else
        log(tr("history file %1 is damaged (%2) and cannot be moved aside").arg(filePath(), why));
    // Only the main file's rename decides the result; a companion that had to be deleted does not
    // count as a failure.
    return moved;
}

qint64 SqliteHistory::append(chat::NoticeCode kind, const QString &sender, const QString &text)
{
    // A number is written as handed out before the line itself is: a block
    // of them at a time, one small write per ReservedIds lines.
    if (m_nextId > m_reservedUpTo) {
        // Example: with ReservedIds 1000, number 1 sets the mark to 1000, and number 1001 then
        // sets it to 2000. The mark is written at once, outside the batch, even while the store is
        // paused.
        m_reservedUpTo = m_nextId - 1 + ReservedIds;
        writeReserved(m_reservedUpTo);
    }
    // The time is stamped when the number is handed out, not when the line is written, so a line
    // that waits through a pause keeps its real time.
    HistoryLine line{m_nextId++, m_clock(), kind, sender, text};
    m_waiting.append(std::move(line));
    // The 20001st waiting line pushes out the oldest one, and m_dropped counts these losses for
    // the resume message.
    if (m_waiting.size() > MaxWaitingLines) {
        m_waiting.removeFirst();
        ++m_dropped;
    }
    if (!m_timer.isActive())
        m_timer.start(m_paused ? RetryIntervalMs : CommitIntervalMs);
    // This is the number just taken, equal to lastId().
    return m_nextId - 1;
}

bool SqliteHistory::writeWaiting(QString *error, bool *corrupt)
{
    *corrupt = false;
    // A database that flush() closed after corruption, or that never opened, is reopened here. If
    // that fails, *corrupt stays false and flush() pauses.
    if (!m_db.isOpen()) {
        QString why;
        if (!openDatabase(&why)) {
            *error = why;
            return false;
        }
    }
    if (!m_db.transaction()) {
        *error = reasonOf(m_db.lastError());
        *corrupt = isCorrupt(m_db.lastError());
        return false;
    }
    QSqlQuery insert(m_db);
    // OR REPLACE means a line written again under the same number replaces its row instead of
    // failing the batch.
    bool ok = insert.prepare(QStringLiteral("INSERT OR REPLACE INTO lines (id, time, kind, sender, text)"
                                            " VALUES (?, ?, ?, ?, ?)"));
    // The loop stops at the first failing insert, and ok carries that failure on to the rollback.
    for (qsizetype i = 0; ok && i < m_waiting.size(); ++i) {
        const HistoryLine &line = m_waiting[i];
        insert.bindValue(0, line.id);
        insert.bindValue(1, line.timeMs);
        insert.bindValue(2, int(line.kind));
        insert.bindValue(3, line.sender);
        insert.bindValue(4, line.text);
        ok = insert.exec();
    }
    // The insert error is taken before the commit, because a commit failure is reported on the
    // connection, not on the query.
    QSqlError failed = insert.lastError();
    if (ok && !m_db.commit()) {
        ok = false;
        failed = m_db.lastError();
    }
    if (!ok) {
        // The prepared statement is released before the rollback.
        insert = QSqlQuery();
        m_db.rollback();
        *error = reasonOf(failed);
        *corrupt = isCorrupt(failed);
    }
    // On failure m_waiting is left as it was, so flush() keeps every line for the next try.
    return ok;
}

void SqliteHistory::flush()
{
    // Stopping first means a call from outside the timer, such as the destructor, leaves no second
    // flush pending.
    m_timer.stop();
    if (m_waiting.isEmpty())
        return;
    QString error;
    bool corrupt = false;
    bool written = writeWaiting(&error, &corrupt);
    // Only corruption leads to the move-aside. The retry reopens a fresh file through
    // writeWaiting().
    if (!written && corrupt) {
        closeDatabase();
        if (moveAside(error))
            written = writeWaiting(&error, &corrupt);
    }
    if (!written) {
        // pause() rearms the timer at RetryIntervalMs, so its timeout calls flush() again with the
        // same lines.
        pause(error);
        return;
    }
    m_waiting.clear();
    if (m_paused) {
        m_paused = false;
        if (m_dropped > 0)
            log(tr("history resumed; %1 lines of the pause could not be kept").arg(m_dropped));
        else
            log(tr("history resumed"));
        m_dropped = 0;
    }
    // Pruning rides on successful flushes, at most once per PruneIntervalMs, so no prune runs
    // while the room is quiet.
    if (m_clock() - m_lastPruneMs >= PruneIntervalMs)
        prune();
}

void SqliteHistory::pause(const QString &reason)
{
    // Only the first failure of a pause is logged; each later one just rearms the timer.
    if (!m_paused) {
        m_paused = true;
        log(tr("history paused: cannot write %1 (%2); the chat goes on, the history resumes by itself")
                .arg(filePath(), reason));
    }
    m_timer.start(RetryIntervalMs);
}

void SqliteHistory::prune()
{
    // The time is recorded even without a database, so flush() does not try to prune on every
    // call.
    m_lastPruneMs = m_clock();
    if (!m_db.isOpen())
        return;
    QSqlQuery q(m_db);
    // Numbers follow the order the lines came in, and so do their times:
    // everything before the first line young enough goes.
    q.prepare(QStringLiteral("DELETE FROM lines WHERE id < coalesce((SELECT id FROM lines WHERE time >= ?"
                             " ORDER BY id LIMIT 1), 9223372036854775807)"));
    // The cutoff is in ms: maxDays 7 gives 604,800,000 ms before now. If no line is that young,
    // the subquery is null and coalesce turns it into the largest 64-bit integer, so every line
    // goes.
    q.addBindValue(m_clock() - qint64(m_maxDays) * 24 * 3600 * 1000);
    q.exec();
    // By count, not by number: numbers may jump after a crash.
    q.prepare(QStringLiteral("DELETE FROM lines WHERE id <= coalesce((SELECT id FROM lines ORDER BY id DESC"
                             " LIMIT 1 OFFSET ?), 0)"));
    // OFFSET maxLines skips the newest maxLines rows; the row found and all older ones are
    // deleted. With 10 rows and maxLines 3, the 4th newest and everything below it go. With too
    // few rows, coalesce gives 0 and nothing goes.
    q.addBindValue(m_maxLines);
    // Neither delete is checked; lines that survive a failed prune go in the next one.
    q.exec();
}

QList<HistoryLine> SqliteHistory::lines(qint64 after, qint64 upTo, int count) const
{
    QList<HistoryLine> out;
    // A request never gets more than the store keeps. A count of zero or less, or an empty range,
    // returns nothing.
    count = std::min(count, m_maxLines);
    if (count <= 0 || upTo <= after)
        return out;
    // The waiting lines are the newest: take from them first, newest first.
    for (qsizetype i = m_waiting.size() - 1; i >= 0 && out.size() < count; --i) {
        const HistoryLine &line = m_waiting[i];
        // Waiting numbers rise with position, so the first one at or below `after` ends the
        // backward scan.
        if (line.id <= after)
            break;
        if (line.id <= upTo)
            out.append(line);
    }
    // File rows stop below the first waiting number, so no line is counted twice. With nothing
    // waiting, the file covers everything up to lastId().
    const qint64 firstWaiting = m_waiting.isEmpty() ? m_nextId : m_waiting.first().id;
    const qint64 dbUpTo = std::min(upTo, firstWaiting - 1);
    const qint64 oldest = m_clock() - qint64(m_maxDays) * 24 * 3600 * 1000;
    if (out.size() < count && dbUpTo > after && m_db.isOpen()) {
        QSqlQuery q(m_db);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT id, time, kind, sender, text FROM lines WHERE id > ? AND id <= ?"
                                 " ORDER BY id DESC LIMIT ?"));
        q.addBindValue(after);
        q.addBindValue(dbUpTo);
        q.addBindValue(count - int(out.size()));
        // A failed query leaves only the lines taken from memory.
        if (q.exec()) {
            while (q.next()) {
                HistoryLine line{q.value(0).toLongLong(), q.value(1).toLongLong(),
                                 chat::NoticeCode(q.value(2).toInt()), q.value(3).toString(),
                                 q.value(4).toString()};
                out.append(std::move(line));
            }
        }
    }
    // Lines past their age are not shown, even before the next prune.
    out.removeIf([oldest](const HistoryLine &line) { return line.timeMs < oldest; });
    // Both parts were gathered newest first; reversing hands them out oldest first.
    std::reverse(out.begin(), out.end());
    return out;
}

void SqliteHistory::clear()
{
    // Waiting lines are dropped even if the file cannot be cleared; their numbers stay used.
    m_waiting.clear();
    m_dropped = 0;
    if (!m_db.isOpen())
        return;
    QSqlQuery q(m_db);
    // The delete and the 'cleared' mark share one transaction. The mark is the last number handed
    // out, so openDatabase() continues after it even when the table is empty.
    bool ok = m_db.transaction() && q.exec(QStringLiteral("DELETE FROM lines"));
    if (ok) {
        q.prepare(QStringLiteral("INSERT OR REPLACE INTO meta (key, value) VALUES ('cleared', ?)"));
        q.addBindValue(lastId());
        ok = q.exec() && m_db.commit();
    }
    if (!ok) {
        // The query's error is used when there is one; otherwise the connection's error covers a
        // failed transaction start or commit.
        const QString why = reasonOf(q.lastError().isValid() ? q.lastError() : m_db.lastError());
        m_db.rollback();
        log(tr("history could not be cleared: %1").arg(why));
    }
}

void SqliteHistory::setMaxPages(int pages)
{
    // Without an open database this does nothing, and the cap applies only to the current
    // connection.
    if (m_db.isOpen())
        QSqlQuery(m_db).exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
}

} // namespace server
