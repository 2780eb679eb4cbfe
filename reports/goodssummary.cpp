#include "reports/goodssummary.h"

SummaryValue SummarySum(const QString& source, const QString& field, const QString& caption,
                        const QString& format) {
    return {QStringLiteral("sum(") + source + QLatin1Char(')'), ReportNumber(field, caption, format)};
}

SummaryValue SummaryRate(const QString& field, const QString& caption, const QString& margin,
                         const QString& amount) {
    // × 100.0 first, so that whole-number sums never divide as integers.
    return {QStringLiteral("sum(%1)*100.0/sum(%2)").arg(margin, amount), ReportRate(field, caption)};
}

ReportDescription SummaryDescription(const QString& title, const QString& query, const QString& view,
                                     const QList<GridColumn>& keys, const QList<SummaryValue>& values,
                                     const QStringList& types) {
    QStringList selected, groups;
    for (const GridColumn& k : keys) {
        selected << k.field;
        // The unary plus keeps the planner on the business-date index: grouping in the order of another
        // index would read the whole ledger for a short period.
        groups << (k.field == QLatin1String("fsrq") ? k.field : QLatin1Char('+') + k.field);
    }
    bool rate = false;
    ReportDescription s;
    s.title = title;
    s.query = query;
    s.paged = false;
    s.columns = keys;
    for (const SummaryValue& v : values) {
        selected << v.expression + QStringLiteral(" as ") + v.column.field;
        s.columns << v.column;
        rate = rate || v.column.format == QLatin1String("0.00%");
    }
    s.sql = QStringLiteral("select ") + selected.join(QLatin1Char(',')) + QStringLiteral(" from ") + view;
    s.where = QStringLiteral("(fsrq between :a and :b) and ") + ReportTypeCondition(types);
    s.tail = QStringLiteral("group by ") + groups.join(QLatin1Char(','));
    if (rate) s.tail += QStringLiteral(" having sum(amount)<>0");
    return s;
}

QList<GridColumn> GoodsSummaryKeys() {
    QList<GridColumn> keys = ReportGoodsColumns()
                             << ReportText(QStringLiteral("color"), QStringLiteral("颜色"));
    keys.first().merge = true; // 代号
    return keys;
}

ReportDescription GoodsSummaryDescription(const QString& title, const QStringList& types,
                                          const QString& templateName, const ReportDrill& drill) {
    ReportDescription s = SummaryDescription(
        title, QStringLiteral("detaildetail"), QStringLiteral("t_detail_detail"), GoodsSummaryKeys(),
        {SummarySum(QStringLiteral("total"), QStringLiteral("sl"), QStringLiteral("数量")),
         SummarySum(QStringLiteral("amount"), QStringLiteral("je"), QStringLiteral("金额"))},
        types);
    s.footers = {ReportCount(QStringLiteral("goods")), ReportSum(QStringLiteral("sl")),
                 ReportSum(QStringLiteral("je"))};
    s.templateName = templateName;
    s.printCaption = title;
    s.drill = drill;
    return s;
}
