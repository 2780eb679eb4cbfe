/*
 * Builds the description of a line list window from a LineListKind: one row per t_detail line of
 * the kind's business types, goods columns first, then either the kind's own columns and footers
 * or the default sales columns. LineListWindow keeps the kind and hands the built description to
 * ReportWindow.
 */
#include "reports/linelist.h"

#include <QLineEdit>
#include <algorithm>

#include "data/f_dm.h"

namespace {

void SalesLines(bool commission, QList<GridColumn>& columns, QList<GridFooter>& footers) {
    columns << ReportNumber(QStringLiteral("total"), QStringLiteral("数量"))
            << ReportNumber(QStringLiteral("price"), QStringLiteral("单价"))
            << ReportNumber(QStringLiteral("amount"), QStringLiteral("金额"))
            << ReportNumber(QStringLiteral("ml"), QStringLiteral("毛利"))
            << ReportRate(QStringLiteral("mll"), QStringLiteral("毛利率"));
    // The commission column sits between the margin rate and the warehouse, and its sum is footed
    // last.
    if (commission) columns << ReportText(QStringLiteral("jjtc"), QStringLiteral("奖金提成"));
    columns << ReportText(QStringLiteral("store"), QStringLiteral("仓库")) << LineListTail(QStringLiteral("采购单位"));
    footers = {ReportCount(QStringLiteral("goods")), ReportSum(QStringLiteral("total")),
               ReportSum(QStringLiteral("amount")), ReportSum(QStringLiteral("ml"))};
    if (commission) footers << ReportSum(QStringLiteral("jjtc"));
}

} // namespace

QList<GridColumn> LineListTail(const QString& partnerCaption) {
    return {ReportText(QStringLiteral("companyinfo"), partnerCaption, 140),
            ReportText(QStringLiteral("bseqid"), QStringLiteral("流水号"), 70),
            GridColumn{QStringLiteral("fsrq"), QStringLiteral("生效日期"), 140, QStringLiteral("datetime")},
            ReportText(QStringLiteral("color"), QStringLiteral("颜色")),
            ReportText(QStringLiteral("bz"), QStringLiteral("备注"), 160)};
}

ReportDescription LineListWindow::Description(const LineListKind& kind) {
    ReportDescription s;
    s.title = kind.title;
    s.query = QStringLiteral("detail");
    s.sql = QStringLiteral("select * from t_detail");
    s.where = QStringLiteral("(fsrq between :a and :b) and ") + ReportTypeCondition(kind.types);
    s.columns = ReportGoodsColumns();
    s.columns.first().merge = true; // 代号
    // A kind that gives columns must give its footers too: once columns are set, the sales footers
    // are not used.
    if (kind.columns.isEmpty()) {
        SalesLines(kind.commission, s.columns, s.footers);
    } else {
        s.columns << kind.columns;
        s.footers = kind.footers;
    }
    s.templateName = kind.templateName;
    s.printCaption = kind.printCaption;
    s.searchKey = kind.searchKey;
    s.saveFirstSearchField = kind.saveFirstSearchField;
    s.searchFields = ReportGoodsSearchFields();
    s.searchCaption = kind.searchCaption;
    s.searchLabel = QStringLiteral("lbl4");
    s.largeSearchLabel = true;
    s.tree = &GoodsCategoryTree();
    if (!kind.toolCaption.isEmpty()) s.toolButtons = {{QStringLiteral("btn1"), kind.toolCaption}};
    s.emptyId = kind.emptyId;
    s.startFocus = QStringLiteral("cxtxtdt1");
    s.openingWait = kind.openingWait;
    s.mode = kind.mode;
    s.openings = kind.openings;
    // Unlike where, this condition leaves the period out and keeps only the business types.
    s.allDatesWhere = ReportTypeCondition(kind.types);
    return s;
}

LineListWindow::LineListWindow(LineListKind kind, QWidget* parent)
    : ReportWindow(Description(kind), parent), m_kind(std::move(kind)) {}
