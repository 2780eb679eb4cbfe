#include "rules/tablerow.h"

#include <QRegularExpression>
#include <sqlite3.h>

#include "data/f_dm.h"
#include "platform/decimal.h"

namespace {

// Table and column names come from the program's own code, never from a user; still, only plain names pass.
const QString& checkedName(const QString& name) {
    static const QRegularExpression ident(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!ident.match(name).hasMatch()) throw DbError(QStringLiteral("无效的名称: ") + name);
    return name;
}

QVariant readColumn(sqlite3_stmt* stmt, int i) {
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

} // namespace

RowValues::RowValues(std::initializer_list<QPair<QString, QVariant>> values) {
    for (const auto& [column, value] : values)
        set(column, value);
}

RowValues& RowValues::set(const QString& column, const QVariant& value) {
    // Postings write through here: an amount the books cannot keep fails the posting, which rolls back whole.
    if (value.typeId() == QMetaType::Double && !IsKeepableAmount(value.toDouble()))
        throw AppError(QStringLiteral("数值超出范围: ") + column);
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

void InsertRow(const QString& table, const RowValues& columns) {
    QString names, values;
    for (const auto& entry : columns.values()) {
        if (!names.isEmpty()) {
            names += QLatin1Char(',');
            values += QLatin1Char(',');
        }
        names += checkedName(entry.first);
        values += QLatin1Char(':') + entry.first;
    }
    const QString sql =
        names.isEmpty()
            ? QStringLiteral("insert into %1 default values").arg(checkedName(table))
            : QStringLiteral("insert into %1 (%2) values (%3)").arg(checkedName(table), names, values);
    t_dm->con1.execute(sql, columns.values());
}

TableRow TableRow::find(const QString& table, const QString& where, const SqlParams& params) {
    Connection& con = t_dm->con1;
    TableRow r;
    r.m_table = checkedName(table);
    const QString sql = QStringLiteral("select rowid as __rowid__, * from ") + table +
                        QStringLiteral(" where ") + where + QStringLiteral(" limit 1");
    sqlite3_stmt* stmt = con.prepare(sql);
    con.bind(stmt, params);
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        sqlite3_reset(stmt);
        con.fail(table);
    }
    // Postings read the same few rows over and over: the column names are kept per statement and only
    // compared, which costs no allocation; another file or a changed table renews them.
    static QHash<QString, QStringList> namesBySql;
    const int n = sqlite3_column_count(stmt);
    QStringList& names = namesBySql[sql];
    bool same = names.size() == n - 1;
    for (int i = 1; same && i < n; ++i)
        same = names[i - 1] == QLatin1String(sqlite3_column_name(stmt, i));
    if (!same) {
        names.clear();
        for (int i = 1; i < n; ++i)
            names << QString::fromUtf8(sqlite3_column_name(stmt, i));
    }
    r.m_names = names;
    if (rc == SQLITE_ROW) {
        r.m_exists = true;
        r.m_rowid = sqlite3_column_int64(stmt, 0);
        r.m_values.reserve(n - 1);
        for (int i = 1; i < n; ++i)
            r.m_values << readColumn(stmt, i);
    } else {
        r.m_values.resize(n - 1);
    }
    sqlite3_reset(stmt);
    return r;
}

int TableRow::indexOf(const QString& column) const {
    for (int i = 0; i < m_names.size(); ++i)
        if (m_names[i].compare(column, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

Field TableRow::field(const QString& column) const {
    const int i = indexOf(column);
    return i < 0 ? Field() : Field(m_values[i]);
}

void TableRow::set(const QString& column, const QVariant& value) {
    const int i = indexOf(column);
    if (i < 0) throw DbError(QStringLiteral("字段不存在: ") + m_table + QLatin1Char('.') + column);
    m_values[i] = value;
    m_changed.set(column, value);
}

void TableRow::save() {
    if (m_changed.values().isEmpty() && m_exists) return;
    if (!m_exists) {
        InsertRow(m_table, m_changed);
        m_rowid = t_dm->con1.lastInsertRowId();
        m_exists = true;
    } else {
        QString sets;
        for (const auto& entry : m_changed.values()) {
            if (!sets.isEmpty()) sets += QLatin1Char(',');
            sets += checkedName(entry.first) + QStringLiteral("=:") + entry.first;
        }
        SqlParams params = m_changed.values();
        params.append({QStringLiteral("rowid__"), m_rowid});
        t_dm->con1.execute(QStringLiteral("update ") + m_table + QStringLiteral(" set ") + sets +
                               QStringLiteral(" where rowid=:rowid__"),
                           params);
    }
    m_changed = RowValues();
}
