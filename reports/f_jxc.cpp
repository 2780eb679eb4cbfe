/*
 * Builds 进销存汇总 as a ReportDescription with no period bar. It holds the goods columns, the quantity
 * and amount of each movement kind, the current stock and its value highlighted, and a sum for
 * every number column. firstQuery opens the whole view unfiltered, a double click tracks the row's
 * goods in Tt_kcfb mode 3, and btn1 reports the retail margin rate over the loaded rows.
 */
#include "reports/f_jxc.h"

#include <QPushButton>

#include "platform/messages.h"
#include "ui/modes.h"
#include "ui/openers.h"

ReportDescription Tt_jxc::Description() {
    ReportDescription d;
    d.title = QStringLiteral("进销存汇总");
    d.query = QStringLiteral("jxcdetail");
    d.sql = QStringLiteral("select * from t_jxc_detail");
    d.columns = ReportGoodsColumns();
    // The view names the maker by its join name.
    d.columns.last().field = QStringLiteral("t_goods_info.company");
    d.columns.first().merge = true;
    const auto number = [](const char* field, const char* caption) {
        return ReportNumber(QLatin1String(field), QString::fromUtf8(caption));
    };
    GridColumn stock = number("total", "当前库存");
    stock.alignLeft = true;
    GridColumn stockValue = number("amount", "库存金额");
    // Stock and stock value share blue text on a light blue background, so they stand out among
    // the movement columns.
    for (GridColumn* c : {&stock, &stockValue}) {
        c->textColor = Qt::blue;
        c->background = QColor(0xA6, 0xCA, 0xF0);
    }
    d.columns << number("totalcg", "采购数量") << number("totalls", "零售数量") << number("totalby", "报溢数量")
              << number("totalyk", "盈亏数量") << number("totalyd", "异动数量") << stock
              << number("amountcg", "采购金额") << number("amountls", "零售金额") << number("lsml", "零售毛利")
              << ReportRate(QStringLiteral("lsmll"), QStringLiteral("零售毛利率"))
              << number("amountby", "报溢金额") << number("amountyk", "盈亏金额") << number("amountyd", "异动金额")
              << stockValue << ReportText(QStringLiteral("color"), QStringLiteral("颜色"));
    d.footers = {ReportCount(QStringLiteral("goods"))};
    for (const char* f : {"totalcg", "totalls", "totalby", "totalyk", "totalyd", "total", "amountcg", "amountls",
                          "lsml", "amountby", "amountyk", "amountyd", "amount"})
        d.footers << ReportSum(QLatin1String(f));
    d.templateName = QStringLiteral("进销存汇总");
    // Tt_kcfb's mode 3 reads goodsid from jxcdetail, this window's query, so the tracking follows
    // the row that was double-clicked.
    d.drill = {QStringLiteral("Tt_kcfb"), QStringLiteral("商品跟踪"), RefusalEnding::A, &kcfb_mode, 3};
    d.searchKey = QStringLiteral("JXCCHAXUN");
    d.searchFields = ReportGoodsSearchFields();
    d.searchCaption = QStringLiteral("查询方式:");
    d.emptyId = EmptyIdSearch::ZeroIntoBoxExactOnTree;
    d.tree = &GoodsCategoryTree();
    d.toolButtons = {{QStringLiteral("btn1"), QStringLiteral("零售毛利率")}};
    d.openingWait.clear();
    d.startFocus = QStringLiteral("cxtxtdt1");
    d.periodBar = false;
    return d;
}

Tt_jxc::Tt_jxc(QWidget* parent) : ReportWindow(Description(), parent) {
    btn1 = findChild<QPushButton*>(QStringLiteral("btn1"));
    connect(btn1, &QPushButton::clicked, this, &Tt_jxc::btn1Click);
}

void Tt_jxc::firstQuery() { openQuery(statement({}), {}); }

QString RetailMarginRateText(double margin, double retailAmount) {
    // For example, a margin of 25 over a retail amount of 200 gives 0.125 × 100, shown as 12.50%.
    return QStringLiteral("当前零售总毛利率统计：") + QString::number(margin / retailAmount * 100, 'f', 2) +
           QLatin1Char('%');
}

// The sums of the rows shown, so the rate follows the class and the search.
void Tt_jxc::btn1Click() {
    guarded([this] {
        if (!data().active() || data().isEmpty()) return;
        const double retail = data().total(QStringLiteral("amountls"));
        // A sum that shows as 0.00 is no base for a rate.
        if (qRound64(retail * 100) == 0) return;
        Msg().showMessage(RetailMarginRateText(data().total(QStringLiteral("lsml")), retail));
    });
}

REGISTER_WINDOW(Tt_jxc)
