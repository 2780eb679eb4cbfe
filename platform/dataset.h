#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

#include "platform/connection.h"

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
    // Takes effect at the next open; setSql clears it. The statement a paged open of a select that is not
    // editable counts, totals and groups over, with the same parameters, in place of its own: it gives one
    // row for each of the statement's rows (in any order) with every field the totals and the groups read,
    // and may leave out what only the rows shown need (names joined to them). Empty: the statement itself.
    void setCountSql(const QString& sql) { m_countSql = sql; }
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
    // close + setSql + params + setCountSql + open, the usual refill.
    void reopen(const QString& sql, const SqlParams& params = {}, const QString& countSql = {});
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
    const QString& countSource() const { return m_countSql.isEmpty() ? m_sql : m_countSql; }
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
    QString m_countSql;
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
