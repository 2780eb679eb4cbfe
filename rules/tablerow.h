#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <initializer_list>

#include "platform/database.h"

// Column values of one row to write, in the order they are set; setting a column again replaces its value.
class RowValues {
public:
    RowValues() = default;
    RowValues(std::initializer_list<QPair<QString, QVariant>> values);
    RowValues& set(const QString& column, const QVariant& value);
    bool has(const QString& column) const;
    QVariant value(const QString& column) const;
    const SqlParams& values() const { return m_values; }

private:
    SqlParams m_values;
};

// Appends one row to a table with exactly these columns; the others stay null.
void InsertRow(Connection& con, const QString& table, const RowValues& columns);

// One row of a table found by its key, changed in memory and written back by rowid through the connection it
// was read on. Only the columns set are written; a row that was not found is inserted with them. Null numbers
// read as 0, so rows that were created with some columns empty keep adding up.
class TableRow {
public:
    // The first row of the table that matches the condition (named parameters), or a new row.
    static TableRow find(Connection& con, const QString& table, const QString& where,
                         const SqlParams& params);

    bool exists() const { return m_exists; }
    Field field(const QString& column) const;
    double num(const QString& column) const { return field(column).asFloat(); }
    bool isNull(const QString& column) const { return field(column).isNull(); }

    void set(const QString& column, const QVariant& value);
    void add(const QString& column, double value) { set(column, num(column) + value); }
    void save();

private:
    int indexOf(const QString& column) const;

    Connection* m_con = nullptr;
    QString m_table;
    bool m_exists = false;
    qint64 m_rowid = 0;
    std::shared_ptr<const ColumnSet> m_columns; // the rowid, then the table's columns
    std::vector<QVariant> m_values;
    RowValues m_changed;
};
