#include "rules/retailsale.h"

#include <cmath>

#include "data/f_dm.h"
#include "data/numbering.h"
#include "platform/format.h"
#include "rules/builtins.h"
#include "rules/members.h"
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

PointRules ReadPointRules() {
    Connection& con = t_dm->con1;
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

std::optional<int> MemberIdOfCard(const QString& card) {
    if (card.isEmpty()) return std::nullopt;
    const QVariant id = t_dm->con1.scalar(QStringLiteral("select memberid from t_member where card=:a limit 1"),
                                          {{QStringLiteral("a"), card}});
    if (!id.isValid()) return std::nullopt;
    return id.toInt();
}

// What the lines add up to for the header and the points.
struct TicketSums {
    double sum = 0;        // S: the lines' discounted amounts, each to six places
    double nonEarning = 0; // E: of goods that earn no per-item points, unrounded
    double itemPoints = 0; // J
};

void PostLine(const DataSet& line, const RetailPayment& pay, const PointRules& points,
              const std::optional<int>& memberid, int salesperson, PostingContext& ctx, TicketSums& sums) {
    const int goodsid = line.field(QStringLiteral("goodsid")).asInteger();
    const double q = line.field(QStringLiteral("total")).asFloat();
    const double d = pay.discount * line.field(QStringLiteral("amount")).asFloat() / 100;
    // A goods deleted since it was rung up writes nothing, yet its amount stays in the ticket's sum.
    sums.sum += RoundTo6(d);
    const std::optional<PostedGoods> goods = ctx.goods(goodsid);
    if (!goods) return;
    const QString store = line.field(QStringLiteral("store")).asString();
    const int returnCounter = NextReturnPackNo(goodsid);

    // Both balances move at the warehouse's cost: the total stock is not valued at its own average.
    StockBalance inStore = StockBalance::inWarehouse(store, goodsid);
    const double c = inStore.exists() ? inStore.price() : 0.0;
    if (inStore.exists())
        inStore.changeAtCost(-q, c);
    else
        inStore.create(0, -q, 0);
    inStore.save();
    StockBalance stock = StockBalance::ofGoods(goodsid);
    if (stock.exists())
        stock.changeAtCost(-q, c);
    else
        stock.create(c, -q, 0);
    stock.save();

    const double cost = q * c;
    TableRow jxc = RunningTotals(goodsid);
    AddToFamily(jxc, JxcFamily::Retail, q, d);
    jxc.add(QStringLiteral("total"), -q);
    jxc.set(QStringLiteral("amount"), RoundTo6(jxc.num(QStringLiteral("amount")) - cost));
    AddFamilyMargin(jxc, JxcFamily::Retail, d - cost);
    jxc.save();

    const double margin = RoundTo6(d - cost);
    RowValues row{{QStringLiteral("goodsid"), goodsid},
                  {QStringLiteral("price"), pay.discount * line.field(QStringLiteral("price")).asFloat() / 100},
                  {QStringLiteral("total"), q},
                  {QStringLiteral("amount"), d}};
    if (memberid) row.set(QStringLiteral("memberid"), *memberid);
    row.set(QStringLiteral("cxyid"), salesperson)
        .set(QStringLiteral("cb"), RoundTo6(cost))
        .set(QStringLiteral("ml"), margin)
        .set(QStringLiteral("mll"), MarginRate(margin, d))
        .set(QStringLiteral("store"), store)
        .set(QStringLiteral("jjtc"), RoundTo6(goods->jjtc * q))
        .set(QStringLiteral("bz"), line.field(QStringLiteral("bz")).asString())
        .set(QStringLiteral("jfbs"), goods->dpjfqy);
    if (goods->dpjfqy) {
        if (points.perItem) {
            const double jf = RoundTo2(q * goods->dpjf * points.perItemFactor);
            row.set(QStringLiteral("jf"), jf);
            sums.itemPoints += jf;
        }
    } else {
        sums.nonEarning += d;
    }
    ctx.appendLine(row);

    PostPackThNo(goodsid, returnCounter, stock.price());
}

// The points the ticket earns: the per-item sum when that rule is on, else the whole-ticket rule, else none.
QVariant EarnedPoints(const PointRules& points, const TicketSums& sums) {
    if (points.perItem) return sums.itemPoints;
    if (points.wholeTicket)
        return RoundTo2(std::trunc((sums.sum - sums.nonEarning) / points.divisor) * points.factor);
    return {};
}

void PostMember(const QString& card, const RetailPayment& pay, const QString& remark, const QVariant& earned,
                const TicketSums& sums, PostingContext& ctx) {
    if (card.isEmpty()) return;
    TableRow member =
        TableRow::find(QStringLiteral("t_member"), QStringLiteral("card=:a"), {{QStringLiteral("a"), card}});
    if (!member.exists()) return;
    member.set(QStringLiteral("xfcs"), member.field(QStringLiteral("xfcs")).asInteger() + 1);
    member.set(QStringLiteral("jf"), RoundTo6(member.num(QStringLiteral("jf")) + earned.toDouble()));
    member.set(QStringLiteral("dzqb"), RoundTo6(member.num(QStringLiteral("dzqb")) - pay.wallet));
    member.save();
    // Dated with the entry time, not the business date.
    AppendLedger({card, kRetailSaleType, earned, 0.0 - pay.wallet, {}, {}, {}},
                 {sums.sum, ctx.documentNumber(), remark, ctx.czrq});
}

} // namespace

std::optional<Refusal> CheckRetailPayment(const RetailPayment& pay, const QString& card) {
    if (pay.change < 0)
        return Refusal{QStringLiteral("应收金额:") + FormatFloat(QStringLiteral("0.00"), pay.due - pay.rounding) +
                           QStringLiteral(",实收金额不足，请重新输入！"),
                       QStringLiteral("cxclcdt2")};
    if (pay.wallet == 0) return std::nullopt;
    const QString walletBox = QStringLiteral("cxclcdt7");
    if (card.isEmpty())
        return Refusal{QStringLiteral("您选择的的是会员充值卡付款,请回到销售窗口选择一个会员"), walletBox};
    const Connection::FirstRow member = t_dm->con1.firstRow(
        QStringLiteral("select dzqb from t_member where card=:a limit 1"), {{QStringLiteral("a"), card}});
    if (member.values.empty())
        return Refusal{QStringLiteral("您选择的的是会员充值卡无效,请回到销售窗口重新选择消费会员"), walletBox};
    if (pay.wallet > Field(member.values[0]).asFloat())
        return Refusal{QStringLiteral("您输入的会员充值卡金额超出卡本身余额，请重新输入"), walletBox};
    return std::nullopt;
}

PostingOutcome PostRetailSale(const RetailPayment& pay, const RetailCustomer& customer, const Progress& progress) {
    PostingFrame frame;
    frame.workTable = kSaleTable;
    frame.failureMessage = kRetailSaleFailed;
    frame.date = customer.date;
    frame.progress = progress;
    frame.checks = [&] { return CheckRetailPayment(pay, customer.card); };
    frame.steps = [&](PostingContext& ctx) {
        ctx.ywlx = kRetailSaleType;
        ctx.companyid = EnsurePartner(WalkInCustomer());
        const int salesperson = HandlerId(customer.salesperson).value_or(0);
        const std::optional<int> memberid = MemberIdOfCard(customer.card);
        const PointRules points = ReadPointRules();
        TicketSums sums;
        ctx.forEachLine(QStringLiteral("零售"), [&](const DataSet& line) {
            PostLine(line, pay, points, memberid, salesperson, ctx, sums);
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
        PostMember(customer.card, pay, customer.remark, earned, sums, ctx);
    };
    return frame.run();
}
