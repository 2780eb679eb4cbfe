#pragma once

// Ids, document numbers and settlement numbers: the largest number of the source so far plus 1 (1 for the
// first). Nothing is reserved: the caller draws the number inside the same immediate transaction as the write
// that stores it, so two instances on one file never store the same number.
extern int next_userid;
extern int next_companyid;
extern int next_bseqid;
extern int next_jsbseqid;
extern int next_jgclid;
extern int next_memberid;
extern int next_goodsid;

int NextUserId();
int NextCompanyId();
int NextBillSeqId();
int NextSettleSeqId();
int NextPriceStrategyId();
int NextMemberId();
int NextGoodsId();

// The per-goods posting counters: the stored counter + 1, or 1 without a row. They only read.
int NextPackNo(int goodsid);
int NextReturnPackNo(int goodsid);
