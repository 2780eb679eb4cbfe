/*
 * Wraps one prepared SQLite statement so that benchmarks and the shop generator can bind, step and
 * read typed values, and turns every SQLite failure into an AppError that carries SQLite's message
 * and the statement's SQL. A BareStatement is prepared in its constructor and finalised in its
 * destructor. In between it can be bound and stepped any number of times, and run() resets and
 * clears the bindings so the next row starts fresh. BareExec runs one-off SQL, and ReadRow touches
 * each column of the current row by its type.
 */
#include "bare.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "platform/errors.h"

namespace {

// Builds "<SQLite message> [<sql>]" from the connection's last error, so it has to be called
// before anything else runs on db.
[[noreturn]] void fail(sqlite3* db, const char* sql) {
    throw AppError(QString::fromUtf8(sqlite3_errmsg(db)) + QStringLiteral(" [") + QString::fromUtf8(sql) +
                   QLatin1Char(']'));
}

} // namespace

BareStatement::BareStatement(sqlite3* db, const char* sql) : m_db(db) {
    // The -1 length makes SQLite read sql up to its terminating zero; on failure m_stmt stays null
    // and the throw means the destructor never runs.
    if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) fail(db, sql);
}

BareStatement::~BareStatement() {
    sqlite3_finalize(m_stmt);
}

BareStatement& BareStatement::bind(int n, qint64 value) {
    sqlite3_bind_int64(m_stmt, n, value);
    return *this;
}

BareStatement& BareStatement::bind(int n, double value) {
    sqlite3_bind_double(m_stmt, n, value);
    return *this;
}

BareStatement& BareStatement::bind(int n, const QByteArray& text) {
    sqlite3_bind_text(m_stmt, n, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    return *this;
}

BareStatement& BareStatement::bindBlob(int n, const QByteArray& bytes) {
    sqlite3_bind_blob(m_stmt, n, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    return *this;
}

BareStatement& BareStatement::bindNull(int n) {
    sqlite3_bind_null(m_stmt, n);
    return *this;
}

bool BareStatement::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The SQL text is copied first, so the message can still name the statement; the reset lets
    // the statement be bound and stepped again once the caller has caught the error.
    const QByteArray sql = sqlite3_sql(m_stmt);
    sqlite3_reset(m_stmt);
    fail(m_db, sql.constData());
}

void BareStatement::run() {
    // Drains every row without reading it, which is how inserts and updates are executed.
    while (step()) {
    }
    reset();
}

void BareStatement::reset() {
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

int BareStatement::columnCount() const {
    return sqlite3_column_count(m_stmt);
}

int BareStatement::columnType(int column) const {
    return sqlite3_column_type(m_stmt, column);
}

bool BareStatement::isNull(int column) const {
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

qint64 BareStatement::integer(int column) const {
    return sqlite3_column_int64(m_stmt, column);
}

double BareStatement::real(int column) const {
    return sqlite3_column_double(m_stmt, column);
}

QString BareStatement::text(int column) const {
    // The text pointer is fetched before the byte count, the order SQLite documents for these
    // calls; a NULL column gives a null pointer and zero bytes, and so an empty string.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, column));
}

void BareExec(sqlite3* db, const char* sql) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fail(db, sql);
}

void ReadRow(const BareStatement& stmt) {
    const int n = stmt.columnCount();
    for (int c = 0; c < n; ++c) {
        switch (stmt.columnType(c)) {
        case SQLITE_INTEGER:
            benchmark::DoNotOptimize(stmt.integer(c));
            break;
        case SQLITE_FLOAT:
            benchmark::DoNotOptimize(stmt.real(c));
            break;
        case SQLITE_TEXT:
            // Text and blobs are only fetched as raw pointers, without conversion to Qt types, so
            // the bare side pays no more than SQLite's own access.
            benchmark::DoNotOptimize(sqlite3_column_text(stmt.handle(), c));
            break;
        case SQLITE_BLOB:
            benchmark::DoNotOptimize(sqlite3_column_blob(stmt.handle(), c));
            break;
        }
    }
}
