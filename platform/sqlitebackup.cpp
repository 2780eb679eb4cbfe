/*
 * Copies an SQLite database into a file through the online backup API. Both public functions end
 * in backupInto. It builds the copy in target plus ".part" and renames it over the target only
 * after the backup and the journal-mode change succeed. On any failure it deletes the part file
 * and its side files and throws DbError. BackupDatabase uses the connection's open handle, while
 * CopyDatabaseFile opens the source read-only itself and closes it on every path.
 */
#include "platform/sqlitebackup.h"

#include <QFile>
#include <cstdio>
#include <sqlite3.h>

#include "platform/database.h"
#include "platform/paths.h"

namespace {

void backupInto(sqlite3* source, const QString& target) {
    const QString temp = target + QStringLiteral(".part");
    // A part file left by an earlier failed run would make the NewOnly open fail, so it is removed
    // first.
    QFile::remove(temp);
    {
        // Made here, readable by its owner only; SQLite gives its journal the same mode.
        QFile part(temp);
        // The empty file is closed at the end of this block, before SQLite opens it.
        // SQLITE_OPEN_READWRITE without CREATE needs the file to exist already.
        if (!part.open(QIODevice::WriteOnly | QIODevice::NewOnly, kPrivateFile))
            throw DbError(QStringLiteral("无法写入备份文件: ") + target);
    }
    sqlite3* dest = nullptr;
    int rc = sqlite3_open_v2(temp.toUtf8().constData(), &dest, SQLITE_OPEN_READWRITE, nullptr);
    QString error;
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(dest, "main", source, "main");
        if (backup) {
            // A step of -1 copies every page at once, so SQLITE_DONE is the only success.
            rc = sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
            if (rc != SQLITE_DONE) error = QString::fromUtf8(sqlite3_errstr(rc));
        } else {
            error = QString::fromUtf8(sqlite3_errmsg(dest));
        }
        // The copy is one self-contained file, whatever journal mode the source uses.
        if (error.isEmpty() &&
            sqlite3_exec(dest, "pragma journal_mode=delete", nullptr, nullptr, nullptr) != SQLITE_OK)
            error = QString::fromUtf8(sqlite3_errmsg(dest));
    } else {
        // sqlite3_open_v2 usually returns a handle even when it fails, and that handle carries the
        // message. The close below releases it either way.
        error = dest ? QString::fromUtf8(sqlite3_errmsg(dest)) : QStringLiteral("open failed");
    }
    sqlite3_close(dest);
    if (error.isEmpty()) {
        // rename() replaces an existing target in one step, so an older copy is never lost half way.
        if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target).constData()) != 0)
            error = QStringLiteral("无法写入备份文件: ") + target;
    }
    // Every journal file SQLite may have created beside the part file goes too, so a failure
    // leaves nothing behind.
    if (!error.isEmpty()) {
        QFile::remove(temp);
        QFile::remove(temp + QStringLiteral("-journal"));
        QFile::remove(temp + QStringLiteral("-wal"));
        QFile::remove(temp + QStringLiteral("-shm"));
        throw DbError(error);
    }
}

} // namespace

void BackupDatabase(Connection& con, const QString& target) {
    if (!con.connected()) throw DbError(QStringLiteral("数据库未连接"));
    backupInto(con.handle(), target);
}

void CopyDatabaseFile(const QString& source, const QString& target) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(source.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("open failed");
        sqlite3_close(db);
        throw DbError(msg);
    }
    // The read-only handle is closed before the error is passed on, so a failed copy does not keep
    // the source open.
    try {
        backupInto(db, target);
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    sqlite3_close(db);
}
