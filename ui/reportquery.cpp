/*
 * Turns a report description plus the user's filters into one SQL statement and its named
 * parameters. build is the entry point. It seeds the period parameters, then adds a class-tree
 * condition, a field-search condition, a kind condition and the window's own conditions. It hands
 * the list to statement, which ANDs them after the description's fixed where and before its tail.
 * rows wraps such a statement as a sub-select aliased l and left-joins each names table so the
 * shown rows carry name columns. Every condition appends its parameters to the same SqlParams, so
 * each placeholder it writes must match a pair added alongside it.
 */
#include "ui/reportquery.h"

#include <algorithm>

SqlParams ReportQuery::periodParams(const QDateTime& start, const QDateTime& end) {
    return {{QStringLiteral("a"), start}, {QStringLiteral("b"), end}};
}

// The description's fixed where comes first, and only when it has non-blank text. For example,
// where "x>0" and conditions ["y=:p"] give sql + " where x>0 and y=:p" + " " + tail. With neither,
// no where keyword is written at all.
QString ReportQuery::statement(const QStringList& conditions) const {
    QStringList all;
    if (!m_d.where.trimmed().isEmpty()) all << m_d.where;
    all << conditions;
    QString sql = m_d.sql;
    if (!all.isEmpty()) sql += QStringLiteral(" where ") + all.join(QStringLiteral(" and "));
    if (!m_d.tail.isEmpty()) sql += QLatin1Char(' ') + m_d.tail;
    return sql;
}

QString ReportQuery::rows(const QString& statement) const {
    // Without names the statement is returned unchanged, which is why openQuery then passes no
    // separate statement for counts and sums.
    if (m_d.names.isEmpty()) return statement;
    QStringList columns{QStringLiteral("l.*")};
    QString joins;
    for (int i = 0; i < m_d.names.size(); ++i) {
        const ReportNames& n = m_d.names[i];
        // Aliases follow the order of names, so two entries give n0 and n1, and each selected name
        // column keeps its own column name.
        const QString t = QStringLiteral("n") + QString::number(i);
        const QString key = t + QLatin1Char('.') + n.key;
        for (const QString& c : n.columns)
            columns << t + QLatin1Char('.') + c + QStringLiteral(" as ") + c;
        // The first stored row of its id: an id stored once passes the first test, so that the first row is
        // looked for only where an id is stored twice.
        joins += QStringLiteral(
                     " left join %1 %2 on %3=l.%4 and (%3 not in (select %5 from %1 where %5 is not null "
                     "group by %5 having count(*)>1) or %2.rowid=(select min(rowid) from %1 where %5=%3))")
                     .arg(n.table, t, key, n.rowKey, n.key);
    }
    return QStringLiteral("select ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" from (") +
           statement + QStringLiteral(") l") + joins;
}

// Decides, for an id field whose text is not a whole number, whether the search still runs as
// column=0 (true) or is dropped (false). For example, ZeroIntoBoxExactOnTree gives false for a
// fuzzy search on a tree click, and true outside a tree click whatever exact is.
bool ReportQuery::emptyIdComparesZero(bool exact, bool treeClick) const {
    switch (m_d.emptyId) {
    case EmptyIdSearch::NoCondition: return false;
    case EmptyIdSearch::CompareWithZero:
    case EmptyIdSearch::ZeroIntoBox: return true;
    case EmptyIdSearch::ExactZero: return exact;
    case EmptyIdSearch::ExactZeroOnTree: return exact && treeClick;
    case EmptyIdSearch::ZeroIntoBoxExactOnTree: return !treeClick || exact;
    }
    // Reached only for a value outside the listed cases; such a value drops the condition.
    return false;
}

QString ReportQuery::searchCondition(const ReportSearch& search, bool treeClick, SqlParams& params) const {
    // An out-of-range field index yields an empty condition and binds nothing, and build then
    // leaves the search out.
    if (search.field < 0 || search.field >= m_d.searchFields.size()) return {};
    const ReportSearchField& field = m_d.searchFields[search.field];
    const QString& p = m_d.searchParam;
    const QString text = search.text.trimmed();
    // Id fields always compare by equality and ignore exact. Text " 42 " binds 42. Text "abc"
    // binds 0 only when emptyIdComparesZero allows it; otherwise there is no condition and no
    // parameter.
    if (field.id) {
        bool ok = false;
        qlonglong id = text.toLongLong(&ok);
        if (!ok) {
            if (!emptyIdComparesZero(search.exact, treeClick)) return {};
            id = 0;
        }
        // The parameter name is the description's searchParam, so the description's SQL must not
        // use that name for another value.
        params.append({p, id});
        return field.column + QStringLiteral("=:") + p;
    }
    QString test;
    if (search.exact) {
        params.append({p, text});
        test = field.column + QStringLiteral("=:") + p;
    } else {
        // Fuzzy search wraps the trimmed text in percent signs: "ab" becomes "%ab%", and blank
        // text becomes "%%".
        params.append({p, QLatin1Char('%') + text + QLatin1Char('%')});
        test = field.column + QStringLiteral(" like :") + p;
    }
    // A column listed by a names entry exists only in the joined table, not in the statement's own
    // rows, so the test moves into a sub-select on that table keyed by rowKey. The first entry
    // listing the column wins.
    const auto through = std::find_if(m_d.names.cbegin(), m_d.names.cend(),
                                      [&](const ReportNames& n) { return n.columns.contains(field.column); });
    if (through == m_d.names.cend()) return test;
    // An exact text names few rows of the table: the rows are read by their ids. A pattern may match most of
    // them ("%%" matches every one): the "+" keeps the rows read by their own conditions, the period.
    return (search.exact ? QString() : QStringLiteral("+")) + through->rowKey +
           QStringLiteral(" in (select ") + through->key + QStringLiteral(" from ") + through->table +
           QStringLiteral(" where ") + test + QLatin1Char(')');
}

// Each ticked box adds one equality per value, all ORed inside parentheses. Parameters are
// numbered by the count of tests so far, so they stay unique across boxes: values {A,B} and {C}
// give k0, k1 and k2. Indices outside kindBoxes are skipped, and no valid test gives an empty
// string.
QString ReportQuery::kindCondition(const QList<int>& kinds, SqlParams& params) const {
    QStringList tests;
    for (int i : kinds) {
        if (i < 0 || i >= m_d.kindBoxes.size()) continue;
        for (const QString& value : m_d.kindBoxes[i].values) {
            const QString p = QStringLiteral("k") + QString::number(tests.size());
            tests << m_d.kindColumn + QStringLiteral("=:") + p;
            params.append({p, value});
        }
    }
    return tests.isEmpty() ? QString() : QLatin1Char('(') + tests.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

ReportStatement ReportQuery::build(const ReportFilters& filters) const {
    ReportStatement s;
    // The period parameters go first; each later step appends its own, and the window's parameters
    // come last, so every placeholder in the final where has a bound value.
    s.params = periodParams(filters.start, filters.end);
    QStringList conditions;
    if (filters.classNames) {
        // Falls back to the tree's own column when the description leaves treeColumn blank;
        // NodeFilter gets s.params so it can bind its values.
        const QString column = m_d.treeColumn.isEmpty() && m_d.tree ? m_d.tree->column : m_d.treeColumn;
        conditions << QLatin1Char('(') + NodeFilter(column, *filters.classNames, s.params) + QLatin1Char(')');
    }
    // A tree click leaves out the field search when the description sets treeWithoutSearch.
    if (filters.search && !(filters.treeClick && m_d.treeWithoutSearch)) {
        const QString condition = searchCondition(*filters.search, filters.treeClick, s.params);
        if (!condition.isEmpty()) conditions << condition;
    }
    const QString kinds = kindCondition(filters.kinds, s.params);
    if (!kinds.isEmpty()) conditions << kinds;
    conditions << filters.conditions;
    s.params << filters.params;
    s.sql = statement(conditions);
    return s;
}
