#include "platform/dbfile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/connection.h"
#include "platform/dbinternal.h"

using namespace db_detail;

namespace {

// One lock per process and key, with the number of connections that share it.
struct HeldLock {
    int fd = -1;
    int users = 0;
    QString path; // the name the file was opened by first
};

std::mutex g_locksMutex;

std::map<QString, HeldLock>& sideLocks() {
    static std::map<QString, HeldLock> locks;
    return locks;
}

std::map<std::pair<quint64, quint64>, HeldLock>& fileLocks() {
    static std::map<std::pair<quint64, quint64>, HeldLock> locks;
    return locks;
}

QString lockKey(const QString& databasePath) {
    const QFileInfo info(databasePath);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

QByteArray lockFileName(const QString& key) {
    return QFile::encodeName(key + QStringLiteral("-lock"));
}

[[noreturn]] void lockFailed(const QString& key, int err) {
    if (err == EWOULDBLOCK) throw DbError(kInUseMessage, DbFailure::InUse);
    errno = err;
    throw DbError(QStringLiteral("无法锁定数据库文件: ") + key + QStringLiteral(" (") + systemError() +
                  QLatin1Char(')'));
}

// An exclusive flock on a descriptor of file (created when asked), or the error number; EINTR is tried again.
int lockedDescriptor(const QByteArray& file, int flags, int* err) {
    const int fd = ::open(file.constData(), flags | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) {
        *err = errno;
        return -1;
    }
    int rc;
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        *err = errno;
        ::close(fd);
        return -1;
    }
    return fd;
}

bool sameFile(int fd, const QByteArray& file, struct stat* opened) {
    struct stat named {};
    return ::fstat(fd, opened) == 0 && ::stat(file.constData(), &named) == 0 &&
           opened->st_dev == named.st_dev && opened->st_ino == named.st_ino;
}

void takeSideLock(const QString& key) {
    auto& held = sideLocks();
    if (auto it = held.find(key); it != held.end()) {
        ++it->second.users;
        return;
    }
    const QByteArray file = lockFileName(key);
    for (;;) {
        int err = 0;
        const int fd = lockedDescriptor(file, O_RDONLY | O_CREAT, &err);
        if (fd < 0) lockFailed(key, err);
        // The program that held the lock removes its file before letting go; a lock on a removed file keeps
        // nobody out, so lock the file the name stands for now.
        struct stat opened {};
        if (sameFile(fd, file, &opened)) {
            held.emplace(key, HeldLock{fd, 1, {}});
            return;
        }
        ::close(fd);
    }
}

void releaseSideLock(const QString& key) {
    auto& held = sideLocks();
    auto it = held.find(key);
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
        if (::stat(file.constData(), &named) != 0) lockFailed(key, errno);
        const std::pair<quint64, quint64> id{quint64(named.st_dev), quint64(named.st_ino)};
        if (auto it = held.find(id); it != held.end()) {
            ++it->second.users;
            *openedAs = it->second.path;
            return id;
        }
        int err = 0;
        const int fd = lockedDescriptor(file, O_RDONLY, &err);
        if (fd < 0) lockFailed(key, err);
        // Replaced in between (a restore renames a new file into place): lock the one named now.
        struct stat opened {};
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
    if (it == held.end() || --it->second.users > 0) return;
    ::close(it->second.fd);
    held.erase(it);
}

quint32 bigEndian(const QByteArray& bytes, int at, int size) {
    quint32 v = 0;
    for (int i = 0; i < size; ++i)
        v = v << 8 | quint8(bytes[at + i]);
    return v;
}

QStringList rows(sqlite3* db, const QByteArray& sql) {
    QStringList result;
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr);
    if (rc == SQLITE_OK)
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            result << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    const DbError error = refusal(rc, db);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) throw error;
    return result;
}

} // namespace

namespace db_detail {

// The file's first hundred bytes: an SQLite file, a page size SQLite writes, and, when the header's page
// count is current, as many pages in the file as it says. A write-ahead log with frames may hold pages the
// file does not have yet.
void checkHeader(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("无法读取数据库文件: ") + path + QStringLiteral(" (") + f.errorString() +
                      QLatin1Char(')'));
    const qint64 size = f.size();
    const QByteArray header = f.read(100);
    static const QByteArray magic("SQLite format 3", 16);
    // The smallest SQLite file is one page of 512 bytes; anything shorter, an empty file above all, is none.
    if (size < 512 || header.size() < 100 || !header.startsWith(magic))
        throw DbError(kNotDatabaseMessage, DbFailure::NotDatabase);
    const quint32 field = bigEndian(header, 16, 2);
    const quint32 pageSize = field == 1 ? 65536 : field;
    if (pageSize < 512 || (pageSize & (pageSize - 1)) != 0)
        throw DbError(kDatabaseDamagedMessage, DbFailure::Damaged, QStringLiteral("page size"));
    const quint32 pages = bigEndian(header, 28, 4);
    const bool countCurrent = pages > 0 && bigEndian(header, 92, 4) == bigEndian(header, 24, 4);
    if (countCurrent && size < qint64(pages) * pageSize &&
        QFileInfo(path + QStringLiteral("-wal")).size() == 0)
        throw DbError(kDatabaseDamagedMessage, DbFailure::Damaged,
                      QStringLiteral("file shorter than its pages"));
}

// Refused before SQLite opens it: a file or a folder this program may not write. SQLite would open such a
// file read-only and fail only at the first write.
void checkWritable(const QString& path) {
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    if (::access(QFile::encodeName(path).constData(), W_OK) != 0 || ::access(folder.constData(), W_OK) != 0)
        throw DbError(kReadOnlyMessage, DbFailure::ReadOnly, systemError());
}

// What SQLite says when it opens or first reads a file, before it is in use.
DbError refusal(int rc, sqlite3* db) {
    const DbError e = sqliteError(rc, db);
    if ((rc & 0xff) == SQLITE_NOTADB) return DbError(kNotDatabaseMessage, DbFailure::NotDatabase, e.what());
    return e;
}

// Reads only, and only what costs the same on a new file and a ten-year-old one: the schema, which SQLite
// parses whole, the names of the tables, and the first pages of each table named.
void checkContent(sqlite3* db, const QStringList& requiredTables) {
    const QStringList tables = rows(db, "select name from sqlite_master where type='table'");
    QStringList missing;
    for (const QString& name : requiredTables)
        if (!tables.contains(name, Qt::CaseInsensitive)) missing << name;
    if (!missing.isEmpty())
        throw DbError(QStringLiteral("所选文件不是本系统的数据库，缺少数据表: ") +
                          missing.join(QLatin1Char(',')),
                      DbFailure::MissingTables);
    // Not indexed: the table's own pages, not those of its smallest index.
    for (const QString& name : requiredTables)
        rows(db, "select 1 from " + CheckedSqlName(name).toUtf8() + " not indexed limit 1");
}

} // namespace db_detail

DatabaseFileLock::DatabaseFileLock(const QString& databasePath) : m_key(lockKey(databasePath)) {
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
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    try {
        if (rc != SQLITE_OK) throw refusal(rc, db);
        if (rows(db, "pragma quick_check") != QStringList{QStringLiteral("ok")})
            throw DbError(kDatabaseDamagedMessage, DbFailure::Damaged, QStringLiteral("quick_check"));
        checkContent(db, requiredTables);
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    sqlite3_close(db);
}
