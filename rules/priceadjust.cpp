/*
 * Posts a purchase price adjustment. For every work-table line whose goods still exists, it
 * re-values the goods' overall and per-warehouse stock by the line amount with a quantity move of
 * 0, adds the line to the running totals, writes a ledger line and the cost of a new pack number;
 * then it writes the header and the money side once, from the summed amount. PriceAdjustPosting
 * builds the kind with its checks and this step once and hands out that same object.
 */
#include "rules/priceadjust.h"

#include "data/numbering.h"
#include "platform/database.h"
#include "rules/money.h"
#include "rules/stockmodel.h"

namespace {

void PostPriceAdjustment(const PostingKind& kind, PostingContext& ctx, const DocumentHeader& h) {
    // The direction is the entered total's, as the grid footer shows it.
    const bool lower = FooterAmount(ctx.con(), kind.workTable) < 0;
    double total = 0;
    ctx.forEachLine(kind.lineWord, [&](const DataSet& line) {
        const int goodsid = line.field(QStringLiteral("goodsid")).asInteger();
        const std::optional<PostedGoods> goods = ctx.goods(goodsid);
        // A line whose goods has been deleted is skipped entirely: no stock move, no ledger line,
        // and its amount stays out of total.
        if (!goods) return;
        const double difference = line.field(QStringLiteral("price")).asFloat();
        const double quantity = line.field(QStringLiteral("total")).asFloat();
        const double amount = line.field(QStringLiteral("amount")).asFloat();
        const QString store = line.field(QStringLiteral("store")).asString();
        total += amount;
        // The pack number is drawn before the balances move; its cost is posted afterwards from
        // the price the move left.
        const int counter = NextPackNo(ctx.con(), goodsid);

        StockBalance stock = StockBalance::ofGoods(ctx.con(), goodsid);
        MoveBalance(stock, difference, 0, amount);
        StockBalance inStore = StockBalance::inWarehouse(ctx.con(), store, goodsid);
        MoveBalance(inStore, difference, 0, amount);

        TableRow jxc = RunningTotals(ctx.con(), goodsid);
        AddToFamily(jxc, JxcFamily::PriceAdjust, quantity, amount);
        jxc.add(QStringLiteral("amount"), amount);
        jxc.save();

        ctx.appendLine({{QStringLiteral("goodsid"), goodsid},
                        {QStringLiteral("price"), difference},
                        {QStringLiteral("total"), quantity},
                        {QStringLiteral("amount"), amount},
                        {QStringLiteral("store"), store},
                        {QStringLiteral("bz"), goods->bz}});
        // stock.price() is the goods' overall price after this line's amount has been added.
        PostPackNoCost(ctx.con(), goodsid, counter, stock.price());
    });

    // total holds only the posted lines; lower tells DocumentMoney which sign the positively
    // entered paid part and discount take.
    MoneyPart money = DocumentMoney(h, total, lower);
    money.side = LedgerSide::Payable;
    money.cashItem = QStringLiteral("支付货款");
    // A lowering paid back comes in as a negative payment out, on the cash book and on the account alike.
    money.flow = MoneyFlow::Out;
    money.money = money.paid;
    PostHeaderAndMoney(ctx, money, QString(QLatin1String("")));
}

PostingKind priceAdjust() {
    using What = HeaderCheck::What;
    PostingKind k;
    k.workTable = QStringLiteral("t_buy_tj");
    k.businessType = QStringLiteral("购进调价");
    k.failureMessage = QStringLiteral("调价失败");
    k.lineWord = QStringLiteral("调价");
    // Partner and Handler come first, so their ids are found before the money checks and carried
    // into every row.
    k.checks = {{What::Partner, QStringLiteral("请选择有效【供货单位】")},
                {What::Handler, QStringLiteral("请选择有效【经办人】")},
                // Both are entered positive whichever the direction; a negative one would turn the sign round.
                {What::PaidNotNegative, QStringLiteral("结算金额输入正数即可")},
                {What::DiscountNotNegative, QStringLiteral("优惠金额输入正数即可")},
                {What::SettlementEitherWay, QStringLiteral("结算金额大于入库金额,请重新收入")},
                {What::Account, QStringLiteral("请选择有效【付款账户】")}};
    k.steps = PostPriceAdjustment;
    return k;
}

} // namespace

const PostingKind& PriceAdjustPosting() {
    // Built on the first call and shared by every later caller.
    static const PostingKind kind = priceAdjust();
    return kind;
}
