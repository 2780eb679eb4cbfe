/*
 * Defines the posting kinds for supplier documents: purchase receipt, other goods-in, purchase
 * return and other goods-out. goodsIn and goodsOut fill a PostingKind with its work table,
 * business type, failure message, line word and ordered header checks. supplierKind attaches
 * PostSupplierDocument as the steps; for each line it moves the goods and warehouse balances,
 * running totals and pack numbers and appends the posted line, then posts the header and money.
 * GoodsInPosting and GoodsOutPosting build each kind once and return references to it.
 */
#include "rules/goodsin.h"

#include "data/numbering.h"
#include "platform/database.h"
#include "platform/format.h"
#include "rules/money.h"
#include "rules/stockmodel.h"

namespace {

// How a document against a supplier moves goods and money. The kinds differ in direction, running-totals
// family and cash-book item.
struct SupplierMove {
    // True for goods going back to the supplier: quantities and amounts are negated and money
    // flows in.
    bool out = false;
    JxcFamily family = JxcFamily::Purchase;
    QString cashItem;
};

// The lines at their own value, then the header and the money.
void PostSupplierDocument(const SupplierMove& move, const PostingKind& kind, PostingContext& ctx,
                          const DocumentHeader& h) {
    // Subtracting from 0 turns a 0 into 0, never into -0.
    const auto directed = [&move](double v) { return move.out ? 0.0 - v : v; };
    // The sum of directed amounts, negative for a goods-out document. DocumentMoney receives it
    // together with move.out.
    double total = 0;
    ctx.forEachLine(kind.lineWord, [&](const DataSet& line) {
        const int goodsid = line.field(QStringLiteral("goodsid")).asInteger();
        const std::optional<PostedGoods> goods = ctx.goods(goodsid);
        // A line whose goods ctx cannot find is skipped entirely: no stock move, no posted line,
        // and nothing added to total.
        if (!goods) return;
        const double price = line.field(QStringLiteral("price")).asFloat();
        // Example: returning 5 units worth 50 posts quantity -5 and amount -50.
        const double quantity = directed(line.field(QStringLiteral("total")).asFloat());
        const double amount = directed(line.field(QStringLiteral("amount")).asFloat());
        total += amount;
        // Only goods-out draws a return pack number, and it is drawn before the ordinary one.
        // Goods-in leaves it at 0 and never uses it.
        const int returnCounter = move.out ? NextReturnPackNo(ctx.con(), goodsid) : 0;
        const int counter = NextPackNo(ctx.con(), goodsid);

        // The same movement is applied to the goods-wide balance and to the header warehouse's
        // balance.
        StockBalance stock = StockBalance::ofGoods(ctx.con(), goodsid);
        MoveBalance(stock, price, quantity, amount);
        StockBalance store = StockBalance::inWarehouse(ctx.con(), h.store, goodsid);
        MoveBalance(store, price, quantity, amount);

        // The family's columns, the overall total and the overall amount all take the directed
        // values and are saved line by line.
        TableRow jxc = RunningTotals(ctx.con(), goodsid);
        AddToFamily(jxc, move.family, quantity, amount);
        jxc.add(QStringLiteral("total"), quantity);
        jxc.add(QStringLiteral("amount"), amount);
        jxc.save();

        ctx.appendLine({{QStringLiteral("goodsid"), goodsid},
                        {QStringLiteral("price"), price},
                        {QStringLiteral("total"), quantity},
                        {QStringLiteral("amount"), amount},
                        {QStringLiteral("store"), h.store},
                        {QStringLiteral("bz"), goods->bz}});

        if (move.out) {
            // Goods going back keep the stock's cost as it now stands and set no purchase price.
            PostPackNo(ctx.con(), goodsid, counter, stock.price());
            PostPackThNo(ctx.con(), goodsid, returnCounter, stock.price());
        } else {
            // Incoming goods record the average cost after the move, together with the line's
            // purchase price.
            PostPackNo(ctx.con(), goodsid, counter, stock.averageCost(), price);
        }
    });

    MoneyPart money = DocumentMoney(h, total, move.out);
    money.side = LedgerSide::Payable;
    money.cashItem = move.cashItem;
    // A receipt pays the supplier (Out), and a return gets money back (In).
    money.flow = move.out ? MoneyFlow::In : MoneyFlow::Out;
    // A goods-out document carries its warehouse on the lines only.
    PostHeaderAndMoney(ctx, money, move.out ? QString(QLatin1String("")) : h.store);
}

using What = HeaderCheck::What;

HeaderCheck Check(What what, const char* message) {
    return {what, QString::fromUtf8(message)};
}

PostingKind supplierKind(const SupplierMove& move) {
    PostingKind k;
    // move is captured by value, because the lambda lives on in a static PostingKind after this
    // call returns.
    k.steps = [move](const PostingKind& kind, PostingContext& ctx, const DocumentHeader& h) {
        PostSupplierDocument(move, kind, ctx, h);
    };
    return k;
}

PostingKind goodsIn(GoodsInKind which) {
    const bool purchase = which == GoodsInKind::Purchase;
    const HeaderCheck warehouse = Check(What::Warehouse, "请选择有效【存放仓库】");
    const HeaderCheck partner = Check(What::Partner, "请选择有效【供货单位】");
    const HeaderCheck handler = Check(What::Handler, "请选择有效【经办人】");
    PostingKind k = supplierKind({false, purchase ? JxcFamily::Purchase : JxcFamily::Other,
                                  purchase ? QStringLiteral("支付货款") : QStringLiteral("异动支付")});
    k.workTable = purchase ? QStringLiteral("t_buy_rk") : QStringLiteral("t_yd_rk");
    k.businessType = purchase ? QStringLiteral("购进入库") : QStringLiteral("异动入库");
    k.failureMessage = purchase ? QStringLiteral("入库失败") : QStringLiteral("异动入库失败");
    k.lineWord = QStringLiteral("入库");
    // A purchase checks the warehouse first, while other goods-in checks it last. The four money
    // checks follow in both cases.
    k.checks = purchase ? QList<HeaderCheck>{warehouse, partner, handler}
                        : QList<HeaderCheck>{partner, handler, warehouse};
    k.checks << Check(What::PaidNotNegative, "结算金额输入正数即可")
             << Check(What::DiscountNotNegative, "优惠金额输入正数即可")
             << Check(What::Settlement, "结算金额大于入库金额,请重新收入")
             << Check(What::Account, "请选择有效【付款账户】");
    return k;
}

PostingKind goodsOut(GoodsOutKind which) {
    const bool purchase = which == GoodsOutKind::PurchaseReturn;
    const QList<HeaderCheck> settlement{
        Check(What::PaidNotNegative, "结算金额输入正数即可"),
        Check(What::DiscountNotNegative, "优惠金额输入正数即可"),
        Check(What::Settlement, "结算金额大于退货金额,请重新收入")};
    const HeaderCheck handler = Check(What::Handler, "请选择有效【经办人】");
    PostingKind k = supplierKind({true, purchase ? JxcFamily::Purchase : JxcFamily::Other,
                                  purchase ? QStringLiteral("收退货款") : QStringLiteral("异动收入")});
    k.workTable = purchase ? QStringLiteral("t_buy_th") : QStringLiteral("t_yd_ck");
    k.businessType = purchase ? QStringLiteral("购进退货") : QStringLiteral("异动出库");
    k.failureMessage = purchase ? QStringLiteral("退货失败") : QStringLiteral("异动出库失败");
    k.lineWord = QStringLiteral("退货");
    // A purchase return starts with the return warehouse and the settlement and ends with the
    // receiving account. Other goods-out starts with the partner and puts the settlement after the
    // warehouse.
    if (purchase)
        k.checks << Check(What::WarehouseGiven, "请选择有效【退货仓库】") << settlement
                 << Check(What::Partner, "请选择有效【退回单位】") << handler
                 << Check(What::Warehouse, "请选择有效【存放仓库】")
                 << Check(What::Account, "请选择有效【收款账户】");
    else
        k.checks << Check(What::Partner, "请选择有效【购货单位】") << handler
                 << Check(What::Warehouse, "请选择有效【出库仓库】") << settlement
                 << Check(What::Account, "请选择有效【付款账户】");
    return k;
}

} // namespace

const PostingKind& GoodsInPosting(GoodsInKind kind) {
    // Both function-local statics are built on the first call and stay valid for the program's
    // life, so the returned references can be kept.
    static const PostingKind purchase = goodsIn(GoodsInKind::Purchase);
    static const PostingKind other = goodsIn(GoodsInKind::Other);
    return kind == GoodsInKind::Purchase ? purchase : other;
}

const PostingKind& GoodsOutPosting(GoodsOutKind kind) {
    static const PostingKind purchaseReturn = goodsOut(GoodsOutKind::PurchaseReturn);
    static const PostingKind other = goodsOut(GoodsOutKind::Other);
    return kind == GoodsOutKind::PurchaseReturn ? purchaseReturn : other;
}
