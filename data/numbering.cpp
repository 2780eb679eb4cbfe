#include "data/numbering.h"

#include "data/f_dm.h"

int next_userid = 0;
int next_companyid = 0;
int next_bseqid = 0;
int next_jsbseqid = 0;
int next_jgclid = 0;
int next_memberid = 0;
int next_goodsid = 0;

// One past the highest number drawn, read straight from the connection: the shared queries are the windows'.
static int nextFrom(const char* sql, const SqlParams& params = {}) {
    return Field(t_dm->con1.scalar(QLatin1String(sql), params)).asInteger() + 1;
}

int NextUserId() { return next_userid = nextFrom("select max(userid) from t_user_id"); }

int NextCompanyId() { return next_companyid = nextFrom("select max(companyid) from t_company_id"); }

int NextBillSeqId() { return next_bseqid = nextFrom("select max(bseqid) from t_bseqid"); }

int NextSettleSeqId() { return next_jsbseqid = nextFrom("select max(jsbseqid) from t_js_bseqid"); }

int NextPriceStrategyId() { return next_jgclid = nextFrom("select max(jgclid) from t_price_cl_id"); }

int NextMemberId() { return next_memberid = nextFrom("select max(memberid) from t_member_id"); }

int NextGoodsId() { return next_goodsid = nextFrom("select max(goodsid) from t_goods_id"); }

int NextPackNo(int goodsid) {
    return nextFrom("select packno from t_packno where goodsid=:a limit 1", {{QStringLiteral("a"), goodsid}});
}

int NextReturnPackNo(int goodsid) {
    return nextFrom("select packthno from t_packthno where goodsid=:a limit 1", {{QStringLiteral("a"), goodsid}});
}
