/*
 * Tests that ReportQuery turns a ReportDescription and a set of ReportFilters into one SQL
 * statement with its parameters. The statement places every filter condition in the outer where
 * clause, after the description's fixed where and before its tail. A fixture seeds goods and bill
 * lines, and run() opens each built statement so that the tests compare the rows returned, not
 * only the text. Some seeded lines exist only to be excluded: one by the period and one by the
 * sub-select's own where.
 */
#include <gtest/gtest.h>

#include "data/f_dm.h"
#include "ui/reportquery.h"
#include "support/harness.h"

namespace {

// Lines of a period by goods, read through sub-selects that carry their own where: the filters must land in
// the outer where clause, before the tail.
ReportDescription LinesByGoods() {
    // The sub-select keeps its own where (companyid>0), so a naive join would insert filters
    // there; the seeded line with companyid 0 must never appear.
    ReportDescription d;
    d.sql = QStringLiteral(
        "select d.goodsid as goodsid, d.ywlx as ywlx, "
        "(select count(*) from t_goods_price p where p.goodsid=d.goodsid) as prices "
        "from (select * from t_detail where companyid>0) d");
    // Only this fixed clause binds :a and :b to the period, so the date filter depends on it being
    // present.
    d.where = QStringLiteral("(fsrq between :a and :b)");
    d.tail = QStringLiteral("order by goodsid, ywlx");
    // The third member set to true marks goodsid as the id field; the cases below show that its
    // text is compared as a number and never used as a pattern.
    d.searchFields = {{QStringLiteral("按[拼音码]"), QStringLiteral("pym")},
                      {QStringLiteral("按[代号]"), QStringLiteral("goodsid"), true}};
    d.tree = &GoodsCategoryTree();
    d.kindColumn = QStringLiteral("ywlx");
    // A kind box selects its list of ywlx values against kindColumn; in ReportFilters::kinds a box
    // is named by its index, so 0 means 进货 and 1 means 退货.
    d.kindBoxes = {{QStringLiteral("cxchckbx1"), QStringLiteral("进货"), {QStringLiteral("购进入库")}},
                   {QStringLiteral("cxchckbx2"), QStringLiteral("退货"), {QStringLiteral("购进退货")}}};
    return d;
}

class ReportQueryTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Goods 1 and 2 belong to class 水果 and goods 3 to 饮料; the class-node cases filter on
        // these.
        db().execute("insert into t_goods_info (goodsid,goods,pym,class) values (1,'苹果','pg','水果'), "
                     "(2,'香蕉','xj','水果'), (3,'可乐','kl','饮料')");
        // Four lines fall on 2024-03-31 and one on 2024-03-30, and one of them has companyid 0, so
        // a period-only query for the 31st returns three rows.
        const struct {
            const char* ywlx;
            const char* fsrq;
            int goodsid, companyid;
        } lines[] = {{"购进入库", "2024-03-31 00:00:00", 1, 1}, {"购进退货", "2024-03-31 00:00:00", 2, 1},
                     {"购进入库", "2024-03-31 00:00:00", 3, 2}, {"购进入库", "2024-03-30 00:00:00", 2, 1},
                     {"购进入库", "2024-03-31 00:00:00", 1, 0}};
        for (const auto& l : lines)
            db().execute("insert into t_bill_detail (bseqid,ywlx,fsrq,goodsid,companyid) values (1,:y,:f,:g,:c)",
                         {{"y", l.ywlx}, {"f", l.fsrq}, {"g", l.goodsid}, {"c", l.companyid}});
    }
    // Builds the statement, runs it with its bound parameters, and renders each row as
    // "goodsid:ywlx" in the order the tail sorts them.
    QStringList run(const ReportDescription& d, const ReportFilters& f) {
        const ReportStatement s = ReportQuery(d).build(f);
        DataSet rows(&db());
        rows.reopen(s.sql, s.params);
        QStringList out;
        for (rows.first(); !rows.eof(); rows.next())
            out << rows.field("goodsid").asString() + ":" + rows.field("ywlx").asString();
        return out;
    }
    // A full day: from 00:00:00 to 23:59:59 on 2024-03-31, matching the dates of the seeded lines.
    static ReportFilters today() {
        ReportFilters f;
        f.start = QDateTime(QDate(2024, 3, 31), QTime(0, 0));
        f.end = QDateTime(QDate(2024, 3, 31), QTime(23, 59, 59));
        return f;
    }
};

TEST_F(ReportQueryTest, FiltersGoIntoTheOuterWhereClause) {
    const ReportDescription d = LinesByGoods();
    // The extra condition is joined to the fixed where with "and", and the tail follows after one
    // space.
    EXPECT_EQ(ReportQuery(d).statement({"x=1"}), d.sql + " where (fsrq between :a and :b) and x=1 " + d.tail);

    // Each case starts from today() and changes one part of the filters; c.what names the failing
    // case.
    struct Case {
        const char* what;
        std::function<void(ReportFilters&)> set;
        QStringList rows;
    } cases[] = {
        {"period only", [](ReportFilters&) {}, {"1:购进入库", "2:购进退货", "3:购进入库"}},
        {"class node", [](ReportFilters& f) { f.classNames = QStringList{"水果"}; }, {"1:购进入库", "2:购进退货"}},
        {"pinyin like", [](ReportFilters& f) { f.search = ReportSearch{0, " g ", false}; }, {"1:购进入库"}},
        {"pinyin exact", [](ReportFilters& f) { f.search = ReportSearch{0, "kl", true}; }, {"3:购进入库"}},
        {"id", [](ReportFilters& f) { f.search = ReportSearch{1, "2", false}; }, {"2:购进退货"}},
        {"empty id", [](ReportFilters& f) { f.search = ReportSearch{1, "", false}; },
         {"1:购进入库", "2:购进退货", "3:购进入库"}},
        {"kind box", [](ReportFilters& f) { f.kinds = {1}; }, {"2:购进退货"}},
        {"own condition",
         [](ReportFilters& f) {
             // A caller's own condition may carry its own named parameter, which must reach the
             // statement's params alongside :a and :b.
             f.conditions = {"goodsid<>:own"};
             f.params = {{"own", 3}};
         },
         {"1:购进入库", "2:购进退货"}},
        {"everything",
         [](ReportFilters& f) {
             // Both classes cover every goods, and an empty pinyin search adds nothing; only box 0
             // (购进入库) and prices=0 narrow the rows, dropping 2:购进退货.
             f.classNames = QStringList{"水果", "饮料"};
             f.search = ReportSearch{0, "", false};
             f.kinds = {0};
             f.conditions = {"prices=0"};
         },
         {"1:购进入库", "3:购进入库"}},
    };
    for (const Case& c : cases) {
        ReportFilters f = today();
        c.set(f);
        EXPECT_EQ(run(d, f), c.rows) << c.what;
    }
}

TEST_F(ReportQueryTest, AnIdSearchWithoutANumberFollowsTheDescription) {
    ReportDescription d = LinesByGoods();
    ReportFilters f = today();
    // Field 1 is the id field; "abc" is not a number, so the description's emptyId rule decides
    // the result.
    f.search = ReportSearch{1, "abc", false};
    // NoCondition ignores the search, leaving all three rows; CompareWithZero matches goodsid=0,
    // which no line has.
    d.emptyId = EmptyIdSearch::NoCondition;
    EXPECT_EQ(run(d, f).size(), 3);
    d.emptyId = EmptyIdSearch::CompareWithZero;
    EXPECT_TRUE(run(d, f).isEmpty());

    // The rules that compare with 0 only for 精确查询, or only for 精确查询 on a tree click.
    const struct {
        EmptyIdSearch rule;
        bool exact, tree;
        bool none;
    } cases[] = {
        {EmptyIdSearch::ExactZero, false, false, false},      {EmptyIdSearch::ExactZero, true, false, true},
        {EmptyIdSearch::ExactZero, true, true, true},         {EmptyIdSearch::ExactZeroOnTree, true, false, false},
        {EmptyIdSearch::ExactZeroOnTree, false, true, false}, {EmptyIdSearch::ExactZeroOnTree, true, true, true},
    };
    // none is true when the rule turns the empty id into a comparison with 0, which then matches
    // no row.
    for (const auto& c : cases) {
        d.emptyId = c.rule;
        f.search = ReportSearch{1, "", c.exact};
        f.treeClick = c.tree;
        EXPECT_EQ(run(d, f).isEmpty(), c.none) << int(c.rule) << c.exact << c.tree;
    }
}

TEST_F(ReportQueryTest, AStatementWithoutFixedConditionsGetsItsOwnWhere) {
    ReportDescription d = LinesByGoods();
    // With no fixed where, the period condition on :a and :b disappears as well.
    d.where.clear();
    EXPECT_EQ(ReportQuery(d).statement({}), d.sql + " " + d.tail);
    ReportFilters f = today();
    f.kinds = {0};
    // The 2024-03-30 line for goods 2 now appears: only the kind filter applies, and the
    // companyid>0 sub-select still drops the fifth line.
    EXPECT_EQ(run(d, f), (QStringList{"1:购进入库", "2:购进入库", "3:购进入库"}));
}

} // namespace
