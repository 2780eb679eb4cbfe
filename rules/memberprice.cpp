/*
 * Prices a goods item for a member card through a chain of lookups: the card row in t_member, its
 * level in t_member_dj, then a PriceLookup price under the strategy the level chooses.
 */
#include "rules/memberprice.h"

#include "data/f_dm.h"
#include "platform/format.h"
#include "rules/pricelookup.h"

double LevelDiscount(const Field& djzk) {
    // A null or blank discount means no discount. Anything else is read as a number, so an
    // explicit 0 stays 0.
    if (djzk.isNull() || djzk.asString().trimmed().isEmpty()) return 100.0;
    return djzk.asFloat();
}

MemberPrice MemberGoodsPrice(Connection& con, const QString& card, qint64 goodsid,
                             const QString& counterStrategy) {
    const PriceLookup prices(con);
    MemberPrice result;
    // Own queries, so that pricing a line never moves the shared member list.
    DataSet memberRow(&con);
    memberRow.reopen(QStringLiteral("select * from t_member where card=:a"), {{QStringLiteral("a"), card}});
    // An unknown card keeps cardFound false and an empty remark, and pays the counter's strategy
    // price.
    if (memberRow.isEmpty()) {
        result.price = prices.price(goodsid, counterStrategy);
        return result;
    }
    result.cardFound = true;
    DataSet level(&con);
    level.reopen(QStringLiteral("select * from t_member_dj where hydj=:a"),
                 {{QStringLiteral("a"), memberRow.field(QStringLiteral("hydj")).asString()}});
    if (!level.isEmpty() && level.field(QStringLiteral("zkqy")).asBoolean()) {
        const double discount = LevelDiscount(level.field(QStringLiteral("djzk")));
        // Example: a level discount of 88 on a retail price of 25 gives 22.00.
        result.price = RoundTo2(discount * prices.price(goodsid, QStringLiteral("零售价")) / 100.0);
        result.remark =
            QStringLiteral("会员") + Field(QVariant(discount)).asString() + QStringLiteral("折扣");
    } else {
        // A card whose level row is missing, or whose level has zkqy off, pays the member price.
        result.price = prices.price(goodsid, QStringLiteral("会员价"));
        result.remark = QStringLiteral("会员价");
    }
    return result;
}

MemberPrice MemberGoodsPrice(const QString& card, qint64 goodsid, const QString& counterStrategy) {
    // Uses con1 of t_dm as the shared connection.
    return MemberGoodsPrice(t_dm->con1, card, goodsid, counterStrategy);
}
