/*
 * Draws the next number for each numbering source by asking the connection for the source's
 * largest stored value and adding 1. Each Next*Id function also keeps its result in its global,
 * while the two pack counters return theirs without storing it.
 */
#include "data/numbering.h"

#include "platform/database.h"

int next_userid = 0;
int next_companyid = 0;
int next_bseqid = 0;
int next_jsbseqid = 0;
int next_jgclid = 0;
int next_memberid = 0;
int next_goodsid = 0;

// One past the highest number drawn, read straight from the connection: the shared queries are the windows'.
static int nextFrom(Connection& con, const char* sql, const SqlParams& params = {}) {
    // A NULL max() from an empty source reads as 0 and gives 1. Otherwise, for example, a
    // max(userid) of 41 gives 42.
    return Field(con.scalar(QLatin1String(sql), params)).asInteger() + 1;
}

int NextUserId(Connection& con) {
    return next_userid = nextFrom(con, "select max(userid) from t_user_id");
}

int NextCompanyId(Connection& con) {
    return next_companyid = nextFrom(con, "select max(companyid) from t_company_id");
}

int NextBillSeqId(Connection& con) {
    return next_bseqid = nextFrom(con, "select max(bseqid) from t_bseqid");
}

int NextSettleSeqId(Connection& con) {
    return next_jsbseqid = nextFrom(con, "select max(jsbseqid) from t_js_bseqid");
}

int NextPriceStrategyId(Connection& con) {
    return next_jgclid = nextFrom(con, "select max(jgclid) from t_price_cl_id");
}

int NextMemberId(Connection& con) {
    return next_memberid = nextFrom(con, "select max(memberid) from t_member_id");
}

int NextGoodsId(Connection& con) {
    return next_goodsid = nextFrom(con, "select max(goodsid) from t_goods_id");
}

// Reads the stored counter of the goods row itself rather than a max(). limit 1 takes a single row
// even when several rows share the goodsid.
int NextPackNo(Connection& con, int goodsid) {
    return nextFrom(con, "select packno from t_packno where goodsid=:a limit 1",
                    {{QStringLiteral("a"), goodsid}});
}

int NextReturnPackNo(Connection& con, int goodsid) {
    return nextFrom(con, "select packthno from t_packthno where goodsid=:a limit 1",
                    {{QStringLiteral("a"), goodsid}});
}
