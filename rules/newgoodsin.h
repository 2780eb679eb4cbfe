#pragma once

#include <functional>

#include "rules/posting.h"

// One line of the goods editor's stock-in: P, Q, the warehouse W and the supplier C.
struct NewGoodsLine {
    double price = 0;
    double quantity = 0;
    QString store;
    QString supplier; // empty: the temporary supplier
    QString remark;
};

// The goods editor's stock-in, a paid cash purchase of one line: stock in total and in the warehouse, the
// supplier and its payable, the running totals and purchase prices, the supplier's "购进入库" document of the
// day (created or grown: one document per supplier and day), its settlement and cash-book rows, and the cash
// account.
class NewGoodsStockIn {
public:
    // One transaction: goods finds or makes the goods item, then the steps; "入库失败！" on any failure.
    // The progress hears "正在处理入库！请稍候..." while it runs.
    PostingOutcome post(Connection& con, const NewGoodsLine& line, const std::function<qint64()>& goods,
                        const Progress& progress = {}) const;
    void steps(PostingContext& ctx, qint64 goodsid, const NewGoodsLine& line) const;
};
