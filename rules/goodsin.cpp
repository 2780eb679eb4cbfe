#include "rules/goodsin.h"

#include "data/numbering.h"
#include "platform/database.h"
#include "platform/format.h"
#include "rules/money.h"
#include "rules/stockmodel.h"

QString GoodsInPosting::workTable() const {
    return m_kind == GoodsInKind::Purchase ? QStringLiteral("t_buy_rk") : QStringLiteral("t_yd_rk");
}

QString GoodsInPosting::businessType() const {
    return m_kind == GoodsInKind::Purchase ? QStringLiteral("购进入库") : QStringLiteral("异动入库");
}

QString GoodsInPosting::failureMessage() const {
    return m_kind == GoodsInKind::Purchase ? QStringLiteral("入库失败") : QStringLiteral("异动入库失败");
}

std::optional<Refusal> GoodsInPosting::check(const DocumentHeader& h, Parties& parties) const {
    const auto warehouse = [&]() -> std::optional<Refusal> {
        if (!WarehouseExists(h.store))
            return Refusal{QStringLiteral("请选择有效【存放仓库】"), QStringLiteral("cbb1")};
        return std::nullopt;
    };
    const auto partner = [&]() -> std::optional<Refusal> {
        const std::optional<int> id = PartnerId(h.partner);
        if (!id) return Refusal{QStringLiteral("请选择有效【供货单位】"), QStringLiteral("cxtxtdt1")};
        parties.companyid = *id;
        return std::nullopt;
    };
    const auto handler = [&]() -> std::optional<Refusal> {
        const std::optional<int> id = HandlerId(h.handler);
        if (!id) return Refusal{QStringLiteral("请选择有效【经办人】"), QStringLiteral("cxtxtdt3")};
        parties.jbrid = *id;
        return std::nullopt;
    };
    using Check = std::function<std::optional<Refusal>()>;
    const QList<Check> order = m_kind == GoodsInKind::Purchase ? QList<Check>{warehouse, partner, handler}
                                                               : QList<Check>{partner, handler, warehouse};
    for (const Check& c : order)
        if (std::optional<Refusal> refusal = c()) return refusal;
    if (RoundTo2(h.paid + h.discount) > RoundTo2(FooterAmount(workTable())))
        return Refusal{QStringLiteral("结算金额大于入库金额,请重新收入"), QStringLiteral("cxclcdt3")};
    // Money paid from an account that does not exist would leave a cash-book row no account carries.
    if (!h.account.isEmpty() && !MoneyAccountExists(h.account))
        return Refusal{QStringLiteral("请选择有效【付款账户】"), QStringLiteral("cxtxtdt5")};
    return std::nullopt;
}

void GoodsInPosting::steps(PostingContext& ctx, const DocumentHeader& h, const Parties& parties) const {
    ctx.ywlx = businessType();
    ctx.companyid = parties.companyid;
    ctx.jbrid = parties.jbrid;
    const JxcFamily family = m_kind == GoodsInKind::Purchase ? JxcFamily::Purchase : JxcFamily::Other;

    double total = 0;
    ctx.forEachLine(QStringLiteral("入库"), [&](const DataSet& line) {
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
    money.cashItem =
        m_kind == GoodsInKind::Purchase ? QStringLiteral("支付货款") : QStringLiteral("异动支付");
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

PostingOutcome GoodsInPosting::post(const DocumentHeader& header, const PrintStep& print,
                                    const Progress& progress) const {
    Parties parties;
    PostingFrame frame;
    frame.workTable = workTable();
    frame.failureMessage = failureMessage();
    frame.date = header.date;
    frame.checks = [&] { return check(header, parties); };
    frame.steps = [&](PostingContext& ctx) { steps(ctx, header, parties); };
    frame.print = print;
    frame.progress = progress;
    return frame.run();
}
