#pragma once

#include <QString>

#include "platform/database.h"

// The discount percent of a level or of a card. An empty discount means none (100): read as 0 it would give
// every goods item away.
double LevelDiscount(const Field& djzk);

// The price of a counter line.
struct RetailPrice {
    double tag = 0;      // the "零售价" price, 0 without one: the line's tag price bqj
    double price = 0;    // the selling price
    QString basis;       // what the price follows: the strategy, "会员" + discount + "折扣", or "会员价"
    bool priced = false; // false when the price is 0 for want of a price row (a lookup shows "0" then)
    bool member = false; // the card belongs to a member
};

// The retail price rule of the counter, the retail return and the line editor. A member card overrides the
// strategy: a level with its discount on takes that percent of the "零售价" price, rounded to cents; any
// other member pays the "会员价" price. An empty card, or one no member holds, pays the strategy's price.
// Strategy and card are trimmed; a missing price is 0 throughout.
RetailPrice ResolveRetailPrice(Connection& con, qint64 goodsid, const QString& strategy, const QString& card);
