/*
 * Turns database-layer failures into text for the user. IsBusy and FailureCause look for a DbError
 * and read its DbFailure; FailureMessage joins an operation's message with that cause, or gives
 * the busy message instead. sqliteError maps an SQLite result code to a DbFailure and a user
 * message, leaving SQLite's text and the statement to the detail that what() returns. An exception
 * that is not a DbError has no cause and is never busy.
 */
#include "platform/dberror.h"

#include <cerrno>
#include <cstring>
#include <sqlite3.h>

#include "platform/dbinternal.h"

bool IsBusy(const std::exception& e) {
    const auto* db = dynamic_cast<const DbError*>(&e);
    return db && db->failure() == DbFailure::Busy;
}

QString FailureCause(const std::exception& e) {
    const auto* db = dynamic_cast<const DbError*>(&e);
    if (!db) return {};
    switch (db->failure()) {
    case DbFailure::Other:
    case DbFailure::Busy:
        return {};
    case DbFailure::InUse:
    case DbFailure::NotDatabase:
    case DbFailure::Damaged:
    case DbFailure::MissingTables:
    case DbFailure::BadVersion:
    case DbFailure::Full:
    case DbFailure::ReadOnly:
        break;
    }
    return db->message();
}

QString FailureMessage(const std::exception& e, const QString& operationMessage) {
    if (IsBusy(e)) return kDatabaseBusyMessage;
    const QString cause = FailureCause(e);
    // An Other failure has an empty cause, so the operation's message is shown alone.
    return cause.isEmpty() ? operationMessage : operationMessage + QStringLiteral("：") + cause;
}

namespace db_detail {

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// SQLite's failure rc on db (running sql, when given) as the user reads it. SQLite's own text goes into the
// detail only; a trigger's raise() speaks the schema's own words and is kept.
DbError sqliteError(int rc, sqlite3* db, const QString& sql) {
    const QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("数据库未连接");
    const QString detail = sql.isEmpty() ? text : text + QStringLiteral(" [") + sql + QLatin1Char(']');
    // Masking keeps the primary code, so an extended code such as SQLITE_IOERR_WRITE still lands
    // on the Full case.
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DbError(kDatabaseBusyMessage, DbFailure::Busy, detail);
    case SQLITE_FULL:
    case SQLITE_IOERR:
        return DbError(kDiskFullMessage, DbFailure::Full, detail);
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return DbError(kDatabaseDamagedMessage, DbFailure::Damaged, detail);
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return DbError(kReadOnlyMessage, DbFailure::ReadOnly, detail);
    default:
        break;
    }
    const QString failed = QStringLiteral("数据库操作失败");
    // The whole rc is compared here, so only the trigger's constraint code adds SQLite's text; any
    // other constraint failure gets the bare message.
    return DbError(rc == SQLITE_CONSTRAINT_TRIGGER ? failed + QStringLiteral("：") + text : failed,
                   DbFailure::Other, detail);
}

} // namespace db_detail
