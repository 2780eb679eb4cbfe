#include "rules/backup.h"

#include <QDir>
#include <QFile>
#include <cstdio>

#include "data/f_dm.h"
#include "data/schema.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/sqlitebackup.h"
#include "rules/settings.h"

QString BackupFolder(const QString& chosen) {
    QString folder = chosen.trimmed();
    const bool fallback = folder.isEmpty();
    if (fallback) folder = QDir::home().filePath(QStringLiteral("软件备份"));
    if (!QDir(folder).exists() && !QDir().mkdir(folder, kPrivateFolder))
        throw AppError(QStringLiteral("无法建立备份目录: ") + folder);
    if (fallback) ConfigIni().writeString(QStringLiteral("CONFIG"), QStringLiteral("DATABFHF"), folder);
    return folder;
}

QString BackupFolder() {
    const IniFile ini = ConfigIni();
    return BackupFolder(ini.exists() ? ini.readString(QStringLiteral("CONFIG"), QStringLiteral("DATABFHF"))
                                     : QString());
}

QString BackupStamp() {
    return Now().toString(QStringLiteral("yyyy-MM-dd hh-mm-ss"));
}

QString BackupFile(const QString& folder, const QString& name) {
    return QDir(folder).filePath(name + QStringLiteral(".db"));
}

namespace {

// Empties the write-ahead log into the file, so that closing loses nothing and leaves no log behind.
void checkpoint(Connection& con) {
    if (con.scalar(QStringLiteral("pragma wal_checkpoint(TRUNCATE)")).toInt() != 0)
        throw DbError(kDatabaseBusyMessage, DbFailure::Busy);
}

} // namespace

bool BackupAndCheck(Connection& con, const QString& target) {
    BackupDatabase(con, target);
    try {
        CheckDatabaseFile(target, schema::requiredTables());
    } catch (const DbError& e) {
        if (e.failure() != DbFailure::Damaged) throw;
        return false;
    }
    return true;
}

void RestoreDatabase(Tt_dm& dm, const QString& source, const QString& safetyCopy, const Progress& progress) {
    Connection& con = dm.con1;
    if (!con.connected()) throw DbError(QStringLiteral("数据库未连接"));
    const QString path = con.path();
    CheckDatabaseFile(source, schema::requiredTables());
    {
        ProgressScope wait(progress, QStringLiteral("正在处理恢复前的备份数据库，请稍候... ..."));
        BackupDatabase(con, safetyCopy);
    }
    ProgressScope wait(progress, QStringLiteral("正在恢复数据库，请稍候... ..."));
    // No other program may open the file while the connection is closed.
    DatabaseFileLock lock(path);
    const QString temp = path + QStringLiteral(".restore");
    CopyDatabaseFile(source, temp);
    try {
        dm.closeAll();
        checkpoint(con);
    } catch (...) {
        QFile::remove(temp);
        throw;
    }
    con.close();
    // A log left beside the file would be replayed onto the restored one.
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(temp);
        dm.openDatabase(path);
        throw DbError(QStringLiteral("无法替换数据库文件: ") + path);
    }
    dm.openDatabase(path);
}

void CompactDatabase(Tt_dm& dm, const QString& safetyCopy, const Progress& progress) {
    Connection& con = dm.con1;
    if (!con.connected()) throw DbError(QStringLiteral("数据库未连接"));
    try {
        ProgressScope wait(progress, QStringLiteral("正在处理优化前的备份数据库，请稍候... ..."));
        if (!safetyCopy.isEmpty()) BackupDatabase(con, safetyCopy);
    } catch (const AppError&) {
        // VACUUM rebuilds the file in one transaction: without the copy nothing is at stake.
    }
    ProgressScope wait(progress, QStringLiteral("正在优化数据库,请稍候..."));
    // VACUUM needs the connection without a statement under way.
    dm.closeAll();
    con.execute(QStringLiteral("vacuum"));
    // Under the write-ahead log the rebuilt pages sit in the log until they are checkpointed.
    checkpoint(con);
}
