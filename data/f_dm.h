/*
 * Lists the data module's shared queries once as an X-macro, each entry a member name and the
 * table or view its default statement reads. Tt_dm expands the list into DataSet members bound to
 * con1. f_dm.cpp expands the same list for lookup by name and for closing them all, so one new
 * line in the list gives the member, its lookup and its closing. The member name and the table do
 * not always pair up by name: header reads t_bill_header while billheader reads t_header.
 * salegdqd1 and salegdqd2 are two separate queries on the same table. Every window works through
 * these members, so closing, restating and reopening them is the caller's job.
 */
#pragma once

#include "platform/database.h"

// The shared queries of the data module: name and the table or view of their first statement.
#define DM_SHARED_QUERIES(X)                                                                                       \
    X(qrycompanyinfo, "t_company_info")                                                                            \
    X(qryuserinfo, "t_user_info")                                                                                  \
    X(qryuserfz, "t_user_fz")                                                                                      \
    X(adouserid, "t_user_id")                                                                                      \
    X(adobmfl, "t_bmfl")                                                                                           \
    X(storeinfo, "t_store_info")                                                                                   \
    X(companyfz, "t_company_fz")                                                                                   \
    X(adocompanyid, "t_company_id")                                                                                \
    X(adokhclass, "t_kh_class")                                                                                    \
    X(goodsclass, "t_goods_class")                                                                                 \
    X(goodsinfo, "t_goods_info")                                                                                   \
    X(goodsid, "t_goods_id")                                                                                       \
    X(adopricecl, "t_price_cl")                                                                                    \
    X(goodsprice, "t_goods_price")                                                                                 \
    X(priceclid, "t_price_cl_id")                                                                                  \
    X(buyrk, "t_buy_rk")                                                                                           \
    X(stock, "t_stock")                                                                                            \
    X(header, "t_bill_header")                                                                                     \
    X(detail, "t_detail")                                                                                          \
    X(bseqid, "t_bseqid")                                                                                          \
    X(packno, "t_packno")                                                                                          \
    X(storedetail, "t_store_detail")                                                                               \
    X(buyth, "t_buy_th")                                                                                           \
    X(packthno, "t_packthno")                                                                                      \
    X(billdetail, "t_bill_detail")                                                                                 \
    X(stockdetail, "t_stock_detail")                                                                               \
    X(store, "t_store")                                                                                            \
    X(goodspricedetail, "t_goods_price_detail")                                                                    \
    X(billheader, "t_header")                                                                                      \
    X(jxc, "t_jxc")                                                                                                \
    X(jxcdetail, "t_jxc_detail")                                                                                   \
    X(detaildetail, "t_detail_detail")                                                                             \
    X(saleck, "t_sale_ck")                                                                                         \
    X(saleth, "t_sale_th")                                                                                         \
    X(pricecldetail, "t_price_cl_detail")                                                                          \
    X(member, "t_member")                                                                                          \
    X(checkrk, "t_check_rk")                                                                                       \
    X(checkck, "t_check_ck")                                                                                       \
    X(userinfodetail, "t_user_info_detail")                                                                        \
    X(companyinfodetail, "t_company_info_detail")                                                                  \
    X(log, "t_log")                                                                                                \
    X(log_detail, "t_log_detail")                                                                                  \
    X(userqx, "t_user_qx")                                                                                         \
    X(jbsz, "t_jbsz")                                                                                              \
    X(sale, "t_sale")                                                                                              \
    X(jbrdetail, "t_jbr_detail")                                                                                   \
    X(cxydetail, "t_cxy_detail")                                                                                   \
    X(memberdetail, "t_member_detail")                                                                             \
    X(memberhz, "t_member_hz")                                                                                     \
    X(membergz, "t_member_gz")                                                                                     \
    X(membergzdetail, "t_member_gz_detail")                                                                        \
    X(yhdetail, "t_yh_detail")                                                                                     \
    X(salelsth, "t_sale_ls_th")                                                                                    \
    X(memberdj, "t_member_dj")                                                                                     \
    X(szdetail, "t_sz_detail")                                                                                     \
    X(memberid, "t_member_id")                                                                                     \
    X(zpdetail, "t_zp_detail")                                                                                     \
    X(salegdqd1, "t_sale_gdqd")                                                                                    \
    X(salegdqd2, "t_sale_gdqd")                                                                                    \
    X(ysjsdetail, "t_ysjs_detail")                                                                                 \
    X(yfjsdetail, "t_yfjs_detail")                                                                                 \
    X(jsdetaildetail, "t_js_detail_detail")                                                                        \
    X(jsbseqid, "t_js_bseqid")                                                                                     \
    X(jsdetail, "t_js_detail")                                                                                     \
    X(jsdetailhz, "t_js_detail_hz")                                                                                \
    X(szdetaildetail, "t_sz_detail_detail")                                                                        \
    X(storeyd, "t_store_yd")                                                                                       \
    X(ydrk, "t_yd_rk")                                                                                             \
    X(ydck, "t_yd_ck")                                                                                             \
    X(buydd, "t_buy_dd")                                                                                           \
    X(saledd, "t_sale_dd")                                                                                         \
    X(qxjb, "t_qxjb")                                                                                              \
    X(buytj, "t_buy_tj")                                                                                           \
    X(rc, "t_rc")                                                                                                  \
    X(rccx, "t_rc_cx")

// The data module: the one connection con1 and the shared queries every window uses. A window closes a
// shared query, gives it a new statement and parameters, and opens or executes it; a window opened from a
// list reads the opener's current row from the same query before refilling it.
class Tt_dm {
public:
    // Defaulted: con1 and every query are built by their member initializers in declaration order.
    // con1 is declared before the queries, so it is built first and destroyed last, after every
    // DataSet that holds its address. It must stay above the macro expansion.
    Tt_dm();
    // Each DataSet holds &con1 of the object it belongs to. A copy's queries would still point at
    // the original's connection, so copying is deleted.
    Tt_dm(const Tt_dm&) = delete;
    // Deleted for the same reason as the copy constructor: assigned queries would keep pointing at
    // the other object's con1.
    Tt_dm& operator=(const Tt_dm&) = delete;

    // The one connection of the module. openDatabase closes every shared query and then closes and
    // reopens con1 on a new path. The queries keep their pointer to this member across that, so
    // they only need reopening.
    Connection con1;

// An entry such as X(stock, "t_stock") becomes DataSet stock{&con1, QStringLiteral("select * from
// t_stock")}. The source is joined to "select * from " by literal concatenation, so it must be a
// string literal. The macro is undefined right after its use so the name is free for the .cpp's
// own expansions.
#define DM_DECLARE(name, source) DataSet name{&con1, QStringLiteral("select * from " source)};
    // Members are declared in list order, and query() and closeAll() walk the same order. query()
    // returns the first entry whose member name, as written in the list, equals the string given;
    // it returns nullptr for any other name.
    DM_SHARED_QUERIES(DM_DECLARE)
#undef DM_DECLARE

    // Every shared query by name (tests, the upgrade's column steps).
    DataSet* query(const QString& name);
    // Closes every shared query, e.g. before the connection changes files.
    void closeAll();
    // Closes every shared query and opens con1 on path, once the file has proved to be a database of this
    // program, of a schema version it reads, that no other program has open. A file refused is left as it
    // was; so is one that needs the upgrade, until the upgrade has run (con1.accepted()).
    void openDatabase(const QString& path);
};

// The program-wide instance, created by the program entry right after the main window.
extern Tt_dm* t_dm;
