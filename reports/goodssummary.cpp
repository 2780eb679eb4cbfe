#include "reports/goodssummary.h"

ReportDescription GoodsSummaryDescription(const QString& title, const QStringList& types,
                                          const QString& templateName, const ReportDrill& drill) {
    ReportDescription s;
    s.title = title;
    s.query = QStringLiteral("detaildetail");
    s.sql = QStringLiteral("select goodsid,goods,spec,unit,company,color,sum(total) as sl,sum(amount) as je "
                           "from t_detail_detail");
    s.where = QStringLiteral("(fsrq between :a and :b) and ") + ReportTypeCondition(types);
    s.tail = QStringLiteral("group by goodsid,goods,spec,unit,company,color");
    s.columns = ReportGoodsColumns();
    s.columns << ReportText(QStringLiteral("color"), QStringLiteral("颜色"))
              << ReportNumber(QStringLiteral("sl"), QStringLiteral("数量"))
              << ReportNumber(QStringLiteral("je"), QStringLiteral("金额"));
    s.footers = {ReportCount(QStringLiteral("goods")), ReportSum(QStringLiteral("sl")),
                 ReportSum(QStringLiteral("je"))};
    s.templateName = templateName;
    s.printCaption = title;
    s.drill = drill;
    return s;
}
