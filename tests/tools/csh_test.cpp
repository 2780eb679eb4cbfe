#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

#include "rules/goodsin.h"
#include "support/document_fixture.h"
#include "tools/f_csh.h"

namespace {

class CshTest : public DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // A shop in use: a posted purchase, a staff member with rights and contacts, members, stock rows.
        addLine("t_buy_rk", 1, 3, 10);
        ASSERT_TRUE(GoodsInPosting(GoodsInKind::Purchase).post(db(), header(30)).posted());
        exec("insert into t_user_qx (userid,qxmc) values (1,'数据初始化'),(:a,'采购进货')", {{"a", handlerId}});
        exec("insert into t_user_fz (userid,name) values (1,'系统管理员'),(:a,'张三')", {{"a", handlerId}});
        exec("insert into t_member (memberid,card,member) values (1,'8001','王会员')");
        exec("insert into t_member_gz (card,fsrq,userid) values ('8001','2024-03-30 09:00:00',1)");
        exec("insert into t_goods_class (class,ParentName,IsBase) values ('全部','',1),('饮料','全部',0)");
        exec("insert into t_stock (goodsid,total) values (2,0),(3,-1)");
        exec("insert into t_store (store,goodsid,total) values ('分店',2,0),('分店',3,-1)");
        exec("insert into t_rc (txtime,bz) values ('2024-03-31 11:00:00','盘点')");
        exec("insert into t_log (czrq,userid,czzy) values ('2024-03-01 08:00:00',1,'旧日志')");
        exec("insert into t_jbsz (JZBSEQID) values (12)");
    }
    // Clicks the action's button, answering its question.
    void run(Tt_csh& w, const QString& button, bool yes = true) {
        msgs.clear();
        msgs.answers = {yes};
        Click(&w, button);
    }
    QString newestLog() {
        return scalar("select czrq||'|'||userid||'|'||czzy from t_log order by rowid desc limit 1").toString();
    }
};

TEST_F(CshTest, EachActionClearsItsTablesInOneLoggedStep) {
    const struct {
        const char* button;
        const char* log;
        const char* done;
        std::function<void()> check;
    } cases[] = {
        {"rzbtbtn2", "[商品信息初始化]", "数据初始化成功！",
         [this] {
             EXPECT_EQ(count("t_goods_info"), 0);
             EXPECT_EQ(count("t_stock"), 3);
         }},
        {"rzbtbtn3", "[客户信息初始化]", "数据初始化成功！",
         [this] { EXPECT_EQ(count("t_company_info"), 0); }},
        {"rzbtbtn4", "[用户信息初始化]", "数据初始化成功！",
         [this] {
             EXPECT_EQ(count("t_user_info"), 1);
             EXPECT_EQ(count("t_user_info", "name='系统管理员'"), 1);
             EXPECT_EQ(count("t_user_fz"), 0);
             // A new user with the removed one's number must not inherit rights.
             EXPECT_EQ(count("t_user_qx", "userid<>1"), 0);
             EXPECT_GT(count("t_user_qx", "userid=1"), 1);
         }},
        {"rzbtbtn5", "[会员信息初始化]", "数据初始化成功！",
         [this] {
             EXPECT_EQ(count("t_member"), 0);
             EXPECT_EQ(count("t_member_gz"), 0);
         }},
        {"rzbtbtn10", "[库存状况]清零", "[库存状况]清零成功！", [this] { EXPECT_EQ(count("t_stock"), 0); }},
        {"rzbtbtn12", "[库存状况]0库存清零", "[库存状况]0库存清零成功！",
         [this] {
             EXPECT_EQ(count("t_stock", "total=0"), 0);
             EXPECT_EQ(count("t_stock"), 2); // the purchase and the negative stay
         }},
        {"rzbtbtn11", "[库存分布]清零", "[库存分布]清零成功！", [this] { EXPECT_EQ(count("t_store"), 0); }},
        {"rzbtbtn13", "[库存分布]0库存清零", "[库存分布]0库存清零成功！",
         [this] {
             EXPECT_EQ(count("t_store", "total=0"), 0);
             EXPECT_EQ(count("t_store", "total<0"), 1);
         }},
    };
    for (const auto& c : cases) {
        // Each case on the same shop again.
        msgs.clear();
        TearDown();
        SetUp();
        Tt_csh w;
        w.show();
        const int logs = count("t_log");
        run(w, c.button);
        ASSERT_EQ(msgs.entries.size(), 2) << c.button;
        EXPECT_EQ(msgs.entries[0].caption, "小提示");
        EXPECT_EQ(msgs.entries[1].text, c.done) << c.button;
        EXPECT_EQ(count("t_log"), logs + 1);
        EXPECT_EQ(newestLog(), QString("2024-03-31 10:00:00|1|") + c.log);
        c.check();
    }
}

TEST_F(CshTest, SystemInitialisationKeepsUsersRightsAndRoots) {
    const int rights = count("t_user_qx");
    Tt_csh w;
    w.show();
    run(w, "rzbtbtn1");
    EXPECT_EQ(msgs.entries[0].text, "确定进行系统数据初始化操作吗(请慎重操作,系统数据将全部清空！！！)?");
    EXPECT_EQ(msgs.last(), "数据初始化成功！");
    for (const char* table : {"t_bill_detail", "t_bill_header", "t_company_info", "t_goods_info", "t_jxc", "t_member",
                              "t_member_gz", "t_rc", "t_stock", "t_store", "t_user_fz", "t_js_detail", "t_sz_detail"})
        EXPECT_EQ(count(table), 0) << table;
    EXPECT_EQ(count("t_user_info"), 2);
    EXPECT_EQ(count("t_user_qx"), rights);
    EXPECT_EQ(count("t_goods_class"), 1);
    EXPECT_EQ(count("t_store_info"), 1);
    EXPECT_EQ(count("t_kh_class"), 1);
    EXPECT_EQ(count("t_store_info", "store='全部'"), 1);
    EXPECT_EQ(scalar("select JZBSEQID from t_jbsz").toInt(), 0);
    // Its own row is the only one the log keeps.
    EXPECT_EQ(count("t_log"), 1);
    EXPECT_EQ(newestLog(), "2024-03-31 10:00:00|1|[系统数据初始化]");
}

TEST_F(CshTest, APeriodRemovesOnlyTheLinesOfItsTypesAndDays) {
    exec("insert into t_bill_detail (bseqid,ywlx,goodsid,total,fsrq) values "
         "(90,'购进退货',1,1,'2024-03-31 18:00:00'),(91,'销售出库',1,1,'2024-03-31 18:00:00'),"
         "(92,'购进入库',1,1,'2024-03-30 18:00:00')");
    const int headers = count("t_bill_header");
    Tt_csh w;
    w.show();
    EXPECT_EQ(TextOf(&w, "dtp1"), "2024-03-31 00:00:00");
    EXPECT_EQ(TextOf(&w, "dtp2"), "2024-03-31 23:59:59");
    run(w, "rzbtbtn6");
    EXPECT_EQ(msgs.entries[0].text, "确定进行采购记录初始化操作吗(请慎重操作)?");
    EXPECT_EQ(msgs.last(), "数据初始化成功！");
    EXPECT_EQ(count("t_bill_detail", "ywlx in ('购进入库','购进退货') and fsrq>='2024-03-31'"), 0);
    EXPECT_EQ(count("t_bill_detail", "bseqid in (91,92)"), 2);
    EXPECT_EQ(count("t_bill_header"), headers);
    EXPECT_EQ(count("t_stock", "goodsid=1"), 1);
    EXPECT_EQ(newestLog(), "2024-03-31 10:00:00|1|[采购记录初始化],起止:2024-03-31-终止2024-03-31 23:59:59");

    // A period that cannot be read is refused before anything is asked.
    SetText(&w, "dtp3", "");
    msgs.clear();
    Click(&w, "rzbtbtn7");
    EXPECT_EQ(msgs.texts(), QStringList{"请输入正确的起止日期"});
}

TEST_F(CshTest, DeclinedOrFailedActionsWriteNothing) {
    const auto before = snapshot();
    Tt_csh w;
    w.show();
    for (QPushButton* b : w.buttons) {
        run(w, b->objectName(), false);
        EXPECT_EQ(msgs.entries.size(), 1) << b->objectName().toStdString();
    }
    EXPECT_EQ(snapshot(), before);

    // The last statement of the system initialisation fails: everything before it is rolled back.
    exec("drop table t_qxjb");
    const auto withoutTable = snapshot();
    run(w, "rzbtbtn1");
    EXPECT_EQ(msgs.last(), "数据初始化失败！");
    EXPECT_EQ(snapshot(), withoutTable);
}

TEST_F(CshTest, TheLogPageListsTheLogAsItWasWhenOpened) {
    Tt_csh w;
    w.show();
    EXPECT_EQ(Cell(&w, "cxGrid1", 0, "czzy"), "旧日志");
    EXPECT_EQ(Cell(&w, "cxGrid1", 0, "name"), "系统管理员");
    EXPECT_EQ(Footer(&w, "cxGrid1", "czrq"), "记录:1");
}

} // namespace
