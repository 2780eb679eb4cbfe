// The one table of default requests: what a picker does when its opener sets only its mode value. Every
// other opener, and every opener of the line editor, passes its own request (RunPicker, RunLineEditor) and
// writes its own boxes from what comes back.
//
// Who still opens a picker's window by a mode value alone: the main menu and the list windows' own openers,
// for the lists (no request: the window does not pick) and the warehouse upkeep.
#include "ui/picks.h"

namespace {

// The main menu's warehouse upkeep (flwh_mode 2).
constexpr int kWarehouseUpkeep = 2;

} // namespace

std::optional<GoodsPickRequest> GoodsPickRequest::Default(int) {
    return std::nullopt;
}

std::optional<PartnerPickRequest> PartnerPickRequest::Default(int) {
    return std::nullopt;
}

std::optional<StaffPickRequest> StaffPickRequest::Default(int) {
    return std::nullopt;
}

std::optional<MemberPickRequest> MemberPickRequest::Default(int) {
    return std::nullopt;
}

std::optional<NodePickRequest> NodePickRequest::Default(int mode) {
    if (mode == kWarehouseUpkeep) return NodePickRequest{mode, PickTree::Warehouses, true};
    return std::nullopt;
}

std::optional<StrategyPickRequest> StrategyPickRequest::Default(int) {
    return std::nullopt;
}

std::optional<LevelPickRequest> LevelPickRequest::Default(int) {
    return std::nullopt;
}

std::optional<GiftPickRequest> GiftPickRequest::Default(int) {
    return std::nullopt;
}

std::optional<AccountPickRequest> AccountPickRequest::Default(int) {
    return std::nullopt;
}

std::optional<PurchaseLinePickRequest> PurchaseLinePickRequest::Default(int) {
    return std::nullopt;
}

std::optional<StockLookupRequest> StockLookupRequest::Default(int) {
    return std::nullopt;
}
