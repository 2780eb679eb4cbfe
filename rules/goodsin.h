#pragma once

#include "rules/posting.h"

// The goods-in documents: the purchase receipt ("购进入库", work table t_buy_rk) and the other goods-in
// ("异动入库", t_yd_rk). Their posting is the reference every other posting varies: goods in at the line
// value and re-averaged, the purchase prices, the payable side and the money paid out.
enum class GoodsInKind { Purchase, Other };

class GoodsInPosting {
public:
    explicit GoodsInPosting(GoodsInKind kind) : m_kind(kind) {}

    QString workTable() const;
    QString businessType() const; // ywlx
    QString failureMessage() const;

    // Posts the work table with the window's header: nothing for an empty table; the first failing check;
    // otherwise one transaction that writes the document and empties the table, then the print.
    PostingOutcome post(const DocumentHeader& header, const PrintStep& print = {},
                        const Progress& progress = {}) const;

private:
    struct Parties {
        int companyid = 0;
        int jbrid = 0;
    };
    std::optional<Refusal> check(const DocumentHeader& header, Parties& parties) const;
    void steps(PostingContext& ctx, const DocumentHeader& header, const Parties& parties) const;

    GoodsInKind m_kind;
};
