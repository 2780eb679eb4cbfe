#pragma once

class Connection;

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

int NextUserId(Connection& con);
int NextCompanyId(Connection& con);
int NextBillSeqId(Connection& con);
int NextSettleSeqId(Connection& con);
int NextPriceStrategyId(Connection& con);
int NextMemberId(Connection& con);
int NextGoodsId(Connection& con);

// The per-goods posting counters: the stored counter + 1, or 1 without a row. They only read.
int NextPackNo(Connection& con, int goodsid);
int NextReturnPackNo(Connection& con, int goodsid);
