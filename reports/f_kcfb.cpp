/*
 * Builds 商品跟踪 on the shared document-line description, with a goods count first and the rows
 * grouped by business type, and opens it by kcfb_mode, reading the goods or the customer from the
 * opener's current row.
 */
#include "reports/f_kcfb.h"

#include <QHBoxLayout>
#include <QLabel>

#include "reports/documenttypes.h"
#include "ui/formrows.h"
#include "ui/modes.h"
#include "ui/openers.h"

ReportDescription Tt_kcfb::Description() {
    ReportDescription d = DocumentLinesDescription(QStringLiteral("商品跟踪"), QStringLiteral("KCFBCHAXUN"), true);
    d.footers.prepend(ReportCount(QStringLiteral("goods")));
    d.grouping = GridGrouping{QStringLiteral("ywlx"), QStringLiteral("业务类型"),
                              {QStringLiteral("total"), QStringLiteral("amount")}};
    d.tipPanel = QStringLiteral("RzGroupBox13");
    return d;
}

Tt_kcfb::Tt_kcfb(QWidget* parent) : ReportWindow(Description(), parent) {
    auto* note = formrows::Label("lbl7",
                                 QStringLiteral("当前库存=期初入库+购进入库-购进退货-销售出库+销售退货-零售出库+零售退回+"
                                                "库存报溢+库存盘点"),
                                 pnl2);
    // The stock formula goes in front of pnl2's other widgets; the cast needs pnl2 to hold a
    // horizontal layout.
    static_cast<QHBoxLayout*>(pnl2->layout())->insertWidget(0, note);
}

void Tt_kcfb::firstQuery() {
    guarded([this] {
        const auto oneGoods = [this](const char* query) {
            const Field id = OpenerField(QLatin1String(query), QStringLiteral("goodsid"));
            // The statement carries no period, so one goods item is tracked over all dates; a
            // missing opener row asks for goods 0.
            openQuery(bareStatement({QStringLiteral("goodsid=:a")}), {{QStringLiteral("a"), id.isNull() ? 0 : id.asInteger()}});
        };
        switch (kcfb_mode) {
        case 1: oneGoods("stockdetail"); break;
        case 2: openQuery(bareStatement({}), {}); break;
        case 3: oneGoods("jxcdetail"); break;
        case 4: {
            // Mode 4 takes the opener's period and binds it together with the customer id as :c,
            // keeping only sales and retail lines and their returns.
            copyPeriodFrom(parentWidget());
            const Field id = OpenerField(QStringLiteral("detaildetail"), QStringLiteral("companyid"));
            SqlParams params = periodParams();
            params.append({QStringLiteral("c"), id.isNull() ? 0 : id.asInteger()});
            openQuery(statement({QStringLiteral("companyid=:c"),
                                 ReportTypeCondition({QStringLiteral("零售出库"), QStringLiteral("零售退回"),
                                                      QStringLiteral("销售出库"), QStringLiteral("销售退回")})}),
                      params);
            break;
        }
        default: break;
        }
    });
}

REGISTER_WINDOW(Tt_kcfb)
