#include "platform/dataset.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <sqlite3.h>

#include "platform/dbinternal.h"

using namespace db_detail;

// Null gives an empty string; a double goes through the rule below; anything else is QVariant's
// own text form.
QString Field::asString() const {
    if (isNull()) return {};
    if (m_v.typeId() == QMetaType::Double) {
        // Whole numbers read back without a decimal tail, as a text box would show them.
        const double d = m_v.toDouble();
        // For example 3.0 gives "3" and 2.5 gives "2.5"; a whole number of 1e15 or more falls
        // through to the 15-digit 'g' form, e.g. 1e16 gives "1e+16".
        if (d == double(qint64(d)) && qAbs(d) < 1e15) return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    return m_v.toString();
}

// Null and any value QVariant cannot read as a number give 0.0, e.g. the text "abc".
double Field::asFloat() const {
    if (isNull()) return 0.0;
    bool ok = false;
    const double d = m_v.toDouble(&ok);
    return ok ? d : 0.0;
}

// Truncates the 64-bit value to int; a value outside int's range does not keep its number.
int Field::asInteger() const { return int(asLargeInt()); }

// Tries, in order, a double cut toward zero, a plain integer conversion, then the trimmed text
// read as a double; e.g. " 12.7 " fails the integer step and gives 12, and "x" gives 0.
qint64 Field::asLargeInt() const {
    if (isNull()) return 0;
    if (m_v.typeId() == QMetaType::Double) return qint64(m_v.toDouble());
    bool ok = false;
    const qint64 i = m_v.toLongLong(&ok);
    if (ok) return i;
    const double d = m_v.toString().trimmed().toDouble(&ok);
    return ok ? qint64(d) : 0;
}

// Text is true only for "1", "true" or "-1" after trimming and lower-casing, so "yes" or "2" read
// false; any other type is true when its integer value is non-zero.
bool Field::asBoolean() const {
    if (isNull()) return false;
    if (m_v.typeId() == QMetaType::QString) {
        const QString s = m_v.toString().trimmed().toLower();
        return s == QLatin1String("1") || s == QLatin1String("true") || s == QLatin1String("-1");
    }
    return m_v.toLongLong() != 0;
}

// A stored QDateTime is returned as is; anything else goes through DbParseDateTime on its text, so
// what counts as a valid date is that function's rule.
QDateTime Field::asDateTime() const {
    if (isNull()) return {};
    if (m_v.typeId() == QMetaType::QDateTime) return m_v.toDateTime();
    return DbParseDateTime(m_v.toString());
}

QByteArray Field::asBytes() const { return isNull() ? QByteArray() : m_v.toByteArray(); }


// What a paged data set holds instead of all its rows.
struct DataSet::Pages {
    static constexpr int kRows = 64; // rows read at once
    static constexpr int kKept = 16; // pages held at once; more and all are dropped
    QString source;        // the statement whose rows these are, for aggregates
    QHash<QString, double> totals; // by lower-case field
    std::optional<QList<GroupTotal>> groups;
    QStringList groupTotalFields;
    // An editable select: the rowids in order, pages of rows read by rowid, blob columns left out.
    bool keyed = false;
    // One rowid per row, in the order the rows show; in keyed mode its size is the record count
    // and row r's rowid is keys[r].
    std::vector<qint64> keys;
    // Index 0 is the rowid column and stays false; a true entry means the page query selects null
    // there and the value is read by deferredValue() when asked for.
    std::vector<bool> deferred; // by raw column
    // Always 64 placeholders, so the same text serves every page, the last one included.
    QString pageSql;
    // Page number to its rows; a row whose rowid was not found stays an empty vector.
    std::unordered_map<int, std::vector<std::vector<QVariant>>> pages;
    // Any other select: its own statement, stepped as far as the rows asked for.
    sqlite3_stmt* stmt = nullptr;
    std::vector<std::vector<QVariant>> rows;
    // Rows the count pass found, or the sum of the groups' counts in a grouped pass.
    int count = 0;
    // Any other select in groups: one pass counts and totals the groups in the order of their first row; each
    // group's rows come from a statement of its own that keeps only them, stepped as far as they are looked at.
    struct Group {
        QVariant value;
        QByteArray key; // the value as stored: its type's digit, then its bytes
        int first = 0;  // the place of its first row among all the rows
        int count = 0;
        QList<double> totals; // of the fields in groupedFields
        // Prepared on the first look at the group; started stays true even when the prepare fails,
        // so a failed prepare is not retried.
        sqlite3_stmt* stmt = nullptr;
        bool started = false;
        std::vector<std::vector<QVariant>> rows;
    };
    bool groupedPass = false;
    std::vector<Group> grouped;
    QStringList groupedFields; // lower case
    QString groupSql;          // one group's rows, its value bound as :__group__
    // Only statements still unfinished get here: stepAhead() finalizes and clears those that
    // reached their end.
    ~Pages() {
        if (stmt) sqlite3_finalize(stmt);
        for (Group& g : grouped)
            if (g.stmt) sqlite3_finalize(g.stmt);
    }
};

DataSet::DataSet(Connection* con, const QString& sql, QObject* parent) : QObject(parent), m_con(con), m_sql(sql) {}

DataSet::~DataSet() = default;

// Keeps the SQL, parameters, order, paged flag and group field, so open() can run again; dataReset
// is emitted only when something was open, so closing twice signals once.
void DataSet::close() {
    const bool wasActive = active();
    m_state = State::Inactive;
    m_rows.clear();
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

// Lines are joined with a newline, so a line ending in a comment does not swallow the next one.
void DataSet::addSql(const QString& line) {
    if (!m_sql.isEmpty()) m_sql += QLatin1Char('\n');
    m_sql += line;
}

// A new statement drops the old parameters, count SQL and sort, which belonged to the old text.
void DataSet::setSql(const QString& sql) {
    close();
    m_sql = sql;
    m_countSql.clear();
    m_params.clear();
    m_order.clear();
}

// A name already set, in any case, gets the new value in its old place; a new name is appended.
void DataSet::setParam(const QString& name, const QVariant& value) {
    for (auto& p : m_params) {
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
            p.second = value;
            return;
        }
    }
    m_params.append({name, value});
}

// Unpaged, every row is stepped into memory here; paged, openPaged() reads only what it needs to
// count and locate rows.
void DataSet::open() {
    if (!m_con) throw DbError(QStringLiteral("数据库未连接"));
    close();
    if (m_paged) {
        openPaged(nullptr);
        return;
    }
    // The connection hands back a statement it keeps for this SQL, with its table and fields; it
    // is reset after use so the next open can step it again.
    Connection::Statement& entry = m_con->dataSetStatement(m_sql);
    sqlite3_stmt* stmt = entry.rows->stmt;
    m_con->bind(stmt, m_params);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const int n = sqlite3_column_count(stmt);
        std::vector<QVariant> row;
        row.reserve(n);
        for (int i = 0; i < n; ++i)
            row.push_back(columnValue(stmt, i));
        m_rows.push_back(std::move(row));
    }
    // The error is built before the reset so it carries this step's failure, and the half-read
    // rows are dropped before it is thrown.
    if (rc != SQLITE_DONE) {
        const DbError e = m_con->error(rc, m_sql);
        sqlite3_reset(stmt);
        m_rows.clear();
        throw e;
    }
    m_table = entry.table;
    // With a table, raw column 0 of every row is its rowid and the named columns start after it.
    m_rowidColumn = m_table.isEmpty() ? -1 : 0;
    m_columns = Connection::columnsOf(entry.fields, stmt, rawOffset());
    sqlite3_reset(stmt);
    m_state = State::Browse;
    m_current = m_rows.empty() ? -1 : 0;
    m_eof = m_rows.empty();
    emit dataReset();
}

// known is the Pages of the same SQL in another order (from sortBy()); its count, totals and
// groups are reused instead of counted again.
void DataSet::openPaged(const Pages* known) {
    Connection::Statement& entry = m_con->dataSetStatement(m_sql);
    sqlite3_stmt* probe = entry.rows->stmt;
    const QString table = entry.table;
    // Offset 1 for a table leaves raw column 0, the rowid, outside the named columns.
    const std::shared_ptr<const ColumnSet> columns = Connection::columnsOf(entry.fields, probe, table.isEmpty() ? 0 : 1);
    // The text the connection prepared, which for a table carries the __rowid__ column that the
    // key query below reads.
    const QString rowsSql = QString::fromUtf8(sqlite3_sql(probe));
    sqlite3_reset(probe);

    // m_order is a field name, with a leading '-' for descending: "-price" becomes the quoted
    // column followed by " desc".
    QString order;
    if (!m_order.isEmpty()) {
        const bool descending = m_order.startsWith(QLatin1Char('-'));
        order = quotedColumn(descending ? m_order.mid(1) : m_order) + (descending ? QStringLiteral(" desc") : QString());
    }
    // Grouped, the rows come group by group, the groups in the order of their first row, each group's rows
    // in their own order (or the sort's).
    const bool grouped = !m_groupField.isEmpty() && columns->indexOf(m_groupField) >= 0;
    // Numbers each row as it comes (__n__) and gives it its group's lowest number (__gr__); rows
    // A,B,A get __n__ 1,2,3 and __gr__ 1,2,1, so ordering by __gr__ then __n__ yields A,A,B.
    const auto source = [&](const QString& rows) {
        if (!grouped) return rows;
        const QString numbered = QStringLiteral("select *, row_number() over () as __n__ from (") + rows + QLatin1Char(')');
        return QStringLiteral("select *, min(__n__) over (partition by ") + quotedColumn(m_groupField) +
               QStringLiteral(") as __gr__ from (") + numbered + QLatin1Char(')');
    };
    const QString groupOrder = order.isEmpty() ? QString() : QStringLiteral(" order by ") + order;
    // Grouped, the sort, if any, sits between the group's first place and the row number, so it
    // orders rows within each group.
    if (grouped) order = QStringLiteral("__gr__,") + (order.isEmpty() ? QString() : order + QLatin1Char(',')) + QStringLiteral("__n__");
    if (!order.isEmpty()) order.prepend(QStringLiteral(" order by "));
    auto pages = std::make_unique<Pages>();
    // What total() and groups() aggregate over: for a table the same rows as the keys, otherwise
    // countSource().
    pages->source = table.isEmpty() ? countSource() : rowsSql;
    if (known) {
        pages->totals = known->totals;
        pages->groups = known->groups;
    }
    const auto fail = [this](const QString& sql) { m_con->fail(sql); };
    if (!table.isEmpty()) {
        pages->keyed = true;
        static const QRegularExpression orderBy(QStringLiteral("\\border\\s+by\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
        // Without an order of its own the rows come as stored, whichever index the rowids alone would take.
        const bool ownOrder = orderBy.match(m_sql).hasMatch();
        QString keysSql;
        if (grouped) {
            // Without its own order the rows are put in rowid order first, so their __n__ numbers
            // follow the rowids.
            const QString rows = ownOrder ? rowsSql : QStringLiteral("select * from (") + rowsSql + QStringLiteral(") order by __rowid__");
            keysSql = QStringLiteral("select __rowid__ from (") + source(rows) + QLatin1Char(')') + order;
            pages->source = rows; // the groups count in the same order
        } else {
            // Keeps the rows in rowid order when neither the sort nor the SQL gives one.
            if (order.isEmpty() && !ownOrder) order = QStringLiteral(" order by __rowid__");
            keysSql = QStringLiteral("select __rowid__ from (") + rowsSql + QLatin1Char(')') + order;
        }
        sqlite3_stmt* keys = m_con->prepare(keysSql);
        m_con->bind(keys, m_params);
        int rc;
        // Every rowid is read now, so the record count is known and any row can be found by
        // position without reading the rows before it.
        while ((rc = sqlite3_step(keys)) == SQLITE_ROW)
            pages->keys.push_back(sqlite3_column_int64(keys, 0));
        if (rc != SQLITE_DONE) {
            sqlite3_reset(keys);
            fail(m_sql);
        }
        sqlite3_reset(keys);

        // The page query rebuilds each row by rowid from the table itself, rowid first.
        QStringList select{QStringLiteral("rowid as __rowid__")};
        pages->deferred.assign(columns->size() + 1, false);
        sqlite3_stmt* info = m_con->prepare(QStringLiteral("pragma table_info(") + quoted(table) + QLatin1Char(')'));
        int raw = 1;
        // Walks the table's columns in order and matches the k-th one to raw column k; a declared
        // type naming blob, image or binary is left out of the page and marked deferred.
        while (sqlite3_step(info) == SQLITE_ROW && raw < int(pages->deferred.size())) {
            const QString type = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 2))).toLower();
            const bool blob = type.contains(QLatin1String("blob")) || type.contains(QLatin1String("image")) ||
                              type.contains(QLatin1String("binary"));
            pages->deferred[raw] = blob;
            select << (blob ? QStringLiteral("null") : quotedColumn(columns->names()[raw - 1]));
            ++raw;
        }
        sqlite3_reset(info);
        while (raw++ < int(pages->deferred.size())) select << QStringLiteral("null");
        QStringList places;
        // Pages shorter than 64 rows repeat their last rowid in the unused places.
        for (int i = 0; i < Pages::kRows; ++i) places << QStringLiteral("?");
        pages->pageSql = QStringLiteral("select ") + select.join(QLatin1Char(',')) + QStringLiteral(" from ") + table +
                         QStringLiteral(" where rowid in (") + places.join(QLatin1Char(',')) + QLatin1Char(')');
    } else if (grouped) {
        // No table but a group field: one pass counts and totals the groups, and each group is
        // read by a statement of its own.
        openGroups(*pages, known, *columns, groupOrder);
    } else {
        // The count and the totals the grid wants in one pass, before the first row is read.
        QStringList aggregates{QStringLiteral("count(*)")};
        QStringList fields;
        for (const QString& f : m_totalFields) {
            const QString key = f.toLower();
            if (columns->indexOf(f) < 0 || fields.contains(key)) continue;
            fields << key;
            aggregates << QStringLiteral("total(") + quotedColumn(f) + QLatin1Char(')');
        }
        // Re-sorted, the count is carried over and the aggregate query below is skipped.
        if (known) pages->count = known->count;
        const QString countSql = QStringLiteral("select ") + aggregates.join(QLatin1Char(',')) +
                                 QStringLiteral(" from (") + countSource() + QLatin1Char(')');
        // One query gives count(*) then total() of each wanted field, in the order of fields, so
        // column i+1 holds fields[i]; a field named twice in any case, or not among the columns,
        // is left out.
        if (!known) {
            sqlite3_stmt* count = m_con->prepare(countSql);
            m_con->bind(count, m_params);
            if (sqlite3_step(count) != SQLITE_ROW) {
                sqlite3_reset(count);
                fail(countSource());
            }
            pages->count = sqlite3_column_int(count, 0);
            for (int i = 0; i < fields.size(); ++i)
                pages->totals.insert(fields[i], sqlite3_column_double(count, i + 1));
            sqlite3_reset(count);
        }

        // Grouped, each row carries two numbers more at its end, which no column reads.
        const QString stepSql =
            order.isEmpty() ? m_sql : QStringLiteral("select * from (") + source(m_sql) + QLatin1Char(')') + order;
        // A statement of its own, held open across scrolling, so it is prepared here and not taken
        // from the connection.
        if (sqlite3_prepare_v2(m_con->handle(), stepSql.toUtf8().constData(), -1, &pages->stmt, nullptr) != SQLITE_OK)
            fail(stepSql);
        m_con->bind(pages->stmt, m_params);
    }
    m_pages = std::move(pages);
    m_table = table;
    m_rowidColumn = m_table.isEmpty() ? -1 : 0;
    m_columns = columns;
    m_state = State::Browse;
    // An empty result leaves no current row and starts at end of data.
    m_current = recordCount() == 0 ? -1 : 0;
    m_eof = recordCount() == 0;
    emit dataReset();
}

// Steps a statement of count rows on to row r and a page of rows beyond it, so that scrolling steps it now and
// then; the statement is finalized once it has given every row.
static void stepAhead(sqlite3_stmt*& stmt, std::vector<std::vector<QVariant>>& rows, int r, int count, int page) {
    // Wants row r plus a page more, capped at count: with r=10, page=64, count=50 it steps to 50
    // rows.
    const int want = qMin(r + page, count);
    while (stmt && int(rows.size()) < want) {
        // A statement that ends early, or fails, is finalized; rows not reached stay unread and
        // the caller sees no row for them.
        if (sqlite3_step(stmt) != SQLITE_ROW) {
            sqlite3_finalize(stmt);
            stmt = nullptr;
            break;
        }
        const int n = sqlite3_column_count(stmt);
        std::vector<QVariant> values(n);
        for (int i = 0; i < n; ++i) values[i] = columnValue(stmt, i);
        rows.push_back(std::move(values));
    }
    // Once count rows are held nothing more will be asked of it, so it is finalized at once.
    if (stmt && int(rows.size()) >= count) {
        sqlite3_finalize(stmt);
        stmt = nullptr;
    }
}

// A column's value as stored, type and bytes, as "is ... collate binary" compares it.
static QByteArray storedKey(sqlite3_stmt* stmt, int column) {
    // The first byte is '0' plus the SQLite type code, then the value's text bytes; an integer and
    // a text of the same digits get different first bytes, so they are different groups, as "is"
    // with a binary collation keeps them.
    const int type = sqlite3_column_type(stmt, column);
    QByteArray key(1, char('0' + type));
    if (type != SQLITE_NULL)
        key.append(reinterpret_cast<const char*>(sqlite3_column_text(stmt, column)), sqlite3_column_bytes(stmt, column));
    return key;
}

// Fills pages with one Group per distinct group value in the order of first appearance, each
// group's row count and its totals of the wanted fields, and each group's first place among all
// rows.
void DataSet::openGroups(Pages& pages, const Pages* known, const ColumnSet& columns, const QString& order) {
    const QString group = quotedColumn(m_groupField);
    pages.groupedPass = true;
    // "is" also matches null, so the rows of a null group are found as well; order is the sort
    // alone, without the grouping columns.
    pages.groupSql = QStringLiteral("select * from (") + m_sql + QStringLiteral(") where ") + group +
                     QStringLiteral(" is :__group__ collate binary") + order;
    // The groups and their counts do not depend on the order, so only their values and totals are
    // copied; statements and rows are left to be read in the new order.
    if (known) {
        // The same rows in another order: the groups, their counts and totals stay.
        pages.count = known->count;
        pages.groupedFields = known->groupedFields;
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
    // Column 0 is the group value, column i+1 the i-th field in groupedFields.
    QStringList select{group};
    for (const QString& f : m_totalFields) {
        const QString key = f.toLower();
        if (columns.indexOf(f) < 0 || pages.groupedFields.contains(key)) continue;
        pages.groupedFields << key;
        select << quotedColumn(f);
    }
    const QString sql = QStringLiteral("select ") + select.join(QLatin1Char(',')) +
                        QStringLiteral(" from (") + countSource() + QLatin1Char(')');
    sqlite3_stmt* stmt = m_con->prepare(sql);
    m_con->bind(stmt, m_params);
    // Groups are mostly few: a look along their values costs less than a key built for every row; many go
    // into a hash.
    constexpr size_t kFew = 32;
    // Group key to its place in grouped, filled only once there are 32 groups.
    QHash<QByteArray, int> many;
    const int fields = pages.groupedFields.size();
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        // The type byte and the text bytes are compared in place, so no key needs building for a
        // row of a group already known.
        const char type = char('0' + sqlite3_column_type(stmt, 0));
        const char* bytes =
            type == '0' + SQLITE_NULL ? "" : reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        const int size = sqlite3_column_bytes(stmt, 0);
        size_t at = 0;
        const size_t known = pages.grouped.size();
        // Below 32 groups a scan over their keys: same length, same type byte, same bytes.
        if (known < kFew) {
            while (at < known && !(pages.grouped[at].key.size() == size + 1 && pages.grouped[at].key[0] == type &&
                                   std::memcmp(pages.grouped[at].key.constData() + 1, bytes, size_t(size)) == 0))
                ++at;
        } else {
            // A key not in the hash gives known, the place a new group takes.
            at = size_t(many.value(type + QByteArray(bytes, size), int(known)));
        }
        if (at == known) {
            Pages::Group& added = pages.grouped.emplace_back();
            added.value = columnValue(stmt, 0);
            added.key = storedKey(stmt, 0);
            added.totals = QList<double>(fields, 0.0);
            // On reaching 32 groups every group not yet hashed is added: the 32nd adds places 0 to
            // 31, each later group only itself.
            if (pages.grouped.size() >= kFew)
                for (size_t k = many.size(); k < pages.grouped.size(); ++k) many.insert(pages.grouped[k].key, int(k));
        }
        Pages::Group& g = pages.grouped[at];
        ++g.count;
        // total-style summing: column_double reads null as 0.
        for (int i = 0; i < fields; ++i) g.totals[i] += sqlite3_column_double(stmt, i + 1);
    }
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE) throw m_con->error(rc, m_sql);
    // Places follow the groups' order: counts 3, 5, 2 give first 0, 3, 8 and a count of 10; each
    // group's totals are added to the whole set's totals.
    for (Pages::Group& g : pages.grouped) {
        g.first = pages.count;
        pages.count += g.count;
        for (int i = 0; i < fields; ++i) pages.totals[pages.groupedFields[i]] += g.totals[i];
    }
}

// Finds row r's group by its first place and reads the row from that group's own statement,
// started on the first look.
const std::vector<QVariant>* DataSet::groupedRow(int r) const {
    Pages& pg = *m_pages;
    // The last group whose first row is at or before r.
    const auto after = std::upper_bound(pg.grouped.begin(), pg.grouped.end(), r,
                                        [](int row, const Pages::Group& g) { return row < g.first; });
    // With firsts 0, 3, 8 and r=5, upper_bound stops at the group at 8, so the group at 3 is taken
    // and at is 2.
    if (after == pg.grouped.begin()) return nullptr;
    Pages::Group& g = *std::prev(after);
    const int at = r - g.first;
    if (at >= g.count) return nullptr;
    // The group's statement binds the data set's parameters plus the group's value as __group__.
    if (!g.started) {
        g.started = true;
        if (sqlite3_prepare_v2(m_con->handle(), pg.groupSql.toUtf8().constData(), -1, &g.stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(g.stmt);
            g.stmt = nullptr;
        } else {
            SqlParams params = m_params;
            params.append({QStringLiteral("__group__"), g.value});
            m_con->bind(g.stmt, params);
        }
    }
    stepAhead(g.stmt, g.rows, at, g.count, Pages::kRows);
    return at < int(g.rows.size()) ? &g.rows[at] : nullptr;
}

// Unpaged, the rows in memory; keyed, the rowids; otherwise the count from the open pass.
int DataSet::recordCount() const {
    if (!m_pages) return int(m_rows.size());
    return m_pages->keyed ? int(m_pages->keys.size()) : m_pages->count;
}

// Rows held in memory now, as opposed to recordCount(): in keyed mode the rows of the pages held,
// a deleted row's empty vector included.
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

// Returns the raw values of row r, rowid first for a table, or nullptr when r is out of range or
// could not be read. The pointer should be used before row() is called again, as a later call may
// step, grow or drop the rows it points into.
const std::vector<QVariant>* DataSet::row(int r) const {
    if (!m_pages) return r >= 0 && r < int(m_rows.size()) ? &m_rows[r] : nullptr;
    Pages& pg = *m_pages;
    if (r < 0 || r >= recordCount()) return nullptr;
    if (pg.groupedPass) return groupedRow(r);
    if (!pg.keyed) {
        stepAhead(pg.stmt, pg.rows, r, pg.count, Pages::kRows);
        return r < int(pg.rows.size()) ? &pg.rows[r] : nullptr;
    }
    const int page = r / Pages::kRows;
    auto it = pg.pages.find(page);
    if (it == pg.pages.end()) {
        // At 16 pages held, all are dropped before the new one is read.
        if (int(pg.pages.size()) >= Pages::kKept) pg.pages.clear();
        const int first = page * Pages::kRows;
        // The last page may be short: with 100 rowids, page 1 starts at 64 and holds 36.
        const int n = qMin(Pages::kRows, int(pg.keys.size()) - first);
        std::vector<std::vector<QVariant>> rows(n);
        QHash<qint64, int> place;
        place.reserve(n);
        for (int i = 0; i < n; ++i) place.insert(pg.keys[first + i], i);
        // A row another program deleted meanwhile stays empty.
        try {
            // A failed prepare is caught below: the page is still kept, with every row empty,
            // until the page is dropped.
            sqlite3_stmt* stmt = m_con->prepare(pg.pageSql);
            for (int i = 0; i < Pages::kRows; ++i)
                sqlite3_bind_int64(stmt, i + 1, pg.keys[first + qMin(i, n - 1)]);
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                // Maps the returned rowid back to its place on the page, since "in" returns rows
                // in no set order.
                const int at = place.value(sqlite3_column_int64(stmt, 0), -1);
                if (at < 0) continue;
                const int columns = sqlite3_column_count(stmt);
                rows[at].resize(columns);
                for (int c = 0; c < columns; ++c) rows[at][c] = columnValue(stmt, c);
            }
            sqlite3_reset(stmt);
        } catch (const DbError&) {
        }
        it = pg.pages.emplace(page, std::move(rows)).first;
    }
    // A row missing from the table is an empty vector here, so rawAt() returns null for its
    // columns.
    return &it->second[r - page * Pages::kRows];
}

// rawColumn counts the rowid as column 0; any failure, or a set that is not keyed, gives null.
QVariant DataSet::deferredValue(int r, int rawColumn) const {
    if (!m_pages || !m_pages->keyed || r < 0 || r >= int(m_pages->keys.size())) return {};
    try {
        return m_con->scalar(QStringLiteral("select ") + quotedColumn(m_columns->names()[rawColumn - 1]) +
                                 QStringLiteral(" from ") + m_table + QStringLiteral(" where rowid=:r"),
                             {{QStringLiteral("r"), m_pages->keys[r]}});
    } catch (const DbError&) {
        return {};
    }
}

// Row r with every column filled: sized to the named columns plus the rowid, the rowid taken from
// keys, and each deferred column read one by one.
std::vector<QVariant> DataSet::fullRow(int r) const {
    const std::vector<QVariant>* values = row(r);
    if (!values) return {};
    std::vector<QVariant> full = *values;
    full.resize((m_columns ? m_columns->size() : 0) + rawOffset());
    if (m_pages && m_pages->keyed) {
        full[0] = m_pages->keys[r];
        for (int c = 1; c < int(full.size()) && c < int(m_pages->deferred.size()); ++c)
            if (m_pages->deferred[c]) full[c] = deferredValue(r, c);
    }
    return full;
}

// Sum of a field over all rows, 0 for an unknown field. Unpaged it adds asFloat() of each row, so
// text that is not a number adds 0; paged it uses the total from the open pass or runs total()
// over the source once and keeps it.
double DataSet::total(const QString& field) {
    int col = fieldIndex(field);
    if (col < 0) return 0;
    if (!m_pages) {
        col += rawOffset();
        double sum = 0;
        for (const auto& values : m_rows) sum += Field(values[col]).asFloat();
        return sum;
    }
    const QString key = field.toLower();
    // Keyed by lower case, so "Price" and "price" share one total; post() and remove() clear
    // these.
    const auto it = m_pages->totals.constFind(key);
    if (it != m_pages->totals.constEnd()) return *it;
    const double sum = m_con->scalar(QStringLiteral("select total(") + quotedColumn(m_columns->names()[col]) +
                                         QStringLiteral(") from (") + m_pages->source + QLatin1Char(')'),
                                     m_params)
                           .toDouble();
    m_pages->totals.insert(key, sum);
    return sum;
}

// Per group, in the order of each group's first row: its value, its row count and the total of
// each of fields; nullopt unless paged with a group field among the columns. The answer is kept
// until asked with another field list.
std::optional<QList<GroupTotal>> DataSet::groups(const QStringList& fields) {
    if (!m_pages || !m_columns || m_groupField.isEmpty() || m_columns->indexOf(m_groupField) < 0) return std::nullopt;
    // A list of the same fields in the same order answers from the last result.
    if (m_pages->groups && m_pages->groupTotalFields == fields) return m_pages->groups;
    if (m_pages->groupedPass) {
        // Counted, in their order, in the pass that opened the rows, which totalled the footers' fields; any
        // other field is totalled by one grouped statement.
        QList<int> at;
        // -1 marks a field the open pass did not total.
        for (const QString& f : fields) at << m_pages->groupedFields.indexOf(f.toLower());
        QHash<QByteArray, QList<double>> others;
        // Such fields are totalled for all groups in one query, matched to groups by the same
        // stored key the open pass used.
        if (at.contains(-1)) {
            QStringList select{quotedColumn(m_groupField)};
            for (const QString& f : fields)
                select << (m_columns->indexOf(f) >= 0 ? QStringLiteral("total(") + quotedColumn(f) + QLatin1Char(')')
                                                      : QStringLiteral("0"));
            const QString sql = QStringLiteral("select ") + select.join(QLatin1Char(',')) +
                                QStringLiteral(" from (") + countSource() + QStringLiteral(") group by ") +
                                quotedColumn(m_groupField);
            sqlite3_stmt* stmt = m_con->prepare(sql);
            m_con->bind(stmt, m_params);
            int rc;
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
                QList<double>& totals = others[storedKey(stmt, 0)];
                for (int i = 0; i < fields.size(); ++i) totals << sqlite3_column_double(stmt, i + 1);
            }
            sqlite3_reset(stmt);
            if (rc != SQLITE_DONE) throw m_con->error(rc, sql);
        }
        QList<GroupTotal> out;
        for (const Pages::Group& g : m_pages->grouped) {
            GroupTotal t{g.value, g.count, {}};
            // A group the query did not return, or a field it left out, reads 0.
            const QList<double> other = others.value(g.key, QList<double>(fields.size(), 0.0));
            for (int i = 0; i < fields.size(); ++i) t.totals << (at[i] >= 0 ? g.totals[at[i]] : other.value(i));
            out << t;
        }
        m_pages->groups = out;
        m_pages->groupTotalFields = fields;
        return out;
    }
    const QString group = quotedColumn(m_groupField);
    // Column 0 the group value, column 1 its row count, then one total per field; a field not
    // among the columns is a constant 0.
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

// Re-sorts a paged set in Browse state by a known field, reopening it in the new order; otherwise
// returns false and changes nothing.
bool DataSet::sortBy(const QString& field, bool ascending) {
    if (!m_pages || fieldIndex(field) < 0 || m_state != State::Browse) return false;
    m_order = ascending ? field : QLatin1Char('-') + field;
    // The same rows in another order: the count and totals stay.
    const std::unique_ptr<Pages> known = std::move(m_pages);
    // m_pages is taken out first so close() cannot destroy it; openPaged() reads it, and it is
    // destroyed, with its statements, when the method returns.
    close();
    openPaged(known.get());
    return true;
}

// Runs the SQL as a statement rather than a select, after closing any rows open; returns what the
// connection's execute() returns.
int DataSet::execute() {
    if (!m_con) throw DbError(QStringLiteral("数据库未连接"));
    close();
    return m_con->execute(m_sql, m_params);
}

// setSql() clears the parameters and count SQL, so these are set after it.
void DataSet::reopen(const QString& sql, const SqlParams& params, const QString& countSql) {
    setSql(sql);
    m_countSql = countSql;
    m_params = params;
    open();
}

// Reopens with the same SQL, then goes back to the row whose keyColumn held the current row's
// value; with no current row, or no such field, it stays on the first row.
void DataSet::refresh(const QString& keyColumn) {
    if (!active()) return;
    cancel();
    const QVariant key = m_current >= 0 && hasField(keyColumn) ? field(keyColumn).value() : QVariant();
    open();
    if (!key.isNull()) locate(keyColumn, key);
}

int DataSet::exec(const QString& sql, const SqlParams& params) {
    setSql(sql);
    m_params = params;
    return execute();
}

// Clamps to the rows there are: with 10 rows, 15 becomes 9 and -3 becomes 0; currentRowChanged
// fires only when the row moves.
void DataSet::setCurrentIndex(int row) {
    const int n = recordCount();
    if (n == 0) {
        m_current = -1;
        m_eof = true;
        return;
    }
    const int clamped = qBound(0, row, n - 1);
    m_eof = false;
    if (clamped != m_current) {
        m_current = clamped;
        emit currentRowChanged(m_current);
    }
}

// At the last row the position stays put and only end of data is set.
void DataSet::next() {
    if (isEmpty() || m_current + 1 >= recordCount()) {
        m_eof = true;
        return;
    }
    setCurrentIndex(m_current + 1);
}

// Moves to the first row whose field equals value and returns true; false leaves the position as
// it was.
bool DataSet::locate(const QString& field, const QVariant& value) {
    int col = fieldIndex(field);
    if (col < 0) return false;
    if (m_pages && m_pages->keyed) {
        // By SQL, so that the rows are not read one by one.
        sqlite3_stmt* stmt = m_con->prepare(QStringLiteral("select rowid from ") + m_table + QStringLiteral(" where ") +
                                            quotedColumn(m_columns->names()[col]) + QStringLiteral("=:v"));
        m_con->bind(stmt, {{QStringLiteral("v"), value}});
        QSet<qint64> found;
        while (sqlite3_step(stmt) == SQLITE_ROW) found.insert(sqlite3_column_int64(stmt, 0));
        sqlite3_reset(stmt);
        // Matching rowids from the whole table are kept only when they are among this set's keys;
        // the first in display order wins. Here equality is SQL's "=", under the column's
        // collation.
        for (int r = 0; !found.isEmpty() && r < int(m_pages->keys.size()); ++r) {
            if (found.contains(m_pages->keys[r])) {
                setCurrentIndex(r);
                return true;
            }
        }
        return false;
    }
    col += rawOffset();
    // Rows are read through row(), so a stepped or grouped set is read as far as the match.
    for (int r = 0; r < recordCount(); ++r) {
        const std::vector<QVariant>* values = row(r);
        if (!values || col >= int(values->size())) continue;
        const QVariant& v = (*values)[col];
        // Matches equal variants or, failing that, the same text ignoring case, so "abc" finds
        // "ABC" here though the keyed path may not.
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

// While editing or inserting, reads the buffer, so a setField() value is seen before post();
// otherwise the current row.
Field DataSet::field(const QString& name) const {
    int col = fieldIndex(name);
    if (col < 0) throw DbError(QStringLiteral("字段不存在: ") + name);
    col += rawOffset();
    if (m_state == State::Edit || m_state == State::Insert) return Field(m_buffer[col]);
    // rawAt() adds the offset back itself.
    return Field(rawAt(m_current, col - rawOffset()));
}

Field DataSet::fieldAt(int row, const QString& name) const {
    const int col = fieldIndex(name);
    if (col < 0) throw DbError(QStringLiteral("字段不存在: ") + name);
    return Field(rawAt(row, col));
}

Field DataSet::fieldAt(int row, int column) const { return Field(rawAt(row, column)); }

// column is a named column's index; the rowid sits before it for a table.
QVariant DataSet::rawAt(int r, int column) const {
    // Columns as the caller sees them: the hidden rowid is not one of them.
    const int col = column + rawOffset();
    const std::vector<QVariant>* values = row(r);
    // No row, a negative column or a column past a short or empty row gives null.
    if (!values || col < 0) return {};
    // A deferred column is read from the table on every call; it is not kept.
    if (m_pages && m_pages->keyed && col < int(m_pages->deferred.size()) && m_pages->deferred[col])
        return deferredValue(r, col);
    if (col >= int(values->size())) return {};
    return (*values)[col];
}

// Editing needs an open set read from one table, since writes go by rowid.
void DataSet::requireActive(const char* what) const {
    if (m_state == State::Inactive) throw DbError(QStringLiteral("数据集未打开: ") + QLatin1String(what));
    if (m_table.isEmpty()) throw DbError(QStringLiteral("数据集不可编辑: ") + m_sql);
}

// Starts a blank record; any edit or insert in progress is posted first. Every column, rowid
// included, starts null and unchanged.
void DataSet::append() {
    requireActive("append");
    if (m_state != State::Browse) post();
    const size_t n = (m_columns ? m_columns->size() : 0) + rawOffset();
    m_buffer.assign(n, QVariant());
    m_changed.assign(n, false);
    m_state = State::Insert;
}

// A second call while editing keeps the buffer as it is.
void DataSet::edit() {
    requireActive("edit");
    if (m_state != State::Browse) return;
    if (m_current < 0) throw DbError(QStringLiteral("没有当前记录"));
    // fullRow() puts the rowid in slot 0, which post() writes back by, and reads deferred blobs so
    // they are not lost.
    m_buffer = fullRow(m_current);
    m_changed.assign(m_buffer.size(), false);
    m_state = State::Edit;
}

// Only while editing or inserting, and only for a known field; the value is stored in the form it
// has in the database and the column is marked for writing.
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
    m_buffer[col] = v;
    m_changed[col] = true;
}

// Writes only the columns setField() changed; outside Edit or Insert it does nothing.
void DataSet::post() {
    if (m_state == State::Browse || m_state == State::Inactive) return;
    const int offset = rawOffset();
    SqlParams columns;
    // Slot 0, the rowid, is never written.
    for (int i = offset; i < int(m_buffer.size()); ++i)
        if (m_changed[i]) columns.append({m_columns->names()[i - offset], m_buffer[i]});
    if (m_state == State::Insert) {
        m_con->insertRow(m_table, columns);
        const qint64 rowid = m_con->lastInsertRowId();
        // A paged set that can be edited always has a table, so these pages are keyed.
        if (m_pages) {
            // One more rowid; its page is read again when looked at.
            m_pages->keys.push_back(rowid);
            // The new rowid goes last whatever the sort, and the page it lands on is read again
            // next time; every total is dropped.
            m_pages->pages.erase(int(m_pages->keys.size() - 1) / Pages::kRows);
            m_pages->totals.clear();
            m_state = State::Browse;
            m_buffer.clear();
            m_changed.clear();
        } else {
            // The buffer stands in for the row until it is read back with the database's own
            // values.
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
    // Edit: the rowid fullRow() put in slot 0 names the row to update.
    const qint64 rowid = m_buffer[0].toLongLong();
    m_con->updateRow(m_table, rowid, columns);
    m_state = State::Browse;
    if (m_pages) {
        // Only the page holding the current row can have changed, so only it is dropped.
        m_pages->pages.erase(m_current / Pages::kRows);
        m_pages->totals.clear();
        m_buffer.clear();
        m_changed.clear();
    } else {
        readCurrentRowBack(rowid, m_current);
    }
    emit rowChanged(m_current);
}

// Replaces the row at row with the table's current values for rowid, rowid first, and clears the
// buffer; a row not found keeps what it had.
void DataSet::readCurrentRowBack(qint64 rowid, int row) {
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

// Deletes the current row by rowid and drops it from the set; any edit in progress is cancelled
// first, not posted.
void DataSet::remove() {
    requireActive("delete");
    cancel();
    if (m_current < 0 || m_current >= recordCount()) throw DbError(QStringLiteral("没有当前记录"));
    const qint64 rowid = m_pages ? m_pages->keys[m_current] : m_rows[m_current][0].toLongLong();
    m_con->execute(QStringLiteral("delete from ") + m_table + QStringLiteral(" where rowid=:r"),
                   {{QStringLiteral("r"), rowid}});
    if (m_pages) {
        m_pages->keys.erase(m_pages->keys.begin() + m_current);
        // Every row after the deleted one moves up a place, so every page is dropped.
        m_pages->pages.clear();
        m_pages->totals.clear();
    } else {
        m_rows.erase(m_rows.begin() + m_current);
    }
    // Deleting the last of 5 rows moves the position from 4 to 3; deleting the only row leaves -1.
    if (m_current >= recordCount()) m_current = recordCount() - 1;
    m_eof = isEmpty();
    emit dataReset();
    emit currentRowChanged(m_current);
}

// Puts the data set in paged mode for the holder's life; a null data set is allowed.
PagedHold::PagedHold(DataSet* ds) : m_ds(ds) {
    if (m_ds) m_ds->setPaged(true);
}

// Closes the data set and turns off paging and grouping; later calls do nothing.
void PagedHold::release() {
    if (!m_ds) return;
    m_ds->close();
    m_ds->setPaged(false);
    m_ds->setGroupField({});
    m_ds = nullptr;
}
