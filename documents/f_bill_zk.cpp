#include "documents/f_bill_zk.h"

#include "platform/modal.h"
#include "rules/priceadjust.h"
#include "ui/modes.h"
#include "ui/openers.h"

namespace {

const QString kCode = QStringLiteral("cxtxtdt4");

} // namespace

Tt_bill_zk::Tt_bill_zk(QWidget* parent) : DocumentWindow(Kind(), parent) {
    setObjectName(QStringLiteral("t_bill_zk"));
}

DocumentKind Tt_bill_zk::Kind() {
    const CatalogueEntry& e = CatalogueEntryOf(QStringLiteral("Tt_bill_zk"));
    DocumentKind k = CatalogueKind(e);
    k.tipPanel = QStringLiteral("rzgrpbx24");
    k.posting = &PriceAdjustPosting();
    k.searchModes = SearchModes(true);
    k.header = {
        {PartnerBox(e, QStringLiteral("供货单位"), QStringLiteral("cxtxtdt3"),
                    QStringLiteral("选择供货单位")),
         HandlerBox(e, kCode, QStringLiteral("cxtxtdt3")),
         PlainBox(HeaderRole::Remark, QStringLiteral("cxtxtdt2"), QStringLiteral("摘要"), kCode),
         PlainBox(HeaderRole::Date, QStringLiteral("cxdtdt1"), QStringLiteral("发生日期"), kCode)},
        SettlementBoxes() << AccountBox(e, QStringLiteral("付款账户"), kCode, QStringLiteral("cxtxtdt5"))};
    k.columns = LineColumns(QStringLiteral("采购数量"), QStringLiteral("差价"));
    k.columns.last() = GridColumn{QStringLiteral("store"), QStringLiteral("仓库"), 70, {}};
    k.footers = {{QStringLiteral("total")},
                 {QStringLiteral("goodsid"), GridFooter::Kind::Count, QStringLiteral("记录:0")},
                 {QStringLiteral("amount")}};
    k.priceCaption = QStringLiteral("差价");
    k.zeroQuantity = QStringLiteral("调整数量为0,该商品不需要进行调价操作！");
    k.zeroPrice = QStringLiteral("差价为0,该商品不需要进行调价操作！");
    k.signlessSettlement = true;
    k.lineRemarkFromGoods = true;
    // Its lines are picked from the posted purchase lines (buydetail_mode 8), each kept in its warehouse.
    k.purchaseLines = PurchaseLinePickRequest{.mode = 8};
    k.lineEditor.priceCaption = QStringLiteral("差价");
    k.lineEditor.remark = LineRemark::Empty;
    k.lineEditor.lineStore = true;
    k.lineEditor.refresh = LineRefresh::BeforeMessage;
    return k;
}

REGISTER_WINDOW(Tt_bill_zk)
