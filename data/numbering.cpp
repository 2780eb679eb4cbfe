#include "data/numbering.h"

#include "data/f_dm.h"

int next_userid = 0;
int next_companyid = 0;
int next_bseqid = 0;
int next_jsbseqid = 0;
int next_jgclid = 0;
int next_memberid = 0;
int next_goodsid = 0;

static int nextFrom(DataSet& q, const char* sql) {
    q.reopen(QLatin1String(sql));
    if (q.isEmpty()) return 1;
    q.first();
    return q.field(QStringLiteral("id")).asInteger() + 1;
}

int NextUserId() { return next_userid = nextFrom(t_dm->adouserid, "select max(userid) as id from t_user_id"); }

int NextCompanyId() {
    return next_companyid = nextFrom(t_dm->adocompanyid, "select max(companyid) as id from t_company_id");
}

int NextBillSeqId() { return next_bseqid = nextFrom(t_dm->bseqid, "select max(bseqid) as id from t_bseqid"); }

int NextSettleSeqId() {
    return next_jsbseqid = nextFrom(t_dm->jsbseqid, "select max(jsbseqid) as id from t_js_bseqid");
}

int NextPriceStrategyId() {
    return next_jgclid = nextFrom(t_dm->priceclid, "select max(jgclid) as id from t_price_cl_id");
}

int NextMemberId() { return next_memberid = nextFrom(t_dm->memberid, "select max(memberid) as id from t_member_id"); }

int NextGoodsId() { return next_goodsid = nextFrom(t_dm->goodsid, "select max(goodsid) as id from t_goods_id"); }

static int nextCounter(DataSet& q, const char* sql, const char* column, int goodsid) {
    q.reopen(QLatin1String(sql), {{QStringLiteral("a"), goodsid}});
    if (q.isEmpty()) return 1;
    q.first();
    return q.field(QLatin1String(column)).asInteger() + 1;
}

int NextPackNo(int goodsid) {
    return nextCounter(t_dm->packno, "select * from t_packno where goodsid=:a", "packno", goodsid);
}

int NextReturnPackNo(int goodsid) {
    return nextCounter(t_dm->packthno, "select * from t_packthno where goodsid=:a", "packthno", goodsid);
}
