/*
 * Builds the delivered schema in a fresh SQLite file through raw sqlite3 calls, optionally applies
 * the older-file upgrade in kUpgrade, and checks the tables, views, columns, collations, defaults
 * and query plans it yields. Db owns a temporary folder and one connection. deliver() must run
 * before upgrade(), because the ALTER statements need the delivered tables. rows() turns every
 * cell into text, so expectations compare strings such as "NULL" or "7.0". The last tests check
 * the rights tree's group sizes and names, and that the member views use their index.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QSet>
#include <QTemporaryDir>

#include <set>
#include <string>
#include <vector>

#include "data/schema.h"
#include "rules/rights_tree.h"

namespace {

// The upgrade of an older file, in SQLite's words: the two missing tables, the ten columns, the version.
const char* const kUpgrade[] = {
    "CREATE TABLE t_buy_tj (ID INTEGER PRIMARY KEY AUTOINCREMENT, goodsid INTEGER, goods TEXT COLLATE "
    "NOCASE, "
    "spec TEXT COLLATE NOCASE, unit TEXT COLLATE NOCASE, company TEXT COLLATE NOCASE, color TEXT COLLATE "
    "NOCASE, "
    "price REAL, total REAL, amount REAL, dh TEXT COLLATE NOCASE, store TEXT COLLATE NOCASE, bz TEXT)",
    "CREATE TABLE t_rc (ID INTEGER PRIMARY KEY AUTOINCREMENT, txtime DATETIME, bz TEXT)",
    "ALTER TABLE t_jxc ADD totaltj REAL",
    "ALTER TABLE t_jxc ADD amounttj REAL",
    "ALTER TABLE t_sale ADD bqj REAL",
    "ALTER TABLE t_sale_gdqd ADD bqj REAL",
    "ALTER TABLE t_sale_gdqd ADD ywlx TEXT COLLATE NOCASE",
    "ALTER TABLE t_bill_header ADD qkje REAL",
    "ALTER TABLE t_rc ADD mr BOOLEAN",
    "ALTER TABLE t_goods_info ADD jpgbs TEXT COLLATE NOCASE",
    "ALTER TABLE t_member ADD jpg BLOB",
    "ALTER TABLE t_member ADD jpgbs TEXT COLLATE NOCASE",
    "ALTER TABLE t_jbsz ADD BBH TEXT COLLATE NOCASE",
};

// A database file in a temporary folder, built from the delivered statements.
class Db {
public:
    // m_dir is declared before m_db, so the folder exists when the file is opened here and is
    // removed only after the destructor has closed the connection.
    Db() {
        const QByteArray path = m_dir.filePath(QStringLiteral("data.db")).toUtf8();
        sqlite3_open(path.constData(), &m_db);
    }
    ~Db() { sqlite3_close(m_db); }

    // Empty on success, else SQLite's message.
    std::string exec(const std::string& sql) {
        char* error = nullptr;
        // sqlite3_exec allocates the message, hence sqlite3_free below; a null message falls back
        // to "error", so a failure never yields the empty string that means success.
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error) == SQLITE_OK) return {};
        std::string message = error ? error : "error";
        sqlite3_free(error);
        return message;
    }
    // ASSERT_EQ in a void helper ends only this helper on failure, not the calling test; the
    // statement is added to the failure message.
    void run(const std::string& sql) { ASSERT_EQ(exec(sql), "") << sql; }

    // One transaction: each statement on its own would wait for a disk sync.
    void deliver() {
        run("BEGIN");
        for (const QString& statement : schema::deliveredStatements())
            run(statement.toStdString());
        run("COMMIT");
    }
    // Runs kUpgrade in order: t_rc is created before the ALTER that adds mr to it. A second run
    // would fail, because the tables already exist.
    void upgrade() {
        for (const char* statement : kUpgrade)
            run(statement);
    }

    // Every row of a query, each cell as text ("NULL" for null).
    std::vector<std::vector<std::string>> rows(const std::string& sql) {
        std::vector<std::vector<std::string>> result;
        sqlite3_stmt* stmt = nullptr;
        // A statement that fails to prepare records a non-fatal failure and returns no rows, so
        // callers also see an empty result.
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(m_db) << " in " << sql;
            return result;
        }
        // Stepping stops at the first result other than SQLITE_ROW, so an error part way through
        // simply ends the list.
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                // sqlite3_column_text renders numbers as text, so a REAL sum reads "7.0". It
                // returns null for SQL NULL, which is stored as "NULL".
                const auto* text = sqlite3_column_text(stmt, i);
                row.push_back(text ? reinterpret_cast<const char*>(text) : "NULL");
            }
            result.push_back(row);
        }
        sqlite3_finalize(stmt);
        return result;
    }
    std::string value(const std::string& sql) {
        const auto r = rows(sql);
        // Anything but exactly one row of one column gives a marker that no expectation matches;
        // count() would throw in std::stoi on it.
        return r.size() == 1 && r[0].size() == 1 ? r[0][0] : "<not one cell>";
    }
    // type is pasted into the query text; the callers pass only the literals "table" and "view".
    int count(const std::string& type) {
        // sqlite_sequence, which AUTOINCREMENT brings along, is SQLite's own and does not count.
        return std::stoi(value("SELECT count(*) FROM sqlite_master WHERE type='" + type +
                               "' AND name NOT LIKE 'sqlite_%'"));
    }
    std::set<std::string> columns(const std::string& tableOrView) {
        std::set<std::string> names;
        for (const auto& row : rows("PRAGMA table_info(\"" + tableOrView + "\")"))
            names.insert(row[1]);
        return names;
    }
    bool exists(const std::string& name) {
        // Matches a schema object of any kind by its exact name: table, view, index or trigger.
        return value("SELECT count(*) FROM sqlite_master WHERE name='" + name + "'") == "1";
    }

private:
    QTemporaryDir m_dir;
    sqlite3* m_db = nullptr;
};

// The goods columns the detail views carry from t_goods_info; the operator+ below appends them to
// a view's own columns.
const std::vector<std::string> kGoodsColumns = {"goods", "spec", "unit", "company", "color",
                                                "class", "pym",  "tm",   "zbtm"};

// a is taken by value, so a copy of the left list is extended and the named constants stay
// untouched.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

// Delivery alone gives 45 tables; t_buy_tj and t_rc come only with the upgrade, which brings the
// count to 47.
TEST(Schema, DeliveredFileHoldsFortyFiveTablesAndAllViews) {
    Db db;
    db.deliver();
    EXPECT_EQ(db.count("table"), 45);
    EXPECT_EQ(db.count("view"), 27);
    EXPECT_FALSE(db.exists("t_buy_tj"));
    EXPECT_FALSE(db.exists("t_rc"));

    // What the upgrade and the log-in add is not there yet.
    const std::pair<const char*, const char*> added[] = {
        {"t_jxc", "totaltj"},    {"t_jxc", "amounttj"},     {"t_sale", "bqj"},         {"t_sale_gdqd", "bqj"},
        {"t_sale_gdqd", "ywlx"}, {"t_bill_header", "qkje"}, {"t_goods_info", "jpgbs"}, {"t_member", "jpg"},
        {"t_member", "jpgbs"},   {"t_jbsz", "BBH"},
    };
    // count on a std::set is 0 or 1, so 0u means the column is absent.
    for (const auto& [table, column] : added)
        EXPECT_EQ(db.columns(table).count(column), 0u) << table << "." << column;

    // The reminder view waits for its table.
    EXPECT_NE(db.exec("SELECT * FROM t_rc_cx"), "");
}

TEST(Schema, UpgradeCompletesFortySevenTablesAndItsColumnsStayNull) {
    Db db;
    db.deliver();
    db.upgrade();
    EXPECT_EQ(db.count("table"), 47);
    EXPECT_EQ(db.count("view"), 27);

    // t_rc's ID is AUTOINCREMENT, so the first insert into the new table gets 1.
    db.run("INSERT INTO t_rc (txtime, bz) VALUES ('2024-05-01 08:00:00', '进货')");
    db.run("INSERT INTO t_member (memberid, card) VALUES (1, 'A1')");
    db.run("INSERT INTO t_bill_header (bseqid) VALUES (1)");
    EXPECT_EQ(db.value("SELECT ID FROM t_rc"), "1");
    // Columns added by ALTER TABLE ADD without a default read as NULL, so mr reaches the view as
    // NULL.
    EXPECT_EQ(db.value("SELECT count(*) FROM t_rc_cx WHERE txtime='2024-05-01 08:00:00' AND mr IS NULL"),
              "1");
    EXPECT_EQ(db.value("SELECT count(*) FROM t_member WHERE jpg IS NULL AND jpgbs IS NULL"), "1");
    // t_header is a view over t_bill_header, so the added qkje shows through it.
    EXPECT_EQ(db.value("SELECT count(*) FROM t_header WHERE qkje IS NULL"), "1");
}

// Every column that the readers of each view name, selected by that name after the upgrade. A view whose
// base table is given must also show every column of it, those the upgrade added included.
TEST(Schema, EveryViewDeliversTheColumnsItsReadersName) {
    // everyColumnOf names a table whose current columns are all appended to the check, so the
    // upgrade's columns are checked through the view too; an empty name checks only the listed
    // columns.
    struct Case {
        std::string view;
        std::string everyColumnOf;
        std::vector<std::string> columns;
    };
    const std::vector<Case> cases = {
        {"t_bseqid", "", {"bseqid"}},
        {"t_js_bseqid", "", {"jsbseqid"}},
        {"t_goods_id", "", {"goodsid"}},
        {"t_company_id", "", {"companyid"}},
        {"t_user_id", "", {"userid"}},
        {"t_price_cl_id", "", {"jgclid"}},
        {"t_member_id", "", {"memberid", "card"}},
        {"t_price_cl_detail", "t_price_cl", {"jgcl"}},
        {"t_company_info_detail", "t_company_info", {"companyinfo"}},
        {"t_user_info_detail", "", {"name", "userid"}},
        {"t_rc_cx", "t_rc", {"txtime"}},
        {"t_log_detail", "", {"czrq", "czzy", "name"}},
        {"t_stock_detail", "",
         std::vector<std::string>{"goodsid", "total", "price", "amount", "kcsx", "kcxx", "bz"} +
             kGoodsColumns},
        {"t_store_detail", "",
         std::vector<std::string>{"store", "goodsid", "total", "price", "amount", "bz"} + kGoodsColumns},
        {"t_goods_price_detail", "",
         std::vector<std::string>{"goodsid", "jgclid", "jgcl", "price", "bz"} + kGoodsColumns},
        {"t_jxc_detail",
         "t_jxc",
         {"goods", "spec", "unit", "t_goods_info.company", "color", "class", "pym", "tm", "zbtm"}},
        {"t_header", "t_bill_header", {"companyinfo", "name"}},
        {"t_detail", "t_bill_detail", std::vector<std::string>{"companyinfo", "name"} + kGoodsColumns},
        {"t_detail_detail", "",
         std::vector<std::string>{"ywlx", "fsrq", "goodsid", "price", "total", "amount", "cb", "ml", "jjtc",
                                  "companyid", "userid", "t_goods_info.company", "companyinfo", "khmc",
                                  "name"} +
             kGoodsColumns},
        {"t_jbr_detail", "", {"userid", "name", "ywlx", "fsrq", "total", "amount", "ml"}},
        {"t_cxy_detail", "", {"userid", "name", "ywlx", "fsrq", "total", "amount", "jjtc", "ml"}},
        {"t_member_detail", "", {"bseqid", "ywlx", "fsrq", "goodsid", "price", "total",
                                 "amount", "ml",   "mll",  "jjtc",    "bz",    "memberid",
                                 "goods",  "spec", "unit", "company", "color", "class",
                                 "member", "card", "pym",  "sj"}},
        {"t_member_hz", "", {"card", "memberid", "member", "fsrq", "total", "amount", "cb", "ml", "jjtc"}},
        {"t_member_gz_detail", "t_member_gz", {"memberid", "member", "dh", "pym", "sfz", "sj", "name"}},
        {"t_js_detail_detail", "t_js_detail", {"pym", "t_jbr.name", "jbrname"}},
        {"t_js_detail_hz", "", {"ywlx", "companyid", "companyinfo", "fsrq", "amount", "yjs", "wjs", "yhje"}},
        {"t_sz_detail_detail", "t_sz_detail", {"companyinfo", "pym", "t_jbr.name", "companyinfoid"}},
    };
    Db db;
    db.deliver();
    db.upgrade();
    std::set<std::string> covered;
    // Each case selects its wanted columns from its view in one statement and expects it to run.
    for (const Case& c : cases) {
        covered.insert(c.view);
        std::vector<std::string> wanted = c.columns;
        if (!c.everyColumnOf.empty())
            for (const std::string& column : db.columns(c.everyColumnOf))
                wanted.push_back(column);
        std::string list;
        for (const std::string& column : wanted)
            list += (list.empty() ? "\"" : ", \"") + column + "\"";
        EXPECT_EQ(db.exec("SELECT " + list + " FROM " + c.view), "") << c.view;
    }
    // The 27 distinct view names match the 27 views the delivered file holds; a case listed twice
    // would lower this count.
    EXPECT_EQ(covered.size(), 27u);
}

// An aggregate without GROUP BY always returns one row, so each empty numbering view must yield
// exactly one NULL cell.
TEST(Schema, EmptyNumberingSourcesGiveOneNullMaximum) {
    Db db;
    db.deliver();
    const std::pair<const char*, const char*> sources[] = {
        {"t_bseqid", "bseqid"},        {"t_js_bseqid", "jsbseqid"}, {"t_goods_id", "goodsid"},
        {"t_company_id", "companyid"}, {"t_user_id", "userid"},     {"t_price_cl_id", "jgclid"},
        {"t_member_id", "memberid"},
    };
    for (const auto& [view, column] : sources) {
        const auto r = db.rows(std::string("select max(") + column + ") as id from " + view);
        ASSERT_EQ(r.size(), 1u) << view;
        EXPECT_EQ(r[0][0], "NULL") << view;
    }
}

TEST(Schema, DocumentNumbersCountPostedHeadersOnly) {
    Db db;
    db.deliver();
    db.run("INSERT INTO t_bill_header (bseqid) VALUES (1)");
    // Detail lines numbered 2 do not count: the maximum stays 1 until a header with 2 exists.
    db.run("INSERT INTO t_bill_detail (bseqid, goodsid) VALUES (2, 1), (2, 1), (2, 3)");
    EXPECT_EQ(db.value("select max(bseqid) as id from t_bseqid"), "1");
    db.run("INSERT INTO t_bill_header (bseqid) VALUES (2)");
    EXPECT_EQ(db.value("select max(bseqid) as id from t_bseqid"), "2");

    // The cash book shares the settlement number but does not draw it.
    db.run("INSERT INTO t_sz_detail (jsbseqid) VALUES (4)");
    // The cash book's settlement number does not reach t_js_bseqid; only t_js_detail's 4 does,
    // below.
    EXPECT_EQ(db.value("select max(jsbseqid) as id from t_js_bseqid"), "NULL");
    db.run("INSERT INTO t_js_detail (jsbseqid) VALUES (4)");
    EXPECT_EQ(db.value("select max(jsbseqid) as id from t_js_bseqid"), "4");

    db.run("DELETE FROM t_bill_header");
    // With no header left the maximum is NULL again, just as in an empty file.
    EXPECT_EQ(db.value("select max(bseqid) as id from t_bseqid"), "NULL");
}

// A deleted record's id stays taken while other rows still hold it, so a new record never inherits them.
TEST(Schema, IdsStillHeldByOtherRowsCount) {
    // source and column name a numbering view and its column; own inserts the record with id 2,
    // held inserts id 9 into another table, and the maximum must move from 2 to 9.
    struct Case {
        const char* source;
        const char* column;
        const char* own;
        const char* held;
    };
    const Case cases[] = {
        {"t_goods_id", "goodsid", "INSERT INTO t_goods_info (goodsid) VALUES (2)",
         "INSERT INTO t_stock (goodsid, total) VALUES (9, 5)"},
        {"t_goods_id", "goodsid", "INSERT INTO t_goods_info (goodsid) VALUES (2)",
         "INSERT INTO t_bill_detail (bseqid, goodsid) VALUES (1, 9)"},
        {"t_goods_id", "goodsid", "INSERT INTO t_goods_info (goodsid) VALUES (2)",
         "INSERT INTO t_sale (goodsid) VALUES (9)"},
        {"t_goods_id", "goodsid", "INSERT INTO t_goods_info (goodsid) VALUES (2)",
         "INSERT INTO t_goods_price (goodsid, jgclid, jgcl) VALUES (9, 1, '零售价')"},
        {"t_company_id", "companyid", "INSERT INTO t_company_info (companyid) VALUES (2)",
         "INSERT INTO t_bill_header (bseqid, companyid) VALUES (1, 9)"},
        {"t_company_id", "companyid", "INSERT INTO t_company_info (companyid) VALUES (2)",
         "INSERT INTO t_yfjs_detail (bseqid, companyid) VALUES (1, 9)"},
        {"t_user_id", "userid", "INSERT INTO t_user_info (userid) VALUES (2)",
         "INSERT INTO t_user_qx (userid, qxmc) VALUES (9, '权限管理')"},
        {"t_user_id", "userid", "INSERT INTO t_user_info (userid) VALUES (2)",
         "INSERT INTO t_bill_detail (bseqid, cxyid) VALUES (1, 9)"},
        {"t_member_id", "memberid", "INSERT INTO t_member (memberid, card) VALUES (2, 'A2')",
         "INSERT INTO t_bill_detail (bseqid, memberid) VALUES (1, 9)"},
    };
    for (const Case& c : cases) {
        // Each case builds a fresh database, so one case's held row cannot raise the next case's
        // maximum.
        Db db;
        db.deliver();
        db.run(c.own);
        const std::string next = std::string("select max(") + c.column + ") as id from " + c.source;
        EXPECT_EQ(db.value(next), "2") << c.held;
        db.run(c.held);
        EXPECT_EQ(db.value(next), "9") << c.held;
    }
}

TEST(Schema, MemberCardTestSeesOnlyCardsAndIgnoresCase) {
    Db db;
    db.deliver();
    db.run("INSERT INTO t_member (memberid, card) VALUES (1, 'VIP001')");
    db.run("INSERT INTO t_bill_detail (bseqid, memberid) VALUES (1, 7)");
    // The first column is memberid. The lower-case 'vip001' still finds the row with card VIP001,
    // and only that row.
    const auto found = db.rows("select * from t_member_id where card='vip001'");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0][0], "1");
    EXPECT_TRUE(db.rows("select * from t_member_id where card='VIP002'").empty());
}

TEST(Schema, NamesAndTextsCompareWithoutRegardToCase) {
    Db db;
    db.deliver();
    // SQLite matches unquoted table and column names regardless of case; the text comparisons
    // further down rely on NOCASE columns.
    db.run("INSERT INTO t_goods_class (class, ParentName, IsBase) VALUES ('全部', NULL, 1), ('饮料', '全部', "
           "0)");
    EXPECT_EQ(db.value("select count(*) from t_goods_class where parentname='全部'"), "1");
    EXPECT_EQ(db.value("select count(*) from t_goods_class where isbase=1"), "1");
    db.run("update t_goods_class set parentName='食品' where ParentName='全部'");
    EXPECT_EQ(db.value("select count(*) from T_GOODS_CLASS where PARENTNAME='食品' and ISBASE=0"), "1");

    db.run("INSERT INTO t_goods_info (goodsid, tm, goods) VALUES (1, 'AB-12x', 'Cola')");
    // NOCASE folds only ASCII letters, so 'ab-12X' matches 'AB-12x'; LIKE also ignores ASCII case
    // by default.
    EXPECT_EQ(db.value("select goodsid from t_goods_info where tm='ab-12X'"), "1");
    EXPECT_EQ(db.value("select goodsid from t_goods_info where goods like '%COL%'"), "1");
}

// Jet's yes/no fields start as false; the drawer settlement and the switch tests rely on it.
TEST(Schema, YesNoColumnsStartFalse) {
    Db db;
    db.deliver();
    // qxjb is never set here, so the row appears only if the column starts as false, which SQLite
    // compares as 0.
    db.run("INSERT INTO t_bill_header (bseqid, ywlx) VALUES (1, '零售出库')");
    db.run("INSERT INTO t_jbsz (ZUIHOUDENGLU) VALUES ('2024-05-01 08:00:00')");
    EXPECT_EQ(
        db.value("select count(*) from t_header where qxjb=false and (ywlx='零售出库' or ywlx='零售退回')"),
        "1");
    // TIAOMAQIANG, left unset, must not read as true.
    EXPECT_EQ(db.value("select count(*) from t_jbsz where TIAOMAQIANG=true"), "0");
    db.run("update t_bill_header set qxjb=true,qxfsrq='2024-05-01 20:00:00' where qxjb=false");
    EXPECT_EQ(db.value("select count(*) from t_header where qxfsrq='2024-05-01 20:00:00'"), "1");
}

TEST(Schema, ViewsKeepRowsWhoseMasterRecordIsGone) {
    Db db;
    db.deliver();
    db.run("INSERT INTO t_goods_info (goodsid, goods) VALUES (1, '可乐'), (2, '雪碧')");
    // Goods 3 has stock but no goods row, and goods 2 has a goods row but no stock. The view keeps
    // goods 3 with a null name and leaves out goods 2, so its rows come from t_stock.
    db.run("INSERT INTO t_stock (goodsid, total) VALUES (1, 5), (3, 2)");
    // Goods 2 has no stock row; goods 3 was deleted while its stock row stayed.
    EXPECT_EQ(db.rows("select goodsid, goods from t_stock_detail order by goodsid"),
              (std::vector<std::vector<std::string>>{{"1", "可乐"}, {"3", "NULL"}}));

    // Goods 3, company 8 and user 8 all lack master rows, yet the line still appears, with each
    // looked-up name null.
    db.run("INSERT INTO t_bill_detail (bseqid, goodsid, companyid, jbrid) VALUES (1, 3, 8, 8)");
    EXPECT_EQ(db.rows("select goods, companyinfo, name from t_detail where bseqid=1"),
              (std::vector<std::vector<std::string>>{{"NULL", "NULL", "NULL"}}));
}

// The name columns follow the user column each reader means: operator, handler or salesperson.
TEST(Schema, NameColumnsFollowTheirUser) {
    Db db;
    db.deliver();
    db.run("INSERT INTO t_user_info (userid, name) VALUES (1, '收银甲'), (2, '经办乙'), (3, '促销丙')");
    db.run(
        "INSERT INTO t_company_info (companyid, companyinfo, khmc, pym) VALUES (5, '散客', '销售商', 'sk')");
    db.run("INSERT INTO t_bill_header (bseqid, companyid, userid, jbrid) VALUES (1, 5, 1, 2)");
    db.run("INSERT INTO t_bill_detail (bseqid, companyid, userid, jbrid, cxyid) VALUES (1, 5, 1, 2, 3)");
    db.run("INSERT INTO t_js_detail (jsbseqid, companyid, jbrid) VALUES (1, 5, 2)");
    db.run("INSERT INTO t_sz_detail (jsbseqid, companyid, jbrid) VALUES (1, 5, 2)");
    db.run("INSERT INTO t_log (userid, czzy) VALUES (1, '[系统数据初始化]')");

    // t_header takes name from the header's userid, t_detail from the line's jbrid, and
    // t_detail_detail from the line's userid.
    EXPECT_EQ(db.value("select name from t_header"), "收银甲");
    EXPECT_EQ(db.value("select companyinfo from t_header"), "散客");
    EXPECT_EQ(db.value("select name from t_detail"), "经办乙");
    EXPECT_EQ(db.value("select name from t_detail_detail"), "收银甲");
    EXPECT_EQ(db.value("select khmc from t_detail_detail"), "销售商");
    // t_jbr_detail reports the handler id jbrid as userid, and t_cxy_detail does the same with
    // cxyid.
    EXPECT_EQ(db.rows("select userid, name from t_jbr_detail"),
              (std::vector<std::vector<std::string>>{{"2", "经办乙"}}));
    EXPECT_EQ(db.rows("select userid, name from t_cxy_detail"),
              (std::vector<std::vector<std::string>>{{"3", "促销丙"}}));
    EXPECT_EQ(db.rows("select \"t_jbr.name\", jbrname, pym from t_js_detail_detail"),
              (std::vector<std::vector<std::string>>{{"经办乙", "经办乙", "sk"}}));
    // companyinfoid shows the company id, 5.
    EXPECT_EQ(db.rows("select \"t_jbr.name\", companyinfo, companyinfoid from t_sz_detail_detail"),
              (std::vector<std::vector<std::string>>{{"经办乙", "散客", "5"}}));
    EXPECT_EQ(db.value("select name from t_log_detail"), "收银甲");
}

TEST(Schema, MemberViewsShowRetailLinesOfMembersOnly) {
    Db db;
    db.deliver();
    db.run("INSERT INTO t_member (memberid, card, member, pym) VALUES (4, 'C4', '张三', 'zs')");
    db.run("INSERT INTO t_goods_info (goodsid, goods, pym) VALUES (1, '可乐', 'kl')");
    // Only lines that name a member count: memberid 0 and NULL drop out, while member 4's return
    // stays in.
    db.run("INSERT INTO t_bill_detail (bseqid, ywlx, goodsid, memberid, amount) VALUES "
           "(1, '零售出库', 1, 4, 10), (2, '零售出库', 1, 0, 20), (3, '零售出库', 1, NULL, 30), (4, "
           "'零售退回', 1, 4, -3)");
    // The card is stored as 'c4', yet the query by memberid 4 below finds the member, so the
    // view's card match ignores case.
    db.run("INSERT INTO t_member_gz (card, cznr, bseqid) VALUES ('c4', '零售出库', 1)");

    EXPECT_EQ(db.rows("select bseqid, card, pym, goods from t_member_detail order by bseqid"),
              (std::vector<std::vector<std::string>>{{"1", "C4", "zs", "可乐"}, {"4", "C4", "zs", "可乐"}}));
    // Member 4's sale of 10 and return of -3 sum to 7, which prints as "7.0" because the amounts
    // are reals.
    EXPECT_EQ(
        db.rows(
            "select card, memberid, member, sum(amount) from t_member_hz group by memberid, card, member"),
        (std::vector<std::vector<std::string>>{{"C4", "4", "张三", "7.0"}}));
    EXPECT_EQ(db.value("select member from t_member_gz_detail where memberid=4"), "张三");
}

// Eight groups of 9 + 5 + 10 + 7 + 32 + 15 + 1 + 2 = 81 rights, in fixed order from the first
// group's first right to the last group's last.
TEST(RightsTree, EightGroupsWithEightyOneRightsInOrder) {
    EXPECT_EQ(RightsRootName(), QStringLiteral("全部权限"));
    const QList<RightsGroup>& tree = RightsTree();
    ASSERT_EQ(tree.size(), 8);
    QStringList all;
    QList<int> sizes;
    for (const RightsGroup& group : tree) {
        sizes << int(group.rights.size());
        all += group.rights;
    }
    EXPECT_EQ(sizes, (QList<int>{9, 5, 10, 7, 32, 15, 1, 2}));
    EXPECT_EQ(tree.first().name, QStringLiteral("信息维护"));
    EXPECT_EQ(tree.last().name, QStringLiteral("其它权限"));
    EXPECT_EQ(all.first(), QStringLiteral("商品信息"));
    EXPECT_EQ(all.last(), QStringLiteral("钱箱出入款历史"));
    EXPECT_TRUE(all.contains(QStringLiteral("[库存分布]")));
    // A set as large as the 81-entry list proves that no right appears twice.
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 81);
}

TEST(Schema, MemberViewsFindTheMemberLinesOfAPeriodThroughTheirIndex) {
    Db db;
    db.deliver();
    for (const char* view : {"t_member_detail", "t_member_hz"}) {
        std::string plan;
        for (const auto& row : db.rows(std::string("EXPLAIN QUERY PLAN SELECT * FROM ") + view +
                                       " WHERE fsrq BETWEEN '2024-01-01' AND '2024-12-31'"))
            plan += row.back() + ";";
        // The last column of EXPLAIN QUERY PLAN is the step text; the index name appears there
        // only if SQLite uses ix_bill_detail_member_fsrq for the date range.
        EXPECT_NE(plan.find("ix_bill_detail_member_fsrq"), std::string::npos) << view << ": " << plan;
    }
}
