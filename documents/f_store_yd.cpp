/*
 * Describes the transfer window. The header holds two tree-picked warehouse boxes (the leaving one
 * first), a handler and a date. The grid carries quantities only, and its footers count the lines.
 * The transfer posting is attached. The constructor hands the description to DocumentWindow.
 */
#include "documents/f_store_yd.h"

#include "platform/modal.h"
#include "ui/openers.h"
#include "rules/stockmoves.h"

Tt_store_yd::Tt_store_yd(QWidget* parent) : DocumentWindow(Kind(), parent) {
    setObjectName(QStringLiteral("t_store_yd"));
}

// Two warehouses and a handler, no partner, prices or money: the cost is the leaving warehouse's.
DocumentKind Tt_store_yd::Kind() {
    const CatalogueEntry& e = CatalogueEntryOf(QStringLiteral("Tt_store_yd"));
    const QString code = QStringLiteral("cxtxtdt4");
    DocumentKind k = CatalogueKind(e);
    k.tipPanel = QStringLiteral("rzgrpbx1");
    k.posting = &TransferPosting();
    k.searchModes = SearchModes(false);
    // Also set by the two other-goods documents, and by no other document here.
    k.firstItemsWithoutSettings = true;
    // The leaving box has the Warehouse role and the arriving box the ToWarehouse role; the
    // handler passes the box name twice.
    k.header = {
        {TreeWarehouseBox(e, HeaderRole::Warehouse, QStringLiteral("cxtxtdt1"), QStringLiteral("调出仓库"),
                          QStringLiteral("cxtxtdt2"), QStringLiteral("btn9"), QStringLiteral("选择调出仓库"),
                          QStringLiteral("cxtxtdt2")),
         TreeWarehouseBox(e, HeaderRole::ToWarehouse, QStringLiteral("cxtxtdt2"), QStringLiteral("调入仓库"),
                          QStringLiteral("cxtxtdt3"), QStringLiteral("btn2"), QStringLiteral("选择调入仓库"),
                          QStringLiteral("cxtxtdt3")),
         HandlerBox(e, code, code)},
        {PlainBox(HeaderRole::Date, QStringLiteral("cxdtdt1"), QStringLiteral("发生日期"), code)}};
    k.goods->refusals = {GoodsRefusal::Stopped};
    k.goodsMessage = QStringLiteral("正在移动商品：[");
    k.quantityCaption = QStringLiteral("移动数量");
    // Transfer lines carry no price, so this caption is emptied just as in the count documents.
    k.priceCaption.clear();
    k.columns = LineColumns(QStringLiteral("移库数量"), {}, true);
    // Footers are listed here instead of through LineFooters. goodsid counts the records, starting
    // at 记录:0, and total has a footer with no kind given.
    k.footers = {{QStringLiteral("goodsid"), GridFooter::Kind::Count, QStringLiteral("记录:0")},
                 {QStringLiteral("total")}};
    // Shared with Tt_yd_ck and Tt_yd_rk.
    k.gridEnterEdits = true;
    return k;
}

REGISTER_WINDOW(Tt_store_yd)
