/*
 * Wraps one SQLite connection. Opening locks the file, checks it, opens the handle and sets it up;
 * accept then switches the file to WAL mode. Statements are compiled once per SQL text and kept in
 * a cache of at most 512, which is emptied all at once when full. The row writers and the data-set
 * entries point into that cache, so emptying it drops them too. Named parameters are bound by
 * name. Transactions run through begin, commit and rollback, or through the Transaction guard.
 */
#include "platform/connection.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include "platform/dbinternal.h"

using namespace db_detail;

namespace {

// Statements kept compiled per connection; more are dropped all at once.
constexpr size_t kMaxStatements = 512;

// Counts how often SQLite compiled the statement again; columnsOf compares this count with the one
// it saw last.
int compilations(sqlite3_stmt* stmt) { return sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0); }

} // namespace

namespace db_detail {

// Puts the name in double quotes without escaping; writer only passes names that CheckedSqlName
// has admitted.
QString quoted(const QString& name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// A result column's name for SQL text; it may be any text.
QString quotedColumn(const QString& name) {
    QString escaped = name;
    // Doubling each quote keeps any text a single identifier: a"b becomes "a""b".
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return quoted(escaped);
}

// Follows each value's storage class, not the declared column type; SQL NULL gives an invalid
// QVariant, which scalar relies on.
QVariant columnValue(sqlite3_stmt* stmt, int i) {
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, i));
    case SQLITE_TEXT:
        // The byte count sets the length, so the text is not cut at an embedded zero byte.
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                          sqlite3_column_bytes(stmt, i)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, i)),
                                   sqlite3_column_bytes(stmt, i)));
    default:
        return QVariant();
    }
}

} // namespace db_detail

const QString& CheckedSqlName(const QString& name) {
    // Admits only non-empty names of ASCII letters, digits and underscores that do not start with
    // a digit: t_dm passes, while 1a or a name with a blank throws. Returning the argument lets
    // callers check a name inline while building SQL.
    bool plain = !name.isEmpty() && !name[0].isDigit();
    for (const QChar c : name)
        plain = plain && c.unicode() < 0x80 && (c.isLetterOrNumber() || c == QLatin1Char('_'));
    if (!plain) throw DbError(QStringLiteral("无效的名称: ") + name);
    return name;
}

ColumnSet::ColumnSet(const QStringList& names, const QStringList& types) : m_names(names), m_types(types) {
    m_index.reserve(m_names.size());
    // Only the first position of a repeated name is kept, so with columns id and ID, indexOf("ID")
    // gives 0.
    for (int i = 0; i < m_names.size(); ++i) {
        const Key key{m_names.at(i)};
        if (!m_index.contains(key)) m_index.insert(key, i);
    }
}

int ColumnSet::indexOf(QStringView name) const {
    const auto it = m_index.constFind(Key{name});
    return it == m_index.constEnd() ? -1 : *it;
}

size_t qHash(ColumnSet::Key k, size_t seed) noexcept {
    // Folded as the comparison folds, so names that differ only in case meet.
    size_t h = seed ^ 0xcbf29ce484222325ull;
    for (const QChar c : k.name) {
        char16_t u = c.unicode();
        if (u < 0x80) {
            if (u >= 'A' && u <= 'Z') u += 'a' - 'A';
        } else {
            u = c.toCaseFolded().unicode();
        }
        h = (h ^ u) * 0x100000001b3ull;
    }
    return h;
}

QString DbDateTimeText(const QDateTime& dt) { return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// A date is stored with a midnight time, so it compares as text with the date-times in the same
// column.
QString DbDateText(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"); }

// Tries a full date-time in the first 19 characters, then a date alone at midnight, then ISO text
// such as a T-separated time; a blank text gives an invalid date-time.
QDateTime DbParseDateTime(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return {};
    QDateTime dt = QDateTime::fromString(t.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (dt.isValid()) return dt;
    const QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    if (d.isValid()) return QDateTime(d, QTime(0, 0));
    return QDateTime::fromString(t, Qt::ISODate);
}
Connection::~Connection() {
    close();
}

void Connection::openHandle(const QString& path, int flags) {
    sqlite3* db = nullptr;
    // SQLite may hand back a handle even when opening fails, so the error is built from it first
    // and the handle closed afterwards.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const DbError e = refusal(rc, db);
        sqlite3_close(db);
        throw e;
    }
    m_db = db;
    m_path = path;
    sqlite3_extended_result_codes(m_db, 1);
    // Waits up to five seconds for another connection's lock before a statement reports busy.
    sqlite3_busy_timeout(m_db, 5000);
}

// Runs in a fixed order: close the previous file, check that the file exists, lock it, check that
// it is writable and its header, open the handle, check its content, then accept it unless the
// check refuses. Any failure closes everything and rethrows. When check returns false, the
// connection stays open but unaccepted.
void Connection::open(const QString& path, const QStringList& requiredTables, const FileCheck& check) {
    close();
    const QFileInfo info(path);
    if (path.trimmed().isEmpty() || !info.exists() || !info.isFile())
        throw DbError(QStringLiteral("数据库文件不存在: %1").arg(path));
    // Locked first, so that a file another program works on is neither examined nor touched.
    m_lock = std::make_unique<DatabaseFileLock>(path);
    try {
        checkWritable(path);
        checkHeader(path);
        // SQLite names the log after the name it opens: one name, so one log, per file in this program.
        openHandle(m_lock->openedAs(), SQLITE_OPEN_READWRITE);
        // The handle was opened under the lock's name; the connection reports the path it was
        // given.
        m_path = path;
        // A refused file in WAL mode keeps its log as it found it.
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        checkContent(m_db, requiredTables);
        // Room for the goods index a year's line list reads; a larger cache makes SQLite sort a year's lines
        // for a ranking in larger runs in memory, which is slower.
        execute(QStringLiteral("pragma cache_size=-8000"));
        if (!check || check(*this)) accept();
    } catch (...) {
        close();
        throw;
    }
}

// Accepting a second time does nothing. Otherwise it switches to WAL and lets closing checkpoint
// the log again.
void Connection::accept() {
    if (!m_db) throw DbError(QStringLiteral("数据库未连接"));
    if (m_accepted) return;
    execute(QStringLiteral("pragma journal_mode=wal"));
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    m_accepted = true;
}

void Connection::create(const QString& path) {
    close();
    if (path.trimmed().isEmpty() || QFileInfo::exists(path))
        throw DbError(QStringLiteral("文件已存在: ") + path);
    // O_EXCL fails if the file has appeared since the check above. Mode 0600 becomes the mode of
    // the journal and side files as well.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw DbError(QStringLiteral("无法创建数据库文件: ") + path + QStringLiteral(" (") + systemError() +
                      QLatin1Char(')'));
    ::close(fd);
    try {
        m_lock = std::make_unique<DatabaseFileLock>(path);
        // SQLite gives its journal and side files the database file's mode.
        openHandle(path, SQLITE_OPEN_READWRITE);
        accept();
    } catch (...) {
        close();
        // A failed creation leaves no empty file behind.
        QFile::remove(path);
        throw;
    }
}

void Connection::setBusyTimeout(int ms) {
    if (m_db) sqlite3_busy_timeout(m_db, ms);
}

// Without a handle only the lock is released, since open may have taken it before failing.
// Otherwise the statements are finalized before the handle is closed, and an open transaction is
// rolled back.
void Connection::close() {
    if (!m_db) {
        m_lock.reset();
        return;
    }
    finalizeAll();
    if (m_inTransaction) sqlite3_exec(m_db, "rollback", nullptr, nullptr, nullptr);
    m_inTransaction = false;
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_accepted = false;
    m_isTable.clear();
    m_lock.reset();
}

void Connection::finalizeAll() {
    for (auto& [sql, entry] : m_cache)
        sqlite3_finalize(entry.stmt);
    m_cache.clear();
    // Writers hold pointers to cache entries, so they must go with them.
    m_writers.clear();
}

void Connection::makeRoom(size_t entries) {
    // Adding 2 entries to 511 cached ones exceeds 512 and empties the whole cache first.
    if (m_cache.size() + entries > kMaxStatements) finalizeAll();
}

void Connection::fail(const QString& what) const {
    throw error(m_db ? sqlite3_errcode(m_db) : SQLITE_ERROR, what);
}

DbError Connection::error(int rc, const QString& sql) const {
    return sqliteError(rc, m_db, sql);
}

Connection::Statement& Connection::compiled(const QString& sql) {
    if (!m_db) throw DbError(QStringLiteral("数据库未连接"));
    auto it = m_cache.find(sql);
    // On a hit, the old step state and bindings are cleared, so parameters that are not given bind
    // as NULL. An entry without a statement, such as one made by dataSetStatement, is compiled in
    // place.
    if (it != m_cache.end() && it->second.stmt) {
        sqlite3_reset(it->second.stmt);
        sqlite3_clear_bindings(it->second.stmt);
        return it->second;
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v3(m_db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                           &tail) != SQLITE_OK)
        fail(sql);
    // Text that holds no statement, such as blanks or a comment, compiles to no statement.
    if (!stmt) throw DbError(QStringLiteral("空语句"));
    // An existing entry is reused so that its rows and table fields survive.
    Statement& entry = it != m_cache.end() ? it->second : m_cache[sql];
    entry.stmt = stmt;
    // The first six lowercased characters decide: create, alter followed by a blank, or anything
    // starting with drop marks a schema change.
    const QString head = sql.trimmed().left(6).toLower();
    entry.changesSchema = head == QLatin1String("create") || head == QLatin1String("alter ") ||
                          head.startsWith(QLatin1String("drop"));
    return entry;
}

sqlite3_stmt* Connection::prepare(const QString& sql) {
    // Room is made before compiling, since emptying the cache afterwards would free the statement
    // being returned.
    if (!m_cache.contains(sql)) makeRoom(1);
    return compiled(sql).stmt;
}

static void bindValue(sqlite3_stmt* stmt, int i, const QVariant& v) {
    // Bools bind as 1 or 0, every integer type as a 64-bit integer, dates and date-times as stored
    // text, and bytes as a blob. Any other type binds as its string. SQLITE_TRANSIENT makes SQLite
    // copy the temporary buffers.
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(stmt, i);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int(stmt, i, v.toBool() ? 1 : 0);
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        sqlite3_bind_int64(stmt, i, v.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float: {
        // SQLite would keep NaN as null and infinity as a number no box can show.
        const double d = v.toDouble();
        if (!std::isfinite(d)) throw DbError(QStringLiteral("无效数值"));
        sqlite3_bind_double(stmt, i, d);
        break;
    }
    case QMetaType::QDateTime: {
        const QByteArray t = DbDateTimeText(v.toDateTime()).toUtf8();
        sqlite3_bind_text(stmt, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QDate: {
        const QByteArray t = DbDateText(v.toDate()).toUtf8();
        sqlite3_bind_text(stmt, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(stmt, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_bind_text(stmt, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    }
    }
}

void Connection::bind(sqlite3_stmt* stmt, const SqlParams& params) {
    // Only named parameters such as :a are bound; name + 1 skips the prefix character. A
    // positional ? has no name and is skipped. Names match without regard to case, and a parameter
    // missing from params stays NULL.
    const int n = sqlite3_bind_parameter_count(stmt);
    for (int i = 1; i <= n; ++i) {
        const char* name = sqlite3_bind_parameter_name(stmt, i);
        if (!name) continue;
        const QLatin1String key(name + 1);
        // Parameters are mostly given in the order they appear.
        if (i <= params.size() && params[i - 1].first.compare(key, Qt::CaseInsensitive) == 0) {
            bindValue(stmt, i, params[i - 1].second);
            continue;
        }
        for (const auto& [pname, value] : params) {
            if (pname.compare(key, Qt::CaseInsensitive) == 0) {
                bindValue(stmt, i, value);
                break;
            }
        }
    }
}

// Steps to the end and discards any rows. It returns the rows changed by the statement that ran
// last.
int Connection::execute(const QString& sql, const SqlParams& params) {
    if (!m_cache.contains(sql)) makeRoom(1);
    Statement& entry = compiled(sql);
    sqlite3_stmt* stmt = entry.stmt;
    bind(stmt, params);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        // The error is taken before the reset, so it carries the step's code and message.
        const DbError e = error(rc, sql);
        sqlite3_reset(stmt);
        throw e;
    }
    const int changes = sqlite3_changes(m_db);
    sqlite3_reset(stmt);
    if (entry.changesSchema) {
        // A cached select would report its old columns until it is stepped again: start afresh.
        finalizeAll();
        // The table checks are forgotten too, since a table may have been created or dropped.
        m_isTable.clear();
    }
    return changes;
}

const std::shared_ptr<const ColumnSet>& Connection::columnsOf(Columns& cache, sqlite3_stmt* stmt,
                                                              int hidden) {
    // Another program may change the schema; SQLite then compiles the statement again, and its columns
    // are read again.
    const int now = compilations(stmt);
    const int n = sqlite3_column_count(stmt);
    // Hidden columns are leading ones left out of the set, such as the __rowid__ column that
    // dataSetStatement puts first. The set is rebuilt when there is none yet, when the statement
    // was compiled again, or when the column count no longer matches.
    if (!cache.set || cache.compilation != now || cache.set->size() + hidden != n) {
        QStringList names, types;
        names.reserve(n - hidden);
        types.reserve(n - hidden);
        for (int i = hidden; i < n; ++i) {
            names << QString::fromUtf8(sqlite3_column_name(stmt, i));
            types << QString::fromUtf8(sqlite3_column_decltype(stmt, i)).toUpper();
        }
        cache.set = std::make_shared<const ColumnSet>(names, types);
        cache.compilation = now;
    }
    return cache.set;
}

Connection::FirstRow Connection::firstRow(const QString& sql, const SqlParams& params) {
    if (!m_cache.contains(sql)) makeRoom(1);
    Statement& entry = compiled(sql);
    sqlite3_stmt* stmt = entry.stmt;
    bind(stmt, params);
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        const DbError e = error(rc, sql);
        sqlite3_reset(stmt);
        throw e;
    }
    // The columns come back even when there is no row; the values then stay empty.
    FirstRow row{columnsOf(entry.columns, stmt, 0), {}};
    if (rc == SQLITE_ROW) {
        const int n = sqlite3_column_count(stmt);
        row.values.reserve(n);
        for (int i = 0; i < n; ++i)
            row.values.push_back(columnValue(stmt, i));
    }
    sqlite3_reset(stmt);
    return row;
}

Connection::Writer& Connection::writer(const QString& table, const SqlParams& columns, bool update) {
    std::vector<Writer>* writers = &m_writers[table];
    // A writer is reused only for the same table, the same kind of statement, and the same column
    // names in the same order.
    for (Writer& w : *writers) {
        if (w.update != update || w.columns.size() != columns.size()) continue;
        bool same = true;
        for (int i = 0; same && i < columns.size(); ++i)
            same = w.columns[i] == columns[i].first;
        if (same) return w;
    }
    QStringList names;
    for (const auto& [column, value] : columns)
        names << CheckedSqlName(column);
    QString sql;
    if (update) {
        QStringList sets;
        for (int i = 0; i < names.size(); ++i)
            sets << quoted(names[i]) + QStringLiteral("=?") + QString::number(i + 1);
        sql = QStringLiteral("update ") + CheckedSqlName(table) + QStringLiteral(" set ") +
              sets.join(QLatin1Char(',')) + QStringLiteral(" where rowid=?") +
              QString::number(names.size() + 1);
    } else if (names.isEmpty()) {
        sql = QStringLiteral("insert into ") + CheckedSqlName(table) + QStringLiteral(" default values");
    } else {
        QStringList cols, values;
        for (int i = 0; i < names.size(); ++i) {
            cols << quoted(names[i]);
            values << QLatin1Char('?') + QString::number(i + 1);
        }
        sql = QStringLiteral("insert into ") + CheckedSqlName(table) + QStringLiteral(" (") +
              cols.join(QLatin1Char(',')) + QStringLiteral(") values (") + values.join(QLatin1Char(',')) +
              QLatin1Char(')');
    }
    if (!m_cache.contains(sql) && m_cache.size() + 1 > kMaxStatements) {
        finalizeAll();
        // Emptying the cache cleared m_writers, so the pointer into it must be fetched again.
        writers = &m_writers[table];
    }
    Statement& statement = compiled(sql);
    writers->push_back(Writer{update, names, &statement});
    return writers->back();
}

void Connection::runWriter(const Writer& w, const SqlParams& columns, const QVariant& rowid) {
    sqlite3_stmt* stmt = w.statement->stmt;
    // Binds by position in the order the writer was built with; the rowid is bound after the
    // columns only when it is given, that is, for updates.
    sqlite3_reset(stmt);
    for (int i = 0; i < columns.size(); ++i)
        bindValue(stmt, i + 1, columns[i].second);
    if (rowid.isValid()) bindValue(stmt, int(columns.size()) + 1, rowid);
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) {
        const DbError e = error(rc, QString::fromUtf8(sqlite3_sql(stmt)));
        sqlite3_reset(stmt);
        throw e;
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
}

void Connection::insertRow(const QString& table, const SqlParams& columns) {
    if (!m_db) throw DbError(QStringLiteral("数据库未连接"));
    runWriter(writer(table, columns, false), columns, QVariant());
}

void Connection::updateRow(const QString& table, qint64 rowid, const SqlParams& columns) {
    if (!m_db) throw DbError(QStringLiteral("数据库未连接"));
    // An update without columns changes nothing and runs no statement.
    if (columns.isEmpty()) return;
    runWriter(writer(table, columns, true), columns, rowid);
}

QString Connection::editableTable(const QString& select) {
    // Matches only select * from a single name, optionally followed by a where or order clause,
    // and only when that name is a table rather than a view. A join or a column list yields an
    // empty name.
    static const QRegularExpression singleTable(
        QStringLiteral("^\\s*select\\s+\\*\\s+from\\s+([A-Za-z_][A-Za-z0-9_]*)"
                       "(\\s+(where|order)\\b.*)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = singleTable.match(select);
    return m.hasMatch() && isTable(m.captured(1)) ? m.captured(1) : QString();
}

Connection::Statement& Connection::dataSetStatement(const QString& sql) {
    auto it = m_cache.find(sql);
    if (it != m_cache.end() && it->second.rows) {
        Statement& entry = it->second;
        sqlite3_reset(entry.rows->stmt);
        sqlite3_clear_bindings(entry.rows->stmt);
        return entry;
    }
    // The first open of this text: what it reads and whether it can write back is settled once.
    const QString table = editableTable(sql);
    QString rowsSql = sql;
    if (!table.isEmpty()) {
        // The rowid lets a posted edit find its row again; the tables declare no key of their own.
        const int star = sql.indexOf(QLatin1Char('*'));
        // A * placed first is replaced: select * from t where a=1 becomes select rowid as
        // __rowid__, * from t where a=1.
        rowsSql = sql.left(star) + QStringLiteral("rowid as __rowid__, *") + sql.mid(star + 1);
    }
    // Room for both entries is made up front, so the second insert cannot empty the cache and free
    // the rows statement.
    makeRoom(2);
    Statement& rows = compiled(rowsSql);
    Statement& entry = m_cache[sql];
    entry.rows = &rows;
    entry.table = table;
    return entry;
}

QVariant Connection::scalar(const QString& sql, const SqlParams& params) {
    sqlite3_stmt* stmt = prepare(sql);
    bind(stmt, params);
    const int rc = sqlite3_step(stmt);
    // A query that returns no row leaves the result invalid.
    QVariant result;
    if (rc == SQLITE_ROW) {
        result = columnValue(stmt, 0);
        if (!result.isValid()) result = QVariant(QMetaType(QMetaType::QString)); // a null value, not "no row"
    } else if (rc != SQLITE_DONE) {
        const DbError e = error(rc, sql);
        sqlite3_reset(stmt);
        throw e;
    }
    sqlite3_reset(stmt);
    return result;
}

qint64 Connection::lastInsertRowId() const { return m_db ? sqlite3_last_insert_rowid(m_db) : 0; }

qint64 Connection::changeStamp() {
    if (!m_db) return 0;
    // data_version moves with other connections' commits, total_changes with this one's.
    return (scalar(QStringLiteral("pragma data_version")).toLongLong() << 32) + sqlite3_total_changes64(m_db);
}

QStringList Connection::tableAndViewNames() {
    QStringList names;
    sqlite3_stmt* stmt = prepare(QStringLiteral(
        "select name from sqlite_master where type in ('table','view') and name not like 'sqlite%' order by name"));
    while (sqlite3_step(stmt) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_reset(stmt);
    return names;
}

// Answers are kept per lowercased name until a schema change or a close.
bool Connection::isTable(const QString& name) {
    const QString key = name.toLower();
    auto it = m_isTable.constFind(key);
    if (it != m_isTable.constEnd()) return *it;
    const bool table =
        scalar(QStringLiteral("select count(*) from sqlite_master where type='table' and name=:a collate nocase"),
               {{QStringLiteral("a"), name}})
            .toInt() > 0;
    m_isTable.insert(key, table);
    return table;
}

QStringList Connection::columnNames(const QString& tableOrView) {
    QStringList names;
    sqlite3_stmt* stmt =
        prepare(QStringLiteral("select * from ") + CheckedSqlName(tableOrView) + QStringLiteral(" limit 0"));
    const int n = sqlite3_column_count(stmt);
    for (int i = 0; i < n; ++i) names << QString::fromUtf8(sqlite3_column_name(stmt, i));
    sqlite3_reset(stmt);
    return names;
}

void Connection::begin() {
    if (m_inTransaction) throw DbError(QStringLiteral("事务不能嵌套"));
    // An immediate begin takes the write lock at once, so a busy database fails here, after the
    // busy timeout, rather than midway through the work.
    execute(QStringLiteral("begin immediate"));
    m_inTransaction = true;
}

void Connection::commit() {
    if (!m_inTransaction) throw DbError(QStringLiteral("没有活动的事务"));
    execute(QStringLiteral("commit"));
    m_inTransaction = false;
}

void Connection::rollback() {
    if (!m_inTransaction) return;
    // The flag is cleared first, and a failing rollback is ignored.
    m_inTransaction = false;
    if (m_db) sqlite3_exec(m_db, "rollback", nullptr, nullptr, nullptr);
}

Transaction::Transaction(Connection& con) : m_con(con) { m_con.begin(); }

Transaction::~Transaction() {
    // If commit throws, m_done stays false and the destructor rolls back.
    if (!m_done) m_con.rollback();
}

void Transaction::commit() {
    m_con.commit();
    m_done = true;
}

QuickCommits::QuickCommits(Connection& con) : m_con(con) {
    // Inside a running transaction the guard leaves the setting alone and does not restore it
    // later.
    if (m_con.inTransaction()) return;
    m_level = m_con.scalar(QStringLiteral("pragma synchronous")).toInt();
    m_con.execute(QStringLiteral("pragma synchronous=normal"));
    m_on = true;
}

QuickCommits::~QuickCommits() {
    if (!m_on) return;
    try {
        // Restores the level that was read when the guard was made.
        m_con.execute(QStringLiteral("pragma synchronous=") + QString::number(m_level));
    } catch (const DbError&) {
        // The connection is gone with its setting.
    }
}
