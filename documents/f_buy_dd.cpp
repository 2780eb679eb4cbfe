/*
 * Builds the order document kind shared by purchase and sales orders, and opens it as the purchase
 * one. OrderDocument picks the catalogue entry, tip panel, posting, partner caption, column words
 * and history details by OrderKind. Stopped goods are refused, and one history button opens the
 * matching detail window.
 */
#include "documents/f_buy_dd.h"

#include "platform/modal.h"
#include "ui/modes.h"
#include "ui/openers.h"

namespace {

const QString kCode = QStringLiteral("cxtxtdt4");

} // namespace

Tt_buy_dd::Tt_buy_dd(QWidget* parent) : DocumentWindow(Kind(), parent) {
    setObjectName(QStringLiteral("t_buy_dd"));
}

DocumentKind Tt_buy_dd::Kind() {
    return OrderDocument(OrderKind::Purchase);
}

DocumentKind OrderDocument(OrderKind which) {
    const bool purchase = which == OrderKind::Purchase;
    const CatalogueEntry& e =
        CatalogueEntryOf(purchase ? QStringLiteral("Tt_buy_dd") : QStringLiteral("Tt_sale_dd"));
    DocumentKind k = CatalogueKind(e);
    k.tipPanel = purchase ? QStringLiteral("rzgrpbx5") : QStringLiteral("rzgrpbx4");
    k.posting = &OrderPosting(which);
    k.searchModes = SearchModes(true);
    k.firstItemsWithoutSettings = true;
    // Two header groups, partner with handler and remark with date, and no settlement boxes.
    k.header = {{PartnerBox(e, purchase ? QStringLiteral("供货单位") : QStringLiteral("订货单位"),
                            QStringLiteral("cxtxtdt3"), QStringLiteral("选择供货单位")),
                 HandlerBox(e, QStringLiteral("cxtxtdt2"), QStringLiteral("cxtxtdt2"))},
                {PlainBox(HeaderRole::Remark, QStringLiteral("cxtxtdt2"), QStringLiteral("摘要"), kCode),
                 PlainBox(HeaderRole::Date, QStringLiteral("cxdtdt1"), QStringLiteral("发生日期"), kCode)}};
    // k.goods is dereferenced here, so the catalogue entry's kind must already hold goods rules.
    k.goods->refusals = {GoodsRefusal::Stopped};
    k.goodsMessage = QStringLiteral("正在处理订单商品：[");
    const QString word = purchase ? QStringLiteral("订购") : QStringLiteral("预订");
    // Purchase gives "订购数量" and "订购单价"; sales gives "预订数量" and "预订单价".
    k.columns = LineColumns(word + QStringLiteral("数量"), word + QStringLiteral("单价"));
    k.footers = LineFooters(true);
    // Button btn15 opens Tt_buy_detail or Tt_sale_detail, handing over that window's mode variable
    // with the value 7.
    k.histories = {{QStringLiteral("btn15"),
                    purchase ? QStringLiteral("采购明细 ") : QStringLiteral("销售明细 "),
                    purchase ? QStringLiteral("请选择输入供货单位") : QStringLiteral("请选择输入采购单位"),
                    purchase ? QStringLiteral("采购进货明细") : QStringLiteral("销售出库明细"),
                    RefusalEnding::A,
                    purchase ? DocumentOpening{QStringLiteral("Tt_buy_detail"), &buydetail_mode, 7}
                             : DocumentOpening{QStringLiteral("Tt_sale_detail"), &saledetail_mode, 7},
                    {}}};
    return k;
}

REGISTER_WINDOW(Tt_buy_dd)
