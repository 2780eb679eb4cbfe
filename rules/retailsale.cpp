#include "rules/retailsale.h"

#include <cmath>

#include "data/numbering.h"
#include "platform/format.h"
#include "rules/builtins.h"
#include "rules/members.h"
#include "rules/rounding.h"
#include "rules/stockmodel.h"

namespace {

const QString kSaleTable = QStringLiteral("t_sale");

// The points rules of the settings row, read once per sale.
struct PointRules {
    bool perItem = false;
    double perItemFactor = 0; // DANPINBEISHU as a whole number, halves to even
    bool wholeTicket = false;
    double divisor = 0; // ZHENGDANJIFEN
    double factor = 0;  // ZHENGDANBEISHU
};

PointRules ReadPointRules(Connection& con) {
    PointRules r;
    const Connection::FirstRow item =
        con.firstRow(QStringLiteral("select DANPINBEISHU from t_jbsz where DANPIN=true limit 1"));
    if (!item.values.empty()) {
        r.perItem = true;
        r.perItemFactor = std::nearbyint(Field(item.values[0]).asFloat());
    }
    const Connection::FirstRow ticket = con.firstRow(
        QStringLiteral("select ZHENGDANJIFEN, ZHENGDANBEISHU from t_jbsz where ZHENGDAN=true limit 1"));
    if (!ticket.values.empty()) {
        r.divisor = Field(ticket.values[0]).asFloat();
        r.factor = Field(ticket.values[1]).asFloat();
        // A divisor of 0 or less would fail every sale; the rule is off instead.
        r.wholeTicket = r.divisor > 0;
    }
    return r;
}

std::optional<int> MemberIdOfCard(Connection& con, const QString& card) {
    if (card.isEmpty()) return std::nullopt;
    const QVariant id = con.scalar(QStringLiteral("select memberid from t_member where card=:a limit 1"),
                                   {{QStringLiteral("a"), card}});
    if (!id.isValid()) return std::nullopt;
    return id.toInt();
}

// What the lines add up to for the header and the points, counted as a sale counts them (positive for a
// return too).
struct TicketSums {
    double sum = 0;        // S: the lines' amounts, each to six places
    double nonEarning = 0; // E: of goods that earn no per-item points, unrounded
    double itemPoints = 0; // J
};

// A sale moves goods out (sign 1), a return back in (sign -1): its stock, running totals, ledger and points
// all mirror the sale's. A return also draws the purchase counter.
struct RetailDirection {
    double sign = 1;
    bool purchaseCounter = false;
    // The stored value of an amount the sale books as it is; a return's zero stays +0.
    double booked(double v) const { return sign * v + 0.0; }
};
constexpr RetailDirection kSale{1, false};
constexpr RetailDirection kReturn{-1, true};

// One line as its work table gives it: quantity, unit price and amount, as a sale would book them.
struct RetailLine {
    int goodsid = 0;
    QString store;
    double quantity = 0;
    double price = 0;
    double amount = 0;
    QString bz;
};

struct LineParty {
    const PointRules& points;
    std::optional<int> memberid;
    int salesperson = 0;
};

void PostLine(const RetailDirection& dir, const RetailLine& line, const LineParty& party, PostingContext& ctx,
              TicketSums& sums) {
    const int goodsid = line.goodsid;
    const double q = line.quantity;
    const double d = line.amount;
    // A goods deleted since it was rung up writes nothing, yet its amount stays in the ticket's sum.
    sums.sum += RoundTo6(d);
    const std::optional<PostedGoods> goods = ctx.goods(goodsid);
    if (!goods) return;
    const int returnCounter = NextReturnPackNo(ctx.con(), goodsid);
    const int purchaseCounter = dir.purchaseCounter ? NextPackNo(ctx.con(), goodsid) : 0;

    // Both balances move at the warehouse's cost: the total stock is not valued at its own average.
    const double moved = -dir.sign * q;
    StockBalance inStore = StockBalance::inWarehouse(ctx.con(), line.store, goodsid);
    const double c = inStore.exists() ? inStore.price() : 0.0;
    if (inStore.exists())
        inStore.changeAtCost(moved, c);
    else
        inStore.create(0, moved, 0);
    inStore.save();
    StockBalance stock = StockBalance::ofGoods(ctx.con(), goodsid);
    if (stock.exists())
        stock.changeAtCost(moved, c);
    else
        stock.create(c, moved, 0);
    stock.save();

    const double cost = q * c;
    TableRow jxc = RunningTotals(ctx.con(), goodsid);
    AddToFamily(jxc, JxcFamily::Retail, dir.sign * q, dir.sign * d);
    jxc.add(QStringLiteral("total"), moved);
    jxc.set(QStringLiteral("amount"), RoundTo6(jxc.num(QStringLiteral("amount")) - dir.sign * cost));
    AddFamilyMargin(jxc, JxcFamily::Retail, dir.sign * (d - cost));
    jxc.save();

    const double amount = dir.booked(d);
    const double margin = dir.booked(RoundTo6(d - cost));
    RowValues row{{QStringLiteral("goodsid"), goodsid},
                  {QStringLiteral("price"), line.price},
                  {QStringLiteral("total"), dir.booked(q)},
                  {QStringLiteral("amount"), amount}};
    if (party.memberid) row.set(QStringLiteral("memberid"), *party.memberid);
    row.set(QStringLiteral("cxyid"), party.salesperson)
        .set(QStringLiteral("cb"), dir.booked(RoundTo6(cost)))
        .set(QStringLiteral("ml"), margin)
        .set(QStringLiteral("mll"), MarginRate(margin, amount))
        .set(QStringLiteral("store"), line.store)
        .set(QStringLiteral("jjtc"), dir.booked(RoundTo6(goods->jjtc * q)))
        .set(QStringLiteral("bz"), line.bz)
        .set(QStringLiteral("jfbs"), goods->dpjfqy);
    if (goods->dpjfqy) {
        if (party.points.perItem) {
            const double jf = RoundTo2(q * goods->dpjf * party.points.perItemFactor);
            row.set(QStringLiteral("jf"), dir.booked(jf));
            sums.itemPoints += jf;
        }
    } else {
        sums.nonEarning += d;
    }
    ctx.appendLine(row);

    if (dir.purchaseCounter) PostPackNo(ctx.con(), goodsid, purchaseCounter, stock.price());
    PostPackThNo(ctx.con(), goodsid, returnCounter, stock.price());
}

// The points the ticket earns: the per-item sum when that rule is on, else the whole-ticket rule, else none.
QVariant EarnedPoints(const PointRules& points, const TicketSums& sums) {
    if (points.perItem) return sums.itemPoints;
    if (points.wholeTicket)
        return RoundTo2(std::trunc((sums.sum - sums.nonEarning) / points.divisor) * points.factor);
    return {};
}

// The member of the card, when one holds it: points, and for a sale a visit and the wallet part; then the
// member ledger row, dated with the entry time, not the business date.
void PostMember(const QString& card, const QString& type, const QVariant& earned, double amount,
                const std::optional<double>& wallet, const QString& remark, PostingContext& ctx) {
    if (card.isEmpty()) return;
    TableRow member = TableRow::find(ctx.con(), QStringLiteral("t_member"), QStringLiteral("card=:a"),
                                     {{QStringLiteral("a"), card}});
    if (!member.exists()) return;
    member.set(QStringLiteral("jf"), RoundTo6(member.num(QStringLiteral("jf")) + earned.toDouble()));
    if (wallet) {
        member.set(QStringLiteral("xfcs"), member.field(QStringLiteral("xfcs")).asInteger() + 1);
        member.set(QStringLiteral("dzqb"), RoundTo6(member.num(QStringLiteral("dzqb")) - *wallet));
    }
    member.save();
    AppendLedger(ctx.con(), {card, type, earned, wallet ? QVariant(0.0 - *wallet) : QVariant(), {}, {}, {}},
                 {amount, ctx.documentNumber(), remark, ctx.czrq});
}

} // namespace

std::optional<Refusal> CheckRetailPayment(Connection& con, const RetailPayment& pay, const QString& card) {
    if (pay.change < 0)
        return Refusal{QStringLiteral("应收金额:") + FormatFloat(QStringLiteral("0.00"), pay.due - pay.rounding) +
                           QStringLiteral(",实收金额不足，请重新输入！"),
                       HeaderRole::Received};
    if (pay.wallet == 0) return std::nullopt;
    if (card.isEmpty())
        return Refusal{QStringLiteral("您选择的的是会员充值卡付款,请回到销售窗口选择一个会员"), HeaderRole::Wallet};
    const Connection::FirstRow member = con.firstRow(
        QStringLiteral("select dzqb from t_member where card=:a limit 1"), {{QStringLiteral("a"), card}});
    if (member.values.empty())
        return Refusal{QStringLiteral("您选择的的是会员充值卡无效,请回到销售窗口重新选择消费会员"), HeaderRole::Wallet};
    if (AmountExceeds(pay.wallet, Field(member.values[0]).asFloat()))
        return Refusal{QStringLiteral("您输入的会员充值卡金额超出卡本身余额，请重新输入"), HeaderRole::Wallet};
    return std::nullopt;
}

PostingOutcome PostRetailSale(Connection& con, const RetailPayment& pay, const RetailCustomer& customer,
                              const Progress& progress) {
    PostingFrame frame;
    frame.workTable = kSaleTable;
    frame.failureMessage = kRetailSaleFailed;
    frame.date = customer.date;
    frame.progress = progress;
    frame.checks = [&] { return CheckRetailPayment(con, pay, customer.card); };
    frame.steps = [&](PostingContext& ctx) {
        ctx.ywlx = kRetailSaleType;
        ctx.companyid = EnsurePartner(ctx.con(), WalkInCustomer());
        const int salesperson = HandlerId(ctx.con(), customer.salesperson).value_or(0);
        const std::optional<int> memberid = MemberIdOfCard(con, customer.card);
        const PointRules points = ReadPointRules(con);
        TicketSums sums;
        const LineParty party{points, memberid, salesperson};
        ctx.forEachLine(QStringLiteral("零售"), [&](const DataSet& line) {
            const auto num = [&](const char* column) { return line.field(QLatin1String(column)).asFloat(); };
            const RetailLine l{int(line.field(QStringLiteral("goodsid")).asInteger()),
                               line.field(QStringLiteral("store")).asString(), num("total"),
                               pay.discount * num("price") / 100, pay.discount * num("amount") / 100,
                               line.field(QStringLiteral("bz")).asString()};
            PostLine(kSale, l, party, ctx, sums);
        });
        const QVariant earned = EarnedPoints(points, sums);
        RowValues header{{QStringLiteral("zdzk"), pay.discount},
                         {QStringLiteral("zkje"), RoundTo6(pay.total - pay.due)},
                         {QStringLiteral("card"), customer.card},
                         {QStringLiteral("amount"), sums.sum},
                         {QStringLiteral("yjs"), sums.sum},
                         {QStringLiteral("wjs"), 0},
                         {QStringLiteral("yhje"), 0},
                         {QStringLiteral("mlje"), pay.rounding},
                         {QStringLiteral("xjje"), pay.received - pay.change},
                         {QStringLiteral("ylje"), pay.bankCard},
                         {QStringLiteral("czje"), pay.wallet},
                         {QStringLiteral("ssje"), pay.received},
                         {QStringLiteral("zlje"), pay.change},
                         {QStringLiteral("jbrid"), salesperson},
                         {QStringLiteral("store"), QString(QLatin1String(""))},
                         {QStringLiteral("kdsl"), 1},
                         {QStringLiteral("bz"), customer.remark}};
        if (earned.isValid()) header.set(QStringLiteral("jfamount"), earned);
        ctx.appendHeader(header);
        PostMember(customer.card, kRetailSaleType, earned, sums.sum, pay.wallet, customer.remark, ctx);
    };
    return frame.run(con);
}

PostingOutcome PostRetailReturn(Connection& con, const RetailReturn& ret, const Progress& progress) {
    const auto warehouse = [&]() -> std::optional<Refusal> {
        if (!WarehouseExists(con, ret.store))
            return Refusal{QStringLiteral("请选择有效【退回仓库】"), HeaderRole::Warehouse};
        return std::nullopt;
    };
    // The warehouse is checked before the lines are looked at, so an empty return without one is refused too:
    // a frame of the check alone, ahead of the posting's frame, which checks again beside the lines it
    // writes.
    PostingFrame header;
    header.failureMessage = kRetailReturnFailed;
    header.checks = warehouse;
    if (const PostingOutcome checked = header.run(con); !checked.posted()) return checked;

    PostingFrame frame;
    frame.workTable = QStringLiteral("t_sale_ls_th");
    frame.failureMessage = kRetailReturnFailed;
    frame.date = ret.date;
    frame.progress = progress;
    frame.checks = warehouse;
    frame.steps = [&](PostingContext& ctx) {
        ctx.ywlx = kRetailReturnType;
        ctx.companyid = EnsurePartner(ctx.con(), WalkInCustomer());
        const int salesperson = HandlerId(ctx.con(), ret.salesperson).value_or(0);
        const PointRules points = ReadPointRules(con);
        const LineParty party{points, MemberIdOfCard(con, ret.card), salesperson};
        TicketSums sums;
        ctx.forEachLine(QStringLiteral("退回"), [&](const DataSet& line) {
            const auto num = [&](const char* column) { return line.field(QLatin1String(column)).asFloat(); };
            const RetailLine l{int(line.field(QStringLiteral("goodsid")).asInteger()), ret.store, num("total"),
                               num("price"), num("amount"), line.field(QStringLiteral("bz")).asString()};
            PostLine(kReturn, l, party, ctx, sums);
        });
        const QVariant earned = EarnedPoints(points, sums);
        const QVariant taken = earned.isValid() ? QVariant(kReturn.booked(earned.toDouble())) : QVariant();
        const double refund = kReturn.booked(sums.sum);
        RowValues header{{QStringLiteral("zdzk"), 100},
                         {QStringLiteral("card"), ret.card},
                         {QStringLiteral("amount"), refund},
                         {QStringLiteral("yjs"), refund},
                         {QStringLiteral("wjs"), 0},
                         {QStringLiteral("yhje"), 0},
                         {QStringLiteral("mlje"), 0},
                         {QStringLiteral("xjje"), refund},
                         {QStringLiteral("ylje"), 0},
                         {QStringLiteral("ssje"), refund},
                         {QStringLiteral("zlje"), 0},
                         {QStringLiteral("jbrid"), salesperson},
                         {QStringLiteral("store"), ret.store},
                         {QStringLiteral("bz"), QString(QLatin1String(""))}};
        if (taken.isValid()) header.set(QStringLiteral("jfamount"), taken);
        ctx.appendHeader(header);
        PostMember(ret.card, kRetailReturnType, taken, refund, std::nullopt, QString(QLatin1String("")), ctx);
    };
    return frame.run(con);
}
