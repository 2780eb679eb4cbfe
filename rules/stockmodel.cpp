/*
 * Holds the stock arithmetic: average cost and margin rate, StockBalance over the goods-wide
 * t_stock row or one warehouse's t_store row, running totals in t_jxc per business family, and the
 * price rows t_packno and t_packthno. StockBalance copies total, amount and price out of its row
 * when made. It changes only those copies through change, setCounted or create, and writes them
 * back on save; MoveBalance runs that cycle once. CostOf picks a unit cost by basis.
 */
#include "rules/stockmodel.h"

#include "platform/format.h"

// 150 over 4 units gives 37.5; a total of 1e-12 rounds to 0, and the cost is then 0.
double AverageCost(double amount, double total) {
    // A residue such as 1e-12 left by fractional quantities is no stock: divided by, it would price the goods
    // in the billions.
    return RoundTo6(total) != 0 ? RoundTo6(amount / total) : 0.0;
}

double MarginRate(double margin, double amount) {
    // No margin gives 0 even on no amount; a margin on an amount of 0 gives 100; margin 25 on
    // amount 200 gives 12.5.
    if (margin == 0) return 0.0;
    if (amount == 0) return 100.0;
    return RoundTo6(margin / amount * 100);
}

StockBalance StockBalance::ofGoods(Connection& con, int goodsid) {
    StockBalance b;
    b.m_goodsid = goodsid;
    b.m_row = TableRow::find(con, QStringLiteral("t_stock"), QStringLiteral("goodsid=:a"),
                             {{QStringLiteral("a"), goodsid}});
    b.m_total = b.m_row.num(QStringLiteral("total"));
    b.m_amount = b.m_row.num(QStringLiteral("amount"));
    b.m_price = b.m_row.num(QStringLiteral("price"));
    return b;
}

StockBalance StockBalance::inWarehouse(Connection& con, const QString& store, int goodsid) {
    StockBalance b;
    b.m_goodsid = goodsid;
    b.m_store = store;
    b.m_inWarehouse = true;
    b.m_row = TableRow::find(con, QStringLiteral("t_store"), QStringLiteral("store=:a and goodsid=:b"),
                             {{QStringLiteral("a"), store}, {QStringLiteral("b"), goodsid}});
    b.m_total = b.m_row.num(QStringLiteral("total"));
    b.m_amount = b.m_row.num(QStringLiteral("amount"));
    b.m_price = b.m_row.num(QStringLiteral("price"));
    return b;
}

// Quantity is added raw and only the value is rounded by mode. For example, 10 units worth 100
// plus change(5, 60, To2, Reaverage) gives 15 units, value 160 and price 10.666667; any other
// CostUpdate keeps the price.
void StockBalance::change(double quantity, double value, ValueRounding round, CostUpdate cost) {
    // A missing row has no rule of its own here: each posting creates it with the values of its own rule.
    if (!exists()) throw AppError(QStringLiteral("库存记录不存在，商品: %1").arg(m_goodsid));
    m_total = m_total + quantity;
    const double sum = m_amount + value;
    m_amount = round == ValueRounding::To6   ? RoundTo6(sum)
               : round == ValueRounding::To2 ? RoundTo2(sum)
                                             : sum;
    if (cost == CostUpdate::Reaverage) m_price = AverageCost(m_amount, m_total);
}

// The price is left as it was; 8 units counted at cost 12.5 give amount 100.
void StockBalance::setCounted(double quantity, double cost) {
    if (!exists()) throw AppError(QStringLiteral("库存记录不存在，商品: %1").arg(m_goodsid));
    m_total = quantity;
    m_amount = RoundTo6(quantity * cost);
}

// Only the key columns go into the row now; price, total and amount reach it on save.
void StockBalance::create(double price, double total, double amount) {
    if (exists()) throw AppError(QStringLiteral("库存记录已存在，商品: %1").arg(m_goodsid));
    m_row.set(QStringLiteral("goodsid"), m_goodsid);
    if (m_inWarehouse) m_row.set(QStringLiteral("store"), m_store);
    m_price = price;
    m_total = total;
    m_amount = amount;
}

// Total, amount and price reach the row only here, all three together.
void StockBalance::save() {
    m_row.set(QStringLiteral("total"), m_total);
    m_row.set(QStringLiteral("amount"), m_amount);
    m_row.set(QStringLiteral("price"), m_price);
    m_row.save();
}

// Only Wholesale and Retail have margin and rate columns. The other families leave them empty,
// which AddFamilyMargin refuses. PriceAdjust, and any value outside the named cases, ends at the
// final return.
const JxcColumns& JxcFamilyColumns(JxcFamily family) {
    static const JxcColumns purchase{QStringLiteral("totalcg"), QStringLiteral("amountcg"), {}, {}};
    static const JxcColumns wholesale{QStringLiteral("totalxs"), QStringLiteral("amountxs"),
                                      QStringLiteral("ml"), QStringLiteral("mll")};
    static const JxcColumns retail{QStringLiteral("totalls"), QStringLiteral("amountls"),
                                   QStringLiteral("lsml"), QStringLiteral("lsmll")};
    static const JxcColumns gain{QStringLiteral("totalby"), QStringLiteral("amountby"), {}, {}};
    static const JxcColumns stockTake{QStringLiteral("totalyk"), QStringLiteral("amountyk"), {}, {}};
    static const JxcColumns other{QStringLiteral("totalyd"), QStringLiteral("amountyd"), {}, {}};
    static const JxcColumns priceAdjust{QStringLiteral("totaltj"), QStringLiteral("amounttj"), {}, {}};
    switch (family) {
    case JxcFamily::Purchase:
        return purchase;
    case JxcFamily::Wholesale:
        return wholesale;
    case JxcFamily::Retail:
        return retail;
    case JxcFamily::Gain:
        return gain;
    case JxcFamily::StockTake:
        return stockTake;
    case JxcFamily::Other:
        return other;
    case JxcFamily::PriceAdjust:
        break;
    }
    return priceAdjust;
}

TableRow RunningTotals(Connection& con, int goodsid) {
    TableRow jxc = TableRow::find(con, QStringLiteral("t_jxc"), QStringLiteral("goodsid=:a"),
                                  {{QStringLiteral("a"), goodsid}});
    // A new row carries only goodsid and is not stored here; the caller saves it.
    if (!jxc.exists()) jxc.set(QStringLiteral("goodsid"), goodsid);
    return jxc;
}

void AddToFamily(TableRow& jxc, JxcFamily family, double quantity, double amount) {
    const JxcColumns& c = JxcFamilyColumns(family);
    jxc.add(c.total, quantity);
    jxc.add(c.amount, amount);
}

void AddFamilyMargin(TableRow& jxc, JxcFamily family, double margin) {
    const JxcColumns& c = JxcFamilyColumns(family);
    if (c.margin.isEmpty()) throw AppError(QStringLiteral("该业务不计毛利"));
    jxc.add(c.margin, margin);
    // The rate is recomputed from the accumulated margin and amount, not from this posting's: 30
    // on 200 gives 15.
    jxc.set(c.rate, MarginRate(jxc.num(c.margin), jxc.num(c.amount)));
}

namespace {

TableRow packRow(Connection& con, const QString& table, int goodsid) {
    return TableRow::find(con, table, QStringLiteral("goodsid=:a"), {{QStringLiteral("a"), goodsid}});
}

} // namespace

// An existing balance takes quantity and amount through change, with change's default rounding and
// cost modes, and price is ignored; a new balance is created at price.
void MoveBalance(StockBalance& balance, double price, double quantity, double amount) {
    if (balance.exists())
        balance.change(quantity, amount);
    else
        balance.create(price, quantity, amount);
    balance.save();
}

void PostPackNo(Connection& con, int goodsid, int counter, double averageCost,
                std::optional<double> purchasePrice) {
    TableRow p = packRow(con, QStringLiteral("t_packno"), goodsid);
    if (!p.exists()) p.set(QStringLiteral("goodsid"), goodsid);
    // packno is set to counter on every call, new row or not; zjjj, zdjj and zgjj move only when a
    // purchase price is given.
    p.set(QStringLiteral("packno"), counter);
    if (purchasePrice) {
        const double price = *purchasePrice;
        p.set(QStringLiteral("zjjj"), price);
        // A lowest or highest price that was never recorded (a row made by a sale) is no bound yet.
        if (p.isNull(QStringLiteral("zdjj")) || p.num(QStringLiteral("zdjj")) > price)
            p.set(QStringLiteral("zdjj"), price);
        if (p.isNull(QStringLiteral("zgjj")) || p.num(QStringLiteral("zgjj")) < price)
            p.set(QStringLiteral("zgjj"), price);
    }
    p.set(QStringLiteral("pjcb"), averageCost);
    p.save();
}

void PostPackNoCost(Connection& con, int goodsid, int counter, double averageCost) {
    TableRow p = packRow(con, QStringLiteral("t_packno"), goodsid);
    // Unlike PostPackNo, counter is written only into a new row; an existing row keeps its packno.
    if (!p.exists()) {
        p.set(QStringLiteral("goodsid"), goodsid);
        p.set(QStringLiteral("packno"), counter);
    }
    p.set(QStringLiteral("pjcb"), averageCost);
    p.save();
}

void PostPackThNo(Connection& con, int goodsid, int counter, double averageCost) {
    TableRow p = packRow(con, QStringLiteral("t_packthno"), goodsid);
    if (!p.exists()) p.set(QStringLiteral("goodsid"), goodsid);
    // packthno is set to counter on every call, like packno in PostPackNo.
    p.set(QStringLiteral("packthno"), counter);
    p.set(QStringLiteral("pjcb"), averageCost);
    p.save();
}

CostBasis CostBasisOf(const QString& itemText) {
    if (itemText == kCostBasisMovingAverage) return CostBasis::MovingAverage;
    if (itemText == kCostBasisLatestPurchase) return CostBasis::LatestPurchase;
    // Text matching neither constant gives None, and CostOf then returns 0.
    return CostBasis::None;
}

double CostOf(Connection& con, CostBasis basis, const QString& store, int goodsid) {
    switch (basis) {
    case CostBasis::MovingAverage:
        return StockBalance::inWarehouse(con, store, goodsid).price();
    case CostBasis::LatestPurchase:
        // The latest purchase price comes from the goods' t_packno row, whatever store is passed.
        return TableRow::find(con, QStringLiteral("t_packno"), QStringLiteral("goodsid=:a"),
                              {{QStringLiteral("a"), goodsid}})
            .num(QStringLiteral("zjjj"));
    case CostBasis::None:
        break;
    }
    return 0.0;
}
