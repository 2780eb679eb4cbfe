#pragma once

// What a box of a window holds, as the rules name it. A refusal names the role of the box to correct, never a
// control; each window maps the roles to its own boxes.
enum class HeaderRole {
    Partner,
    Handler,
    Warehouse,
    ToWarehouse, // the receiving warehouse of a transfer
    Remark,
    Date,
    Paid,     // 结算金额: what a document, a settlement or a cash operation pays
    Discount, // 优惠金额
    Account,  // the money account
    CostBasis,
    Strategy, // the price strategy
    LastPurchase,
    Received, // 实收: the cash tendered at the checkout
    Wallet,   // 充值卡: the part the checkout takes from the member's stored value
};
