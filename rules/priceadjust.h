#pragma once

#include "rules/postingkind.h"

// The purchase price adjustment ("购进调价", work table t_buy_tj): each line re-values goods already received,
// quantity × price difference, in total and in the line's warehouse, moving no quantity. A total of 0 or more
// raises what is owed to the supplier, a negative one lowers it; the paid part and the discount are entered
// positive and take the total's sign wherever they are stored.
const PostingKind& PriceAdjustPosting();
