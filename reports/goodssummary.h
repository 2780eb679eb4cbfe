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

// The posted lines (or headers) of a view in the period and of some business types, one row per key: the key
// columns are grouped by, the values worked out per group. With a rate among the values only groups whose
// summed amount is not zero are kept, so the rate never divides by zero.
ReportDescription SummaryDescription(const QString& title, const QString& query, const QString& view,
                                     const QList<GridColumn>& keys, const QList<SummaryValue>& values,
                                     const QStringList& types);

// 代号, 商品名称, 规格, 单位, 厂家/产地, 颜色: the key of a summary by goods.
QList<GridColumn> GoodsSummaryKeys();

// One row per goods of the posted lines of some business types in the period, with the summed quantity (sl)
// and amount (je) over the shared query detaildetail; a double click opens the drill's line list, which reads
// the goods of the current row.
ReportDescription GoodsSummaryDescription(const QString& title, const QStringList& types,
                                          const QString& templateName, const ReportDrill& drill);
