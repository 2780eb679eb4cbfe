#include "rules/goodsin.h"

#include "data/numbering.h"
#include "platform/database.h"
#include "platform/format.h"
#include "rules/money.h"
#include "rules/stockmodel.h"

namespace {

// The lines in at their value, then the header and the money paid out. The two kinds differ only in the
// running-totals family and the cash-book item.
void PostGoodsIn(JxcFamily family, const QString& cashItem, const PostingKind& kind, PostingContext& ctx,
                 const DocumentHeader& h) {
    double total = 0;
    ctx.forEachLine(kind.lineWord, [&](const DataSet& line) {
        const int goodsid = line.field(QStringLiteral("goodsid")).asInteger();
        const std::optional<PostedGoods> goods = ctx.goods(goodsid);
        if (!goods) return;
        const double price = line.field(QStringLiteral("price")).asFloat();
        const double quantity = line.field(QStringLiteral("total")).asFloat();
        const double amount = line.field(QStringLiteral("amount")).asFloat();
        total += amount;
        const int counter = NextPackNo(goodsid);

        StockBalance stock = StockBalance::ofGoods(goodsid);
        if (stock.exists())
            stock.change(quantity, amount);
        else
            stock.create(price, quantity, amount);
        stock.save();

        StockBalance store = StockBalance::inWarehouse(h.store, goodsid);
        if (store.exists())
            store.change(quantity, amount);
        else
            store.create(price, quantity, amount);
        store.save();

        TableRow jxc = RunningTotals(goodsid);
        AddToFamily(jxc, family, quantity, amount);
        jxc.add(QStringLiteral("total"), quantity);
        jxc.add(QStringLiteral("amount"), amount);
        jxc.save();

        ctx.appendLine({{QStringLiteral("goodsid"), goodsid},
                        {QStringLiteral("price"), price},
                        {QStringLiteral("total"), quantity},
                        {QStringLiteral("amount"), amount},
                        {QStringLiteral("store"), h.store},
                        {QStringLiteral("bz"), goods->bz}});

        PostPackNo(goodsid, counter, stock.averageCost(), price);
    });

    MoneyPart money;
    money.side = LedgerSide::Payable;
    money.total = total;
    money.paid = h.paid;
    money.discount = h.discount;
    money.partnerName = h.partner;
    money.remark = h.remark;
    money.toCashBook = h.paid + h.discount > 0;
    money.cashItem = cashItem;
    money.flow = MoneyFlow::Out;
    money.money = h.paid;
    money.account = h.account;

    ctx.appendHeader({{QStringLiteral("amount"), money.total},
                      {QStringLiteral("yjs"), money.settled()},
                      {QStringLiteral("wjs"), money.open()},
                      {QStringLiteral("yhje"), money.discount},
                      {QStringLiteral("store"), h.store},
                      {QStringLiteral("bz"), h.remark}});
    PostMoney(ctx, money);
}

PostingKind goodsIn(GoodsInKind which) {
    const bool purchase = which == GoodsInKind::Purchase;
    using What = HeaderCheck::What;
    const HeaderCheck warehouse{What::Warehouse, QStringLiteral("请选择有效【存放仓库】"),
                                QStringLiteral("cbb1")};
    const HeaderCheck partner{What::Partner, QStringLiteral("请选择有效【供货单位】"),
                              QStringLiteral("cxtxtdt1")};
    const HeaderCheck handler{What::Handler, QStringLiteral("请选择有效【经办人】"),
                              QStringLiteral("cxtxtdt3")};
    PostingKind k;
    k.workTable = purchase ? QStringLiteral("t_buy_rk") : QStringLiteral("t_yd_rk");
    k.businessType = purchase ? QStringLiteral("购进入库") : QStringLiteral("异动入库");
    k.failureMessage = purchase ? QStringLiteral("入库失败") : QStringLiteral("异动入库失败");
    k.lineWord = QStringLiteral("入库");
    k.checks = purchase ? QList<HeaderCheck>{warehouse, partner, handler}
                        : QList<HeaderCheck>{partner, handler, warehouse};
    k.checks << HeaderCheck{What::PaidNotNegative, QStringLiteral("结算金额输入正数即可"),
                            QStringLiteral("cxclcdt3")}
             << HeaderCheck{What::DiscountNotNegative, QStringLiteral("优惠金额输入正数即可"),
                            QStringLiteral("cxclcdt4")}
             << HeaderCheck{What::Settlement, QStringLiteral("结算金额大于入库金额,请重新收入"),
                            QStringLiteral("cxclcdt3")}
             << HeaderCheck{What::Account, QStringLiteral("请选择有效【付款账户】"),
                            QStringLiteral("cxtxtdt5")};
    const JxcFamily family = purchase ? JxcFamily::Purchase : JxcFamily::Other;
    const QString cashItem = purchase ? QStringLiteral("支付货款") : QStringLiteral("异动支付");
    k.steps = [family, cashItem](const PostingKind& kind, PostingContext& ctx, const DocumentHeader& h) {
        PostGoodsIn(family, cashItem, kind, ctx, h);
    };
    return k;
}

} // namespace

const PostingKind& GoodsInPosting(GoodsInKind kind) {
    static const PostingKind purchase = goodsIn(GoodsInKind::Purchase);
    static const PostingKind other = goodsIn(GoodsInKind::Other);
    return kind == GoodsInKind::Purchase ? purchase : other;
}
