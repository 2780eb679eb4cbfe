/*
 * Builds the descriptions of the summary reports. A key says what each row stands for and which
 * table names it, and value columns say what the database works out per group. SummaryDescription
 * turns the two into one grouped select over the period and the business types, summing the
 * ledger's lines before any name is joined. GoodsSummaryDescription is the goods-by-goods form
 * with quantity and amount that the stock summaries share.
 */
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

SummaryKey GoodsKey() {
    QList<GridColumn> columns = ReportGoodsColumns();
    columns << ReportText(QStringLiteral("color"), QStringLiteral("颜色"));
    columns.first() = Merged(columns.first()); // 代号
    return {QStringLiteral("goodsid"), columns, QStringLiteral("t_goods_info"), QStringLiteral("goodsid")};
}

SummaryKey PartnerKey(const QString& caption) {
    return {QStringLiteral("companyid"),
            {Merged(ReportText(QStringLiteral("companyid"), QStringLiteral("代号"), 60)),
             ReportText(QStringLiteral("companyinfo"), caption, 200)},
            QStringLiteral("t_company_info"),
            QStringLiteral("companyid")};
}

// The id column varies (jbrid, cxyid, userid), but the rows always carry it as userid, the field
// of the first column, which is also the names table's id column.
SummaryKey StaffKey(const QString& id, const QString& caption, const QString& ledger) {
    return {id,
            {ReportText(QStringLiteral("userid"), QStringLiteral("代号"), 60),
             ReportText(QStringLiteral("name"), caption, 120)},
            QStringLiteral("t_user_info"),
            QStringLiteral("userid"),
            ledger};
}

SummaryKey DayKey(const QString& caption, const QString& ledger) {
    return {QStringLiteral("fsrq"), {GridColumn{QStringLiteral("fsrq"), caption, 100, QStringLiteral("date")}}, {}, {},
            ledger};
}

ReportDescription SummaryDescription(const QString& title, const QString& query, const SummaryKey& key,
                                     const QList<SummaryValue>& values, const QStringList& types) {
    // The key's first column gives the id its name in the rows, so key.columns must not be empty.
    const QString keyField = key.columns.first().field;
    QStringList sums{key.id + QStringLiteral(" as ") + keyField};
    bool rate = false;
    ReportDescription s;
    s.title = title;
    s.query = query;
    s.paged = false;
    s.columns = key.columns;
    for (const SummaryValue& v : values) {
        sums << v.expression + QStringLiteral(" as ") + v.column.field;
        s.columns << v.column;
        // A column formatted 0.00% counts as a rate and turns on the having clause below.
        rate = rate || v.column.format == QLatin1String("0.00%");
    }
    const QString lines = QStringLiteral("select ") + sums.join(QLatin1Char(',')) + QStringLiteral(" from ") + key.ledger;
    const QString where = QStringLiteral("(fsrq between :a and :b) and ") + ReportTypeCondition(types);
    const QString having = rate ? QStringLiteral(" having sum(amount)<>0") : QString();
    if (key.names.isEmpty()) {
        // The business-date index gives the lines in the order of the days: grouped as they come.
        s.sql = lines;
        s.where = where;
        s.tail = QStringLiteral("group by ") + key.id + having;
        return s;
    }
    // The unary plus keeps the planner on the business-date index: grouping in the order of the id's index
    // would read the whole ledger for a short period.
    QStringList shown;
    for (int i = 0; i < s.columns.size(); ++i) {
        const QString& field = s.columns[i].field;
        // Index 0 is the id, and the value columns start at key.columns.size(), so both come from
        // the grouped rows s. Only the key's other columns come from the names table n; for
        // GoodsKey that is every goods column after 代号, colour included.
        const bool named = i > 0 && i < key.columns.size();
        shown << (named ? QStringLiteral("n.") : QStringLiteral("s.")) + field + QStringLiteral(" as ") + field;
    }
    // For StaffKey("jbrid", ...) with sums cgsl and cgje this gives: select s.userid as
    // userid,n.name as name,s.cgsl as cgsl,s.cgje as cgje from (select jbrid as userid,sum(total)
    // as cgsl,sum(amount) as cgje from t_bill_detail where ... group by +jbrid) s left join
    // t_user_info n on n.userid=s.userid. The left join keeps a group whose id has no name row.
    s.sql = QStringLiteral("select %1 from (%2 where %3 group by +%4%5) s left join %6 n on n.%7=s.%8")
                .arg(shown.join(QLatin1Char(',')), lines, where, key.id, having, key.names, key.namesId, keyField);
    return s;
}

ReportDescription GoodsSummaryDescription(const QString& title, const QStringList& types,
                                          const QString& templateName, const ReportDrill& drill) {
    ReportDescription s = SummaryDescription(
        title, QStringLiteral("detaildetail"), GoodsKey(),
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
