/*
 * Posts the stock gain, the stock-take and the warehouse transfer through PostingKind descriptions
 * built once and handed out by StockCountPosting and TransferPosting. A count document runs
 * PostCountLine for each line. That updates the warehouse balance, the total stock balance, the
 * t_jxc running totals, the line row and both pack counters, then one header carries the summed
 * value. The transfer writes a leaving and a receiving line and header per document under two
 * consecutive numbers, and changes only the two warehouse balances.
 */
#include "rules/stockmoves.h"

#include "data/numbering.h"
#include "platform/database.h"
#include "platform/format.h"
#include "rules/builtins.h"
#include "rules/stockmodel.h"

namespace {

using What = HeaderCheck::What;

// Counts and gains belong to no partner; their documents carry the first one.
constexpr int kNoPartner = 1;

// A gain adds the line's quantity; a stock-take replaces the warehouse's quantity by it and posts the
// difference. Both value the line at the cost basis and leave the warehouse's price as it was.
void PostCountLine(StockCountKind kind, const DocumentHeader& h, PostingContext& ctx, const DataSet& line,
                   double& documentTotal) {
    const bool take = kind == StockCountKind::StockTake;
    const int goodsid = line.field(QStringLiteral("goodsid")).asInteger();
    const std::optional<PostedGoods> goods = ctx.goods(goodsid);
    // A line whose goods the context no longer finds posts nothing and adds nothing to the
    // document total.
    if (!goods) return;
    // Both counters are drawn before any balance changes, the return counter first, and are posted
    // at the end of the line.
    const int returnCounter = NextReturnPackNo(ctx.con(), goodsid);
    const int counter = NextPackNo(ctx.con(), goodsid);
    const double q = line.field(QStringLiteral("total")).asFloat();

    StockBalance store = StockBalance::inWarehouse(ctx.con(), h.store, goodsid);
    const CostBasis basis = CostBasisOf(h.costBasis);
    // The moving average takes the price the warehouse row keeps, 0 when the row is missing; the
    // other basis comes from CostOf.
    const double cost =
        basis == CostBasis::MovingAverage ? store.price() : CostOf(ctx.con(), basis, h.store, goodsid);
    const double before = store.exists() ? store.total() : 0.0;
    // Example: a stock-take counting 7 where the warehouse holds 10, at cost 2.5, gives moved = -3
    // and value = -7.5; a gain of 7 gives moved = 7 and value = 17.5.
    const double moved = take ? q - before : q;
    const double value = RoundTo6(moved * cost);
    // A missing warehouse row has before = 0, so moved equals q and the new row holds q at value q
    // × cost for either kind.
    if (!store.exists())
        store.create(cost, q, value);
    else if (take)
        store.setCounted(q, cost);
    else
        store.change(q, value, ValueRounding::To6, CostUpdate::Keep);
    store.save();

    // The total stock row moves by the warehouse's quantity and value; a stock-take re-averages
    // it, a gain keeps its price, and a gain with no total row starts it at q with no value and
    // price 0.
    StockBalance stock = StockBalance::ofGoods(ctx.con(), goodsid);
    if (stock.exists())
        stock.change(moved, value, ValueRounding::To6, take ? CostUpdate::Reaverage : CostUpdate::Keep);
    else if (take)
        // Goods held in warehouses without a total row (moved in, never bought): the total moves by the
        // difference like the warehouse, so that it stays the sum of the warehouses.
        stock.create(cost, moved, value);
    else
        stock.create(0, q, 0);
    stock.save();

    TableRow jxc = RunningTotals(ctx.con(), goodsid);
    const JxcColumns& family = JxcFamilyColumns(take ? JxcFamily::StockTake : JxcFamily::Gain);
    // Both the family quantity and the overall total move by moved; only the stock-take rounds the
    // sum to six places.
    for (const QString& column : {family.total, QStringLiteral("total")})
        jxc.set(column, take ? RoundTo6(jxc.num(column) + moved) : jxc.num(column) + moved);
    jxc.add(family.amount, value);
    jxc.add(QStringLiteral("amount"), value);
    jxc.save();

    ctx.appendLine({{QStringLiteral("goodsid"), goodsid},
                    {QStringLiteral("price"), cost},
                    {QStringLiteral("total"), moved},
                    {take ? QStringLiteral("pdqtotal") : QStringLiteral("byqtotal"), before},
                    {QStringLiteral("amount"), value},
                    {QStringLiteral("store"), h.store},
                    {QStringLiteral("bz"), goods->bz}});
    // The counters take the total row's price after the change, which a gain leaves as it was.
    PostPackNo(ctx.con(), goodsid, counter, stock.price());
    PostPackThNo(ctx.con(), goodsid, returnCounter, stock.price());
    documentTotal += value;
}

// The stock-take also checks that a handler was given before checking that it exists.
PostingKind countKind(StockCountKind which) {
    const bool take = which == StockCountKind::StockTake;
    PostingKind k;
    k.workTable = take ? QStringLiteral("t_check_ck") : QStringLiteral("t_check_rk");
    k.businessType = take ? QStringLiteral("盘点盈亏") : QStringLiteral("库存报溢");
    k.failureMessage = take ? QStringLiteral("库存盘点失败") : QStringLiteral("报溢失败");
    k.lineWord = take ? QStringLiteral("盘点") : QStringLiteral("报溢");
    if (take)
        k.checks = {HeaderCheck{What::Warehouse, QStringLiteral("请选择有效【盈亏仓库】")},
                    HeaderCheck{What::HandlerGiven, QStringLiteral("请选择有效【经办人】")},
                    HeaderCheck{What::Handler, QStringLiteral("不存在该经办人，请重新选择有效【经办人】")}};
    else
        k.checks = {HeaderCheck{What::Warehouse, QStringLiteral("请选择有效【报溢仓库】")},
                    HeaderCheck{What::Handler, QStringLiteral("请选择有效【经办人】")}};
    // The header amount is the sum of the line values, so a stock-take that finds less stock than
    // recorded gets a negative amount.
    k.steps = [which](const PostingKind& kind, PostingContext& ctx, const DocumentHeader& h) {
        ctx.companyid = kNoPartner;
        double total = 0;
        ctx.forEachLine(kind.lineWord,
                        [&](const DataSet& line) { PostCountLine(which, h, ctx, line, total); });
        ctx.appendHeader({{QStringLiteral("amount"), total},
                          {QStringLiteral("store"), h.store},
                          {QStringLiteral("bz"), h.remark}});
    };
    return k;
}

const QString kTransferIn = QStringLiteral("异动移入");

// The goods leave at the leaving warehouse's cost and arrive at it; a goods the leaving warehouse has no row
// for leaves at cost 0. Only the warehouses' stock moves: the shop as a whole holds what it held.
void PostTransfer(const PostingKind& kind, PostingContext& ctx, const DocumentHeader& h) {
    ctx.companyid = EnsurePartner(ctx.con(), TemporaryPartner());
    // Both numbers are drawn before the lines, so the pair never takes 0 or a number another document holds.
    const int leaving = ctx.documentNumber();
    const int receiving = leaving + 1;
    double total = 0;
    ctx.forEachLine(kind.lineWord, [&](const DataSet& line) {
        const int goodsid = line.field(QStringLiteral("goodsid")).asInteger();
        const std::optional<PostedGoods> goods = ctx.goods(goodsid);
        if (!goods) return;
        const double q = line.field(QStringLiteral("total")).asFloat();

        StockBalance from = StockBalance::inWarehouse(ctx.con(), h.store, goodsid);
        // A leaving warehouse without a row gives cost 0, so this goods moves at no value.
        const double cost = from.exists() ? from.price() : 0.0;
        // The headers use this unrounded sum of q × cost, while each line row takes its amount
        // rounded to six places.
        total += q * cost;
        // The leaving row loses q at its own price, so its average stays as it was; a missing row
        // starts at -q with no value.
        if (from.exists())
            from.change(0.0 - q, 0.0 - q * cost);
        else
            from.create(0, 0.0 - q, 0);
        from.save();
        // The receiving row gains the same value and re-averages. Example: 4 units at cost 2.5
        // leave at -10 and arrive at +10; a missing receiving row starts at price 2.5.
        StockBalance to = StockBalance::inWarehouse(ctx.con(), h.toStore, goodsid);
        if (to.exists())
            to.change(q, q * cost);
        else
            to.create(cost, q, RoundTo6(q * cost));
        to.save();

        const double amount = RoundTo6(q * cost);
        // The leaving line is written negative at the leaving warehouse; the receiving line sets
        // bseqid and ywlx so it belongs to the receiving document.
        ctx.appendLine({{QStringLiteral("goodsid"), goodsid},
                        {QStringLiteral("price"), cost},
                        {QStringLiteral("total"), 0.0 - q},
                        {QStringLiteral("amount"), 0.0 - amount},
                        {QStringLiteral("store"), h.store},
                        {QStringLiteral("bz"), goods->bz}});
        ctx.appendLine({{QStringLiteral("bseqid"), receiving},
                        {QStringLiteral("ywlx"), kTransferIn},
                        {QStringLiteral("goodsid"), goodsid},
                        {QStringLiteral("price"), cost},
                        {QStringLiteral("total"), q},
                        {QStringLiteral("amount"), amount},
                        {QStringLiteral("store"), h.toStore},
                        {QStringLiteral("bz"), goods->bz}});
    });
    // Each document names the other warehouse.
    ctx.appendHeader({{QStringLiteral("amount"), 0.0 - total},
                      {QStringLiteral("yjs"), 0.0 - total},
                      {QStringLiteral("wjs"), 0},
                      {QStringLiteral("yhje"), 0},
                      {QStringLiteral("store"), h.store},
                      {QStringLiteral("bz"), h.toStore}});
    // The receiving header mirrors the leaving one with positive figures; both are written as
    // settled in full, yjs equal to the amount and wjs and yhje 0.
    ctx.appendHeader({{QStringLiteral("bseqid"), receiving},
                      {QStringLiteral("ywlx"), kTransferIn},
                      {QStringLiteral("amount"), total},
                      {QStringLiteral("yjs"), total},
                      {QStringLiteral("wjs"), 0},
                      {QStringLiteral("yhje"), 0},
                      {QStringLiteral("store"), h.toStore},
                      {QStringLiteral("bz"), h.store}});
    // The pair prints as its receiving document.
    ctx.useDocumentNumber(receiving);
}

PostingKind transferKind() {
    PostingKind k;
    k.workTable = QStringLiteral("t_store_yd");
    k.businessType = QStringLiteral("异动移出");
    k.failureMessage = QStringLiteral("移库失败");
    k.lineWord = QStringLiteral("订单");
    k.checks = {HeaderCheck{What::Warehouse, QStringLiteral("请选择有效【调出仓库】")},
                HeaderCheck{What::ToWarehouse, QStringLiteral("请选择有效【调入仓库】")},
                HeaderCheck{What::OtherWarehouse, QStringLiteral("【调出仓库】与【调入仓库】相同仓库,无需做移库调拨")},
                HeaderCheck{What::Handler, QStringLiteral("请选择有效【经办人】")}};
    k.steps = PostTransfer;
    return k;
}

} // namespace

// Each kind is built once on first call; any kind other than Gain gets the stock-take.
const PostingKind& StockCountPosting(StockCountKind kind) {
    static const PostingKind gain = countKind(StockCountKind::Gain);
    static const PostingKind take = countKind(StockCountKind::StockTake);
    return kind == StockCountKind::Gain ? gain : take;
}

const PostingKind& TransferPosting() {
    static const PostingKind transfer = transferKind();
    return transfer;
}
