/*
 * Builds the SQL text of the database schema: CREATE TABLE statements from compact "name word"
 * column lists, CREATE INDEX statements from per-table key strings, and views for numbering and
 * joined lookups. tables(), indexes() and views() rebuild their lists on every call. The public
 * accessors cache results in function-local statics, so each list is computed once, on first use.
 * deliveredStatements puts tables before indexes and indexes before views, because the later
 * statements name the tables. requiredTables reads its names back out of the CREATE TABLE text.
 */
#include "data/schema.h"

#include <QString>

#include <utility>

namespace schema {
namespace {

// Tables are written with the type words of the data model and mapped to SQLite here. Jet compared text
// without regard to case, so text columns are NOCASE; a Jet yes/no field starts as false, and readers such
// as the cash-drawer settlement ("qxjb=false") depend on that, so yes/no columns default to 0.
QString sqlType(const QString& word) {
    if (word == QLatin1String("int")) return QStringLiteral("INTEGER");
    if (word == QLatin1String("double")) return QStringLiteral("REAL");
    if (word == QLatin1String("text")) return QStringLiteral("TEXT COLLATE NOCASE");
    // memo columns keep SQLite's default binary collation, so unlike text columns they compare
    // case-sensitively.
    if (word == QLatin1String("memo")) return QStringLiteral("TEXT");
    if (word == QLatin1String("bool")) return QStringLiteral("BOOLEAN DEFAULT 0");
    if (word == QLatin1String("date")) return QStringLiteral("DATETIME");
    if (word == QLatin1String("image")) return QStringLiteral("BLOB");
    // Any word other than the seven mapped above aborts the program through qFatal as soon as a
    // statement list containing it is built.
    qFatal("unknown column type word");
}

// Splits the list at commas, skipping the empty piece a trailing comma leaves, and collapses the
// spaces of each piece. Each piece must hold a name and a type word. For example, "goodsid int, bz
// text" gives CREATE TABLE t (goodsid INTEGER, bz TEXT COLLATE NOCASE).
QString createTable(const char* name, const QString& columns) {
    QStringList defs;
    for (const QString& column : columns.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList parts = column.simplified().split(QLatin1Char(' '));
        // The column name keeps its case as written, which is why the t_jbsz columns stay
        // upper-case.
        defs << parts[0] + QLatin1Char(' ') + sqlType(parts[1]);
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(QLatin1String(name), defs.join(QStringLiteral(", ")));
}

// The goods columns every work table copies from t_goods_info.
const QString kWorkGoods =
    QStringLiteral("goodsid int, goods text, spec text, unit text, company text, color text, ");

// Returns CREATE TABLE statements only, one per table. requiredTables derives its names from
// exactly this list.
QStringList tables() {
    QStringList s;
    s << createTable(
        "t_goods_info",
        QStringLiteral("goodsid int, goods text, pym text, class text, spec text, unit text, "
                       "company text, color text, tm text, zbtm text, gtbh text, kcsx double, "
                       "kcxx double, ckjj double, cksj double, jjtc double, dpjfqy bool, dpjf int, "
                       "spjx bool, spjr bool, fkc bool, ty bool, jpg image, bz text"));
    // The four trees share one shape; only the node-name column differs.
    for (const auto& [tree, nameColumn] :
         {std::pair{"t_goods_class", "class"}, std::pair{"t_kh_class", "khmc"},
          std::pair{"t_store_info", "store"}, std::pair{"t_bmfl", "bmmc"}})
        s << createTable(tree, QLatin1String(nameColumn) +
                                   QStringLiteral(" text, ParentName text, IsBase int, bz text"));
    s << createTable("t_price_cl", QStringLiteral("jgclid int, jgcl text, bz text"));
    s << createTable("t_goods_price",
                     QStringLiteral("goodsid int, jgclid int, jgcl text, price double, bz text"));
    s << createTable(
        "t_company_info",
        QStringLiteral("companyid int, companyinfo text, pym text, khmc text, address text, sf text, "
                       "khh text, khxm text, zh text, sh text, amountys double, ysyjs double, "
                       "yswjs double, amountyf double, yfyjs double, yfwjs double, bz text"));
    s << createTable("t_company_fz",
                     QStringLiteral("companyid int, company text, name text, bm text, zw text, "
                                    "bgdh text, czdh text, yddh text, zzdh text, email text, "
                                    "bz text"));
    s << createTable(
        "t_user_info",
        QStringLiteral("userid int, userbh text, name text, pass text, pym text, sex text, age text, "
                       "sfz text, csrq date, sgrq date, bm text, zw text, jbgz double, jt double, "
                       "bz text"));
    s << createTable("t_user_fz", QStringLiteral("userid int, name text, bgdh text, czdh text, yddh text, "
                                                 "zzdh text, email text, xl text, byyx text, bz text"));
    s << createTable("t_user_qx", QStringLiteral("userid int, qxmc text"));
    s << createTable(
        "t_member",
        QStringLiteral("memberid int, card text, member text, pym text, hydj text, djzk double, "
                       "sex text, age int, csrq date, sfz text, sj text, dh text, address text, "
                       "jdrq date, ty bool, xfcs int, czcs int, jf double, ydjf double, dzqb double, "
                       "bz text"));
    s << createTable("t_member_dj",
                     QStringLiteral("hydj text, djzk double, zkqy bool, djjf double, bz text"));
    s << createTable("t_zp_detail",
                     QStringLiteral("zpmc text, xfjf double, cb double, ydsl double, cbje double"));
    s << createTable(
        "t_member_gz",
        QStringLiteral("card text, xcard text, cznr text, xfjf double, xfqb double, amount double, "
                       "bseqid int, dhzp text, total double, fsrq date, userid int, bz text"));
    s << createTable(
        "t_jbsz",
        QStringLiteral(
            "DAYINJI text, BINGKOU bool, BINGKOUJIEKOU text, USBKOU bool, USBKOUJIEKOU text, "
            "QIYONGGUXIAN bool, GUXIANJIEKOU text, BOTELV text, QIANXIANGJIEKOU text, "
            "QIANXIANGJIEKOUONE bool, QIANXIANGJIEKOUTWO bool, YUNYINNAN bool, YUNYINNV bool, "
            "YUNYINWEISHU text, ZHENGDAN bool, ZHENGDANJIFEN double, ZHENGDANBEISHU double, "
            "DANPIN bool, DANPINBEISHU double, TIAOMAQIANG bool, GUANGBIAO bool, TAITOUONE text, "
            "TAITOUTWO text, YEWEIONE text, YEWEITWO text, YEWEITHREE text, YEWEIFOUR text, "
            "ZOUZHI text, BSEQID bool, YOUHUI bool, ZHERANG bool, DANWEIMINGCHEN text, ADDRESS text, "
            "FUZEREN text, DIANHUA text, CHUANZHEN text, KAIHUHANG text, KAIHUZHANGHAO text, "
            "KAIHUMINGCHENG text, QIANXIANGYUE double, JZBSEQID int, ZUIHOUDENGLU date"));
    s << createTable("t_log", QStringLiteral("czrq date, userid int, czzy text"));

    s << createTable(
        "t_bill_header",
        QStringLiteral("bseqid int, ywlx text, fsrq date, czrq date, companyid int, store text, "
                       "userid int, jbrid int, amount double, yjs double, wjs double, yhje double, "
                       "zdzk double, zkje double, mlje double, xjje double, ylje double, czje double, "
                       "ssje double, zlje double, card text, jfamount double, kdsl int, qxjb bool, "
                       "qxfsrq date, bz text"));
    s << createTable(
        "t_bill_detail",
        QStringLiteral("bseqid int, ywlx text, fsrq date, czrq date, tjyf text, companyid int, "
                       "store text, userid int, jbrid int, cxyid int, memberid int, goodsid int, "
                       "price double, total double, amount double, cb double, ml double, mll double, "
                       "jjtc double, jf double, jfbs bool, byqtotal double, pdqtotal double, "
                       "bz text"));
    // These nine work tables share one shape: the goods columns followed by price, total, amount
    // and bz.
    for (const char* work : {"t_buy_rk", "t_buy_th", "t_buy_dd", "t_sale_ck", "t_sale_th", "t_sale_dd",
                             "t_yd_rk", "t_yd_ck", "t_sale_ls_th"})
        s << createTable(work,
                         kWorkGoods + QStringLiteral("price double, total double, amount double, bz text"));
    // These three work tables carry total but no price or amount.
    for (const char* work : {"t_check_rk", "t_check_ck", "t_store_yd"})
        s << createTable(work, kWorkGoods + QStringLiteral("total double, bz text"));
    s << createTable("t_sale", kWorkGoods + QStringLiteral("store text, price double, total double, "
                                                           "amount double, dpzk double, bz text"));
    // Four header columns come before the goods columns here, so the column order differs from
    // t_sale even though the tail is the same.
    s << createTable("t_sale_gdqd",
                     QStringLiteral("fsrq date, card text, jgcl text, cxyname text, ") + kWorkGoods +
                         QStringLiteral("store text, price double, total double, amount double, dpzk double, "
                                        "bz text"));

    // t_store repeats t_stock's columns with a store column in front.
    s << createTable("t_stock", QStringLiteral("goodsid int, total double, price double, amount double"));
    s << createTable("t_store",
                     QStringLiteral("store text, goodsid int, total double, price double, amount double"));
    s << createTable(
        "t_jxc",
        QStringLiteral("goodsid int, total double, amount double, totalcg double, amountcg double, "
                       "totalxs double, amountxs double, ml double, mll double, totalls double, "
                       "amountls double, lsml double, lsmll double, totalby double, amountby double, "
                       "totalyk double, amountyk double, totalyd double, amountyd double"));
    // These two tables hold the per-goods counters that NextPackNo and NextReturnPackNo read.
    s << createTable("t_packno",
                     QStringLiteral("goodsid int, packno int, zjjj double, zdjj double, zgjj double, "
                                    "pjcb double"));
    s << createTable("t_packthno", QStringLiteral("goodsid int, packthno int, pjcb double"));

    s << createTable(
        "t_js_detail",
        QStringLiteral("jsbseqid int, jslx text, ywlx text, bseqid int, companyid int, "
                       "companyinfo text, amount double, jsamount double, yhje double, yjs double, "
                       "wjs double, userid int, jbrid int, fsrq date, czrq date, bz text"));
    // The two open-item tables are built from one column list.
    for (const char* open : {"t_ysjs_detail", "t_yfjs_detail"})
        s << createTable(open,
                         QStringLiteral("ywlx text, bseqid int, companyid int, companyinfo text, "
                                        "amount double, yhje double, yjs double, wjs double, fsrq date, "
                                        "bz text"));
    s << createTable(
        "t_sz_detail",
        QStringLiteral("jsbseqid int, bseqid int, szlb text, szxm text, companyid int, sr double, "
                       "srzh text, zc double, zczh text, jsfs text, amount double, yhje double, "
                       "userid int, jbrid int, fsrq date, kprq date, bz text"));
    s << createTable("t_yh_detail", QStringLiteral("yhname text, qcje double, sr double, zc double, "
                                                   "amount double, bz text"));
    s << createTable("t_qxjb",
                     QStringLiteral("fsrq date, userid int, scjy double, amountsy double, "
                                    "amountck double, bcjy double, jzbseqid int, yhje double, "
                                    "mlje double, ylje double, czje double, ssje double, zlje double, "
                                    "kdl int, bz text"));
    return s;
}

// Lookup, join and max() columns, one index each ("a+b" for a composite one); none is unique, since the
// program keeps keys unique by its own tests.
QStringList indexes() {
    // Key strings are split on single spaces, so each must be separated by exactly one space.
    static const std::pair<const char*, const char*> kIndexes[] = {
        {"t_goods_info", "goodsid tm zbtm goods pym class"},
        {"t_goods_class", "class ParentName"},
        {"t_kh_class", "khmc ParentName"},
        {"t_store_info", "store ParentName"},
        {"t_bmfl", "bmmc ParentName"},
        {"t_price_cl", "jgclid jgcl"},
        {"t_goods_price", "goodsid+jgcl jgclid jgcl"},
        {"t_company_info", "companyid companyinfo pym"},
        {"t_company_fz", "companyid"},
        {"t_user_info", "userid name userbh"},
        {"t_user_fz", "userid"},
        {"t_user_qx", "userid+qxmc"},
        {"t_member", "memberid card member pym"},
        {"t_member_gz", "card fsrq userid"},
        {"t_bill_header", "bseqid fsrq companyid userid jbrid qxfsrq"},
        {"t_bill_detail", "bseqid goodsid fsrq companyid userid jbrid cxyid memberid"},
        {"t_stock", "goodsid"},
        {"t_store", "store+goodsid goodsid"},
        {"t_jxc", "goodsid"},
        {"t_packno", "goodsid"},
        {"t_packthno", "goodsid"},
        {"t_js_detail", "jsbseqid bseqid companyid fsrq userid jbrid"},
        {"t_ysjs_detail", "bseqid companyid"},
        {"t_yfjs_detail", "bseqid companyid"},
        {"t_sz_detail", "jsbseqid bseqid companyid fsrq userid jbrid"},
    };
    QStringList s;
    for (const auto& [table, keys] : kIndexes) {
        const QString t = QLatin1String(table);
        for (const QString& key : QString::fromLatin1(keys).split(QLatin1Char(' '))) {
            // The name drops the table's leading "t_", lower-cases the key and turns "+" into "_".
            // For example, t_goods_price with goodsid+jgcl gives ix_goods_price_goodsid_jgcl, and
            // t_goods_class with ParentName gives ix_goods_class_parentname.
            QString name = QStringLiteral("ix_") + t.mid(2) + QLatin1Char('_') + key.toLower();
            name.replace(QLatin1Char('+'), QLatin1Char('_'));
            QString columns = key;
            // The column list keeps the key's case and only replaces "+" with ", ", so
            // goodsid+jgcl indexes (goodsid, jgcl).
            columns.replace(QLatin1Char('+'), QStringLiteral(", "));
            s << QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(name, t, columns);
        }
    }
    // The report indexes follow the plain ones. Their IF NOT EXISTS lets the same statements be
    // issued again through reportIndexUpkeep.
    s << reportIndexes();
    return s;
}

// A numbering source: the ids of its own table, plus the largest id that other rows still hold, so that a
// new record never takes over the stock, documents or rights of a deleted one. Each extra branch is a scalar
// max() that SQLite answers from an index, also when a reader filters the view.
QString numberingView(const char* view, const char* ownRows, const char* heldBy,
                      const char* extraColumns = "") {
    // For example, heldBy "t_stock.goodsid t_store.goodsid" appends " UNION ALL SELECT (SELECT
    // max(goodsid) FROM t_stock)" and the same for t_store. max() over the view then sees the
    // greatest of the own ids and each held maximum. A held table with no rows contributes a NULL
    // row, which max() ignores.
    QString sql = QStringLiteral("CREATE VIEW %1 AS %2").arg(QLatin1String(view), QLatin1String(ownRows));
    for (const QString& held : QString::fromLatin1(heldBy).split(QLatin1Char(' '))) {
        // Each entry is written table.column: the table comes first and the column second.
        const QStringList parts = held.split(QLatin1Char('.'));
        // extraColumns pads each held branch to the column count of ownRows, since UNION ALL needs
        // equal counts. A non-empty value must therefore begin with a comma.
        sql += QStringLiteral(" UNION ALL SELECT (SELECT max(%1) FROM %2)%3")
                   .arg(parts[1], parts[0], QLatin1String(extraColumns));
    }
    return sql;
}

QStringList views() {
    QStringList s;
    // The posting draws one number for all its lines and its header, so only headers may count.
    s << QStringLiteral("CREATE VIEW t_bseqid AS SELECT bseqid FROM t_bill_header");
    // Settlement numbers likewise count only the rows of t_js_detail.
    s << QStringLiteral("CREATE VIEW t_js_bseqid AS SELECT jsbseqid FROM t_js_detail");
    // Work tables hold ids of documents not yet posted; t_buy_tj is left out, as older files lack it.
    s << numberingView("t_goods_id", "SELECT goodsid FROM t_goods_info",
                       "t_stock.goodsid t_store.goodsid t_goods_price.goodsid t_bill_detail.goodsid "
                       "t_jxc.goodsid t_packno.goodsid t_packthno.goodsid t_sale.goodsid t_sale_gdqd.goodsid "
                       "t_sale_ls_th.goodsid t_buy_rk.goodsid t_buy_th.goodsid t_buy_dd.goodsid "
                       "t_sale_ck.goodsid t_sale_th.goodsid t_sale_dd.goodsid t_check_rk.goodsid "
                       "t_check_ck.goodsid t_store_yd.goodsid t_yd_rk.goodsid t_yd_ck.goodsid");
    s << numberingView("t_company_id", "SELECT companyid FROM t_company_info",
                       "t_company_fz.companyid t_bill_header.companyid t_bill_detail.companyid "
                       "t_js_detail.companyid t_ysjs_detail.companyid t_yfjs_detail.companyid "
                       "t_sz_detail.companyid");
    // Besides userid, the jbrid and cxyid columns of documents count, as do the user ids in log,
    // rights, member-ledger and t_qxjb rows.
    s << numberingView(
        "t_user_id", "SELECT userid FROM t_user_info",
        "t_user_fz.userid t_user_qx.userid t_bill_header.userid t_bill_header.jbrid "
        "t_bill_detail.userid t_bill_detail.jbrid t_bill_detail.cxyid t_js_detail.userid "
        "t_js_detail.jbrid t_sz_detail.userid t_sz_detail.jbrid t_member_gz.userid t_log.userid "
        "t_qxjb.userid");
    // Price-strategy ids count only the rows of t_price_cl.
    s << QStringLiteral("CREATE VIEW t_price_cl_id AS SELECT jgclid FROM t_price_cl");
    // The card test reads this view too; the held-id branch has no card and never matches one.
    s << numberingView("t_member_id", "SELECT memberid, card FROM t_member", "t_bill_detail.memberid",
                       ", NULL");

    s << QStringLiteral("CREATE VIEW t_price_cl_detail AS SELECT t.* FROM t_price_cl t");
    s << QStringLiteral("CREATE VIEW t_company_info_detail AS SELECT t.* FROM t_company_info t");
    // Names and ids only: the passwords of t_user_info stay out of the lookup.
    s << QStringLiteral("CREATE VIEW t_user_info_detail AS SELECT userid, name FROM t_user_info");
    s << QStringLiteral("CREATE VIEW t_rc_cx AS SELECT t.* FROM t_rc t");
    // A log line whose user was deleted still appears, with a NULL name.
    s << QStringLiteral("CREATE VIEW t_log_detail AS SELECT l.*, u.name AS name "
                        "FROM t_log l LEFT JOIN t_user_info u ON u.userid = l.userid");

    // Left joins throughout: a row whose goods, partner, member or user was deleted still shows.
    const QString goods = QStringLiteral("g.goods AS goods, g.spec AS spec, g.unit AS unit, "
                                         "g.company AS company, g.color AS color, g.class AS class, "
                                         "g.pym AS pym, g.tm AS tm, g.zbtm AS zbtm");
    // joinGoods ends with the left side of the ON condition, and each use appends its own goods id
    // column.
    const QString joinGoods = QStringLiteral(" LEFT JOIN t_goods_info g ON g.goodsid = ");
    // bz comes from the goods row, because t_stock has no bz column.
    s << QStringLiteral("CREATE VIEW t_stock_detail AS SELECT s.goodsid AS goodsid, s.total AS total, "
                        "s.price AS price, s.amount AS amount, ") +
             goods + QStringLiteral(", g.kcsx AS kcsx, g.kcxx AS kcxx, g.bz AS bz FROM t_stock s") +
             joinGoods + QStringLiteral("s.goodsid");
    s << QStringLiteral("CREATE VIEW t_store_detail AS SELECT s.store AS store, s.goodsid AS goodsid, "
                        "s.total AS total, s.price AS price, s.amount AS amount, ") +
             goods + QStringLiteral(", g.bz AS bz FROM t_store s") + joinGoods + QStringLiteral("s.goodsid");
    // The goods list carries no g.bz, so p.bz is the only bz column in this view.
    s << QStringLiteral(
             "CREATE VIEW t_goods_price_detail AS SELECT p.goodsid AS goodsid, p.jgclid AS jgclid, "
             "p.jgcl AS jgcl, p.price AS price, ") +
             goods + QStringLiteral(", p.bz AS bz FROM t_goods_price p") + joinGoods +
             QStringLiteral("p.goodsid");
    // Readers bind the maker of this view by its qualified join name only.
    s << QStringLiteral("CREATE VIEW t_jxc_detail AS SELECT j.*, g.goods AS goods, g.spec AS spec, "
                        "g.unit AS unit, g.company AS \"t_goods_info.company\", g.color AS color, "
                        "g.class AS class, g.pym AS pym, g.tm AS tm, g.zbtm AS zbtm FROM t_jxc j") +
             joinGoods + QStringLiteral("j.goodsid");

    // name: the operator in t_header (the cashier reports group by it), the handler in t_detail.
    s << QStringLiteral("CREATE VIEW t_header AS SELECT h.*, c.companyinfo AS companyinfo, u.name AS name "
                        "FROM t_bill_header h LEFT JOIN t_company_info c ON c.companyid = h.companyid "
                        "LEFT JOIN t_user_info u ON u.userid = h.userid");
    s << QStringLiteral("CREATE VIEW t_detail AS SELECT d.*, ") + goods +
             QStringLiteral(", c.companyinfo AS companyinfo, u.name AS name FROM t_bill_detail d") +
             joinGoods +
             QStringLiteral("d.goodsid LEFT JOIN t_company_info c ON c.companyid = d.companyid "
                            "LEFT JOIN t_user_info u ON u.userid = d.jbrid");
    // This view offers company twice, plainly and under the quoted name. Unlike t_detail, its name
    // comes from d.userid.
    s << QStringLiteral(
             "CREATE VIEW t_detail_detail AS SELECT d.ywlx AS ywlx, d.fsrq AS fsrq, "
             "d.goodsid AS goodsid, d.price AS price, d.total AS total, d.amount AS amount, "
             "d.cb AS cb, d.ml AS ml, d.jjtc AS jjtc, d.companyid AS companyid, d.userid AS userid, ") +
             goods +
             QStringLiteral(", g.company AS \"t_goods_info.company\", c.companyinfo AS companyinfo, "
                            "c.khmc AS khmc, u.name AS name FROM t_bill_detail d") +
             joinGoods +
             QStringLiteral("d.goodsid LEFT JOIN t_company_info c ON c.companyid = d.companyid "
                            "LEFT JOIN t_user_info u ON u.userid = d.userid");
    // This view and t_cxy_detail both rename their role column to userid, so a reader groups by
    // userid whichever role it reports.
    s << QStringLiteral(
        "CREATE VIEW t_jbr_detail AS SELECT d.jbrid AS userid, u.name AS name, d.ywlx AS ywlx, "
        "d.fsrq AS fsrq, d.total AS total, d.amount AS amount, d.ml AS ml "
        "FROM t_bill_detail d LEFT JOIN t_user_info u ON u.userid = d.jbrid");
    s << QStringLiteral(
        "CREATE VIEW t_cxy_detail AS SELECT d.cxyid AS userid, u.name AS name, d.ywlx AS ywlx, "
        "d.fsrq AS fsrq, d.total AS total, d.amount AS amount, d.jjtc AS jjtc, d.ml AS ml "
        "FROM t_bill_detail d LEFT JOIN t_user_info u ON u.userid = d.cxyid");

    // pym here is the member's: the member line list searches members by it.
    s << QStringLiteral(
             "CREATE VIEW t_member_detail AS SELECT d.bseqid AS bseqid, d.ywlx AS ywlx, "
             "d.fsrq AS fsrq, d.goodsid AS goodsid, d.price AS price, d.total AS total, "
             "d.amount AS amount, d.ml AS ml, d.mll AS mll, d.jjtc AS jjtc, d.bz AS bz, "
             "d.memberid AS memberid, g.goods AS goods, g.spec AS spec, g.unit AS unit, "
             "g.company AS company, g.color AS color, g.class AS class, g.tm AS tm, g.zbtm AS zbtm, "
             "m.member AS member, m.card AS card, m.pym AS pym, m.sj AS sj FROM t_bill_detail d") +
             joinGoods +
             QStringLiteral(
                 "d.goodsid LEFT JOIN t_member m ON m.memberid = d.memberid WHERE d.memberid <> 0");
    // card and member come from the joined member row, so they are NULL for a deleted member.
    s << QStringLiteral(
        "CREATE VIEW t_member_hz AS SELECT m.card AS card, d.memberid AS memberid, "
        "m.member AS member, d.fsrq AS fsrq, d.total AS total, d.amount AS amount, d.cb AS cb, "
        "d.ml AS ml, d.jjtc AS jjtc FROM t_bill_detail d "
        "LEFT JOIN t_member m ON m.memberid = d.memberid WHERE d.memberid <> 0");
    // Members are joined by card, because t_member_gz holds no member id.
    s << QStringLiteral(
        "CREATE VIEW t_member_gz_detail AS SELECT z.*, m.memberid AS memberid, "
        "m.member AS member, m.dh AS dh, m.pym AS pym, m.sfz AS sfz, m.sj AS sj, u.name AS name "
        "FROM t_member_gz z LEFT JOIN t_member m ON m.card = z.card "
        "LEFT JOIN t_user_info u ON u.userid = z.userid");

    // The handler's name appears twice, under the quoted "t_jbr.name" and as jbrname, so a reader
    // asking for either finds it.
    s << QStringLiteral(
        "CREATE VIEW t_js_detail_detail AS SELECT j.*, c.pym AS pym, u.name AS \"t_jbr.name\", "
        "u.name AS jbrname FROM t_js_detail j "
        "LEFT JOIN t_company_info c ON c.companyid = j.companyid "
        "LEFT JOIN t_user_info u ON u.userid = j.jbrid");
    // companyinfo is the copy stored in t_js_detail itself rather than a joined value.
    s << QStringLiteral(
        "CREATE VIEW t_js_detail_hz AS SELECT ywlx, companyid, companyinfo, fsrq, amount, yjs, "
        "wjs, yhje FROM t_js_detail");
    // companyinfoid repeats companyid under a second name. "t_jbr.name" holds the name of the
    // jbrid user, as it does in t_js_detail_detail.
    s << QStringLiteral("CREATE VIEW t_sz_detail_detail AS SELECT s.*, c.companyinfo AS companyinfo, "
                        "c.pym AS pym, u.name AS \"t_jbr.name\", s.companyid AS companyinfoid "
                        "FROM t_sz_detail s LEFT JOIN t_company_info c ON c.companyid = s.companyid "
                        "LEFT JOIN t_user_info u ON u.userid = s.jbrid");
    return s;
}

} // namespace

// This list is built once, and both indexes() and reportIndexUpkeep include it.
const QStringList& reportIndexes() {
    // A line list or the journal reads one goods row per line for the columns it searches, the class its tree
    // filters by and the names it shows; goods rows carry their photos, so a year's million lines read this
    // index instead.
    static const QStringList statements = {
        QLatin1String(kMemberLinesIndex),
        QStringLiteral(
            "CREATE INDEX IF NOT EXISTS ix_goods_info_names ON t_goods_info (goodsid, pym, goods, tm, zbtm, "
            "class, spec, unit, company, color)")};
    return statements;
}

// The upkeep list is the report indexes followed by dropping ix_goods_info_lines when it exists.
// Every statement in it may therefore run on a file that already has, or lacks, any of these
// indexes.
const QStringList& reportIndexUpkeep() {
    static const QStringList statements =
        reportIndexes() + QStringList{QStringLiteral("DROP INDEX IF EXISTS ix_goods_info_lines")};
    return statements;
}

// The list is cached on first use, and its order of tables, then indexes, then views lets each
// statement find the tables it names.
const QStringList& deliveredStatements() {
    static const QStringList statements = tables() + indexes() + views();
    return statements;
}

// section(' ', 2, 2) takes the third space-separated word. In "CREATE TABLE t_user_qx (userid
// INTEGER, …" that word is t_user_qx. Views and indexes are never listed.
const QStringList& requiredTables() {
    static const QStringList names = [] {
        QStringList result;
        for (const QString& statement : tables())
            result << statement.section(QLatin1Char(' '), 2, 2);
        return result;
    }();
    return names;
}

} // namespace schema
