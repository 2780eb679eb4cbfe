#pragma once

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <optional>

#include "platform/database.h"
#include "ui/reportdescription.h"

// The field search as the user left it: the chosen field (an index into the description's fields), the
// text and whether 精确查询 is chosen.
struct ReportSearch {
    int field = -1;
    QString text;
    bool exact = false;
};

// What narrows a report beyond its description.
struct ReportFilters {
    QDateTime start; // :a
    QDateTime end;   // :b
    // A click on the class tree: the node's name and its descendants'.
    std::optional<QStringList> classNames;
    bool treeClick = false; // any node, "全部" included
    std::optional<ReportSearch> search;
    QList<int> kinds; // the ticked kind boxes, by their index in the description
    // The window's own conditions (check boxes and the like), their parameters in params.
    QStringList conditions;
    SqlParams params;
};

struct ReportStatement {
    QString sql;
    SqlParams params;
};

// Builds a report's statement and parameters from its description, its period and its filters; needs no
// window. Every condition goes into the description's where clause, between its select and its tail: the
// SQL text is never searched, so a sub-select keeps its own where.
class ReportQuery {
public:
    // The description must outlive the builder.
    explicit ReportQuery(const ReportDescription& description) : m_d(description) {}

    ReportStatement build(const ReportFilters& filters) const;
    // The description's statement with these conditions added to its fixed ones.
    QString statement(const QStringList& conditions) const;
    // The rows shown of a statement of the description: with the description's names joined, or the
    // statement itself when it has none.
    QString rows(const QString& statement) const;
    static SqlParams periodParams(const QDateTime& start, const QDateTime& end);

private:
    bool emptyIdComparesZero(bool exact, bool treeClick) const;
    QString searchCondition(const ReportSearch& search, bool treeClick, SqlParams& params) const;
    QString kindCondition(const QList<int>& kinds, SqlParams& params) const;

    const ReportDescription& m_d;
};
