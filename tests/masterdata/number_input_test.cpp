/*
 * Feeds each numeric box of the goods, price, wallet, level, card, gift, redemption and settings
 * windows texts that give no storable number. Each save must show only that box's message and
 * leave every database table row for row as it was. Each Entry opens its window through open,
 * fills the other boxes with valid values, puts the text under test in last and saves.
 * expectRefused runs the entries against an everyTable snapshot. Later tests add range, product
 * and overflow cases to the plain parse failures.
 */
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <functional>
#include <gtest/gtest.h>

#include "app/f_jcsz.h"
#include "data/f_dm.h"
#include "masterdata/f_goods_price_wh.h"
#include "masterdata/f_goods_wh.h"
#include "masterdata/f_member_cz.h"
#include "masterdata/f_member_dj_wh.h"
#include "masterdata/f_member_wh.h"
#include "masterdata/f_member_zp.h"
#include "masterdata/f_zp_wh.h"
#include "support/harness.h"
#include "ui/modes.h"

// Every window that takes a number from a box, fed what the books cannot keep: each refuses with the box's
// message and leaves every table as it was.
namespace {

// Fills the window's other boxes, puts the text into the box under test and saves.
using Entry = std::function<void(const QString& text)>;

class NumberInputTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // One goods item with a retail price, one level, two cards on it and one gift. A001's jf
        // 80, ydjf 100 and dzqb 20 are the bases the overflow cases add to.
        db().execute("insert into t_price_cl (jgclid,jgcl) values (1,'零售价'),(2,'会员价')");
        db().execute("insert into t_goods_info (goodsid,goods,class) values (1,'可乐','饮料')");
        db().execute("insert into t_goods_price (goodsid,jgclid,jgcl,price) values (1,1,'零售价',3.5)");
        db().execute("insert into t_member_dj (hydj,djzk,zkqy,djjf) values ('金卡',85,1,1000)");
        db().execute("insert into t_member (memberid,card,member,hydj,djzk,jf,ydjf,dzqb,czcs) values "
                     "(1,'A001','张三','金卡',85,80,100,20,1),(2,'B002','李四','金卡',85,5,0,1.5,0)");
        db().execute("insert into t_zp_detail (zpmc,xfjf,cb,ydsl,cbje) values ('雨伞',100,12.5,2,25)");
        db().execute("insert into t_jbsz (ZHENGDANJIFEN,ZHENGDANBEISHU,DANPINBEISHU) values (10,1,1)");
    }

    // Every row of every table, as text.
    QString everyTable() {
        // Reads the table names from sqlite_master and dumps each table by rowid, writing NULL as
        // null. Any insert, update or delete in any table therefore changes the text.
        QString out;
        DataSet tables(&db());
        tables.reopen("select name from sqlite_master where type='table' order by name");
        for (int t = 0; t < tables.recordCount(); ++t) {
            const QString name = tables.fieldAt(t, "name").asString();
            DataSet rows(&db());
            rows.reopen("select rowid as row_, * from " + name + " order by rowid");
            out += name + ":\n";
            for (int r = 0; r < rows.recordCount(); ++r) {
                for (int c = 0; c < rows.fieldNames().size(); ++c) {
                    const QVariant v = rows.fieldAt(r, c).value();
                    out += (v.isNull() ? QString("null") : v.toString()) + "|";
                }
                out += "\n";
            }
        }
        return out;
    }

    template <class W> std::unique_ptr<W> open(int& mode, int value) {
        // The mode global is set before the window is constructed, and the window is made active.
        // The returned unique_ptr deletes the window when the entry's lambda ends.
        mode = value;
        auto w = std::make_unique<W>();
        w->show();
        QApplication::setActiveWindow(w.get());
        return w;
    }
    void onMember(const QString& card) {
        // Reopens the member dataset and stands it on the card that the wallet, card and
        // redemption windows work on.
        t_dm->member.reopen("select * from t_member");
        ASSERT_TRUE(t_dm->member.locate("card", card));
    }

    Entry goodsEditor(const char* box) {
        return [this, box](const QString& text) {
            // Add mode with a name and class filled, so the box under test is the only thing left
            // to refuse.
            auto w = open<Tt_goods_wh>(goodswh_mode, 1);
            SetText(w.get(), "cxtxtdt1", "雪碧");
            w->cbb2->setEditText("饮料");
            SetText(w.get(), box, text);
            Click(w.get(), "btn1");
        };
    }
    Entry stockIn(const char* box, const QString& price = "2", const QString& quantity = "10") {
        return [this, box, price, quantity](const QString& text) {
            // Mode 5 also needs a warehouse, an entry price and a quantity. The box text goes in
            // last, so it replaces whichever of these it names.
            auto w = open<Tt_goods_wh>(goodswh_mode, 5);
            SetText(w.get(), "cxtxtdt1", "矿泉水");
            w->cbb2->setEditText("饮料");
            w->cxtxtdt10->setText("总仓");
            SetText(w.get(), "cxclcdt6", price);
            SetText(w.get(), "cxclcdt7", quantity);
            SetText(w.get(), box, text);
            Click(w.get(), "btn1");
        };
    }
    Entry goodsPrice() {
        return [this](const QString& text) {
            // The price window edits the row t_dm->goodsprice stands on, so that dataset is
            // reopened first.
            t_dm->goodsprice.reopen("select * from t_goods_price");
            auto w = open<Tt_goods_price_wh>(goodspricewh_mode, 2);
            SetText(w.get(), "cxclcdt1", text);
            Click(w.get(), "btn5");
        };
    }
    Entry wallet(int mode, const char* box, const QString& points = "10") {
        return [this, mode, box, points](const QString& text) {
            onMember("A001");
            auto w = open<Tt_member_cz>(membercz_mode, mode);
            // Points default to 10; when the box is cxclcdt2 itself, the text under test
            // overwrites them.
            SetText(w.get(), "cxclcdt2", points);
            SetText(w.get(), box, text);
            Click(w.get(), "btn1");
        };
    }
    Entry levelEditor(const char* box) {
        return [this, box](const QString& text) {
            // Reopened so the level editor starts from the single 金卡 row.
            t_dm->memberdj.reopen("select * from t_member_dj");
            auto w = open<Tt_member_dj_wh>(memberdjwh_mode, 1);
            SetText(w.get(), box, text);
            Click(w.get(), "btn1");
        };
    }
    Entry cardEditor() {
        return [this](const QString& text) {
            onMember("A001");
            auto w = open<Tt_member_wh>(memberwh_mode, 2);
            SetText(w.get(), "cxtxtdt5", text);
            Click(w.get(), "btn1");
        };
    }
    Entry giftEditor(const char* box) {
        return [this, box](const QString& text) {
            auto w = open<Tt_zp_wh>(zpwh_mode, 1);
            SetText(w.get(), "cxtxtdt3", "水杯");
            SetText(w.get(), box, text);
            Click(w.get(), "btn1");
        };
    }
    Entry redemption(const char* box) {
        return [this, box](const QString& text) {
            onMember("A001");
            auto w = open<Tt_member_zp>(memberzp_mode, 1);
            SetText(w.get(), "cxtxtdt3", "雨伞");
            // Points and quantity start at 1, and the text under test then overrides one of them.
            SetText(w.get(), "cxclcdt3", "1");
            SetText(w.get(), "cxclcdt4", "1");
            SetText(w.get(), box, text);
            Click(w.get(), "btn1");
        };
    }
    Entry settings(const char* box) {
        return [box](const QString& text) {
            // A stack window: the first tab is shown and cxchckbx4 cleared before the box is
            // filled and RzBitBtn1 saves.
            Tt_jcsz w;
            w.show();
            w.rzpgcntrl1->setCurrentIndex(0);
            SetChecked(&w, "cxchckbx4", false);
            SetText(&w, box, text);
            Click(&w, "RzBitBtn1");
        };
    }

    struct Case {
        const char* where;
        Entry entry;
        QString message;
    };

    // Runs each case on each text and checks the message and that no table changed.
    void expectRefused(const std::vector<Case>& cases, const QStringList& texts) {
        // One snapshot is taken before all cases, so a write left by any run also fails every
        // later comparison.
        const QString before = everyTable();
        for (const Case& c : cases) {
            for (const QString& text : texts) {
                SCOPED_TRACE(std::string(c.where) + " <- " + text.left(30).toStdString());
                // Cleared on each run, so each run must show exactly its one message.
                msgs.clear();
                c.entry(text);
                EXPECT_EQ(msgs.texts(), QStringList{c.message});
                EXPECT_EQ(everyTable(), before);
            }
        }
    }
};

// Junk, trailing letters, nan and infinities, a bare minus, and numbers too long or too large.
// 1e70 parses as a finite double, so refusing it takes more than a parse check.
const QStringList kBadTexts = {"abc",
                               "12abc",
                               "nan",
                               "inf",
                               "-inf",
                               "1e308",
                               "1e70",
                               "-",
                               "99999999999999999999999",
                               QString(400, QLatin1Char('9'))};

TEST_F(NumberInputTest, EveryNumberBoxRefusesWhatIsNoKeepableNumber) {
    const QString saveFailed = "收银设置保存失败"; // the settings dialog's own failure text
    const std::vector<Case> cases = {
        {"goods editor 零售价格", goodsEditor("cxclcdt1"), "请输入有效【零售价格】"},
        {"goods editor 库存上限", goodsEditor("cxclcdt4"), "请输入有效【库存上限】"},
        {"stock-in 初始进价", stockIn("cxclcdt6"), "请输入有效【初始进价】"},
        {"stock-in 库存数量", stockIn("cxclcdt7"), "请输入有效【库存数量】"},
        {"goods price", goodsPrice(), "请输入有效【策略价格】"},
        {"top-up", wallet(1, "cxclcdt2"), "请输入有效【充值】"},
        {"points", wallet(2, "cxclcdt2"), "请输入有效【积分】"},
        {"cash reward", wallet(3, "cxclcdt2"), "请输入有效【现金】"},
        {"conversion", wallet(4, "cxclcdt1"), "请输入有效【转换充值】"},
        {"level points", levelEditor("cxclcdt1"), "请输入有效【等级积分】"},
        {"level discount", levelEditor("cxtxtdt3"), "请输入有效【等级折扣】"},
        {"card age", cardEditor(), "请输入有效【年龄】"},
        {"gift points", giftEditor("cxclcdt3"), "请输入有效【消耗积分】"},
        {"gift cost", giftEditor("cxclcdt1"), "请输入有效【成本】"},
        {"redemption points", redemption("cxclcdt3"), "请输入有效【消耗积分】"},
        {"redemption quantity", redemption("cxclcdt4"), "请输入有效【兑换数量】"},
        {"settings 整单积分", settings("cxclcdt2"), saveFailed},
        {"settings 整单倍数", settings("cxclcdt3"), saveFailed},
        {"settings 单品倍数", settings("cxclcdt4"), saveFailed},
    };
    expectRefused(cases, kBadTexts);
}

TEST_F(NumberInputTest, ALevelDiscountIsAWholePercent) {
    // 150 and -1 fall outside 0 to 100, 9.5 and 100.5 are not whole, and -9.5x is no number.
    expectRefused({{"level discount", levelEditor("cxtxtdt3"), "请输入有效【等级折扣】"}},
                  {"150", "-1", "-9.5x", "9.5", "100.5"});
    // The bounds themselves are kept.
    for (const char* text : {"0", "100"}) {
        msgs.clear();
        // Both bounds save with the success message and are stored as given.
        levelEditor("cxtxtdt3")(text);
        EXPECT_EQ(msgs.texts(), QStringList{"会员等级修改成功"});
        EXPECT_EQ(scalar("select djzk from t_member_dj").toDouble(), QString(text).toDouble());
    }
}

TEST_F(NumberInputTest, AProductOrNewBalanceBeyondTheBooksIsRefusedBeforeAnythingIsWritten) {
    const QString big = "999999999999999"; // 15 nines: a number the books keep, but not once grown
    const struct {
        Case c;
        QString text;
    } cases[] = {
        {{"stock-in price × 10", stockIn("cxclcdt6"), "请输入有效【库存数量】"}, big},
        {{"stock-in 99999999 × 99999999", stockIn("cxclcdt6", "", "99999999"), "请输入有效【库存数量】"},
         "99999999"},
        {{"top-up onto 20", wallet(1, "cxclcdt2"), "请输入有效【充值】"}, big},
        {{"points onto 80", wallet(2, "cxclcdt2"), "请输入有效【积分】"}, big},
        {{"cash reward onto 20", wallet(3, "cxclcdt2"), "请输入有效【现金】"}, big},
        {{"conversion onto 20", wallet(4, "cxclcdt1"), "请输入有效【转换充值】"}, big},
        {{"redemption points onto 100 redeemed", redemption("cxclcdt3"), "请输入有效【消耗积分】"}, big},
        {{"redemption 1e14 × cost 12.5", redemption("cxclcdt4"), "请输入有效【兑换数量】"},
         "100000000000000"},
    };
    // Each case gets its own snapshot. 99999999 × 99999999 = 9999999800000001, one digit past
    // fifteen nines; 1e14 × 12.5 = 1.25e15 also passes it, as does big plus 20 or 80.
    for (const auto& c : cases)
        expectRefused({c.c}, {c.text});
}

TEST_F(NumberInputTest, ATransferThatWouldOverflowTheTargetCardIsRolledBack) {
    // Both cards hold fifteen nines of points, so moving A001's points onto B002 would double that
    // value.
    db().execute("update t_member set jf=999999999999999 where card in ('A001','B002')");
    const QString before = everyTable();
    onMember("A001");
    auto w = open<Tt_member_cz>(membercz_mode, 5);
    SetText(w.get(), "cxtxtdt6", "B002");
    Click(w.get(), "btn1");
    // The failed transfer must leave every table as it was, A001 included.
    EXPECT_EQ(msgs.texts(), QStringList{"会员过户失败！数值超出范围"});
    EXPECT_EQ(everyTable(), before);
}

} // namespace
