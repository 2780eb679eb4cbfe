#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "ui/reportdescription.h"

// A value column of a summary: what the database works out per group (e.g. "sum(total)") and the column
// that shows it, whose field is the result's name.
struct SummaryValue {
    QString expression;
    GridColumn column;
};
// "sum(x)" under a number column.
SummaryValue SummarySum(const QString& source, const QString& field, const QString& caption,
                        const QString& format = QStringLiteral("0.00"));
// The summed margin over the summed amount, × 100, written out in full: SQLite cannot reuse a result name
// in the same select.
SummaryValue SummaryRate(const QString& field, const QString& caption,
                         const QString& margin = QStringLiteral("ml"),
                         const QString& amount = QStringLiteral("amount"));

// What a summary's rows stand for: the ledger table and its column the lines are grouped on, and the table
// that names each group. The first column is the key, its field the id's name in the rows (e.g. "userid" for
// the ledger's "jbrid"); the others are columns of the names table, joined to the groups once they are summed,
// so that a year's lines are grouped on a number and named a few thousand times, not a million.
struct SummaryKey {
    QString id;
    QList<GridColumn> columns;
    QString names = {};   // e.g. "t_goods_info"; none for a day, whose key is the date itself
    QString namesId = {}; // the names table's column that holds the id
    QString ledger = QStringLiteral("t_bill_detail");
};
// The goods, partner, handler (jbrid), salesperson (cxyid) or operator (userid) of the posted lines, the
// operator of the posted headers, or the business date of either.
SummaryKey GoodsKey();
SummaryKey PartnerKey(const QString& caption);
SummaryKey StaffKey(const QString& id, const QString& caption, const QString& ledger = QStringLiteral("t_bill_detail"));
SummaryKey DayKey(const QString& caption, const QString& ledger = QStringLiteral("t_bill_detail"));

// The posted lines (or headers) of the period and of some business types, one row per key, in the order of the
// key: the values are worked out per group. With a rate among the values only groups whose summed amount is not
// zero are kept, so the rate never divides by zero. Conditions a window adds (the partner-class tree) test the
// names of the groups.
ReportDescription SummaryDescription(const QString& title, const QString& query, const SummaryKey& key,
                                     const QList<SummaryValue>& values, const QStringList& types);

// One row per goods of the posted lines of some business types in the period, with the summed quantity (sl)
// and amount (je) over the shared query detaildetail; a double click opens the drill's line list, which reads
// the goods of the current row.
ReportDescription GoodsSummaryDescription(const QString& title, const QStringList& types,
                                          const QString& templateName, const ReportDrill& drill);
