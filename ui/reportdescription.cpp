/*
 * Builds the small pieces that report descriptions are assembled from: text, number and rate
 * columns, the goods columns and search fields that goods reports share, count and sum footers,
 * and a condition over business types.
 */
#include "ui/reportdescription.h"

GridColumn ReportText(const QString& field, const QString& caption, int width) {
    // Text columns carry no format; number and rate columns differ from them only in the format
    // string.
    return GridColumn{field, caption, width, {}, true};
}

GridColumn ReportNumber(const QString& field, const QString& caption, const QString& format, int width) {
    return GridColumn{field, caption, width, format, true};
}

GridColumn ReportRate(const QString& field, const QString& caption, int width) {
    return GridColumn{field, caption, width, QStringLiteral("0.00%"), true};
}

QList<GridColumn> ReportGoodsColumns() {
    return {ReportText(QStringLiteral("goodsid"), QStringLiteral("代号"), 60),
            ReportText(QStringLiteral("goods"), QStringLiteral("商品名称"), 160),
            ReportText(QStringLiteral("spec"), QStringLiteral("规格")),
            ReportText(QStringLiteral("unit"), QStringLiteral("单位"), 50),
            ReportText(QStringLiteral("company"), QStringLiteral("厂家/产地"), 120)};
}

QList<ReportSearchField> ReportGoodsSearchFields() {
    // Only 按[代号] is marked as an id search, so it takes digits and compares goodsid as a number.
    return {{QStringLiteral("按[拼音码]"), QStringLiteral("pym")},
            {QStringLiteral("按[代号]"), QStringLiteral("goodsid"), true},
            {QStringLiteral("按[商品名称]"), QStringLiteral("goods")},
            {QStringLiteral("按[条码]"), QStringLiteral("tm")},
            {QStringLiteral("按[自编码]"), QStringLiteral("zbtm")}};
}

GridFooter ReportCount(const QString& column) {
    // 记录:0 goes into the same format slot that ReportSum fills with a number format.
    return GridFooter(column, GridFooter::Kind::Count, QStringLiteral("记录:0"));
}

GridFooter ReportSum(const QString& column, const QString& format) {
    return GridFooter(column, GridFooter::Kind::Sum, format);
}

QString ReportTypeCondition(const QStringList& types) {
    QStringList tests;
    // One type gives (ywlx='X'); an empty list gives ().
    for (const QString& t : types) tests << QStringLiteral("ywlx='") + t + QLatin1Char('\'');
    return QLatin1Char('(') + tests.join(QStringLiteral(" or ")) + QLatin1Char(')');
}
