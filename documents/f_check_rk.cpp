/*
 * Holds the stock gain window and CountKind, the builder that both count documents share. Kind
 * passes a CountWords of texts and the Gain posting. CountKind turns these into a header with a
 * tree-picked warehouse, a handler and a cost-basis combo. It also builds a quantity-only grid
 * without money footers, and a lookup check that wants a warehouse first and then a basis.
 */
#include "documents/f_check_rk.h"

#include "platform/modal.h"
#include "ui/openers.h"
#include "rules/stockmodel.h"

Tt_check_rk::Tt_check_rk(QWidget* parent) : DocumentWindow(Kind(), parent) {
    setObjectName(QStringLiteral("t_check_rk"));
}

DocumentKind Tt_check_rk::Kind() {
    // The gain's empty quantity is "1" where the stock-take's is "0"; unlike the stock-take, it
    // repeats one text for both basis refusals.
    return CountKind({"Tt_check_rk", "RzGroupBox5", "报溢仓库", "选择报溢仓库", "溢出数量", "报溢数量", "1",
                      "请选择报溢仓库", "请选择一种报溢成本价格策略", "请选择一种报溢成本价格策略",
                      "正在报溢商品：[", StockCountKind::Gain});
}

// A warehouse in a text box, a handler and a cost basis that must be chosen; no partner, prices or money: the
// lines are valued when they post.
DocumentKind CountKind(const CountWords& words) {
    // window, tipPanel and emptyQuantity go through QLatin1String, so they must stay ASCII; the
    // captions go through fromUtf8 because they hold Chinese text.
    const CatalogueEntry& e = CatalogueEntryOf(QLatin1String(words.window));
    const QString code = QStringLiteral("cxtxtdt4");
    const QString basisBox = QStringLiteral("cbb2");
    DocumentKind k = CatalogueKind(e);
    k.tipPanel = QLatin1String(words.tipPanel);
    k.posting = &StockCountPosting(words.posting);
    k.searchModes = SearchModes(false);

    HeaderBox costBasis = PlainBox(HeaderRole::CostBasis, basisBox, QStringLiteral("价格策略"), code);
    // The same two bases and the same remembered key JIAGECELUE appear in Tt_yd_ck and Tt_yd_rk.
    costBasis.items = QStringList{kCostBasisMovingAverage, kCostBasisLatestPurchase};
    costBasis.remembered = QStringLiteral("JIAGECELUE");
    costBasis.emptyMessage = QString::fromUtf8(words.noBasisOnEnter);
    k.header = {
        {TreeWarehouseBox(e, HeaderRole::Warehouse, QStringLiteral("cxtxtdt1"),
                          QString::fromUtf8(words.warehouse), QStringLiteral("cxtxtdt3"),
                          QStringLiteral("btn2"), QString::fromUtf8(words.hint), QStringLiteral("cxtxtdt3")),
         HandlerBox(e, basisBox), costBasis},
        {PlainBox(HeaderRole::Remark, QStringLiteral("cxtxtdt2"), QStringLiteral("摘要"), code),
         PlainBox(HeaderRole::Date, QStringLiteral("cxdtdt1"), QStringLiteral("发生日期"), code)}};

    k.quantityCaption = QString::fromUtf8(words.quantity);
    // Count lines carry a quantity only, so the price caption is emptied.
    k.priceCaption.clear();
    k.emptyQuantity = QLatin1String(words.emptyQuantity);
    // No price column is passed; the trailing true is also passed by Tt_store_yd, the other grid
    // without a price.
    k.columns = LineColumns(QString::fromUtf8(words.column), {}, true);
    // false here, where the documents that carry money pass true.
    k.footers = LineFooters(false);
    // The goods picker searches the chosen warehouse only; the lines are valued at the chosen basis.
    k.goods->storeOnly = true;
    k.goods->refusals = {GoodsRefusal::Stopped};
    k.goodsMessage = QString::fromUtf8(words.goodsMessage);
    const QString noWarehouse = QString::fromUtf8(words.noWarehouse);
    const QString noBasis = QString::fromUtf8(words.noBasis);
    // The texts are copied into the lambda because it outlives words. The warehouse is tested
    // first, so with neither a warehouse nor a basis chosen the user sees noWarehouse, and noBasis
    // only after a warehouse is set.
    k.lookupCheck = [noWarehouse, noBasis](const DocumentHeader& h) -> std::optional<Refusal> {
        if (h.store.isEmpty()) return Refusal{noWarehouse, HeaderRole::Warehouse};
        if (h.costBasis.isEmpty()) return Refusal{noBasis, HeaderRole::CostBasis};
        return std::nullopt;
    };
    return k;
}

REGISTER_WINDOW(Tt_check_rk)
