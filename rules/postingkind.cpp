/*
 * Turns a PostingKind into a PostingFrame. post fills the frame from the kind, runs the kind's
 * header checks in list order as the frame's checks, and has the frame's steps copy the partner
 * and handler ids those checks looked up into the context before the kind's own steps run. The
 * Parties filled by the checks are the state passed from the checks to the steps.
 */
#include "rules/postingkind.h"

#include <cmath>

#include "platform/format.h"

namespace {

// What the checks found, for the steps.
struct Parties {
    std::optional<int> companyid;
    std::optional<int> jbrid;
};

// Only the Partner and Handler checks write into parties; a kind that lists neither leaves
// companyid and jbrid unset, so they are not written into its rows.
bool passes(Connection& con, const HeaderCheck& check, const PostingKind& kind, const DocumentHeader& h,
            Parties& parties) {
    switch (check.what) {
    case HeaderCheck::What::Partner:
        parties.companyid = PartnerId(con, h.partner);
        return parties.companyid.has_value();
    case HeaderCheck::What::HandlerGiven:
        return !h.handler.isEmpty();
    case HeaderCheck::What::Handler:
        parties.jbrid = HandlerId(con, h.handler);
        return parties.jbrid.has_value();
    case HeaderCheck::What::WarehouseGiven:
        return !h.store.isEmpty();
    case HeaderCheck::What::Warehouse:
        return WarehouseExists(con, h.store);
    case HeaderCheck::What::ToWarehouse:
        return WarehouseExists(con, h.toStore);
    case HeaderCheck::What::OtherWarehouse:
        return h.store != h.toStore;
    case HeaderCheck::What::PaidNotNegative:
        return h.paid >= 0;
    case HeaderCheck::What::DiscountNotNegative:
        return h.discount >= 0;
    case HeaderCheck::What::Settlement:
        // Both sides are rounded to two decimals: paid 100 plus discount 0.5 gives 100.5, which a
        // footer of 100.49 refuses.
        return RoundTo2(h.paid + h.discount) <= RoundTo2(FooterAmount(con, kind.workTable));
    case HeaderCheck::What::SettlementEitherWay:
        // With a footer of -50 the limit is 50, so a negative total still allows paying up to its
        // size.
        return RoundTo2(h.paid + h.discount) <= RoundTo2(std::fabs(FooterAmount(con, kind.workTable)));
    case HeaderCheck::What::Account:
        // Money paid from an account that does not exist would leave a cash-book row no account carries.
        return h.account.isEmpty() || MoneyAccountExists(con, h.account);
    }
    // Reached only for a What value outside the listed ones, which fails the check.
    return false;
}

} // namespace

HeaderRole HeaderCheck::role() const {
    switch (what) {
    case What::Partner:
        return HeaderRole::Partner;
    case What::HandlerGiven:
    case What::Handler:
        return HeaderRole::Handler;
    case What::WarehouseGiven:
    case What::Warehouse:
        return HeaderRole::Warehouse;
    case What::ToWarehouse:
    case What::OtherWarehouse:
        return HeaderRole::ToWarehouse;
    case What::PaidNotNegative:
    case What::Settlement:
    case What::SettlementEitherWay:
        return HeaderRole::Paid;
    case What::DiscountNotNegative:
        return HeaderRole::Discount;
    case What::Account:
        break;
    }
    return HeaderRole::Account;
}

PostingOutcome PostingKind::post(Connection& con, const DocumentHeader& header, const PrintStep& print,
                                 const Progress& progress) const {
    Parties parties;
    PostingFrame frame;
    frame.workTable = workTable;
    frame.failureMessage = failureMessage;
    frame.date = header.date;
    // The lambdas capture post's locals by reference, which holds because frame.run is called
    // before post returns.
    frame.checks = [&]() -> std::optional<Refusal> {
        for (const HeaderCheck& check : checks)
            if (!passes(con, check, *this, header, parties)) return Refusal{check.message, check.role()};
        return std::nullopt;
    };
    frame.steps = [&](PostingContext& ctx) {
        ctx.ywlx = businessType;
        ctx.companyid = parties.companyid;
        ctx.jbrid = parties.jbrid;
        if (steps) steps(*this, ctx, header);
    };
    frame.print = print;
    frame.progress = progress;
    return frame.run(con);
}
