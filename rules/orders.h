#pragma once

#include "rules/postingkind.h"

// The purchase order ("采购订单", work table t_buy_dd) and the sales order ("销售订单", t_sale_dd): lines and
// header in the ledger under one number, and nothing else: no stock, running total, counter or money.
enum class OrderKind { Purchase, Sales };

const PostingKind& OrderPosting(OrderKind kind);
