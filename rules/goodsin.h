#pragma once

#include "rules/postingkind.h"

// The documents that move goods against a supplier's payables. Goods in: the purchase receipt ("购进入库",
// work table t_buy_rk) and the other goods-in ("异动入库", t_yd_rk); their posting is the reference every
// other posting varies: goods in at the line value and re-averaged, the purchase prices, the payable side and
// the money paid out. Goods out: the purchase return ("购进退货", t_buy_th) and the other goods-out
// ("异动出库", t_yd_ck), the same turned round: everything stored negative, the money received back booked
// as income.
enum class GoodsInKind { Purchase, Other };
enum class GoodsOutKind { PurchaseReturn, Other };

const PostingKind& GoodsInPosting(GoodsInKind kind);
const PostingKind& GoodsOutPosting(GoodsOutKind kind);
