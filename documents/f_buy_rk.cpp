/*
 * Builds the description of the purchase receipt window. Kind starts from the catalogue row named
 * after the class. It then adds the goods-in posting, three rows of header boxes, the line columns
 * and footers, the picker's refusals and two history buttons. The constructor hands that
 * description to DocumentWindow, so Kind runs each time a window is made and reads no window
 * state.
 */
#include "documents/f_buy_rk.h"

#include "platform/modal.h"
#include "rules/goodsin.h"
#include "ui/modes.h"
#include "ui/openers.h"

namespace {

// The warehouse, account, remark and date boxes all pass this one box name, so changing it changes
// every one of them.
const QString kCode = QStringLiteral("cxtxtdt4");
// Both history buttons carry this text as their no-supplier message.
const QString kNoSupplier = QStringLiteral("请选择输入供货单位");

} // namespace

Tt_buy_rk::Tt_buy_rk(QWidget* parent) : DocumentWindow(Kind(), parent) {
    setObjectName(QStringLiteral("t_buy_rk"));
}

DocumentKind Tt_buy_rk::Kind() {
    const CatalogueEntry& e = CatalogueEntryOf(QStringLiteral("Tt_buy_rk"));
    DocumentKind k = CatalogueKind(e);
    k.tipPanel = QStringLiteral("RzGroupBox2");
    // k.posting keeps an address, so GoodsInPosting must return a reference to an object that
    // outlives the description; the receipt uses the Purchase kind.
    k.posting = &GoodsInPosting(GoodsInKind::Purchase);
    // This document passes true where the return and the wholesale documents pass false; Tt_yd_rk
    // copies this value rather than calling SearchModes itself.
    k.searchModes = SearchModes(true);
    k.header = {{PartnerBox(e, QStringLiteral("供货单位"), QStringLiteral("cxtxtdt3"),
                            QStringLiteral("选择供货单位")),
                 HandlerBox(e, QStringLiteral("cbb1")),
                 WarehouseBox(e, QStringLiteral("存放仓库"), kCode, QStringLiteral("选择存放仓库"), kCode)},
                SettlementBoxes() << AccountBox(e, QStringLiteral("付款账户"), kCode),
                {PlainBox(HeaderRole::Remark, QStringLiteral("cxtxtdt2"), QStringLiteral("摘要"), kCode),
                 PlainBox(HeaderRole::Date, QStringLiteral("cxdtdt1"), QStringLiteral("发生日期"), kCode)}};

    k.goods->refusals = {GoodsRefusal::PurchaseForbidden, GoodsRefusal::Stopped};
    k.goodsMessage = QStringLiteral("正在入库商品：[");
    k.lineEditor.refresh = LineRefresh::BeforeMessage;
    k.columns = LineColumns(QStringLiteral("数量"), QStringLiteral("进价"));
    k.footers = LineFooters(true);
    // Each entry gives the button, its caption, the no-supplier text, a title, the ending and the
    // detail window with its mode variable and a value (4 for payables, 6 for purchase lines
    // here).
    k.histories = {{QStringLiteral("btn14"),
                    QStringLiteral(" 应付历史"),
                    kNoSupplier,
                    QStringLiteral("应付明细"),
                    RefusalEnding::A,
                    {QStringLiteral("Tt_yf_detail"), &yfdetail_mode, 4},
                    {}},
                   {QStringLiteral("btn15"),
                    QStringLiteral("采购明细 "),
                    kNoSupplier,
                    QStringLiteral("采购进货明细"),
                    RefusalEnding::A,
                    {QStringLiteral("Tt_buy_detail"), &buydetail_mode, 6},
                    {}}};
    k.printClickFocusesCode = true;
    return k;
}

REGISTER_WINDOW(Tt_buy_rk)
