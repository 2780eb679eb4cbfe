#pragma once

#include "rules/postingkind.h"

// Documents that move stock inside the shop, with no partner's money: the stock gain ("库存报溢", work table
// t_check_rk) adds the quantities found in excess, the stock-take ("盘点盈亏", t_check_ck) replaces the
// warehouse's quantity by the counted one and posts the difference, both valued at the cost basis chosen in
// the header; the transfer ("异动移出" and "异动移入", t_store_yd) moves goods between two warehouses at the
// leaving warehouse's cost as a pair of documents, n and n + 1.
enum class StockCountKind { Gain, StockTake };

const PostingKind& StockCountPosting(StockCountKind kind);
const PostingKind& TransferPosting();
