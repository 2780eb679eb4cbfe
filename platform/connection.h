#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/dberror.h"
#include "platform/dbfile.h"

struct sqlite3;
struct sqlite3_stmt;

// Named parameters of a statement, without their colon: {{"a", 1}, {"b", "x"}}.
using SqlParams = QList<QPair<QString, QVariant>>;

// A table or column name for SQL text: letters, digits and underscores, not starting with a digit; anything
// else throws. Names come from the program, never from a user; still, only plain names reach a statement.
const QString& CheckedSqlName(const QString& name);

// Text form of date-times in the database, so that `between` and ordering compare as dates.
QString DbDateTimeText(const QDateTime& dt);
QString DbDateText(const QDate& d); // "yyyy-MM-dd 00:00:00"
QDateTime DbParseDateTime(const QString& text);

// The columns of a statement's rows, in order, found by name without regard to case in one hash lookup.
// Made once per compiled statement and shared by every data set that reads it.
class ColumnSet {
public:
    // Names and the types the table declares for them ("BOOLEAN", "DATETIME"; empty for an expression).
    ColumnSet(const QStringList& names, const QStringList& types);
    ColumnSet(const ColumnSet&) = delete;
    ColumnSet& operator=(const ColumnSet&) = delete;
    const QStringList& names() const { return m_names; }
    QString declaredType(int column) const { return m_types.value(column); }
    int size() const { return int(m_names.size()); }
    // The first column of that name, or -1.
    int indexOf(QStringView name) const;

    struct Key {
        QStringView name; // into m_names, which never changes
        friend bool operator==(Key a, Key b) noexcept {
            return a.name.compare(b.name, Qt::CaseInsensitive) == 0;
        }
        friend size_t qHash(Key k, size_t seed) noexcept;
    };

private:
    QStringList m_names;
    QStringList m_types;
    QHash<Key, int> m_index;
};

// One connection to an SQLite file. It never creates a missing file: a wrong path is an error.
// Opening takes the file's lock and checks the file before anything is written to it.
class Connection {
public:
    // A check of the owner's on a file that has passed the checks at open, run before anything is written.
    // True: the file is ready for use now. False: it is kept as it was (its journal mode too) until accept();
    // an upgrade that fails then leaves it unchanged. Throws to refuse the file.
    using FileCheck = std::function<bool(Connection&)>;

    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Locks the file and checks what costs the same on a new file and a ten-year-old one: that the file and
    // its folder may be written, the SQLite header, the page count against the file size, the schema, the
    // tables named (each one's first pages read) and then the owner's check. Only a file accepted is switched
    // to the WAL journal. A file refused is left as it was. Damage deeper in the file shows when it is read,
    // as DbFailure::Damaged.
    void open(const QString& path, const QStringList& requiredTables = {}, const FileCheck& check = {});
    // Puts a file held back by the owner's check into use: the WAL journal. Nothing when it is in use.
    void accept();
    bool accepted() const { return m_accepted; }
    // Creates a new, empty database file readable by its owner only and opens it; refuses an existing path.
    void create(const QString& path);
    void close();
    bool connected() const { return m_db != nullptr; }
    QString path() const { return m_path; }
    sqlite3* handle() const { return m_db; }
    // How long a statement waits for another connection before it fails as busy.
    void setBusyTimeout(int ms);

    // A statement that returns no rows; gives the number of rows changed.
    int execute(const QString& sql, const SqlParams& params = {});
    // The first column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const SqlParams& params = {});
    qint64 lastInsertRowId() const;
    // Changes anyone made to the file since it was opened: equal stamps mean nothing changed in between.
    qint64 changeStamp();

    // Names of tables and views, system tables left out.
    QStringList tableAndViewNames();
    bool isTable(const QString& name);
    QStringList columnNames(const QString& tableOrView);

    // One level of transactions, begun immediate so that two instances never interleave their numbering.
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return m_inTransaction; }

    // A prepared statement from the cache, reset and with its bindings cleared.
    sqlite3_stmt* prepare(const QString& sql);
    void bind(sqlite3_stmt* stmt, const SqlParams& params);
    [[noreturn]] void fail(const QString& what) const;
    // The error of a failed step of sql, with SQLite's text and the statement as its detail.
    DbError error(int rc, const QString& sql) const;

    // The first row of a select, or no values when there is none, with the columns of its rows.
    struct FirstRow {
        std::shared_ptr<const ColumnSet> columns;
        std::vector<QVariant> values;
    };
    FirstRow firstRow(const QString& sql, const SqlParams& params = {});

    // Appends one row with exactly these columns, the others left null; updates these columns of the row with
    // this rowid. The statement for a table and list of columns is built, its names checked and prepared
    // once.
    void insertRow(const QString& table, const SqlParams& columns);
    void updateRow(const QString& table, qint64 rowid, const SqlParams& columns);

private:
    friend class DataSet;

    // Column names as of the compilation of a statement that last read them.
    struct Columns {
        std::shared_ptr<const ColumnSet> set;
        int compilation = -1;
    };
    // A statement text and what is worked out from it once.
    struct Statement {
        sqlite3_stmt* stmt = nullptr; // null until the text itself is run
        bool changesSchema = false;
        Columns columns;
        // As the text of a data set: the statement that gives its rows (the text itself, or an editable
        // single-table select with the rowid in front), the table it writes back to, and its fields.
        Statement* rows = nullptr;
        QString table;
        Columns fields;
    };
    struct Writer {
        bool update = false;
        QStringList columns;
        Statement* statement = nullptr;
    };
    struct TextHash {
        size_t operator()(const QString& s) const noexcept { return qHash(s); }
    };

    void openHandle(const QString& path, int flags);
    // Statements are dropped all at once, when the cache is full or the schema changed; references to entries
    // are therefore never kept across a call that may add one.
    void finalizeAll();
    void makeRoom(size_t entries);
    Statement& compiled(const QString& sql);
    Statement& dataSetStatement(const QString& sql);
    QString editableTable(const QString& select);
    static const std::shared_ptr<const ColumnSet>& columnsOf(Columns& cache, sqlite3_stmt* stmt, int hidden);
    Writer& writer(const QString& table, const SqlParams& columns, bool update);
    void runWriter(const Writer& w, const SqlParams& columns, const QVariant& rowid);

    sqlite3* m_db = nullptr;
    QString m_path;
    std::unique_ptr<DatabaseFileLock> m_lock;
    bool m_inTransaction = false;
    bool m_accepted = false;
    std::unordered_map<QString, Statement, TextHash> m_cache;
    std::unordered_map<QString, std::vector<Writer>, TextHash> m_writers;
    QHash<QString, bool> m_isTable;
};

// Commits only when asked; rolls back on every other way out of the scope.
class Transaction {
public:
    explicit Transaction(Connection& con);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Connection& m_con;
    bool m_done = false;
};

// While it lives, commits on the connection do not wait for the disk (synchronous=NORMAL under the WAL journal):
// a power cut may lose the last of them, never tear them, and the next ordinary commit makes them durable too.
// For rows that are cheap to enter again, such as the lines of a ticket being scanned; never for a posting.
// Inside a transaction it changes nothing.
class QuickCommits {
public:
    explicit QuickCommits(Connection& con);
    ~QuickCommits();
    QuickCommits(const QuickCommits&) = delete;
    QuickCommits& operator=(const QuickCommits&) = delete;

private:
    Connection& m_con;
    bool m_on = false;
    int m_level = 2; // the setting to return to
};
