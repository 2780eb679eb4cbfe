/*
 * Implements the SQLite layer: plain names and date text for SQL, per-process locks that keep two
 * programs off one file, the checks a file must pass before use, and the Connection with its cache
 * of compiled statements and per-table writers, its transactions, Field's conversions and DataSet.
 * Connection::open takes the side lock and then the file lock, checks that the file can be
 * written, its header and its tables, runs the owner's check and only then switches the file to
 * WAL. Statements live in m_cache keyed by their text, and writers point into it; finalizeAll
 * clears both at once, so an entry is taken only after any call that may add one. DataSet gets its
 * rows statement and columns through dataSetStatement and columnsOf and writes back through
 * insertRow and updateRow. A paged DataSet keeps only rowids and reads pages of rows by rowid, or
 * steps a statement of its own, or reads group by group, each with statements it prepares and
 * finalizes itself.
 */
#include "platform/database.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <cerrno>
#include <cmath>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Statements kept compiled per connection; more are dropped all at once.
constexpr size_t kMaxStatements = 512;

// No escaping is done here: it serves names already limited to letters, digits and underscores,
// such as those CheckedSqlName passes or the table editableTable matched. quotedColumn doubles
// quotes first.
QString quoted(const QString& name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// A result column's name for SQL text; it may be any text.
QString quotedColumn(const QString& name) {
    // Doubling each quote is SQL's escape inside a quoted identifier, so a result name a"b becomes
    // "a""b".
    QString escaped = name;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return quoted(escaped);
}

// How many times SQLite compiled stmt again since it was prepared; columnsOf compares it with a
// stored count to notice a schema change.
int compilations(sqlite3_stmt* stmt) { return sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_REPREPARE, 0); }

} // namespace

const QString& CheckedSqlName(const QString& name) {
    bool plain = !name.isEmpty() && !name[0].isDigit();
    // Empty names and names with a leading digit fail at once. The loop then requires every
    // character to be ASCII and a letter, digit or underscore, so "Sales_2" passes while "2x", "a
    // b" and non-ASCII letters throw.
    for (const QChar c : name)
        plain = plain && c.unicode() < 0x80 && (c.isLetterOrNumber() || c == QLatin1Char('_'));
    if (!plain) throw DbError(QStringLiteral("无效的名称: ") + name);
    // The same reference is returned, so callers can check a name inline while building SQL text,
    // as writer and checkContent do.
    return name;
}

// The hash keys are views into m_names, which is why the lists are never changed after this
// constructor.
ColumnSet::ColumnSet(const QStringList& names, const QStringList& types) : m_names(names), m_types(types) {
    m_index.reserve(m_names.size());
    for (int i = 0; i < m_names.size(); ++i) {
        const Key key{m_names.at(i)};
        // Only the first of names differing by case is indexed: with columns "id" and "ID",
        // indexOf("Id") gives 0.
        if (!m_index.contains(key)) m_index.insert(key, i);
    }
}

int ColumnSet::indexOf(QStringView name) const {
    // The view passed in is used only for this lookup; no key keeps it.
    const auto it = m_index.constFind(Key{name});
    return it == m_index.constEnd() ? -1 : *it;
}

size_t qHash(ColumnSet::Key k, size_t seed) noexcept {
    // Folded as the comparison folds, so names that differ only in case meet.
    size_t h = seed ^ 0xcbf29ce484222325ull;
    for (const QChar c : k.name) {
        char16_t u = c.unicode();
        if (u < 0x80) {
            // ASCII letters are folded by hand, the common case, without QChar's tables: 'Q'
            // (0x51) becomes 'q' (0x71).
            if (u >= 'A' && u <= 'Z') u += 'a' - 'A';
        } else {
            // Other units are folded one UTF-16 code unit at a time with QChar::toCaseFolded.
            u = c.toCaseFolded().unicode();
        }
        // Each folded unit is mixed in by xor then multiply, so "Price" and "PRICE" hash alike and
        // land in the same bucket.
        h = (h ^ u) * 0x100000001b3ull;
    }
    return h;
}

// Fixed width and no zone: the text order of these strings is time order. Seconds are kept,
// milliseconds dropped.
QString DbDateTimeText(const QDateTime& dt) { return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

// A date is stored as midnight in the same form, so dates and date-times compare within one
// column.
QString DbDateText(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"); }

QDateTime DbParseDateTime(const QString& text) {
    const QString t = text.trimmed();
    // Blank text is no value: an invalid QDateTime, as Field::asDateTime gives for null.
    if (t.isEmpty()) return {};
    // Only the first 19 characters are read, so text such as "yyyy-MM-dd HH:mm:ss.zzz" still
    // parses, its milliseconds dropped.
    QDateTime dt = QDateTime::fromString(t.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (dt.isValid()) return dt;
    // A date whose time part did not read falls back to midnight of that date.
    const QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    if (d.isValid()) return QDateTime(d, QTime(0, 0));
    // What neither stored form reads is tried as ISO text; failing that, the result is an invalid
    // QDateTime.
    return QDateTime::fromString(t, Qt::ISODate);
}

bool IsBusy(const std::exception& e) {
    const auto* db = dynamic_cast<const DbError*>(&e);
    // True only for a DbError classed Busy; any other exception type is not busy.
    return db && db->failure() == DbFailure::Busy;
}

QString FailureCause(const std::exception& e) {
    const auto* db = dynamic_cast<const DbError*>(&e);
    if (!db) return {};
    // Only Other and Busy give empty text; every other failure's message names its cause and is
    // shown.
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
    // Busy wins over the operation's message; otherwise the cause, when there is one, follows a
    // full-width colon.
    return cause.isEmpty() ? operationMessage : operationMessage + QStringLiteral("：") + cause;
}

namespace {

QString systemError() {
    // Reads errno at the moment of the call, which is why lockFailed sets errno back before
    // calling it.
    return QString::fromLocal8Bit(std::strerror(errno));
}

// SQLite's failure rc on db (running sql, when given) as the user reads it. SQLite's own text goes into the
// detail only; a trigger's raise() speaks the schema's own words and is kept.
DbError sqliteError(int rc, sqlite3* db, const QString& sql = {}) {
    // db is null when there is no handle; then a fixed not-connected text is used.
    const QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("数据库未连接");
    const QString detail = sql.isEmpty() ? text : text + QStringLiteral(" [") + sql + QLatin1Char(']');
    // The low byte is the primary code, so an extended code such as SQLITE_BUSY_SNAPSHOT or
    // SQLITE_IOERR_WRITE lands in its family; openHandle turns extended codes on.
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DbError(kDatabaseBusyMessage, DbFailure::Busy, detail);
    case SQLITE_FULL:
    // Every I/O error is reported with the disk-full message, not only SQLITE_FULL.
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
    // The full extended code is compared here, so only a trigger's raise() adds SQLite's text to
    // the message; other constraint failures show the generic text, with SQLite's text in the
    // detail only.
    return DbError(rc == SQLITE_CONSTRAINT_TRIGGER ? failed + QStringLiteral("：") + text : failed,
                   DbFailure::Other, detail);
}

// One lock per process and key, with the number of connections that share it.
struct HeldLock {
    // A descriptor holding the flock; it is closed when users falls to zero.
    int fd = -1;
    // Connections of this process that share the lock.
    int users = 0;
    QString path; // the name the file was opened by first
};

// Guards both maps; DatabaseFileLock holds it for all of its taking and releasing, so two threads
// never interleave them.
std::mutex g_locksMutex;

// Keyed by lockKey, the canonical path, so two spellings of one file share an entry.
std::map<QString, HeldLock>& sideLocks() {
    static std::map<QString, HeldLock> locks;
    return locks;
}

// Keyed by device and inode, so one file reached by different names counts once.
std::map<std::pair<quint64, quint64>, HeldLock>& fileLocks() {
    static std::map<std::pair<quint64, quint64>, HeldLock> locks;
    return locks;
}

QString lockKey(const QString& databasePath) {
    const QFileInfo info(databasePath);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist; the absolute path then keeps a
    // usable key.
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

QByteArray lockFileName(const QString& key) {
    // A lock file beside the database, so programs agree on the database without locking SQLite's
    // own file first.
    return QFile::encodeName(key + QStringLiteral("-lock"));
}

[[noreturn]] void lockFailed(const QString& key, int err) {
    // EWOULDBLOCK is the flock held by another process: the in-use error. Any other number is put
    // back into errno so systemError names it.
    if (err == EWOULDBLOCK) throw DbError(kInUseMessage, DbFailure::InUse);
    errno = err;
    throw DbError(QStringLiteral("无法锁定数据库文件: ") + key + QStringLiteral(" (") + systemError() +
                  QLatin1Char(')'));
}

// An exclusive flock on a descriptor of file (created when asked), or the error number; EINTR is tried again.
int lockedDescriptor(const QByteArray& file, int flags, int* err) {
    // 0600 applies only when O_CREAT creates the side file; O_CLOEXEC keeps the descriptor, and
    // its lock, out of child processes.
    const int fd = ::open(file.constData(), flags | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) {
        *err = errno;
        return -1;
    }
    int rc;
    // LOCK_NB makes a held lock fail at once with EWOULDBLOCK rather than wait; only an
    // interrupted call is tried again.
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    // errno is saved before close, which may change it.
    if (rc != 0) {
        *err = errno;
        ::close(fd);
        return -1;
    }
    return fd;
}

bool sameFile(int fd, const QByteArray& file, struct stat* opened) {
    struct stat named {};
    // True when the descriptor and the name now reach the same inode on the same device; opened
    // receives the descriptor's stat.
    return ::fstat(fd, opened) == 0 && ::stat(file.constData(), &named) == 0 &&
           opened->st_dev == named.st_dev && opened->st_ino == named.st_ino;
}

void takeSideLock(const QString& key) {
    auto& held = sideLocks();
    // Another connection of this process only counts up: flock is per open file description, so
    // opening and locking again would fail against this process's own lock.
    if (auto it = held.find(key); it != held.end()) {
        ++it->second.users;
        return;
    }
    const QByteArray file = lockFileName(key);
    // Repeats until the descriptor locked is the file the name stands for; each failed try closes
    // its descriptor.
    for (;;) {
        int err = 0;
        const int fd = lockedDescriptor(file, O_RDONLY | O_CREAT, &err);
        if (fd < 0) lockFailed(key, err);
        // The program that held the lock removes its file before letting go; a lock on a removed file keeps
        // nobody out, so lock the file the name stands for now.
        struct stat opened {};
        if (sameFile(fd, file, &opened)) {
            // The side lock keeps no path; it is found again by key.
            held.emplace(key, HeldLock{fd, 1, {}});
            return;
        }
        ::close(fd);
    }
}

void releaseSideLock(const QString& key) {
    auto& held = sideLocks();
    auto it = held.find(key);
    // Only the last user removes the file and closes. Unlinking before closing means a waiter that
    // then locks the old inode sees, by sameFile, that the name no longer leads to it.
    if (it == held.end() || --it->second.users > 0) return;
    ::unlink(lockFileName(key).constData());
    ::close(it->second.fd);
    held.erase(it);
}

// The lock on the database file itself. Its descriptor is closed only when no connection of this program is
// left on the file: closing any descriptor of a file drops the fcntl locks SQLite holds on it.
std::pair<quint64, quint64> takeFileLock(const QString& path, const QString& key, QString* openedAs) {
    const QByteArray file = QFile::encodeName(path);
    auto& held = fileLocks();
    for (;;) {
        struct stat named {};
        // The database file is never created here: stat fails for a missing file and lockFailed
        // throws.
        if (::stat(file.constData(), &named) != 0) lockFailed(key, errno);
        const std::pair<quint64, quint64> id{quint64(named.st_dev), quint64(named.st_ino)};
        // This process already holds the inode: the lock is shared and the first name reported, so
        // SQLite opens one name and keeps one log.
        if (auto it = held.find(id); it != held.end()) {
            ++it->second.users;
            *openedAs = it->second.path;
            return id;
        }
        int err = 0;
        // Read-only is enough for flock; the descriptor is held only for the lock.
        const int fd = lockedDescriptor(file, O_RDONLY, &err);
        if (fd < 0) lockFailed(key, err);
        // Replaced in between (a restore renames a new file into place): lock the one named now.
        struct stat opened {};
        // Both the name and the inode first seen must match the descriptor; a file renamed into
        // place in between fails this, and the loop starts over with a fresh stat.
        if (sameFile(fd, file, &opened) && opened.st_ino == named.st_ino && opened.st_dev == named.st_dev) {
            held.emplace(id, HeldLock{fd, 1, path});
            *openedAs = path;
            return id;
        }
        ::close(fd);
    }
}

void releaseFileLock(const std::pair<quint64, quint64>& id) {
    auto& held = fileLocks();
    auto it = held.find(id);
    // Unknown ids are ignored; the descriptor closes only with the last user, for the reason
    // above.
    if (it == held.end() || --it->second.users > 0) return;
    ::close(it->second.fd);
    held.erase(it);
}

quint32 bigEndian(const QByteArray& bytes, int at, int size) {
    quint32 v = 0;
    // Big-endian, as the SQLite header stores its integers: the bytes 0x10 0x00 give 4096.
    for (int i = 0; i < size; ++i)
        v = v << 8 | quint8(bytes[at + i]);
    return v;
}

// The file's first hundred bytes: an SQLite file, a page size SQLite writes, and, when the header's page
// count is current, as many pages in the file as it says. A write-ahead log with frames may hold pages the
// file does not have yet.
void checkHeader(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("无法读取数据库文件: ") + path + QStringLiteral(" (") + f.errorString() +
                      QLatin1Char(')'));
    // The size is taken before reading, from the file as it stands.
    const qint64 size = f.size();
    const QByteArray header = f.read(100);
    // Sixteen bytes: the fifteen visible characters and the zero byte after them that the header
    // stores.
    static const QByteArray magic("SQLite format 3", 16);
    // The smallest SQLite file is one page of 512 bytes; anything shorter, an empty file above all, is none.
    if (size < 512 || header.size() < 100 || !header.startsWith(magic))
        throw DbError(kNotDatabaseMessage, DbFailure::NotDatabase);
    // The page size at offset 16; the value 1 stands for 65536, which two bytes cannot hold.
    const quint32 field = bigEndian(header, 16, 2);
    const quint32 pageSize = field == 1 ? 65536 : field;
    // x & (x - 1) is zero only for powers of two: 4096 & 4095 is 0, 3000 & 2999 is not.
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0)
        throw DbError(kDatabaseDamagedMessage, DbFailure::Damaged, QStringLiteral("page size"));
    // Offset 28 holds the database size in pages.
    const quint32 pages = bigEndian(header, 28, 4);
    // The count is used only when the number at 92 equals the change counter at 24; otherwise the
    // header's count may be stale.
    const bool countCurrent = pages > 0 && bigEndian(header, 92, 4) == bigEndian(header, 24, 4);
    // E.g. 10 pages of 4096 need 40960 bytes, so a 36864-byte file is short unless its log has
    // data; QFileInfo gives 0 for a missing -wal file too.
    if (countCurrent && size < qint64(pages) * pageSize &&
        QFileInfo(path + QStringLiteral("-wal")).size() == 0)
        throw DbError(kDatabaseDamagedMessage, DbFailure::Damaged,
                      QStringLiteral("file shorter than its pages"));
}

// Refused before SQLite opens it: a file or a folder this program may not write. SQLite would open such a
// file read-only and fail only at the first write.
void checkWritable(const QString& path) {
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    // access() checks for the real user; the folder matters because SQLite creates its -wal and
    // -shm files beside the database.
    if (::access(QFile::encodeName(path).constData(), W_OK) != 0 || ::access(folder.constData(), W_OK) != 0)
        throw DbError(kReadOnlyMessage, DbFailure::ReadOnly, systemError());
}

// What SQLite says when it opens or first reads a file, before it is in use.
DbError refusal(int rc, sqlite3* db) {
    const DbError e = sqliteError(rc, db);
    // At open, SQLITE_NOTADB is reported as not a database rather than as damage, with SQLite's
    // text kept as detail.
    if ((rc & 0xff) == SQLITE_NOTADB) return DbError(kNotDatabaseMessage, DbFailure::NotDatabase, e.what());
    return e;
}

QStringList rows(sqlite3* db, const QByteArray& sql) {
    QStringList result;
    sqlite3_stmt* stmt = nullptr;
    // A failed prepare leaves rc as its error and stmt null; a failed step ends the loop with its
    // code.
    int rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr);
    if (rc == SQLITE_OK)
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            result << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    // The error is built before finalize, while sqlite3_errmsg still speaks of this statement.
    const DbError error = refusal(rc, db);
    sqlite3_finalize(stmt);
    // Only SQLITE_DONE is success; any other code throws, even after rows were read.
    if (rc != SQLITE_DONE) throw error;
    return result;
}

// Reads only, and only what costs the same on a new file and a ten-year-old one: the schema, which SQLite
// parses whole, the names of the tables, and the first pages of each table named.
void checkContent(sqlite3* db, const QStringList& requiredTables) {
    // Names are compared ignoring case, as SQLite treats table names.
    const QStringList tables = rows(db, "select name from sqlite_master where type='table'");
    QStringList missing;
    for (const QString& name : requiredTables)
        if (!tables.contains(name, Qt::CaseInsensitive)) missing << name;
    // Every missing table is named in one error. Afterwards each required name must also pass
    // CheckedSqlName, since it goes into SQL text, and a damaged first page surfaces through rows
    // as Damaged.
    if (!missing.isEmpty())
        throw DbError(QStringLiteral("所选文件不是本系统的数据库，缺少数据表: ") +
                          missing.join(QLatin1Char(',')),
                      DbFailure::MissingTables);
    // Not indexed: the table's own pages, not those of its smallest index.
    for (const QString& name : requiredTables)
        rows(db, "select 1 from " + CheckedSqlName(name).toUtf8() + " not indexed limit 1");
}

} // namespace

DatabaseFileLock::DatabaseFileLock(const QString& databasePath) : m_key(lockKey(databasePath)) {
    // The side lock comes first and is given back if the file lock throws, so a failed
    // construction leaves no count behind.
    std::lock_guard guard(g_locksMutex);
    takeSideLock(m_key);
    try {
        m_file = takeFileLock(databasePath, m_key, &m_openedAs);
    } catch (...) {
        releaseSideLock(m_key);
        throw;
    }
}

DatabaseFileLock::~DatabaseFileLock() {
    // Released in the reverse order of taking.
    std::lock_guard guard(g_locksMutex);
    releaseFileLock(m_file);
    releaseSideLock(m_key);
}

void CheckDatabaseFile(const QString& path, const QStringList& requiredTables) {
    const QFileInfo info(path);
    if (path.trimmed().isEmpty() || !info.exists() || !info.isFile())
        throw DbError(QStringLiteral("数据库文件不存在: %1").arg(path));
    checkHeader(path);
    sqlite3* db = nullptr;
    // SQLite may give a handle even when opening fails; the catch closes it either way.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    try {
        if (rc != SQLITE_OK) throw refusal(rc, db);
        // quick_check gives the single row "ok" when it finds nothing; any other rows mean damage.
        if (rows(db, "pragma quick_check") != QStringList{QStringLiteral("ok")})
            throw DbError(kDatabaseDamagedMessage, DbFailure::Damaged, QStringLiteral("quick_check"));
        checkContent(db, requiredTables);
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    sqlite3_close(db);
}

Connection::~Connection() {
    // Closing finalizes statements, rolls back an open transaction and releases both locks.
    close();
}

void Connection::openHandle(const QString& path, int flags) {
    sqlite3* db = nullptr;
    // SQLITE_OPEN_FULLMUTEX serializes use of the handle across threads. A failed open may still
    // leave a handle, closed after its error text is read.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const DbError e = refusal(rc, db);
        sqlite3_close(db);
        throw e;
    }
    m_db = db;
    m_path = path;
    // Extended codes let sqliteError tell a trigger's failure from other constraint failures.
    sqlite3_extended_result_codes(m_db, 1);
    // Five seconds is the default wait on a busy lock; setBusyTimeout changes it.
    sqlite3_busy_timeout(m_db, 5000);
}

void Connection::open(const QString& path, const QStringList& requiredTables, const FileCheck& check) {
    // Closing first drops any earlier file with its statements and locks.
    close();
    const QFileInfo info(path);
    if (path.trimmed().isEmpty() || !info.exists() || !info.isFile())
        throw DbError(QStringLiteral("数据库文件不存在: %1").arg(path));
    // Locked first, so that a file another program works on is neither examined nor touched.
    m_lock = std::make_unique<DatabaseFileLock>(path);
    try {
        // Both checks come before SQLite opens the file: writability, then the header.
        checkWritable(path);
        checkHeader(path);
        // SQLite names the log after the name it opens: one name, so one log, per file in this program.
        openHandle(m_lock->openedAs(), SQLITE_OPEN_READWRITE);
        // The handle uses the name the file was first opened by; path() gives the caller's
        // spelling.
        m_path = path;
        // A refused file in WAL mode keeps its log as it found it.
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // Reads only, so a file refused here is left as it was.
        checkContent(m_db, requiredTables);
        // Room for the goods index a year's line list reads; a larger cache makes SQLite sort a year's lines
        // for a ranking in larger runs in memory, which is slower.
        execute(QStringLiteral("pragma cache_size=-8000"));
        // The owner's check runs on this open connection, which can already run statements, before
        // WAL is switched on.
        if (!check || check(*this)) accept();
    } catch (...) {
        // Any throw from the lock onward closes the handle and releases the locks.
        close();
        throw;
    }
}

void Connection::accept() {
    if (!m_db) throw DbError(QStringLiteral("数据库未连接"));
    if (m_accepted) return;
    execute(QStringLiteral("pragma journal_mode=wal"));
    // Checkpoint on close is on again, so closing an accepted file folds its log back in.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    m_accepted = true;
}

void Connection::create(const QString& path) {
    close();
    // An existing path is refused before anything is done; O_EXCL below also refuses a file that
    // appears in between.
    if (path.trimmed().isEmpty() || QFileInfo::exists(path))
        throw DbError(QStringLiteral("文件已存在: ") + path);
    // Created empty with mode 0600; SQLite takes a zero-length file as an empty database, so no
    // header check is run on it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        throw DbError(QStringLiteral("无法创建数据库文件: ") + path + QStringLiteral(" (") + systemError() +
                      QLatin1Char(')'));
    ::close(fd);
    try {
        m_lock = std::make_unique<DatabaseFileLock>(path);
        // SQLite gives its journal and side files the database file's mode.
        openHandle(path, SQLITE_OPEN_READWRITE);
        // A new file is accepted at once: no owner's check runs on it.
        accept();
    } catch (...) {
        close();
        // The file this call created is removed on failure, so a retry does not meet an existing
        // file.
        QFile::remove(path);
        throw;
    }
}

void Connection::setBusyTimeout(int ms) {
    // Without a handle nothing happens; the next open sets five seconds again.
    if (m_db) sqlite3_busy_timeout(m_db, ms);
}

void Connection::close() {
    // Reached with no handle too, to drop a lock taken before openHandle failed.
    if (!m_db) {
        m_lock.reset();
        return;
    }
    // Statements first: sqlite3_close_v2 would otherwise keep the handle alive until each is
    // finalized.
    finalizeAll();
    // The rollback's result is ignored; the flag is cleared either way.
    if (m_inTransaction) sqlite3_exec(m_db, "rollback", nullptr, nullptr, nullptr);
    m_inTransaction = false;
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_accepted = false;
    // The answers belong to this file; another may have another schema.
    m_isTable.clear();
    // The locks go last, once SQLite has let go of the file; the file lock's descriptor is closed
    // with its last user.
    m_lock.reset();
}

// Null statements are allowed by sqlite3_finalize. Every writer points into the cache, so both go;
// statements that DataSet pages prepare themselves are not in the cache and stay.
void Connection::finalizeAll() {
    for (auto& [sql, entry] : m_cache)
        sqlite3_finalize(entry.stmt);
    m_cache.clear();
    m_writers.clear();
}

void Connection::makeRoom(size_t entries) {
    // E.g. with 511 entries, asking room for 2 passes 512 and clears everything first.
    if (m_cache.size() + entries > kMaxStatements) finalizeAll();
}

void Connection::fail(const QString& what) const {
    // Reads the handle's latest error code, so it must follow the failing call directly; without a
    // handle it reports SQLITE_ERROR.
    throw error(m_db ? sqlite3_errcode(m_db) : SQLITE_ERROR, what);
}

DbError Connection::error(int rc, const QString& sql) const {
    return sqliteError(rc, m_db, sql);
}

Connection::Statement& Connection::compiled(const QString& sql) {
    // compiled never makes room itself: callers call makeRoom before taking an entry, so
    // finalizeAll cannot run while they hold it.
    if (!m_db) throw DbError(QStringLiteral("数据库未连接"));
    auto it = m_cache.find(sql);
    // A cached statement is reset with its bindings cleared, so every caller starts with all
    // parameters NULL. An entry with a null stmt is one dataSetStatement made for a text run only
    // through its rows statement.
    if (it != m_cache.end() && it->second.stmt) {
        sqlite3_reset(it->second.stmt);
        sqlite3_clear_bindings(it->second.stmt);
        return it->second;
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    // PERSISTENT tells SQLite the statement is kept and reused. Only the first statement of the
    // text is compiled; the tail is not run.
    if (sqlite3_prepare_v3(m_db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                           &tail) != SQLITE_OK)
        fail(sql);
    // Text of only whitespace or comments compiles to no statement.
    if (!stmt) throw DbError(QStringLiteral("空语句"));
    // An entry with a null stmt is filled in; otherwise operator[] adds one.
    Statement& entry = it != m_cache.end() ? it->second : m_cache[sql];
    entry.stmt = stmt;
    // The first six characters, lower-cased, decide: "  DROP TABLE x" gives "drop t", a schema
    // change; "alter " needs its space.
    const QString head = sql.trimmed().left(6).toLower();
    entry.changesSchema = head == QLatin1String("create") || head == QLatin1String("alter ") ||
                          head.startsWith(QLatin1String("drop"));
    return entry;
}

sqlite3_stmt* Connection::prepare(const QString& sql) {
    // Room is made only for a text not yet cached, so reuse never empties the cache.
    if (!m_cache.contains(sql)) makeRoom(1);
    return compiled(sql).stmt;
}

// Maps Qt types onto SQLite's storage classes: bool and integer types as 64-bit integers, floating
// types as doubles, dates and date-times as the stored text, byte arrays as blobs, anything else
// through toString as UTF-8 text.
static void bindValue(sqlite3_stmt* stmt, int i, const QVariant& v) {
    // An invalid variant and a null one both bind NULL.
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
        // Thrown with the statement partly bound; compiled resets and clears it before its next
        // use.
        if (!std::isfinite(d)) throw DbError(QStringLiteral("无效数值"));
        sqlite3_bind_double(stmt, i, d);
        break;
    }
    case QMetaType::QDateTime: {
        const QByteArray t = DbDateTimeText(v.toDateTime()).toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, needed because t ends with this block.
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
    // Binds by name, matching each named parameter case-insensitively against params; a parameter
    // no entry names stays NULL after compiled's clear. A name used twice in the text has one
    // index, so it is bound once.
    const int n = sqlite3_bind_parameter_count(stmt);
    for (int i = 1; i <= n; ++i) {
        const char* name = sqlite3_bind_parameter_name(stmt, i);
        // An anonymous ? has no name and is skipped.
        if (!name) continue;
        // name + 1 drops the one-character prefix: ":code" gives "code". The positional test below
        // then spares the scan when params list the names in text order, as {{"a",…},{"b",…}} for
        // ":a … :b".
        const QLatin1String key(name + 1);
        // Parameters are mostly given in the order they appear.
        if (i <= params.size() && params[i - 1].first.compare(key, Qt::CaseInsensitive) == 0) {
            bindValue(stmt, i, params[i - 1].second);
            continue;
        }
        // Otherwise the first entry with that name wins.
        for (const auto& [pname, value] : params) {
            if (pname.compare(key, Qt::CaseInsensitive) == 0) {
                bindValue(stmt, i, value);
                break;
            }
        }
    }
}

int Connection::execute(const QString& sql, const SqlParams& params) {
    if (!m_cache.contains(sql)) makeRoom(1);
    Statement& entry = compiled(sql);
    sqlite3_stmt* stmt = entry.stmt;
    bind(stmt, params);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        const DbError e = error(rc, sql);
        sqlite3_reset(stmt);
        throw e;
    }
    // Read before the reset; sqlite3_changes counts rows of the most recent insert, update or
    // delete on this handle.
    const int changes = sqlite3_changes(m_db);
    sqlite3_reset(stmt);
    // entry is not touched after finalizeAll, which destroys it.
    if (entry.changesSchema) {
        // A cached select would report its old columns until it is stepped again: start afresh.
        finalizeAll();
        // A created or dropped table changes isTable's answers.
        m_isTable.clear();
    }
    return changes;
}

static QVariant columnValue(sqlite3_stmt* stmt, int i) {
    // Goes by the value's storage class, not the declared type: integers as qint64, reals as
    // double, text as QString, blobs as QByteArray, NULL as an invalid QVariant. Text is read with
    // its byte length.
    switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(stmt, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, i));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)),
                                          sqlite3_column_bytes(stmt, i)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, i)),
                                   sqlite3_column_bytes(stmt, i)));
    default:
        return QVariant();
    }
}

const std::shared_ptr<const ColumnSet>& Connection::columnsOf(Columns& cache, sqlite3_stmt* stmt,
                                                              int hidden) {
    // Another program may change the schema; SQLite then compiles the statement again, and its columns
    // are read again.
    const int now = compilations(stmt);
    const int n = sqlite3_column_count(stmt);
    // A missing set, a new compilation count or a changed width rebuilds it; e.g. 6 columns with
    // hidden 1 make a set of 5 names.
    if (!cache.set || cache.compilation != now || cache.set->size() + hidden != n) {
        QStringList names, types;
        names.reserve(n - hidden);
        types.reserve(n - hidden);
        // Columns before hidden are left out; raw index hidden becomes column 0.
        for (int i = hidden; i < n; ++i) {
            names << QString::fromUtf8(sqlite3_column_name(stmt, i));
            types << QString::fromUtf8(sqlite3_column_decltype(stmt, i)).toUpper();
        }
        // A new shared object each time, so data sets holding the old set keep their columns
        // unchanged.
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
    // Read after the step, so a statement compiled again by it reports its new columns; an empty
    // result still gives its columns.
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
    // A pointer, so it can be taken again after finalizeAll clears the map.
    std::vector<Writer>* writers = &m_writers[table];
    for (Writer& w : *writers) {
        // A writer matches on kind and on column names in order, case included: {"a","b"} and
        // {"b","a"} make two writers.
        if (w.update != update || w.columns.size() != columns.size()) continue;
        bool same = true;
        for (int i = 0; same && i < columns.size(); ++i)
            same = w.columns[i] == columns[i].first;
        if (same) return w;
    }
    QStringList names;
    // Each name is checked before any SQL is built; the table name is checked too.
    for (const auto& [column, value] : columns)
        names << CheckedSqlName(column);
    QString sql;
    if (update) {
        QStringList sets;
        // Numbered places: columns a, b give set "a"=?1,"b"=?2 where rowid=?3, the positions
        // runWriter binds.
        for (int i = 0; i < names.size(); ++i)
            sets << quoted(names[i]) + QStringLiteral("=?") + QString::number(i + 1);
        sql = QStringLiteral("update ") + CheckedSqlName(table) + QStringLiteral(" set ") +
              sets.join(QLatin1Char(',')) + QStringLiteral(" where rowid=?") +
              QString::number(names.size() + 1);
    } else if (names.isEmpty()) {
        // No columns: a row of the table's defaults.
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
    // makeRoom's test done by hand, because finalizeAll also clears m_writers and the pointer
    // above must be taken again.
    if (!m_cache.contains(sql) && m_cache.size() + 1 > kMaxStatements) {
        finalizeAll();
        writers = &m_writers[table];
    }
    Statement& statement = compiled(sql);
    // The writer keeps a pointer into the cache entry; finalizeAll drops both together.
    writers->push_back(Writer{update, names, &statement});
    return writers->back();
}

void Connection::runWriter(const Writer& w, const SqlParams& columns, const QVariant& rowid) {
    sqlite3_stmt* stmt = w.statement->stmt;
    // Reset first because the statement may be left unreset by an earlier step elsewhere; binding
    // is by position only.
    sqlite3_reset(stmt);
    // Column i binds to ?(i + 1), in the order writer built the text.
    for (int i = 0; i < columns.size(); ++i)
        bindValue(stmt, i + 1, columns[i].second);
    // An invalid rowid marks an insert: nothing follows the columns.
    if (rowid.isValid()) bindValue(stmt, int(columns.size()) + 1, rowid);
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) {
        // The statement's own text serves as the detail of the error.
        const DbError e = error(rc, QString::fromUtf8(sqlite3_sql(stmt)));
        sqlite3_reset(stmt);
        throw e;
    }
    sqlite3_reset(stmt);
    // Bindings are cleared so the statement keeps no copies of the last values.
    sqlite3_clear_bindings(stmt);
}

void Connection::insertRow(const QString& table, const SqlParams& columns) {
    if (!m_db) throw DbError(QStringLiteral("数据库未连接"));
    runWriter(writer(table, columns, false), columns, QVariant());
}

void Connection::updateRow(const QString& table, qint64 rowid, const SqlParams& columns) {
    if (!m_db) throw DbError(QStringLiteral("数据库未连接"));
    // No changed columns: nothing is run or cached.
    if (columns.isEmpty()) return;
    runWriter(writer(table, columns, true), columns, rowid);
}

QString Connection::editableTable(const QString& select) {
    // Only select * from one plain name, with an optional tail starting with where or order,
    // counts as editable; column lists, joins or a limit with neither keyword make the set
    // read-only.
    static const QRegularExpression singleTable(
        QStringLiteral("^\\s*select\\s+\\*\\s+from\\s+([A-Za-z_][A-Za-z0-9_]*)"
                       "(\\s+(where|order)\\b.*)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = singleTable.match(select);
    // The name must also be a table, so a view matching the pattern stays read-only.
    return m.hasMatch() && isTable(m.captured(1)) ? m.captured(1) : QString();
}

Connection::Statement& Connection::dataSetStatement(const QString& sql) {
    auto it = m_cache.find(sql);
    if (it != m_cache.end() && it->second.rows) {
        Statement& entry = it->second;
        // A text opened before has its rows statement reset and cleared, ready for the set's
        // params.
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
        // The rowid goes in place of the first *, the one the pattern put after select: "select *
        // from stock where qty>0" becomes "select rowid as __rowid__, * from stock where qty>0".
        rowsSql = sql.left(star) + QStringLiteral("rowid as __rowid__, *") + sql.mid(star + 1);
    }
    // Room for both entries before either is added, so rows survives the m_cache[sql] below.
    // Without a table the two texts are equal and entry.rows points at its own entry.
    makeRoom(2);
    Statement& rows = compiled(rowsSql);
    Statement& entry = m_cache[sql];
    entry.rows = &rows;
    entry.table = table;
    return entry;
}

QVariant Connection::scalar(const QString& sql, const SqlParams& params) {
    // prepare resets and clears the statement, so any parameter not in params is NULL.
    sqlite3_stmt* stmt = prepare(sql);
    bind(stmt, params);
    const int rc = sqlite3_step(stmt);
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

// 0 without a handle; otherwise the rowid of this handle's latest insert.
qint64 Connection::lastInsertRowId() const { return m_db ? sqlite3_last_insert_rowid(m_db) : 0; }

// E.g. data_version 3 and 17 total changes give 3 shifted left 32 bits plus 17; either moving
// changes the stamp.
qint64 Connection::changeStamp() {
    if (!m_db) return 0;
    // data_version moves with other connections' commits, total_changes with this one's.
    return (scalar(QStringLiteral("pragma data_version")).toLongLong() << 32) + sqlite3_total_changes64(m_db);
}

QStringList Connection::tableAndViewNames() {
    QStringList names;
    sqlite3_stmt* stmt = prepare(QStringLiteral(
        "select name from sqlite_master where type in ('table','view') and name not like 'sqlite%' order by name"));
    // 'sqlite%' takes out SQLite's own tables; like ignores ASCII case.
    while (sqlite3_step(stmt) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_reset(stmt);
    return names;
}

bool Connection::isTable(const QString& name) {
    const QString key = name.toLower();
    // Answers are kept by lower-cased name until close or a schema-changing execute clears them; a
    // view or an unknown name is kept as false.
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
    // limit 0 compiles the select without reading a row; the names come from the compiled
    // statement, which stays cached.
    const int n = sqlite3_column_count(stmt);
    for (int i = 0; i < n; ++i) names << QString::fromUtf8(sqlite3_column_name(stmt, i));
    sqlite3_reset(stmt);
    return names;
}

void Connection::begin() {
    // Only one level. begin immediate takes the write lock at once, so the wait, under the busy
    // timeout, happens here and not at the first write.
    if (m_inTransaction) throw DbError(QStringLiteral("事务不能嵌套"));
    execute(QStringLiteral("begin immediate"));
    // Set only after begin succeeded.
    m_inTransaction = true;
}

void Connection::commit() {
    if (!m_inTransaction) throw DbError(QStringLiteral("没有活动的事务"));
    // A failed commit throws before the flag is cleared, so the caller can still roll back.
    execute(QStringLiteral("commit"));
    m_inTransaction = false;
}

void Connection::rollback() {
    if (!m_inTransaction) return;
    // Cleared first and the result ignored, so rollback never throws and suits destructors.
    m_inTransaction = false;
    if (m_db) sqlite3_exec(m_db, "rollback", nullptr, nullptr, nullptr);
}

// begin may throw; then no Transaction exists and no rollback runs.
Transaction::Transaction(Connection& con) : m_con(con) { m_con.begin(); }

Transaction::~Transaction() {
    if (!m_done) m_con.rollback();
}

void Transaction::commit() {
    m_con.commit();
    // Set only after a successful commit; a commit that throws leaves it false, so the destructor
    // rolls back.
    m_done = true;
}

QuickCommits::QuickCommits(Connection& con) : m_con(con) {
    if (m_con.inTransaction()) return;
    // The level in force (0 off, 1 normal, 2 full, 3 extra) is read first and written back as that
    // number.
    m_level = m_con.scalar(QStringLiteral("pragma synchronous")).toInt();
    m_con.execute(QStringLiteral("pragma synchronous=normal"));
    m_on = true;
}

QuickCommits::~QuickCommits() {
    if (!m_on) return;
    try {
        m_con.execute(QStringLiteral("pragma synchronous=") + QString::number(m_level));
    } catch (const DbError&) {
        // The connection is gone with its setting.
    }
}

QString Field::asString() const {
    // Null gives empty text.
    if (isNull()) return {};
    if (m_v.typeId() == QMetaType::Double) {
        // Whole numbers read back without a decimal tail, as a text box would show them.
        const double d = m_v.toDouble();
        // A whole number under 1e15 shows without decimals: 12.0 as "12".
        if (d == double(qint64(d)) && qAbs(d) < 1e15) return QString::number(qint64(d));
        // Fifteen significant digits hide binary noise: 0.1 + 0.2 shows as "0.3".
        return QString::number(d, 'g', 15);
    }
    return m_v.toString();
}

double Field::asFloat() const {
    // Text that does not read as a number gives 0, as null does.
    if (isNull()) return 0.0;
    bool ok = false;
    const double d = m_v.toDouble(&ok);
    return ok ? d : 0.0;
}

// Narrowed from asLargeInt by a plain cast.
int Field::asInteger() const { return int(asLargeInt()); }

qint64 Field::asLargeInt() const {
    if (isNull()) return 0;
    // Doubles are cut toward zero: 2.9 gives 2.
    if (m_v.typeId() == QMetaType::Double) return qint64(m_v.toDouble());
    bool ok = false;
    const qint64 i = m_v.toLongLong(&ok);
    if (ok) return i;
    // Text that is not an integer, such as " 12.5 ", is read as a double and cut to 12; unreadable
    // text gives 0.
    const double d = m_v.toString().trimmed().toDouble(&ok);
    return ok ? qint64(d) : 0;
}

bool Field::asBoolean() const {
    if (isNull()) return false;
    if (m_v.typeId() == QMetaType::QString) {
        const QString s = m_v.toString().trimmed().toLower();
        // Only "1", "true" and "-1", after trimming and lower-casing, are true; "yes" is false.
        return s == QLatin1String("1") || s == QLatin1String("true") || s == QLatin1String("-1");
    }
    // Numbers are true when not zero.
    return m_v.toLongLong() != 0;
}

QDateTime Field::asDateTime() const {
    if (isNull()) return {};
    // A held QDateTime is returned as is; anything else is parsed as stored text.
    if (m_v.typeId() == QMetaType::QDateTime) return m_v.toDateTime();
    return DbParseDateTime(m_v.toString());
}

// Null gives an empty array.
QByteArray Field::asBytes() const { return isNull() ? QByteArray() : m_v.toByteArray(); }


// What a paged data set holds instead of all its rows.
struct DataSet::Pages {
    static constexpr int kRows = 64; // rows read at once
    static constexpr int kKept = 16; // pages held at once; more and all are dropped
    QString source;        // the statement whose rows these are, for aggregates
    // Filled by the count pass or by total() on demand, and cleared after any write.
    QHash<QString, double> totals; // by lower-case field
    // Kept together with groupTotalFields, the fields they were totalled for.
    std::optional<QList<GroupTotal>> groups;
    QStringList groupTotalFields;
    // An editable select: the rowids in order, pages of rows read by rowid, blob columns left out.
    bool keyed = false;
    // Rowids in display order: row r is keys[r].
    std::vector<qint64> keys;
    std::vector<bool> deferred; // by raw column
    // A fixed 64 places, all bound on every page read.
    QString pageSql;
    // Page number to its rows, rowid first; all are dropped once kKept pages are held.
    std::unordered_map<int, std::vector<std::vector<QVariant>>> pages;
    // Any other select: its own statement, stepped as far as the rows asked for.
    sqlite3_stmt* stmt = nullptr;
    std::vector<std::vector<QVariant>> rows;
    // Row count from the count pass, or the sum of the group counts.
    int count = 0;
    // Any other select in groups: one pass counts and totals the groups in the order of their first row; each
    // group's rows come from a statement of its own that keeps only them, stepped as far as they are looked at.
    struct Group {
        QVariant value;
        QByteArray key; // the value as stored: its type's digit, then its bytes
        int first = 0;  // the place of its first row among all the rows
        int count = 0;
        QList<double> totals; // of the fields in groupedFields
        sqlite3_stmt* stmt = nullptr;
        // Set at the first look, so a failed prepare is not tried again.
        bool started = false;
        std::vector<std::vector<QVariant>> rows;
    };
    bool groupedPass = false;
    std::vector<Group> grouped;
    QStringList groupedFields; // lower case
    QString groupSql;          // one group's rows, its value bound as :__group__
    // These statements are prepared outside the connection's cache, so they are finalized here and
    // finalizeAll never touches them.
    ~Pages() {
        if (stmt) sqlite3_finalize(stmt);
        for (Group& g : grouped)
            if (g.stmt) sqlite3_finalize(g.stmt);
    }
};

DataSet::DataSet(Connection* con, const QString& sql, QObject* parent) : QObject(parent), m_con(con), m_sql(sql) {}

DataSet::~DataSet() = default;

void DataSet::close() {
    // dataReset is emitted only when the set was open, so closing a closed set is quiet.
    const bool wasActive = active();
    m_state = State::Inactive;
    m_rows.clear();
    // Frees the memory of the rows, not just their count.
    m_rows.shrink_to_fit();
    m_pages.reset();
    m_columns.reset();
    m_table.clear();
    m_rowidColumn = -1;
    m_current = -1;
    m_eof = true;
    m_buffer.clear();
    m_changed.clear();
    if (wasActive) emit dataReset();
}

void DataSet::addSql(const QString& line) {
    // Joined by a newline; the text changes without closing, so an open set keeps its rows until
    // opened again.
    if (!m_sql.isEmpty()) m_sql += QLatin1Char('\n');
    m_sql += line;
}

void DataSet::setSql(const QString& sql) {
    close();
    m_sql = sql;
    // Parameters and sort order belong to the old text and are dropped.
    m_params.clear();
    m_order.clear();
}

void DataSet::setParam(const QString& name, const QVariant& value) {
    for (auto& p : m_params) {
        // Matched ignoring case, as bind matches them; an existing entry keeps its place and takes
        // the new value.
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
            p.second = value;
            return;
        }
    }
    m_params.append({name, value});
}

void DataSet::open() {
    if (!m_con) throw DbError(QStringLiteral("数据库未连接"));
    close();
    if (m_paged) {
        openPaged(nullptr);
        return;
    }
    // The rows statement: the text itself, or for an editable select the same select with the
    // rowid in front.
    Connection::Statement& entry = m_con->dataSetStatement(m_sql);
    sqlite3_stmt* stmt = entry.rows->stmt;
    m_con->bind(stmt, m_params);
    int rc;
    // All rows are read now, raw, with the rowid first when there is a table.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const int n = sqlite3_column_count(stmt);
        std::vector<QVariant> row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row.push_back(columnValue(stmt, i));
        m_rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) {
        const DbError e = m_con->error(rc, m_sql);
        sqlite3_reset(stmt);
        m_rows.clear();
        throw e;
    }
    m_table = entry.table;
    m_rowidColumn = m_table.isEmpty() ? -1 : 0;
    // m_table and m_rowidColumn are set before rawOffset() is asked; columns are read after
    // stepping, so a statement compiled again during the steps reports its new ones.
    m_columns = Connection::columnsOf(entry.fields, stmt, rawOffset());
    sqlite3_reset(stmt);
    m_state = State::Browse;
    // An empty result leaves no current row and eof set.
    m_current = m_rows.empty() ? -1 : 0;
    m_eof = m_rows.empty();
    emit dataReset();
}

// known, from sortBy, is the Pages of the same rows just closed; its counts and totals are used
// instead of being counted again.
void DataSet::openPaged(const Pages* known) {
    Connection::Statement& entry = m_con->dataSetStatement(m_sql);
    // The rows statement only tells the columns and its text; it is never stepped here.
    sqlite3_stmt* probe = entry.rows->stmt;
    const QString table = entry.table;
    const std::shared_ptr<const ColumnSet> columns = Connection::columnsOf(entry.fields, probe, table.isEmpty() ? 0 : 1);
    // For a table this is the rowid form of the select.
    const QString rowsSql = QString::fromUtf8(sqlite3_sql(probe));
    sqlite3_reset(probe);

    QString order;
    if (!m_order.isEmpty()) {
        // A leading minus means descending: "-price" gives "price" desc, quoted.
        const bool descending = m_order.startsWith(QLatin1Char('-'));
        order = quotedColumn(descending ? m_order.mid(1) : m_order) + (descending ? QStringLiteral(" desc") : QString());
    }
    // Grouped, the rows come group by group, the groups in the order of their first row, each group's rows
    // in their own order (or the sort's).
    const bool grouped = !m_groupField.isEmpty() && columns->indexOf(m_groupField) >= 0;
    // Wraps rows so each carries __n__, its place in the rows' own order, and __gr__, the least
    // __n__ of its group, applied only when the group field is a column; groups A, B, A on rows 1,
    // 2, 3 give __gr__ 1, 2, 1.
    const auto source = [&](const QString& rows) {
        if (!grouped) return rows;
        const QString numbered = QStringLiteral("select *, row_number() over () as __n__ from (") + rows + QLatin1Char(')');
        return QStringLiteral("select *, min(__n__) over (partition by ") + quotedColumn(m_groupField) +
               QStringLiteral(") as __gr__ from (") + numbered + QLatin1Char(')');
    };
    // The sort alone, for each group's own statement.
    const QString groupOrder = order.isEmpty() ? QString() : QStringLiteral(" order by ") + order;
    // With sort "price" the order is __gr__,"price",__n__: groups by first row, within a group by
    // price, ties in their original place.
    if (grouped) order = QStringLiteral("__gr__,") + (order.isEmpty() ? QString() : order + QLatin1Char(',')) + QStringLiteral("__n__");
    if (!order.isEmpty()) order.prepend(QStringLiteral(" order by "));
    auto pages = std::make_unique<Pages>();
    pages->source = rowsSql;
    if (known) {
        pages->totals = known->totals;
        pages->groups = known->groups;
    }
    // m_con->fail reads the handle's latest error, so it follows the failing step directly.
    const auto fail = [this](const QString& sql) { m_con->fail(sql); };
    if (!table.isEmpty()) {
        pages->keyed = true;
        static const QRegularExpression orderBy(QStringLiteral("\\border\\s+by\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
        // Without an order of its own the rows come as stored, whichever index the rowids alone would take.
        const bool ownOrder = orderBy.match(m_sql).hasMatch();
        QString keysSql;
        if (grouped) {
            // Grouped without an order of its own, the rows are put in rowid order first, so
            // __n__, the group order and the totals' source all read them alike.
            const QString rows = ownOrder ? rowsSql : QStringLiteral("select * from (") + rowsSql + QStringLiteral(") order by __rowid__");
            keysSql = QStringLiteral("select __rowid__ from (") + source(rows) + QLatin1Char(')') + order;
            pages->source = rows; // the groups count in the same order
        } else {
            // No sort and no order of its own: rowid order.
            if (order.isEmpty() && !ownOrder) order = QStringLiteral(" order by __rowid__");
            keysSql = QStringLiteral("select __rowid__ from (") + rowsSql + QLatin1Char(')') + order;
        }
        sqlite3_stmt* keys = m_con->prepare(keysSql);
        m_con->bind(keys, m_params);
        int rc;
        // All rowids are read at once; each row costs one qint64 until its page is read.
        while ((rc = sqlite3_step(keys)) == SQLITE_ROW)
            pages->keys.push_back(sqlite3_column_int64(keys, 0));
        if (rc != SQLITE_DONE) {
            sqlite3_reset(keys);
            fail(m_sql);
        }
        sqlite3_reset(keys);

        // The page select names each column itself, so blob columns can be read as null and pages
        // stay small; deferredValue reads them one at a time.
        QStringList select{QStringLiteral("rowid as __rowid__")};
        pages->deferred.assign(columns->size() + 1, false);
        // Column 2 of table_info is the declared type; a type containing blob, image or binary,
        // case ignored, is deferred.
        sqlite3_stmt* info = m_con->prepare(QStringLiteral("pragma table_info(") + quoted(table) + QLatin1Char(')'));
        int raw = 1;
        // raw starts at 1 because raw 0 is the rowid, and stops at the set's width.
        while (sqlite3_step(info) == SQLITE_ROW && raw < int(pages->deferred.size())) {
            const QString type = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 2))).toLower();
            const bool blob = type.contains(QLatin1String("blob")) || type.contains(QLatin1String("image")) ||
                              type.contains(QLatin1String("binary"));
            pages->deferred[raw] = blob;
            select << (blob ? QStringLiteral("null") : quotedColumn(columns->names()[raw - 1]));
            ++raw;
        }
        // Columns table_info did not give are selected as null below, keeping page rows as wide as
        // the set.
        sqlite3_reset(info);
        while (raw++ < int(pages->deferred.size())) select << QStringLiteral("null");
        QStringList places;
        // One fixed count, so one cached statement serves every page; a short last page repeats
        // its last rowid to fill the places.
        for (int i = 0; i < Pages::kRows; ++i) places << QStringLiteral("?");
        pages->pageSql = QStringLiteral("select ") + select.join(QLatin1Char(',')) + QStringLiteral(" from ") + table +
                         QStringLiteral(" where rowid in (") + places.join(QLatin1Char(',')) + QLatin1Char(')');
    } else if (grouped) {
        // Any other select in groups reads group by group.
        openGroups(*pages, known, *columns, groupOrder);
    } else {
        // The count and the totals the grid wants in one pass, before the first row is read.
        QStringList aggregates{QStringLiteral("count(*)")};
        QStringList fields;
        // Fields that are no column, or are named twice, are skipped; total() is 0.0 rather than
        // NULL when no row has a value.
        for (const QString& f : m_totalFields) {
            const QString key = f.toLower();
            if (columns->indexOf(f) < 0 || fields.contains(key)) continue;
            fields << key;
            aggregates << QStringLiteral("total(") + quotedColumn(f) + QLatin1Char(')');
        }
        if (known) pages->count = known->count;
        const QString countSql =
            QStringLiteral("select ") + aggregates.join(QLatin1Char(',')) + QStringLiteral(" from (") + m_sql + QLatin1Char(')');
        // Skipped after a sort: the counts came with known.
        if (!known) {
            sqlite3_stmt* count = m_con->prepare(countSql);
            m_con->bind(count, m_params);
            if (sqlite3_step(count) != SQLITE_ROW) {
                sqlite3_reset(count);
                fail(m_sql);
            }
            // The count is read as an int.
            pages->count = sqlite3_column_int(count, 0);
            // Totals are keyed by lower-cased field name, as total() looks them up.
            for (int i = 0; i < fields.size(); ++i)
                pages->totals.insert(fields[i], sqlite3_column_double(count, i + 1));
            sqlite3_reset(count);
        }

        // Grouped, each row carries two numbers more at its end, which no column reads.
        const QString stepSql =
            order.isEmpty() ? m_sql : QStringLiteral("select * from (") + source(m_sql) + QLatin1Char(')') + order;
        // Prepared on the handle, outside the cache, so it stays open across other statements and
        // finalizeAll; Pages finalizes it. With neither sort nor groups, the text runs as written.
        if (sqlite3_prepare_v2(m_con->handle(), stepSql.toUtf8().constData(), -1, &pages->stmt, nullptr) != SQLITE_OK)
            fail(stepSql);
        m_con->bind(pages->stmt, m_params);
    }
    m_pages = std::move(pages);
    m_table = table;
    m_rowidColumn = m_table.isEmpty() ? -1 : 0;
    m_columns = columns;
    m_state = State::Browse;
    // recordCount now reads the new pages.
    m_current = recordCount() == 0 ? -1 : 0;
    m_eof = recordCount() == 0;
    emit dataReset();
}

// Steps a statement of count rows on to row r and a page of rows beyond it, so that scrolling steps it now and
// then; the statement is finalized once it has given every row.
static void stepAhead(sqlite3_stmt*& stmt, std::vector<std::vector<QVariant>>& rows, int r, int count, int page) {
    // E.g. r 10, page 64, count 50: want is 50, so rows are read to the end and the statement
    // finalized.
    const int want = qMin(r + page, count);
    while (stmt && int(rows.size()) < want) {
        // A step with no row ends early; rows may then be fewer than count, and callers get null
        // beyond them.
        if (sqlite3_step(stmt) != SQLITE_ROW) {
            sqlite3_finalize(stmt);
            stmt = nullptr;
            break;
        }
        const int n = sqlite3_column_count(stmt);
        // Each row is as wide as the statement, extra grouping columns included.
        std::vector<QVariant> values(n);
        for (int i = 0; i < n; ++i) values[i] = columnValue(stmt, i);
        rows.push_back(std::move(values));
    }
    if (stmt && int(rows.size()) >= count) {
        sqlite3_finalize(stmt);
        stmt = nullptr;
    }
}

// A column's value as stored, type and bytes, as "is ... collate binary" compares it.
static QByteArray storedKey(sqlite3_stmt* stmt, int column) {
    const int type = sqlite3_column_type(stmt, column);
    // The first byte is the storage class as a digit, '1' for an integer, '3' for text; numbers
    // are added in their text form.
    QByteArray key(1, char('0' + type));
    // column_text before column_bytes, so the length is that of the text just read.
    if (type != SQLITE_NULL)
        key.append(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)), sqlite3_column_bytes(stmt, column));
    return key;
}

void DataSet::openGroups(Pages& pages, const Pages* known, const ColumnSet& columns, const QString& order) {
    const QString group = quotedColumn(m_groupField);
    pages.groupedPass = true;
    // is with collate binary matches NULL to NULL and compares bytes, so each group's statement
    // keeps exactly its rows; the sort alone orders them.
    pages.groupSql = QStringLiteral("select * from (") + m_sql + QStringLiteral(") where ") + group +
                     QStringLiteral(" is :__group__ collate binary") + order;
    if (known) {
        // The same rows in another order: the groups, their counts and totals stay.
        pages.count = known->count;
        // The same rows in another order: the group facts stay.
        pages.groupedFields = known->groupedFields;
        // Only the counted facts are copied; statements and read rows start afresh, since each
        // group's order changed.
        for (const Pages::Group& g : known->grouped) {
            Pages::Group& copy = pages.grouped.emplace_back();
            copy.value = g.value;
            copy.key = g.key;
            copy.first = g.first;
            copy.count = g.count;
            copy.totals = g.totals;
        }
        return;
    }
    // The group value in column 0, then each total field once, lower-cased and existing.
    QStringList select{group};
    for (const QString& f : m_totalFields) {
        const QString key = f.toLower();
        if (columns.indexOf(f) < 0 || pages.groupedFields.contains(key)) continue;
        pages.groupedFields << key;
        select << quotedColumn(f);
    }
    const QString sql = QStringLiteral("select ") + select.join(QLatin1Char(',')) + QStringLiteral(" from (") + m_sql +
                        QLatin1Char(')');
    sqlite3_stmt* stmt = m_con->prepare(sql);
    m_con->bind(stmt, m_params);
    // Groups are mostly few: a look along their values costs less than a key built for every row; many go
    // into a hash.
    constexpr size_t kFew = 32;
    QHash<QByteArray, int> many;
    const int fields = pages.groupedFields.size();
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        // The key is compared in place, without building a QByteArray per row.
        const char type = char('0' + sqlite3_column_type(stmt, 0));
        const char* bytes =
            type == '0' + SQLITE_NULL ? "" : reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        const int size = sqlite3_column_bytes(stmt, 0);
        size_t at = 0;
        const size_t known = pages.grouped.size();
        // Under 32 groups a linear look is used; the byte compare runs only after size and type
        // match.
        if (known < kFew) {
            while (at < known && !(pages.grouped[at].key.size() == size + 1 && pages.grouped[at].key[0] == type &&
                                   std::memcmp(pages.grouped[at].key.constData() + 1, bytes, size_t(size)) == 0))
                ++at;
        } else {
            // A key not in the hash gives known, meaning a new group.
            at = size_t(many.value(type + QByteArray(bytes, size), int(known)));
        }
        if (at == known) {
            Pages::Group& added = pages.grouped.emplace_back();
            added.value = columnValue(stmt, 0);
            added.key = storedKey(stmt, 0);
            added.totals = QList<double>(fields, 0.0);
            // Reaching 32 groups hashes all of them at once; each later group is added by itself.
            if (pages.grouped.size() >= kFew)
                for (size_t k = many.size(); k < pages.grouped.size(); ++k) many.insert(pages.grouped[k].key, int(k));
        }
        Pages::Group& g = pages.grouped[at];
        ++g.count;
        // A NULL value adds 0.0.
        for (int i = 0; i < fields; ++i) g.totals[i] += sqlite3_column_double(stmt, i + 1);
    }
    sqlite3_reset(stmt);
    // Reset comes first, so the statement is clean even when this throws.
    if (rc != SQLITE_DONE) throw m_con->error(rc, m_sql);
    // Groups are laid end to end in the order of their first row: counts 3, 5, 2 give first 0, 3,
    // 8 and count 10.
    for (Pages::Group& g : pages.grouped) {
        g.first = pages.count;
        pages.count += g.count;
        for (int i = 0; i < fields; ++i) pages.totals[pages.groupedFields[i]] += g.totals[i];
    }
}

const std::vector<QVariant>* DataSet::groupedRow(int r) const {
    Pages& pg = *m_pages;
    // The last group whose first row is at or before r.
    const auto after = std::upper_bound(pg.grouped.begin(), pg.grouped.end(), r,
                                        [](int row, const Pages::Group& g) { return row < g.first; });
    if (after == pg.grouped.begin()) return nullptr;
    Pages::Group& g = *std::prev(after);
    const int at = r - g.first;
    if (at >= g.count) return nullptr;
    // A group's statement is prepared at its first look, with the set's params and its value as
    // :__group__.
    if (!g.started) {
        g.started = true;
        if (sqlite3_prepare_v2(m_con->handle(), pg.groupSql.toUtf8().constData(), -1, &g.stmt, nullptr) != SQLITE_OK) {
            // A failed prepare leaves no statement, so stepAhead reads nothing and the group's
            // rows come back null.
            sqlite3_finalize(g.stmt);
            g.stmt = nullptr;
        } else {
            SqlParams params = m_params;
            params.append({QStringLiteral("__group__"), g.value});
            m_con->bind(g.stmt, params);
        }
    }
    // Reads up to a page beyond the row asked for, within this group only.
    stepAhead(g.stmt, g.rows, at, g.count, Pages::kRows);
    return at < int(g.rows.size()) ? &g.rows[at] : nullptr;
}

int DataSet::recordCount() const {
    if (!m_pages) return int(m_rows.size());
    return m_pages->keyed ? int(m_pages->keys.size()) : m_pages->count;
}

// Counts rows held in memory now, not the records; a paged set holds only what has been read.
int DataSet::cachedRows() const {
    if (!m_pages) return int(m_rows.size());
    if (m_pages->groupedPass) {
        size_t n = 0;
        for (const Pages::Group& g : m_pages->grouped) n += g.rows.size();
        return int(n);
    }
    if (!m_pages->keyed) return int(m_pages->rows.size());
    size_t n = 0;
    for (const auto& [page, rows] : m_pages->pages) n += rows.size();
    return int(n);
}

const std::vector<QVariant>* DataSet::row(int r) const {
    // An unpaged set gives pointers into m_rows, which hold until the rows change.
    if (!m_pages) return r >= 0 && r < int(m_rows.size()) ? &m_rows[r] : nullptr;
    Pages& pg = *m_pages;
    if (r < 0 || r >= recordCount()) return nullptr;
    if (pg.groupedPass) return groupedRow(r);
    if (!pg.keyed) {
        stepAhead(pg.stmt, pg.rows, r, pg.count, Pages::kRows);
        return r < int(pg.rows.size()) ? &pg.rows[r] : nullptr;
    }
    // E.g. r 130 is page 2, place 2.
    const int page = r / Pages::kRows;
    auto it = pg.pages.find(page);
    if (it == pg.pages.end()) {
        // Past kKept pages all are dropped, not the oldest; a pointer from an earlier row() call
        // on such a set may not outlast the next page read.
        if (int(pg.pages.size()) >= Pages::kKept) pg.pages.clear();
        const int first = page * Pages::kRows;
        const int n = qMin(Pages::kRows, int(pg.keys.size()) - first);
        std::vector<std::vector<QVariant>> rows(n);
        QHash<qint64, int> place;
        place.reserve(n);
        // place maps each rowid to its slot in this page.
        for (int i = 0; i < n; ++i) place.insert(pg.keys[first + i], i);
        // A row another program deleted meanwhile stays empty.
        try {
            sqlite3_stmt* stmt = m_con->prepare(pg.pageSql);
            // Rows past n bind the page's last rowid again: a last page of 10 rowids fills places
            // 11 to 64 with the tenth, which finds no extra row.
            for (int i = 0; i < Pages::kRows; ++i)
                sqlite3_bind_int64(stmt, i + 1, pg.keys[first + qMin(i, n - 1)]);
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                // Rows come back in the table's order, not the keys'; place puts each in its slot.
                const int at = place.value(sqlite3_column_int64(stmt, 0), -1);
                if (at < 0) continue;
                const int columns = sqlite3_column_count(stmt);
                rows[at].resize(columns);
                for (int c = 0; c < columns; ++c) rows[at][c] = columnValue(stmt, c);
            }
            // A failed prepare is caught below and leaves the page as empty rows.
            sqlite3_reset(stmt);
        } catch (const DbError&) {
        }
        // The page is kept even when empty or partial, so it is not read again until the pages are
        // dropped.
        it = pg.pages.emplace(page, std::move(rows)).first;
    }
    return &it->second[r - page * Pages::kRows];
}

QVariant DataSet::deferredValue(int r, int rawColumn) const {
    // Reads one deferred column by rowid through a cached statement; an unpaged or unkeyed set, a
    // row out of range or an error gives an invalid value.
    if (!m_pages || !m_pages->keyed || r < 0 || r >= int(m_pages->keys.size())) return {};
    try {
        return m_con->scalar(QStringLiteral("select ") + quotedColumn(m_columns->names()[rawColumn - 1]) +
                                 QStringLiteral(" from ") + m_table + QStringLiteral(" where rowid=:r"),
                             {{QStringLiteral("r"), m_pages->keys[r]}});
    } catch (const DbError&) {
        return {};
    }
}

std::vector<QVariant> DataSet::fullRow(int r) const {
    // The row with every column filled, for the edit buffer: rowid from keys and deferred columns
    // read one by one.
    const std::vector<QVariant>* values = row(r);
    if (!values) return {};
    std::vector<QVariant> full = *values;
    // A row deleted by another program is empty and grows to full width of invalid values.
    full.resize((m_columns ? m_columns->size() : 0) + rawOffset());
    if (m_pages && m_pages->keyed) {
        full[0] = m_pages->keys[r];
        for (int c = 1; c < int(full.size()) && c < int(m_pages->deferred.size()); ++c)
            if (m_pages->deferred[c]) full[c] = deferredValue(r, c);
    }
    return full;
}

double DataSet::total(const QString& field) {
    int col = fieldIndex(field);
    if (col < 0) return 0;
    // Unpaged sets add the held rows with Field::asFloat, so text that is not a number adds 0.
    if (!m_pages) {
        col += rawOffset();
        double sum = 0;
        for (const auto& values : m_rows) sum += Field(values[col]).asFloat();
        return sum;
    }
    const QString key = field.toLower();
    const auto it = m_pages->totals.constFind(key);
    if (it != m_pages->totals.constEnd()) return *it;
    // A paged total not counted at open runs one total() over the source and is kept until a write
    // clears the totals.
    const double sum = m_con->scalar(QStringLiteral("select total(") + quotedColumn(m_columns->names()[col]) +
                                         QStringLiteral(") from (") + m_pages->source + QLatin1Char(')'),
                                     m_params)
                           .toDouble();
    m_pages->totals.insert(key, sum);
    return sum;
}

std::optional<QList<GroupTotal>> DataSet::groups(const QStringList& fields) {
    // Counts and totals per group in the order of each group's first row; nothing when not paged
    // or the group field is no column. Cached until asked for other fields.
    if (!m_pages || !m_columns || m_groupField.isEmpty() || m_columns->indexOf(m_groupField) < 0) return std::nullopt;
    if (m_pages->groups && m_pages->groupTotalFields == fields) return m_pages->groups;
    if (m_pages->groupedPass) {
        // Counted, in their order, in the pass that opened the rows, which totalled the footers' fields; any
        // other field is totalled by one grouped statement.
        QList<int> at;
        // -1 marks a field the opening pass did not total.
        for (const QString& f : fields) at << m_pages->groupedFields.indexOf(f.toLower());
        QHash<QByteArray, QList<double>> others;
        if (at.contains(-1)) {
            QStringList select{quotedColumn(m_groupField)};
            // A field that is no column totals as 0.
            for (const QString& f : fields)
                select << (m_columns->indexOf(f) >= 0 ? QStringLiteral("total(") + quotedColumn(f) + QLatin1Char(')')
                                                      : QStringLiteral("0"));
            const QString sql = QStringLiteral("select ") + select.join(QLatin1Char(',')) + QStringLiteral(" from (") +
                                m_sql + QStringLiteral(") group by ") + quotedColumn(m_groupField);
            sqlite3_stmt* stmt = m_con->prepare(sql);
            m_con->bind(stmt, m_params);
            int rc;
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
                // Keyed by the same stored form as Group::key, so each result finds its group.
                QList<double>& totals = others[storedKey(stmt, 0)];
                for (int i = 0; i < fields.size(); ++i) totals << sqlite3_column_double(stmt, i + 1);
            }
            sqlite3_reset(stmt);
            if (rc != SQLITE_DONE) throw m_con->error(rc, sql);
        }
        QList<GroupTotal> out;
        for (const Pages::Group& g : m_pages->grouped) {
            GroupTotal t{g.value, g.count, {}};
            // A group missing from the results gets zeros.
            const QList<double> other = others.value(g.key, QList<double>(fields.size(), 0.0));
            for (int i = 0; i < fields.size(); ++i) t.totals << (at[i] >= 0 ? g.totals[at[i]] : other.value(i));
            out << t;
        }
        m_pages->groups = out;
        m_pages->groupTotalFields = fields;
        return out;
    }
    // The keyed case: one grouped statement over the source counts and totals the groups.
    const QString group = quotedColumn(m_groupField);
    QStringList select{group, QStringLiteral("count(*)")};
    for (const QString& f : fields)
        select << (m_columns->indexOf(f) >= 0 ? QStringLiteral("total(") + quotedColumn(f) + QLatin1Char(')')
                                              : QStringLiteral("0"));
    // The groups in the order of their first row, as the rows are read.
    const QString sql = QStringLiteral("select ") + select.join(QLatin1Char(',')) +
                        QStringLiteral(" from (select *, row_number() over () as __n__ from (") + m_pages->source +
                        QStringLiteral(")) group by ") + group + QStringLiteral(" order by min(__n__)");
    sqlite3_stmt* stmt = m_con->prepare(sql);
    m_con->bind(stmt, m_params);
    QList<GroupTotal> out;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        GroupTotal g{columnValue(stmt, 0), sqlite3_column_int(stmt, 1), {}};
        for (int i = 0; i < fields.size(); ++i) g.totals << sqlite3_column_double(stmt, i + 2);
        out << g;
    }
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE) throw m_con->error(rc, sql);
    m_pages->groups = out;
    m_pages->groupTotalFields = fields;
    return out;
}

bool DataSet::sortBy(const QString& field, bool ascending) {
    // Only a paged set in Browse is sorted; an edit or insert in progress refuses it.
    if (!m_pages || fieldIndex(field) < 0 || m_state != State::Browse) return false;
    m_order = ascending ? field : QLatin1Char('-') + field;
    // The same rows in another order: the count and totals stay.
    const std::unique_ptr<Pages> known = std::move(m_pages);
    // m_pages was moved out first, so close() does not free the counts.
    close();
    // The same rows, counted once, in the new order.
    openPaged(known.get());
    return true;
}

int DataSet::execute() {
    if (!m_con) throw DbError(QStringLiteral("数据库未连接"));
    // The set is closed; the statement runs through the connection's cache with the set's params.
    close();
    return m_con->execute(m_sql, m_params);
}

void DataSet::reopen(const QString& sql, const SqlParams& params) {
    // setSql drops the old params before these are set.
    setSql(sql);
    m_params = params;
    open();
}

void DataSet::refresh(const QString& keyColumn) {
    if (!active()) return;
    // Any edit in progress is dropped.
    cancel();
    // No current row or no such column leaves the key invalid, and then no locate runs; with no
    // match the current row stays at the first.
    const QVariant key = m_current >= 0 && hasField(keyColumn) ? field(keyColumn).value() : QVariant();
    open();
    if (!key.isNull()) locate(keyColumn, key);
}

int DataSet::exec(const QString& sql, const SqlParams& params) {
    setSql(sql);
    m_params = params;
    return execute();
}

void DataSet::setCurrentIndex(int row) {
    const int n = recordCount();
    if (n == 0) {
        m_current = -1;
        m_eof = true;
        return;
    }
    // Clamped to the rows: 12 in a set of 10 gives 9. Any move clears eof; currentRowChanged fires
    // only on a change.
    const int clamped = qBound(0, row, n - 1);
    m_eof = false;
    if (clamped != m_current) {
        m_current = clamped;
        emit currentRowChanged(m_current);
    }
}

void DataSet::next() {
    // Past the last row eof is set and the current row stays.
    if (isEmpty() || m_current + 1 >= recordCount()) {
        m_eof = true;
        return;
    }
    setCurrentIndex(m_current + 1);
}

bool DataSet::locate(const QString& field, const QVariant& value) {
    int col = fieldIndex(field);
    if (col < 0) return false;
    // One query finds every matching rowid with SQL's =, so types and collation follow SQLite; the
    // keys are then scanned in display order for the first.
    if (m_pages && m_pages->keyed) {
        // By SQL, so that the rows are not read one by one.
        sqlite3_stmt* stmt = m_con->prepare(QStringLiteral("select rowid from ") + m_table + QStringLiteral(" where ") +
                                            quotedColumn(m_columns->names()[col]) + QStringLiteral("=:v"));
        m_con->bind(stmt, {{QStringLiteral("v"), value}});
        QSet<qint64> found;
        while (sqlite3_step(stmt) == SQLITE_ROW) found.insert(sqlite3_column_int64(stmt, 0));
        sqlite3_reset(stmt);
        for (int r = 0; !found.isEmpty() && r < int(m_pages->keys.size()); ++r) {
            if (found.contains(m_pages->keys[r])) {
                setCurrentIndex(r);
                return true;
            }
        }
        return false;
    }
    // Elsewhere each row is read in turn, paging or stepping as it goes; a match is an equal
    // QVariant or equal text ignoring case, so 12 matches "12".
    col += rawOffset();
    for (int r = 0; r < recordCount(); ++r) {
        const std::vector<QVariant>* values = row(r);
        if (!values || col >= int(values->size())) continue;
        const QVariant& v = (*values)[col];
        if (v == value || Field(v).asString().compare(value.toString(), Qt::CaseInsensitive) == 0) {
            setCurrentIndex(r);
            return true;
        }
    }
    return false;
}

int DataSet::fieldIndex(const QString& name) const {
    return m_columns ? m_columns->indexOf(name) : -1;
}

Field DataSet::field(const QString& name) const {
    int col = fieldIndex(name);
    if (col < 0) throw DbError(QStringLiteral("字段不存在: ") + name);
    col += rawOffset();
    // The buffer has the rowid in front, so the raw index is used.
    if (m_state == State::Edit || m_state == State::Insert) return Field(m_buffer[col]);
    // rawAt takes caller columns, so the offset is taken off again.
    return Field(rawAt(m_current, col - rawOffset()));
}

Field DataSet::fieldAt(int row, const QString& name) const {
    const int col = fieldIndex(name);
    if (col < 0) throw DbError(QStringLiteral("字段不存在: ") + name);
    return Field(rawAt(row, col));
}

Field DataSet::fieldAt(int row, int column) const { return Field(rawAt(row, column)); }

QVariant DataSet::rawAt(int r, int column) const {
    // Columns as the caller sees them: the hidden rowid is not one of them.
    const int col = column + rawOffset();
    const std::vector<QVariant>* values = row(r);
    if (!values || col < 0) return {};
    // A deferred column is read by rowid rather than from the page, where it is null.
    if (m_pages && m_pages->keyed && col < int(m_pages->deferred.size()) && m_pages->deferred[col])
        return deferredValue(r, col);
    if (col >= int(values->size())) return {};
    return (*values)[col];
}

void DataSet::requireActive(const char* what) const {
    if (m_state == State::Inactive) throw DbError(QStringLiteral("数据集未打开: ") + QLatin1String(what));
    // m_table is empty for any select editableTable did not match, so such a set refuses every
    // change.
    if (m_table.isEmpty()) throw DbError(QStringLiteral("数据集不可编辑: ") + m_sql);
}

void DataSet::append() {
    requireActive("append");
    // An edit or insert in progress is posted first.
    if (m_state != State::Browse) post();
    const size_t n = (m_columns ? m_columns->size() : 0) + rawOffset();
    // Every value invalid and none marked changed, so a post writes only what setField set.
    m_buffer.assign(n, QVariant());
    m_changed.assign(n, false);
    m_state = State::Insert;
}

void DataSet::edit() {
    requireActive("edit");
    // Already editing: nothing happens.
    if (m_state != State::Browse) return;
    if (m_current < 0) throw DbError(QStringLiteral("没有当前记录"));
    // fullRow fills deferred columns, so the buffer holds every value.
    m_buffer = fullRow(m_current);
    m_changed.assign(m_buffer.size(), false);
    m_state = State::Edit;
}

void DataSet::setField(const QString& name, const QVariant& value) {
    if (m_state != State::Edit && m_state != State::Insert)
        throw DbError(QStringLiteral("数据集不在编辑状态: ") + name);
    int col = fieldIndex(name);
    if (col < 0) throw DbError(QStringLiteral("字段不存在: ") + name);
    col += rawOffset();
    QVariant v = value;
    // Date-times live as text in the database; keep the buffer in the stored form.
    if (v.typeId() == QMetaType::QDateTime) v = DbDateTimeText(v.toDateTime());
    else if (v.typeId() == QMetaType::QDate) v = DbDateText(v.toDate());
    else if (v.typeId() == QMetaType::Bool) v = qint64(v.toBool() ? 1 : 0);
    else if (v.typeId() == QMetaType::Int) v = qint64(v.toInt());
    // Date-times and dates become their stored text, bool and int become qint64, as values read
    // back through columnValue are.
    m_buffer[col] = v;
    // Only marked columns are written: on insert an unset column takes the table's default, on
    // update it keeps its value.
    m_changed[col] = true;
}

void DataSet::post() {
    if (m_state == State::Browse || m_state == State::Inactive) return;
    const int offset = rawOffset();
    SqlParams columns;
    // Changed columns only, by name, without the rowid; an insert with none writes a row of
    // defaults.
    for (int i = offset; i < int(m_buffer.size()); ++i)
        if (m_changed[i]) columns.append({m_columns->names()[i - offset], m_buffer[i]});
    if (m_state == State::Insert) {
        m_con->insertRow(m_table, columns);
        // Read at once, before any other insert on the handle.
        const qint64 rowid = m_con->lastInsertRowId();
        if (m_pages) {
            // One more rowid; its page is read again when looked at.
            m_pages->keys.push_back(rowid);
            // Only the page holding the new rowid is dropped; the totals are counted again when
            // asked.
            m_pages->pages.erase(int(m_pages->keys.size() - 1) / Pages::kRows);
            m_pages->totals.clear();
            m_state = State::Browse;
            m_buffer.clear();
            m_changed.clear();
        } else {
            // The buffer goes in as the row, then is replaced by the row as the table stored it,
            // defaults and trigger changes included.
            m_rows.push_back(m_buffer);
            m_state = State::Browse;
            readCurrentRowBack(rowid, int(m_rows.size()) - 1);
        }
        m_current = recordCount() - 1;
        m_eof = false;
        emit dataReset();
        emit currentRowChanged(m_current);
        return;
    }
    // The rowid is the buffer's first value, filled by fullRow at edit().
    const qint64 rowid = m_buffer[0].toLongLong();
    m_con->updateRow(m_table, rowid, columns);
    m_state = State::Browse;
    if (m_pages) {
        // The page of the current row is dropped so it is read again.
        m_pages->pages.erase(m_current / Pages::kRows);
        m_pages->totals.clear();
        m_buffer.clear();
        m_changed.clear();
    } else {
        readCurrentRowBack(rowid, m_current);
    }
    emit rowChanged(m_current);
}

void DataSet::readCurrentRowBack(qint64 rowid, int row) {
    // Read by rowid with the same layout as an editable set's rows: rowid first, then every
    // column.
    sqlite3_stmt* stmt =
        m_con->prepare(QStringLiteral("select rowid as __rowid__, * from ") + m_table + QStringLiteral(" where rowid=:r"));
    m_con->bind(stmt, {{QStringLiteral("r"), rowid}});
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        const int n = sqlite3_column_count(stmt);
        std::vector<QVariant> values(n);
        for (int i = 0; i < n; ++i) values[i] = columnValue(stmt, i);
        // A column added since the open would shift the others; keep the buffer then.
        if (n == int(m_rows[row].size())) m_rows[row] = std::move(values);
    }
    // A row no longer there leaves the held row as it was.
    sqlite3_reset(stmt);
    m_buffer.clear();
    m_changed.clear();
}

void DataSet::cancel() {
    if (m_state == State::Edit || m_state == State::Insert) {
        m_state = State::Browse;
        m_buffer.clear();
        m_changed.clear();
    }
}

void DataSet::remove() {
    requireActive("delete");
    cancel();
    if (m_current < 0 || m_current >= recordCount()) throw DbError(QStringLiteral("没有当前记录"));
    // The rowid comes from keys, or from the held row's first value.
    const qint64 rowid = m_pages ? m_pages->keys[m_current] : m_rows[m_current][0].toLongLong();
    m_con->execute(QStringLiteral("delete from ") + m_table + QStringLiteral(" where rowid=:r"),
                   {{QStringLiteral("r"), rowid}});
    if (m_pages) {
        // Every later row moves up one, so all pages are dropped.
        m_pages->keys.erase(m_pages->keys.begin() + m_current);
        m_pages->pages.clear();
        m_pages->totals.clear();
    } else {
        m_rows.erase(m_rows.begin() + m_current);
    }
    // Deleting the last row moves the current row back one; an empty set gives -1.
    if (m_current >= recordCount()) m_current = recordCount() - 1;
    m_eof = isEmpty();
    emit dataReset();
    emit currentRowChanged(m_current);
}

PagedHold::PagedHold(DataSet* ds) : m_ds(ds) {
    // Paging applies from the set's next open.
    if (m_ds) m_ds->setPaged(true);
}

void PagedHold::release() {
    if (!m_ds) return;
    // Closed first, so the set is never left open in paged form with paging off; release sets m_ds
    // to null, so a second call does nothing.
    m_ds->close();
    m_ds->setPaged(false);
    m_ds->setGroupField({});
    m_ds = nullptr;
}
