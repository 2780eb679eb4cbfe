#pragma once

#include <QString>
#include <optional>

#include "rules/tablerow.h"

// Moving-average cost of a balance: RoundTo6(amount / total), 0 while the total rounded to six places is 0.
double AverageCost(double amount, double total);

// Margin rate of a margin over an amount, in percent: RoundTo6(margin / amount × 100); 0 without a margin;
// 100 for a margin on a zero amount.
double MarginRate(double margin, double amount);

// How a change rounds the new value of a balance.
enum class ValueRounding { None, To6, To2 };
// Whether a change re-averages the cost or leaves it as it was (stock gains and counts keep it).
enum class CostUpdate { Reaverage, Keep };

// One stock balance: t_stock (all warehouses) or t_store (one warehouse), with quantity `total`, value
// `amount` and moving-average cost `price`. Quantities may go negative; nothing refuses a movement for lack
// of stock.
class StockBalance {
public:
    static StockBalance ofGoods(Connection& con, int goodsid);
    static StockBalance inWarehouse(Connection& con, const QString& store, int goodsid);

    bool exists() const { return m_row.exists(); }
    double total() const { return m_total; }
    double amount() const { return m_amount; }
    double price() const { return m_price; }
    // The average the counters record: amount / total as it stands, whatever price the row keeps.
    double averageCost() const { return AverageCost(m_amount, m_total); }

    // Changes of an existing row: total += quantity, amount += value (rounded as asked), then the cost.
    void change(double quantity, double value, ValueRounding round = ValueRounding::None,
                CostUpdate cost = CostUpdate::Reaverage);
    // Goods moved at a unit cost: amount := RoundTo6(amount + quantity × cost), re-averaged.
    void changeAtCost(double quantity, double cost) { change(quantity, quantity * cost, ValueRounding::To6); }
    // A counted quantity replaces the stock, valued at the cost; the row keeps its price.
    void setCounted(double quantity, double cost);

    // A row that does not exist yet, with the values the posting's rule gives a new row.
    void create(double price, double total, double amount);
    void save();

private:
    TableRow m_row;
    int m_goodsid = 0;
    QString m_store;
    bool m_inWarehouse = false;
    double m_total = 0, m_amount = 0, m_price = 0;
};

// A balance moved by a line at its value, re-averaged; a missing one starts at the line's price.
void MoveBalance(StockBalance& balance, double price, double quantity, double amount);

// The running totals t_jxc: quantity and value at cost (`total`, `amount`) beside the stock, and one pair of
// running sums per business family; wholesale and retail also keep a margin and its rate.
enum class JxcFamily { Purchase, Wholesale, Retail, Gain, StockTake, Other, PriceAdjust };
struct JxcColumns {
    QString total, amount, margin, rate; // margin and rate empty where the family keeps none
};
const JxcColumns& JxcFamilyColumns(JxcFamily family);

// The t_jxc row of the goods; a new row already carries its goodsid.
TableRow RunningTotals(Connection& con, int goodsid);
// Adds to the family's quantity and amount.
void AddToFamily(TableRow& jxc, JxcFamily family, double quantity, double amount);
// Adds to the family's margin and sets its rate from the margin and the family amount.
void AddFamilyMargin(TableRow& jxc, JxcFamily family, double margin);

// t_packno: the counter drawn by NextPackNo and the average cost after the line. A goods-in line also gives
// its unit price: it becomes the latest purchase price and, when it is a new low or high (or none was ever
// recorded), the lowest or highest.
void PostPackNo(Connection& con, int goodsid, int counter, double averageCost,
                std::optional<double> purchasePrice = std::nullopt);
// A change of value only (a price adjustment): an existing row takes the average cost alone and keeps its
// counter; a missing one is created with the counter drawn for it.
void PostPackNoCost(Connection& con, int goodsid, int counter, double averageCost);
// t_packthno: the counter drawn by NextReturnPackNo and the average cost after the line.
void PostPackThNo(Connection& con, int goodsid, int counter, double averageCost);

// The cost basis of the other goods-in/out, stock gain and stock-take windows.
enum class CostBasis { None, MovingAverage, LatestPurchase };
inline const QString kCostBasisMovingAverage = QStringLiteral("平均成本价");
inline const QString kCostBasisLatestPurchase = QStringLiteral("最近进价");
CostBasis CostBasisOf(const QString& itemText);
// "平均成本价": the goods' cost in the warehouse; "最近进价": its latest purchase price; 0 without a row.
double CostOf(Connection& con, CostBasis basis, const QString& store, int goodsid);
