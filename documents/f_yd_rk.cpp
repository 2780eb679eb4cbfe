/*
 * Describes the other goods-in window. It copies the purchase receipt's search modes, columns and
 * footers and builds the rest here. That rest is the Other kind of goods-in posting, a reason,
 * cost-basis and date row, a picker priced by the basis, and a moving-average lookup check. Its
 * two history buttons mirror the other goods-out window's.
 */
#include "documents/f_yd_rk.h"

#include "documents/f_buy_rk.h"
#include "platform/modal.h"
#include "rules/goodsin.h"
#include "rules/stockmodel.h"
#include "ui/modes.h"
#include "ui/openers.h"

Tt_yd_rk::Tt_yd_rk(QWidget* parent) : DocumentWindow(Kind(), parent) {
    setObjectName(QStringLiteral("t_yd_rk"));
}

// The purchase receipt with its differences: a cost basis for the proposed price, no partner needed for the
// payables history, another order of the posting's checks (its PostingKind) and of some Enter moves.
DocumentKind Tt_yd_rk::Kind() {
    const CatalogueEntry& e = CatalogueEntryOf(QStringLiteral("Tt_yd_rk"));
    // This runs the receipt's whole Kind, with its own catalogue row, just to copy three fields.
    // Changes to the receipt's search modes, columns or footers reach this window too; its other
    // fields do not.
    const DocumentKind purchase = Tt_buy_rk::Kind();
    // k starts from this window's own catalogue row, not from purchase.
    DocumentKind k = CatalogueKind(e);
    k.tipPanel = QStringLiteral("rzgrpbx2");
    k.posting = &GoodsInPosting(GoodsInKind::Other);
    k.searchModes = purchase.searchModes;
    k.columns = purchase.columns;
    k.footers = purchase.footers;
    k.firstItemsWithoutSettings = true;

    HeaderBox date = PlainBox(HeaderRole::Date, QStringLiteral("cxdtdt1"), QStringLiteral("发生日期"),
                              QStringLiteral("cxclcdt4"));
    // Same choices and remembered key as the other goods-out and the count documents.
    HeaderBox costBasis = PlainBox(HeaderRole::CostBasis, QStringLiteral("cbb2"),
                                   QStringLiteral("默认价格策略"), QStringLiteral("cxtxtdt4"));
    costBasis.items = QStringList{kCostBasisMovingAverage, kCostBasisLatestPurchase};
    costBasis.remembered = QStringLiteral("JIAGECELUE");
    k.header = {{PartnerBox(e, QStringLiteral("供货单位"), QStringLiteral("cxtxtdt3"),
                            QStringLiteral("选择供货单位")),
                 HandlerBox(e, QStringLiteral("cbb1"), QStringLiteral("cxtxtdt2")),
                 WarehouseBox(e, QStringLiteral("存放仓库"), QStringLiteral("cxtxtdt4"),
                              QStringLiteral("选择存放仓库"), QStringLiteral("cxtxtdt4"))},
                {PlainBox(HeaderRole::Remark, QStringLiteral("cxtxtdt2"), QStringLiteral("异动原因"),
                          QStringLiteral("cxtxtdt4")),
                 costBasis, date},
                SettlementBoxes() << AccountBox(e, QStringLiteral("付款账户"), QStringLiteral("cxtxtdt2"),
                                                QStringLiteral("cxtxtdt4"))};
    // The picker proposes the price by the cost basis.
    k.goods->refusals = {GoodsRefusal::Stopped};
    k.goods->price = GoodsPriceRule::CostBasis;
    k.goodsMessage = QStringLiteral("正在处理入库商品：[");
    // AfterMessage, where the receipt it copies from uses BeforeMessage.
    k.lineEditor.refresh = LineRefresh::AfterMessage;

    // With latest purchase the warehouse may be empty; with moving average and an empty h.store
    // the Warehouse refusal is returned.
    k.lookupCheck = [](const DocumentHeader& h) -> std::optional<Refusal> {
        // The average cost the picker proposes is the warehouse's.
        if (CostBasisOf(h.costBasis) == CostBasis::MovingAverage && h.store.isEmpty())
            return Refusal{QStringLiteral("请选择一个取平均价格策略的有效【入库仓库】"), HeaderRole::Warehouse};
        return std::nullopt;
    };
    // The payables button passes 6 where the other goods-out passes 7, and the second entry names
    // N536Click instead of a window.
    k.histories = {{QStringLiteral("btn14"),
                    QStringLiteral(" 应付历史"),
                    {},
                    QStringLiteral("应付明细"),
                    RefusalEnding::A,
                    {QStringLiteral("Tt_yf_detail"), &yfdetail_mode, 6},
                    {}},
                   {QStringLiteral("btn15"),
                    QStringLiteral("异动明细 "),
                    {},
                    {},
                    RefusalEnding::A,
                    {},
                    QStringLiteral("N536Click")}};
    // Not taken from the receipt, which leaves this flag as CatalogueKind set it.
    k.gridEnterEdits = true;
    return k;
}

REGISTER_WINDOW(Tt_yd_rk)
