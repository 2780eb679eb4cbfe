/*
 * Resolves a counter line's price. The tag "零售价" price is read first. The selling price then comes
 * from the strategy's price row, a member level's discount of the tag, or the "会员价" row, chosen by
 * the card's level in t_member and t_member_dj.
 */
#include "rules/retailprice.h"

#include "platform/format.h"
#include "rules/pricelookup.h"

namespace {

const QString kRetailPrice = QStringLiteral("零售价");
const QString kMemberPrice = QStringLiteral("会员价");

} // namespace

double LevelDiscount(const Field& djzk) {
    if (djzk.isNull() || djzk.asString().trimmed().isEmpty()) return 100.0;
    return djzk.asFloat();
}

RetailPrice ResolveRetailPrice(Connection& con, qint64 goodsid, const QString& strategy, const QString& card) {
    const PriceLookup prices(con);
    RetailPrice result;
    result.tag = prices.price(goodsid, kRetailPrice);
    const auto byStrategy = [&](const QString& name) {
        const std::optional<double> p = prices.find(goodsid, name);
        result.price = p.value_or(0.0);
        result.priced = p.has_value();
        result.basis = name;
    };
    const QString c = card.trimmed();
    // Own statements, so that pricing a line never moves the shared member queries.
    const QVariant level =
        c.isEmpty() ? QVariant()
                    : con.scalar(QStringLiteral("select coalesce(hydj,'') from t_member where card=:a order by rowid"),
                                 {{QStringLiteral("a"), c}});
    // Invalid only for an empty card or a card with no member row. Because of coalesce, a member
    // without a level gives "" and still takes the member path.
    if (!level.isValid()) {
        byStrategy(strategy.trimmed());
        return result;
    }
    result.member = true;
    DataSet levelRow(&con);
    levelRow.reopen(QStringLiteral("select zkqy, djzk from t_member_dj where hydj=:a"),
                    {{QStringLiteral("a"), level.toString()}});
    if (!levelRow.isEmpty() && levelRow.field(QStringLiteral("zkqy")).asBoolean()) {
        const double discount = LevelDiscount(levelRow.field(QStringLiteral("djzk")));
        // For example, djzk 85 and a tag of 12.99 give 85 × 12.99 / 100 = 11.0415, stored as
        // 11.04.
        result.price = RoundTo2(discount * result.tag / 100.0);
        result.priced = true;
        result.basis = QStringLiteral("会员") + GeneralNumber(discount) + QStringLiteral("折扣");
    } else {
        // Reached when the level has no row or its discount is off.
        byStrategy(kMemberPrice);
    }
    return result;
}
