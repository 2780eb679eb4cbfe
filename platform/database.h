#pragma once

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/errors.h"

struct sqlite3;
struct sqlite3_stmt;

// Named parameters of a statement, without their colon: {{"a", 1}, {"b", "x"}}.
using SqlParams = QList<QPair<QString, QVariant>>;

// What went wrong, where a caller tells the cases apart.
enum class DbFailure {
    Other,         // a statement failed for a reason of its own
    Busy,          // another connection holds the database
    InUse,         // another program has the file open
    NotDatabase,   // empty, or no SQLite file at all
    Damaged,       // an SQLite file whose pages do not hold together
    MissingTables, // an SQLite file without the tables the program needs
    BadVersion,    // a schema version that is no number
    Full,          // the disk is full, or the file could not be written
    ReadOnly,      // the file or its folder may not be written
};

// Raised for every failure of the database layer. The message is for the user and never SQLite's own text;
// what() gives SQLite's text with the statement, for a log.
class DbError : public AppError {
public:
    explicit DbError(const QString& message, DbFailure failure = DbFailure::Other, const QString& detail = {})
        : AppError(message), m_failure(failure), m_detail(detail.toUtf8()) {}
    DbFailure failure() const { return m_failure; }
    const char* what() const noexcept override {
        return m_detail.isEmpty() ? AppError::what() : m_detail.constData();
    }

private:
    DbFailure m_failure;
    QByteArray m_detail;
};

// A table or column name for SQL text: letters, digits and underscores, not starting with a digit; anything
// else throws. Names come from the program, never from a user; still, only plain names reach a statement.
const QString& CheckedSqlName(const QString& name);

// The messages of SQLite's failures; the one place they are chosen is the database layer.
inline const QString kDatabaseBusyMessage = QStringLiteral("数据库正忙，请稍后重试");
inline const QString kDiskFullMessage = QStringLiteral("磁盘空间不足或文件无法写入");
inline const QString kDatabaseDamagedMessage = QStringLiteral("数据库文件已损坏，请用备份恢复");
inline const QString kReadOnlyMessage = QStringLiteral("数据库文件或所在文件夹只读，无法写入");
inline const QString kNotDatabaseMessage = QStringLiteral("所选文件不是数据库文件");
inline const QString kInUseMessage = QStringLiteral("数据库文件正被另一个程序使用，不能同时打开");
bool IsBusy(const std::exception& e);
// Why a file was refused or an operation on it failed, when the user can do something about it: not a
// database of this program, damaged, read-only, full, in use. Empty for any other failure.
QString FailureCause(const std::exception& e);
// The message an operation shows for a failure: the busy message when the database was busy, else its own
// followed by the cause when there is one ("入库失败：磁盘空间不足或文件无法写入").
QString FailureMessage(const std::exception& e, const QString& operationMessage);

// Keeps a database file to one program, whatever path names it: an operating-system lock (flock) on a side
// file (the canonical path + "-lock", which older copies of the program and the restore rely on) and one on a
// descriptor of the database file itself, which a hard link or another name of the same file shares. Both are
// taken before SQLite opens the file, shared by every connection of this program on that file and released
// when the last of them lets go or the program dies. Throws DbError (InUse) when another program holds the
// file.
class DatabaseFileLock {
public:
    explicit DatabaseFileLock(const QString& databasePath);
    ~DatabaseFileLock();
    DatabaseFileLock(const DatabaseFileLock&) = delete;
    DatabaseFileLock& operator=(const DatabaseFileLock&) = delete;
    // The name this program opened the file by first: SQLite names the write-ahead log after the name it is
    // given, and two logs of one file would tear it.
    const QString& openedAs() const { return m_openedAs; }

private:
    QString m_key;
    std::pair<quint64, quint64> m_file; // device and inode
    QString m_openedAs;
};

// The whole-file check, for a file about to replace the database (a restore's source) or a copy just made:
// opens the file read-only and checks its header, every page (`pragma quick_check`) and the tables named
// (without regard to case), writing nothing. Reads the whole file: never at open or log-in. Throws DbError
// (NotDatabase, Damaged or MissingTables) with a message for the user.
void CheckDatabaseFile(const QString& path, const QStringList& requiredTables = {});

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

// One value of a field: null reads as 0, empty text or false.
class Field {
public:
    Field() = default;
    explicit Field(QVariant v) : m_v(std::move(v)) {}
    bool isNull() const { return m_v.isNull() || !m_v.isValid(); }
    QVariant value() const { return m_v; }
    QString asString() const;
    double asFloat() const;
    int asInteger() const;
    qint64 asLargeInt() const;
    bool asBoolean() const;
    QDateTime asDateTime() const;
    QDate asDate() const { return asDateTime().date(); }
    QByteArray asBytes() const;

private:
    QVariant m_v;
};

// One group of a paged data set's rows: the group field's value, the rows and the totals of the fields asked
// for.
struct GroupTotal {
    QVariant value;
    int count = 0;
    QList<double> totals;
};

// A query object: SQL text with named parameters, its rows in memory and a current row.
// A select of the form "select * from <table> ..." is editable: append, edit, post and delete write
// the current row back by its rowid.
// A paged data set reads rows as they are looked at: an editable select holds only the rowids of its rows
// and reads pages of rows by rowid, leaving out blob columns (read for one row when asked); any other select
// steps its statement only as far as the rows asked for. Counts and totals come from SQL aggregates.
class DataSet : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };

    explicit DataSet(Connection* con, const QString& sql = {}, QObject* parent = nullptr);
    ~DataSet() override;

    // Takes effect at the next open.
    void setPaged(bool paged) { m_paged = paged; }
    bool paged() const { return m_paged; }
    // Rows held in memory now (all of them unless paged).
    int cachedRows() const;
    // The fields whose totals a paged open computes in the same pass as its count.
    void setTotalFields(const QStringList& fields) { m_totalFields = fields; }
    // The sum of a field over every row; 0 when the data set lacks it.
    double total(const QString& field);
    // A paged data set reads its rows again in the order of this field; false when it is not paged or lacks
    // the field.
    bool sortBy(const QString& field, bool ascending);
    // Takes effect at the next open: a paged data set orders its rows by this field before any other order,
    // so that the rows of one group lie together; empty for none.
    void setGroupField(const QString& field) { m_groupField = field; }
    const QString& groupField() const { return m_groupField; }
    // The groups in the order the rows come, with their counts and the totals of these fields, from one SQL
    // aggregate; nullopt unless the data set is paged and has its group field.
    std::optional<QList<GroupTotal>> groups(const QStringList& fields);

    Connection* connection() const { return m_con; }
    void setConnection(Connection* con) { m_con = con; }

    void close();
    void clearSql() { m_sql.clear(); }
    void addSql(const QString& line);
    void setSql(const QString& sql);
    const QString& sql() const { return m_sql; }
    void setParam(const QString& name, const QVariant& value);
    void clearParams() { m_params.clear(); }

    void open();
    int execute();
    // close + setSql + params + open, the usual refill.
    void reopen(const QString& sql, const SqlParams& params = {});
    // Reads the rows again with the same statement and parameters, back on the row whose keyColumn holds the
    // current row's value (the first row when it is gone); an unposted edit is dropped. Nothing happens to a
    // closed data set. A failure leaves it closed, so that nothing stale shows, and throws.
    void refresh(const QString& keyColumn);
    int exec(const QString& sql, const SqlParams& params = {});

    bool active() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    bool editable() const { return !m_table.isEmpty(); }
    const QString& tableName() const { return m_table; }

    int recordCount() const;
    bool isEmpty() const { return recordCount() == 0; }
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int row);
    void first() { setCurrentIndex(0); }
    void next();
    bool eof() const { return m_eof || isEmpty(); }
    bool locate(const QString& field, const QVariant& value);

    QStringList fieldNames() const { return m_columns ? m_columns->names() : QStringList(); }
    // The column's declared type as the table gives it ("BOOLEAN", "DATETIME"), upper case; empty for an
    // expression.
    QString declaredType(int column) const { return m_columns ? m_columns->declaredType(column) : QString(); }
    int fieldIndex(const QString& name) const;
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    Field field(const QString& name) const;
    Field fieldAt(int row, const QString& name) const;
    Field fieldAt(int row, int column) const;
    QVariant rawAt(int row, int column) const;

    void append();
    void edit();
    void setField(const QString& name, const QVariant& value);
    void post();
    void cancel();
    void remove();

signals:
    void dataReset();
    void rowChanged(int row);
    void currentRowChanged(int row);

private:
    struct Pages;

    int rawOffset() const { return m_rowidColumn >= 0 ? 1 : 0; }
    void requireActive(const char* what) const;
    void readCurrentRowBack(qint64 rowid, int row);
    // known: the same rows read before in another order, whose count and totals stay.
    void openPaged(const Pages* known);
    // The groups of a select that is not editable, and the statement of one group's rows, in this order.
    void openGroups(Pages& pages, const Pages* known, const ColumnSet& columns, const QString& order);
    const std::vector<QVariant>* groupedRow(int r) const;
    // The raw values of a row (the hidden rowid first), read when paged; null when out of range.
    const std::vector<QVariant>* row(int r) const;
    // A row with its blob columns, for an edit or a field read.
    std::vector<QVariant> fullRow(int r) const;
    QVariant deferredValue(int r, int rawColumn) const;

    Connection* m_con;
    QString m_sql;
    SqlParams m_params;
    State m_state = State::Inactive;
    QString m_table;
    std::shared_ptr<const ColumnSet> m_columns; // the visible columns
    int m_rowidColumn = -1;
    std::vector<std::vector<QVariant>> m_rows;
    int m_current = -1;
    bool m_eof = true;
    std::vector<QVariant> m_buffer;
    std::vector<bool> m_changed;
    bool m_paged = false;
    QStringList m_totalFields;
    QString m_order; // the field a paged data set is sorted by, "-" in front when descending
    QString m_groupField;
    std::unique_ptr<Pages> m_pages;
};

// A window's hold on a shared data set: paged while held; let go, its rows are given back.
class PagedHold {
public:
    explicit PagedHold(DataSet* ds);
    ~PagedHold() { release(); }
    PagedHold(const PagedHold&) = delete;
    PagedHold& operator=(const PagedHold&) = delete;
    void release();

private:
    QPointer<DataSet> m_ds;
};
