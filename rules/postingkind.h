#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "rules/posting.h"

// One check of a document's header before it posts. A kind lists its checks in its own order; the first that
// fails refuses the posting with its message and the role of the box it checks, and nothing is written.
struct HeaderCheck {
    enum class What {
        Partner,             // the partner box names a partner; its companyid goes to the document
        HandlerGiven,        // the handler box is not empty (a kind that says so apart from an unknown name)
        Handler,             // the handler box names a member of staff; their userid is the handler (jbrid)
        WarehouseGiven,      // the warehouse box is not empty (a kind that looks the name up later)
        Warehouse,           // the warehouse box names a node of the warehouse tree
        ToWarehouse,         // the receiving warehouse box names a node of the warehouse tree
        OtherWarehouse,      // the receiving warehouse is not the leaving one
        PaidNotNegative,     // 结算金额 is not below 0
        DiscountNotNegative, // 优惠金额 is not below 0
        Settlement,          // paid + discount not above the entered total, both to two decimals
        SettlementEitherWay, // the same against the total's size, for a total that may be negative
        Account,             // a named money account exists (an empty box books on "现金")
    };
    What what;
    QString message;

    // The box a refusal of this check points at.
    HeaderRole role() const;
};

// The rule side of one kind of document: its work table, business type, texts and header checks, and the
// steps its posting adds on the engine's frame. Every document kind is one of these plus its window's
// description; the frame, the checks and the texts are shared.
struct PostingKind {
    QString workTable;      // t_buy_rk
    QString businessType;   // ywlx, "购进入库"
    QString failureMessage; // "入库失败"
    QString lineWord; // the wait text "正在处理" + lineWord + "商品：" + goods + "，请稍候..."
    QList<HeaderCheck> checks;
    // Runs inside the transaction, after the checks; ctx already carries the business type and the partner
    // and handler the checks found.
    std::function<void(const PostingKind& kind, PostingContext& ctx, const DocumentHeader& header)> steps;

    // Posts the work table with the window's header: nothing for an empty table; the first failing check;
    // otherwise one transaction that writes the document and empties the table, then the print.
    PostingOutcome post(Connection& con, const DocumentHeader& header, const PrintStep& print = {},
                        const Progress& progress = {}) const;
};
