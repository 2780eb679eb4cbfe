/*
 * Reads goods prices per strategy from t_goods_price and checks strategy names in t_price_cl.
 */
#include "rules/pricelookup.h"

#include "platform/database.h"

std::optional<double> PriceLookup::find(qint64 goodsid, const QString& strategy) const {
    // Several rows for one pair can only come from old data; the first stored one counts, as it always has.
    const QVariant v = m_con.scalar(
        QStringLiteral(
            "select coalesce(price, 0) from t_goods_price where goodsid=:a and jgcl=:b order by rowid"),
        {{QStringLiteral("a"), goodsid}, {QStringLiteral("b"), strategy}});
    // A row whose price is NULL still counts and reads 0 through coalesce; only the absence of a
    // row gives nullopt.
    if (!v.isValid()) return std::nullopt;
    return Field(v).asFloat();
}

double PriceLookup::price(qint64 goodsid, const QString& strategy) const {
    return find(goodsid, strategy).value_or(0.0);
}

QString PriceLookup::priceText(qint64 goodsid, const QString& strategy) const {
    const std::optional<double> p = find(goodsid, strategy);
    // Formatting with 'g' and 15 digits shows 12.5 as "12.5" and 3 as "3".
    return p ? QString::number(*p, 'g', 15) : QStringLiteral("0");
}

bool PriceStrategyExists(Connection& con, const QString& name) {
    return !name.isEmpty() &&
           con.scalar(QStringLiteral("select 1 from t_price_cl where jgcl=:a limit 1"), {{QStringLiteral("a"), name}})
               .isValid();
}
