#pragma once

#include <QString>

#include "platform/database.h"

// The discount percent of a level or of a card. An empty discount means none (100): read as 0 it would give
// every goods item away.
double LevelDiscount(const Field& djzk);

// What a member card pays for a goods item at the counter.
struct MemberPrice {
    bool cardFound = false;
    double price = 0;
    QString remark; // "会员" + discount + "折扣", "会员价", or empty for an unknown card
};

// The level of the card decides: with the level's discount on, the discount percent of the "零售价" price,
// rounded to cents; otherwise the "会员价" price. A card that does not exist pays the counter's strategy
// price. A missing price is 0 throughout.
MemberPrice MemberGoodsPrice(Connection& con, const QString& card, qint64 goodsid,
                             const QString& counterStrategy);
// The same on the shared connection.
MemberPrice MemberGoodsPrice(const QString& card, qint64 goodsid, const QString& counterStrategy);
