/*
 * Writes a line edited on the goods card back into a work-table row, and converts between a
 * counter line's unit price and its discount percent.
 */
#include "rules/lineedit.h"

#include "platform/format.h"

std::optional<Refusal> SaveEditedLine(Connection& con, DataSet& lines, const EditedLine& line) {
    // An inactive query, end of data or a negative index all mean there is no row to write into.
    if (!lines.active() || lines.eof() || lines.currentIndex() < 0)
        return Refusal{QStringLiteral("没有可修改的商品！"), {}};
    const qint64 goodsid = lines.field(QStringLiteral("goodsid")).asLargeInt();
    if (!con.scalar(QStringLiteral("select 1 from t_goods_info where goodsid=:a"),
                    {{QStringLiteral("a"), goodsid}})
             .isValid())
        return Refusal{QStringLiteral("该商品已不存在，不能保存修改！"), {}};

    lines.edit();
    lines.setField(QStringLiteral("goods"), line.goods);
    lines.setField(QStringLiteral("spec"), line.spec);
    lines.setField(QStringLiteral("unit"), line.unit);
    lines.setField(QStringLiteral("company"), line.company);
    if (line.price) lines.setField(QStringLiteral("price"), RoundTo6(*line.price));
    lines.setField(QStringLiteral("total"), RoundTo6(line.total));
    // The amount uses the numbers as typed. A price of 1.2345678 times a total of 3 gives
    // RoundTo6(3.7037034) = 3.703703, not 1.234568 × 3 = 3.703704.
    if (line.price) lines.setField(QStringLiteral("amount"), RoundTo6(*line.price * line.total));
    if (line.remark) lines.setField(QStringLiteral("bz"), *line.remark);
    if (line.discount) lines.setField(QStringLiteral("dpzk"), *line.discount);
    lines.post();
    return std::nullopt;
}

QString PriceForDiscount(double discount, double strategyPrice) {
    // Example: a discount of 85 on a strategy price of 12 gives 10.2, formatted as 10.20.
    return FormatFloat(QStringLiteral("0.00"), discount * strategyPrice / 100);
}

QString DiscountForPrice(double price, double strategyPrice) {
    // Guards the division, so a strategy price of 0 reads as full price. Otherwise a price of 8 on
    // a strategy price of 10 gives 80.
    if (strategyPrice == 0) return QStringLiteral("100");
    return FormatFloat(QStringLiteral("0"), price / strategyPrice * 100);
}
