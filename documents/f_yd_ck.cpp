/*
 * Describes the other goods-out window as a purchase-return-like goods-out document. The first
 * header row has a partner, handler and warehouse, the second a reason, cost basis and date, and
 * the third the settlement boxes with a paying account. The picker prices lines by the cost basis.
 * Goods lookup needs a warehouse only under moving average. Of the two history buttons, one opens
 * payables detail and the other names a handler instead of a window.
 */
#include "documents/f_yd_ck.h"

#include "platform/modal.h"
#include "rules/goodsin.h"
#include "rules/stockmodel.h"
#include "ui/modes.h"
#include "ui/openers.h"

Tt_yd_ck::Tt_yd_ck(QWidget* parent) : DocumentWindow(Kind(), parent) {
    setObjectName(QStringLiteral("t_yd_ck"));
}

// As the purchase return, with a cost basis in place of the last-purchase box, no partner needed for its
// history, and the header order and Enter moves of the other goods-in.
DocumentKind Tt_yd_ck::Kind() {
    const CatalogueEntry& e = CatalogueEntryOf(QStringLiteral("Tt_yd_ck"));
    DocumentKind k = CatalogueKind(e);
    k.tipPanel = QStringLiteral("rzgrpbx3");
    // The Other kind of goods-out posting; the purchase return uses PurchaseReturn.
    k.posting = &GoodsOutPosting(GoodsOutKind::Other);
    k.searchModes = SearchModes(true);
    k.firstItemsWithoutSettings = true;
    // Same choices and remembered key as the count documents and Tt_yd_rk, but no emptyMessage is
    // set here.
    HeaderBox costBasis = PlainBox(HeaderRole::CostBasis, QStringLiteral("cbb2"), QStringLiteral("默认价格策略"),
                                   QStringLiteral("cxtxtdt4"));
    costBasis.items = QStringList{kCostBasisMovingAverage, kCostBasisLatestPurchase};
    costBasis.remembered = QStringLiteral("JIAGECELUE");
    HeaderBox date = PlainBox(HeaderRole::Date, QStringLiteral("cxdtdt1"), QStringLiteral("发生日期"),
                              QStringLiteral("cxclcdt4"));
    k.header = {{PartnerBox(e, QStringLiteral("购货单位"), QStringLiteral("cxtxtdt3"),
                            QStringLiteral("选择购货单位")),
                 HandlerBox(e, QStringLiteral("cbb1"), QStringLiteral("cxtxtdt2")),
                 WarehouseBox(e, QStringLiteral("出库仓库"), QStringLiteral("cxtxtdt4"),
                              QStringLiteral("选择出库仓库"), QStringLiteral("cxtxtdt4"))},
                {PlainBox(HeaderRole::Remark, QStringLiteral("cxtxtdt2"), QStringLiteral("异动原因"),
                          QStringLiteral("cxtxtdt4")),
                 costBasis, date},
                SettlementBoxes() << AccountBox(e, QStringLiteral("付款账户"), QStringLiteral("cxtxtdt2"),
                                                QStringLiteral("cxtxtdt4"))};
    k.goods->refusals = {GoodsRefusal::Stopped};
    // Unlike the return's LastPurchase, the proposed price follows whichever basis the header
    // shows.
    k.goods->price = GoodsPriceRule::CostBasis;
    k.goodsMessage = QStringLiteral("正在处理出库商品：[");
    // AfterMessage here and in Tt_yd_rk, where the purchase documents and the wholesale documents
    // use BeforeMessage.
    k.lineEditor.refresh = LineRefresh::AfterMessage;
    k.columns = LineColumns(QStringLiteral("数量"), QStringLiteral("售价"));
    k.footers = LineFooters(true);
    // CostBasisOf reads the box text, and only moving average needs a warehouse. For example, with
    // latest purchase and no warehouse the lambda returns nullopt, while with moving average and
    // no warehouse it returns the refusal naming the Warehouse role.
    k.lookupCheck = [](const DocumentHeader& h) -> std::optional<Refusal> {
        if (CostBasisOf(h.costBasis) == CostBasis::MovingAverage && h.store.isEmpty())
            return Refusal{QStringLiteral("请选择一个取平均价格策略的有效【出库仓库】"), HeaderRole::Warehouse};
        return std::nullopt;
    };
    // Both entries leave the no-partner text empty, so neither needs a partner. The payables
    // button passes 7, and the second entry carries no window, only the name N537Click.
    k.histories = {{QStringLiteral("btn15"),
                    QStringLiteral(" 应付历史"),
                    {},
                    QStringLiteral("应付明细"),
                    RefusalEnding::A,
                    {QStringLiteral("Tt_yf_detail"), &yfdetail_mode, 7},
                    {}},
                   {QStringLiteral("btn14"), QStringLiteral("异动明细 "), {}, {}, RefusalEnding::A, {},
                    QStringLiteral("N537Click")}};
    // Shared with Tt_store_yd and Tt_yd_rk.
    k.gridEnterEdits = true;
    return k;
}

REGISTER_WINDOW(Tt_yd_ck)
