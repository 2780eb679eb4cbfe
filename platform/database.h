#pragma once

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/errors.h"

struct sqlite3;
struct sqlite3_stmt;

// Named parameters of a statement, without their colon: {{"a", 1}, {"b", "x"}}.
using SqlParams = QList<QPair<QString, QVariant>>;

// Raised for every failure of the database layer; the message is SQLite's.
class DbError : public AppError {
public:
    using AppError::AppError;
};

// Text form of date-times in the database, so that `between` and ordering compare as dates.
QString DbDateTimeText(const QDateTime& dt);
QString DbDateText(const QDate& d); // "yyyy-MM-dd 00:00:00"
QDateTime DbParseDateTime(const QString& text);

// One connection to an SQLite file. It never creates a missing file: a wrong path is an error.
class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void open(const QString& path);
    void close();
    bool connected() const { return m_db != nullptr; }
    QString path() const { return m_path; }
    sqlite3* handle() const { return m_db; }

    // A statement that returns no rows; gives the number of rows changed.
    int execute(const QString& sql, const SqlParams& params = {});
    // The first column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const SqlParams& params = {});
    qint64 lastInsertRowId() const;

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

private:
    void finalizeAll();

    sqlite3* m_db = nullptr;
    QString m_path;
    bool m_inTransaction = false;
    std::unordered_map<std::string, sqlite3_stmt*> m_cache;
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

// A query object: SQL text with named parameters, its rows in memory and a current row.
// A select of the form "select * from <table> ..." is editable: append, edit, post and delete write
// the current row back by its rowid.
class DataSet : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };

    explicit DataSet(Connection* con, const QString& sql = {}, QObject* parent = nullptr);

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
    int exec(const QString& sql, const SqlParams& params = {});

    bool active() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    bool editable() const { return !m_table.isEmpty(); }
    const QString& tableName() const { return m_table; }

    int recordCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int row);
    void first() { setCurrentIndex(0); }
    void next();
    bool eof() const { return m_eof || m_rows.empty(); }
    bool locate(const QString& field, const QVariant& value);

    QStringList fieldNames() const { return m_names; }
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
    int rawOffset() const { return m_rowidColumn >= 0 ? 1 : 0; }
    void requireActive(const char* what) const;
    void readCurrentRowBack(qint64 rowid, int row);

    Connection* m_con;
    QString m_sql;
    SqlParams m_params;
    State m_state = State::Inactive;
    QString m_table;
    QStringList m_names;
    QHash<QString, int> m_index; // lower-case name -> visible column
    int m_rowidColumn = -1;
    std::vector<std::vector<QVariant>> m_rows;
    int m_current = -1;
    bool m_eof = true;
    std::vector<QVariant> m_buffer;
    std::vector<bool> m_changed;
};
