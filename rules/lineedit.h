#pragma once

#include <QString>
#include <optional>

#include "rules/posting.h"

class Connection;
class DataSet;

// A line of a work table as the line editor writes it back.
struct EditedLine {
    QString goods, spec, unit, company; // as the goods card shows them, trimmed
    std::optional<double> price;        // none: the lines of this table carry no price and no amount
    double total = 0;
    std::optional<QString> remark;   // bz
    std::optional<int> discount;     // dpzk, the counter's line discount in percent
};

// Writes the line into the current row of lines, a work table's editable query on the connection, and posts
// it: price and total through RoundTo6, amount := RoundTo6(price × total) of the numbers as typed, not as
// rounded. Refused, writing nothing, when there is no current row or its goods is no longer in the goods
// master (the card would have nothing to write back).
std::optional<Refusal> SaveEditedLine(Connection& con, DataSet& lines, const EditedLine& line);

// The counter links a line's unit price and discount through the goods' price under its price strategy
// (strategyPrice): price = discount × strategyPrice / 100 ("0.00"); discount = price / strategyPrice × 100
// as a whole number, "100" for a strategy price of 0. Neither is capped at 100.
QString PriceForDiscount(double discount, double strategyPrice);
QString DiscountForPrice(double price, double strategyPrice);
