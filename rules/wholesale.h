#pragma once

#include "rules/postingkind.h"

// The documents that sell goods to a partner on account: the wholesale issue ("销售出库", work table
// t_sale_ck) and its return ("销售退回", t_sale_th). Goods leave or come back at the warehouse's
// moving-average cost, the running totals keep the wholesale quantity, amount and margin, and the money is
// the receivable side: money received for an issue, paid back for a return.
enum class WholesaleKind { Issue, Return };

const PostingKind& WholesalePosting(WholesaleKind kind);
