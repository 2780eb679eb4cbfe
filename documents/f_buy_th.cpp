/*
 * Builds the purchase return window's description. Like the receipt, it starts from its catalogue
 * row, but goods leave through the goods-out posting. The third header row ends with a
 * last-purchase checkbox. The picker is limited to the chosen warehouse and priced by the last
 * purchase, and goods lookup is refused until a warehouse is chosen. The constructor hands the
 * result to DocumentWindow.
 */
#include "documents/f_buy_th.h"

#include "platform/modal.h"
#include "rules/goodsin.h"
#include "ui/modes.h"
#include "ui/openers.h"

namespace {

const QString kCode = QStringLiteral("cxtxtdt4");
const QString kNoPartner = QStringLiteral("请选择输入退回单位");

} // namespace

Tt_buy_th::Tt_buy_th(QWidget* parent) : DocumentWindow(Kind(), parent) {
    setObjectName(QStringLiteral("t_buy_th"));
}

DocumentKind Tt_buy_th::Kind() {
    const CatalogueEntry& e = CatalogueEntryOf(QStringLiteral("Tt_buy_th"));
    DocumentKind k = CatalogueKind(e);
    k.tipPanel = QStringLiteral("RzGroupBox3");
    // Goods leave the warehouse here, so the return uses GoodsOutPosting where the receipt uses
    // GoodsInPosting.
    k.posting = &GoodsOutPosting(GoodsOutKind::PurchaseReturn);
    k.searchModes = SearchModes(false);
    HeaderBox lastPurchase = PlainBox(HeaderRole::LastPurchase, QStringLiteral("cxchckbx2"),
                                      QStringLiteral("默认最后一次进价"), kCode);
    k.header = {{PartnerBox(e, QStringLiteral("退回单位"), QStringLiteral("cxtxtdt3"),
                            QStringLiteral("选择退回单位")),
                 HandlerBox(e, QStringLiteral("cbb1")),
                 WarehouseBox(e, QStringLiteral("退货仓库"), kCode, QStringLiteral("选择退货仓库"), kCode)},
                SettlementBoxes() << AccountBox(e, QStringLiteral("收款账户"), kCode),
                {PlainBox(HeaderRole::Remark, QStringLiteral("cxtxtdt2"), QStringLiteral("摘要"), kCode),
                 PlainBox(HeaderRole::Date, QStringLiteral("cxdtdt1"), QStringLiteral("发生日期"), kCode),
                 lastPurchase}};
    // The price column is captioned 出库价 where the receipt has 进价; the quantity column is the same.
    k.columns = LineColumns(QStringLiteral("数量"), QStringLiteral("出库价"));
    k.footers = LineFooters(true);
    // The picker lists the goods this warehouse holds and proposes the latest purchase price when ticked.
    k.goods->storeOnly = true;
    k.goods->price = GoodsPriceRule::LastPurchase;
    k.goodsMessage = QStringLiteral("正在出库商品：[");
    k.lineEditor.refresh = LineRefresh::BeforeMessage;
    // With no warehouse chosen, the lookup returns a Refusal naming the Warehouse role, because
    // storeOnly would have no warehouse to list. Once h.store has text, it returns nullopt and the
    // lookup goes ahead.
    k.lookupCheck = [](const DocumentHeader& h) -> std::optional<Refusal> {
        if (h.store.isEmpty()) return Refusal{QStringLiteral("请选择退货仓库"), HeaderRole::Warehouse};
        return std::nullopt;
    };
    k.deleteCaption = QStringLiteral("删除(F10");
    k.voidCaption = QStringLiteral("作废(F11");
    // The buttons are in the opposite order to the receipt's: btn14 opens the purchase lines and
    // btn15 the payables, and both pass the value 5.
    k.histories = {{QStringLiteral("btn14"),
                    QStringLiteral("采购明细 "),
                    kNoPartner,
                    QStringLiteral("采购进货明细"),
                    RefusalEnding::A,
                    {QStringLiteral("Tt_buy_detail"), &buydetail_mode, 5},
                    {}},
                   {QStringLiteral("btn15"),
                    QStringLiteral(" 应付历史"),
                    kNoPartner,
                    QStringLiteral("应付明细"),
                    RefusalEnding::A,
                    {QStringLiteral("Tt_yf_detail"), &yfdetail_mode, 5},
                    {}}};
    return k;
}

REGISTER_WINDOW(Tt_buy_th)
