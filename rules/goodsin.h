#pragma once

#include "rules/postingkind.h"

// The goods-in documents: the purchase receipt ("购进入库", work table t_buy_rk) and the other goods-in
// ("异动入库", t_yd_rk). Their posting is the reference every other posting varies: goods in at the line
// value and re-averaged, the purchase prices, the payable side and the money paid out.
enum class GoodsInKind { Purchase, Other };

const PostingKind& GoodsInPosting(GoodsInKind kind);
