#pragma once

#include <QString>
#include <optional>

class Connection;

// Prices of goods under price strategies. A goods item has at most one row per strategy in t_goods_price, and
// every reader finds it by goods id and strategy name, so the counter, the documents and the pickers all ask
// here. No row means no price, which the callers treat as 0.
class PriceLookup {
public:
    explicit PriceLookup(Connection& con) : m_con(con) {}

    // The stored price (a row with an empty price reads 0); nothing when the goods has no price there.
    std::optional<double> find(qint64 goodsid, const QString& strategy) const;
    double price(qint64 goodsid, const QString& strategy) const;
    // As a price box shows it: the shortest text that gives the number back, "0" without a row.
    QString priceText(qint64 goodsid, const QString& strategy) const;

private:
    Connection& m_con;
};

// Whether a price strategy of that name exists in t_price_cl; an empty name is none.
bool PriceStrategyExists(Connection& con, const QString& name);
