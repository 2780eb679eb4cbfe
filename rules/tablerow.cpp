/*
 * Collects the column values a posting writes and runs the one-row read, change and write cycle of
 * TableRow. find reads a row together with its rowid, set and add change it in memory and record
 * each change. save then inserts or updates only the recorded columns.
 */
#include "rules/tablerow.h"

#include "platform/decimal.h"

RowValues::RowValues(std::initializer_list<QPair<QString, QVariant>> values) {
    for (const auto& [column, value] : values)
        set(column, value);
}

// Only QVariant doubles are range-checked; integers and strings pass as they are.
RowValues& RowValues::set(const QString& column, const QVariant& value) {
    // Postings write through here: an amount the books cannot keep fails the posting, which rolls back whole.
    if (value.typeId() == QMetaType::Double && !IsKeepableAmount(value.toDouble()))
        throw AppError(QStringLiteral("数值超出范围: ") + column);
    // Names match without regard to case; setting a column again replaces the value in place,
    // keeping the first spelling and position.
    for (auto& entry : m_values) {
        if (entry.first.compare(column, Qt::CaseInsensitive) == 0) {
            entry.second = value;
            return *this;
        }
    }
    m_values.append({column, value});
    return *this;
}

bool RowValues::has(const QString& column) const {
    for (const auto& entry : m_values)
        if (entry.first.compare(column, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QVariant RowValues::value(const QString& column) const {
    for (const auto& entry : m_values)
        if (entry.first.compare(column, Qt::CaseInsensitive) == 0) return entry.second;
    return {};
}

void InsertRow(Connection& con, const QString& table, const RowValues& columns) {
    con.insertRow(table, columns.values());
}

// The where text is spliced into the query as given and its values come from params; the rowid is
// selected first, so column 0 of each row is the rowid.
TableRow TableRow::find(Connection& con, const QString& table, const QString& where,
                        const SqlParams& params) {
    TableRow r;
    r.m_con = &con;
    r.m_table = CheckedSqlName(table);
    Connection::FirstRow row =
        con.firstRow(QStringLiteral("select rowid as __rowid__, * from ") + table +
                         QStringLiteral(" where ") + where + QStringLiteral(" limit 1"),
                     params);
    r.m_columns = std::move(row.columns);
    r.m_exists = !row.values.empty();
    if (r.m_exists) {
        r.m_rowid = row.values[0].toLongLong();
        r.m_values = std::move(row.values);
    } else {
        // A row not found gets one null value per column, so num reads 0 and add starts from 0.
        r.m_values.resize(r.m_columns->size());
    }
    return r;
}

// Columns as the table has them: the rowid in front is none of them.
int TableRow::indexOf(const QString& column) const {
    const int i = m_columns->indexOf(column);
    // Index 0 is treated like a missing column, so field gives an empty Field and set throws for
    // it.
    return i > 0 ? i : -1;
}

Field TableRow::field(const QString& column) const {
    const int i = indexOf(column);
    return i < 0 ? Field() : Field(m_values[i]);
}

// The in-memory value changes too, so a later num or add on the same row sees it before save.
void TableRow::set(const QString& column, const QVariant& value) {
    const int i = indexOf(column);
    if (i < 0) throw DbError(QStringLiteral("字段不存在: ") + m_table + QLatin1Char('.') + column);
    m_values[i] = value;
    m_changed.set(column, value);
}

void TableRow::save() {
    // A new row is inserted even with no column set; afterwards it counts as existing, so a second
    // save updates it by the new rowid.
    if (m_changed.values().isEmpty() && m_exists) return;
    Connection& con = *m_con;
    if (!m_exists) {
        con.insertRow(m_table, m_changed.values());
        m_rowid = con.lastInsertRowId();
        m_exists = true;
    } else {
        con.updateRow(m_table, m_rowid, m_changed.values());
    }
    m_changed = RowValues();
}
