/*
 * Posts wholesale issues (销售出库) and returns (销售退回). For each line PostWholesale moves the
 * warehouse and total stock balances through Issue or Return. It adds the sale, its cost and
 * margin to the t_jxc wholesale family and writes the line row and both pack counters. Then it
 * writes the header with its money on the receivable side. A return stores every figure negated,
 * so the two documents mirror each other.
 */
#include "rules/wholesale.h"

#include "data/numbering.h"
#include "platform/format.h"
#include "rules/money.h"
#include "rules/stockmodel.h"

namespace {

// The warehouse's cost before the line; a missing balance starts from the values its direction gives.
struct LineCosts {
    double warehouse = 0; // c
    double stock = 0;     // the total stock's cost after the line
};

// An issue takes the goods out of the warehouse first, at its cost, and out of the total stock at that same
// cost; missing balances start negative with no value.
LineCosts Issue(Connection& con, const QString& store, int goodsid, double quantity) {
    // Example: 4 units out of a warehouse holding 10 worth 90 at 9 leave 6 worth RoundTo6(90 - 36)
    // = 54. The total stock loses the same 36 whatever its own price, and costs.stock is its price
    // after re-averaging.
    LineCosts costs;
    StockBalance warehouse = StockBalance::inWarehouse(con, store, goodsid);
    if (warehouse.exists()) {
        costs.warehouse = warehouse.price();
        warehouse.changeAtCost(0.0 - quantity, costs.warehouse);
    } else {
        // A missing warehouse row leaves costs.warehouse at 0, so the line's cost and the total
        // stock's value change are both 0.
        warehouse.create(0, 0.0 - quantity, 0);
    }
    warehouse.save();
    StockBalance stock = StockBalance::ofGoods(con, goodsid);
    if (stock.exists())
        stock.changeAtCost(0.0 - quantity, costs.warehouse);
    else
        stock.create(0, 0.0 - quantity, 0);
    stock.save();
    costs.stock = stock.price();
    return costs;
}

// A return brings the total stock back at its own cost and the warehouse at the warehouse's; missing
// balances start at the line's price and amount.
LineCosts Return(Connection& con, const QString& store, int goodsid, double price, double quantity,
                 double amount) {
    LineCosts costs;
    // The total stock is updated first, at its own price, and the warehouse after it at the
    // warehouse's price, the reverse of Issue's order.
    StockBalance stock = StockBalance::ofGoods(con, goodsid);
    if (stock.exists())
        stock.changeAtCost(quantity, stock.price());
    else
        stock.create(price, quantity, amount);
    stock.save();
    costs.stock = stock.price();
    StockBalance warehouse = StockBalance::inWarehouse(con, store, goodsid);
    if (warehouse.exists()) {
        costs.warehouse = warehouse.price();
        warehouse.changeAtCost(quantity, costs.warehouse);
    } else {
        // A missing warehouse row starts at the line's price and amount but leaves costs.warehouse
        // at 0, so the whole amount counts as margin.
        warehouse.create(price, quantity, amount);
    }
    warehouse.save();
    return costs;
}

void PostWholesale(bool issue, const PostingKind& kind, PostingContext& ctx, const DocumentHeader& h) {
    // A return stores the sale's figures negative; subtracting from 0 keeps a 0 from turning into -0.
    const auto directed = [issue](double v) { return issue ? v : 0.0 - v; };
    double total = 0;
    ctx.forEachLine(kind.lineWord, [&](const DataSet& line) {
        const double amount = line.field(QStringLiteral("amount")).asFloat();
        // The document's total counts every line, also one whose goods has gone since it was entered.
        total += RoundTo6(amount);
        const int goodsid = line.field(QStringLiteral("goodsid")).asInteger();
        const std::optional<PostedGoods> goods = ctx.goods(goodsid);
        if (!goods) return;
        const double price = line.field(QStringLiteral("price")).asFloat();
        const double quantity = line.field(QStringLiteral("total")).asFloat();
        // Counters are drawn before the balances change, the return counter first, and posted with
        // the total stock's price after the line.
        const int returnCounter = NextReturnPackNo(ctx.con(), goodsid);
        const int counter = NextPackNo(ctx.con(), goodsid);

        const LineCosts costs = issue ? Issue(ctx.con(), h.store, goodsid, quantity)
                                      : Return(ctx.con(), h.store, goodsid, price, quantity, amount);
        // The cost stays unrounded for the family margin; the overall amount, cb and ml round it
        // to six places.
        const double cost = quantity * costs.warehouse;

        TableRow jxc = RunningTotals(ctx.con(), goodsid);
        AddToFamily(jxc, JxcFamily::Wholesale, directed(quantity), directed(amount));
        // An issue lowers the overall quantity by the line and the overall amount by its cost; a
        // return adds both back.
        jxc.add(QStringLiteral("total"), directed(0.0 - quantity));
        jxc.set(QStringLiteral("amount"), RoundTo6(jxc.num(QStringLiteral("amount")) + directed(0.0 - cost)));
        AddFamilyMargin(jxc, JxcFamily::Wholesale, directed(amount - cost));
        jxc.save();

        // Example: an issue of 4 for 50 at warehouse cost 9 gives cost 36, ml 14 and mll 28; the
        // return of the same line stores -50 and -14, and mll is still 28.
        const double margin = directed(RoundTo6(amount - cost));
        const double lineAmount = directed(amount);
        ctx.appendLine({{QStringLiteral("goodsid"), goodsid},
                        {QStringLiteral("price"), price},
                        {QStringLiteral("total"), directed(quantity)},
                        {QStringLiteral("amount"), lineAmount},
                        {QStringLiteral("cb"), directed(RoundTo6(cost))},
                        {QStringLiteral("ml"), margin},
                        {QStringLiteral("mll"), MarginRate(margin, lineAmount)},
                        {QStringLiteral("store"), h.store},
                        {QStringLiteral("bz"), goods->bz}});

        PostPackNo(ctx.con(), goodsid, counter, costs.stock);
        PostPackThNo(ctx.con(), goodsid, returnCounter, costs.stock);
    });

    // The document total is negated for a return before DocumentMoney; a sale books money in under
    // 收销售款, a return money out under 付退回款.
    MoneyPart money = DocumentMoney(h, directed(total), !issue);
    money.side = LedgerSide::Receivable;
    money.cashItem = issue ? QStringLiteral("收销售款") : QStringLiteral("付退回款");
    money.flow = issue ? MoneyFlow::In : MoneyFlow::Out;
    PostHeaderAndMoney(ctx, money, h.store);
}

// Issue and return share one layout and differ only in tables, words and messages; the steps
// capture the direction.
PostingKind wholesale(WholesaleKind which) {
    using What = HeaderCheck::What;
    const bool issue = which == WholesaleKind::Issue;
    PostingKind k;
    k.workTable = issue ? QStringLiteral("t_sale_ck") : QStringLiteral("t_sale_th");
    k.businessType = issue ? QStringLiteral("销售出库") : QStringLiteral("销售退回");
    k.failureMessage = issue ? QStringLiteral("出货失败") : QStringLiteral("退回失败");
    k.lineWord = issue ? QStringLiteral("销售") : QStringLiteral("退回");
    k.checks = {
        {What::Partner,
         issue ? QStringLiteral("请选择有效【采购单位】") : QStringLiteral("请选择有效【退回单位】")},
        {What::Handler, QStringLiteral("请选择有效【经办人】")},
        {What::Warehouse,
         issue ? QStringLiteral("请选择有效【出货仓库】") : QStringLiteral("请选择有效【存放仓库】")},
        {What::PaidNotNegative, QStringLiteral("结算金额输入正数即可")},
        {What::DiscountNotNegative, QStringLiteral("优惠金额输入正数即可")},
        {What::Settlement,
         issue ? QStringLiteral("结算金额大于出库金额,请重新收入")
               : QStringLiteral("结算金额大于退回金额,请重新收入")},
        {What::Account,
         issue ? QStringLiteral("请选择有效【收款账户】") : QStringLiteral("请选择有效【付款账户】")},
    };
    k.steps = [issue](const PostingKind& kind, PostingContext& ctx, const DocumentHeader& h) {
        PostWholesale(issue, kind, ctx, h);
    };
    return k;
}

} // namespace

// Both kinds are built once on first call; any kind other than Issue gets the return.
const PostingKind& WholesalePosting(WholesaleKind kind) {
    static const PostingKind issue = wholesale(WholesaleKind::Issue);
    static const PostingKind back = wholesale(WholesaleKind::Return);
    return kind == WholesaleKind::Issue ? issue : back;
}
