/*
 * Tests the money rules: moving money in and out of an account row in t_yh_detail, PostMoneyEvent
 * run inside a PostingFrame, and the calls that add, change and delete accounts. postEvent wraps a
 * journal row and a cash-book row into a frame whose steps set the business type, the partner and
 * the handler, optionally reuse a document number, and record whether an account moved. The
 * account helper reads the opening figure, in, out and balance, showing nulls as empty.
 */
#include "data/f_dm.h"
#include "support/document_fixture.h"
#include "rules/money.h"

namespace {

class MoneyTest : public DocumentTest {
protected:
    QString account(const QString& name) {
        return text("select qcje||'/'||ifnull(sr,'')||'/'||ifnull(zc,'')||'/'||amount from t_yh_detail where yhname=:a",
                    {{"a", name}});
    }
    // A money event posted the way settlements and cash operations post theirs.
    PostingOutcome postEvent(const JournalRow& journal, const CashBookRow& cash, int bseqid = 0,
                             bool* moved = nullptr) {
        // A fixed business date and failure message; steps is filled in just below.
        PostingFrame frame{{}, "保存失败", QDate(2026, 3, 5), {}, {}, {}, {}};
        // Captures by reference, which holds because run executes the steps before postEvent
        // returns.
        frame.steps = [&](PostingContext& ctx) {
            ctx.ywlx = "对外借入";
            ctx.companyid = supplierId;
            ctx.jbrid = handlerId;
            // 0 means no document number, so bseqid stays null in both journals.
            if (bseqid) ctx.useDocumentNumber(bseqid);
            const bool m = PostMoneyEvent(ctx, journal, cash);
            if (moved) *moved = m;
        };
        return frame.run(db());
    }
};

TEST_F(MoneyTest, TheAccountRuleKeepsTheBalanceAndLetsItGoNegative) {
    exec("insert into t_yh_detail (yhname,qcje,amount) values ('工商银行',50,50)");
    EXPECT_TRUE(AccountMoneyIn(db(), "工商银行", 100));
    EXPECT_TRUE(AccountMoneyOut(db(), "工商银行", 30));
    // Opening 50 + 100 in − 30 out = 120.
    EXPECT_EQ(account("工商银行"), "50.0/100.0/30.0/120.0");
    EXPECT_TRUE(AccountMoneyOut(db(), "工商银行", 200));
    // Another 200 out gives 120 − 200 = −80; there is no floor at zero.
    EXPECT_EQ(account("工商银行"), "50.0/100.0/230.0/-80.0");

    // An unknown account returns false and creates no row.
    EXPECT_FALSE(AccountMoneyIn(db(), "建设银行", 10));
    EXPECT_FALSE(AccountMoneyOut(db(), "现金", 10)); // only documents create the cash account
    EXPECT_EQ(count("t_yh_detail"), 1);
}

TEST_F(MoneyTest, AMoneyEventWritesBothJournalsUnderOneNumberThenMovesTheAccount) {
    // Settlement numbers continue from the highest existing one: 7 gives 8.
    exec("insert into t_js_detail (jsbseqid) values (7)");
    exec("insert into t_yh_detail (yhname,qcje,amount) values ('工商银行',0,0)");
    bool moved = false;
    const PostingOutcome r = postEvent({"还款", "宏达批发", 80, 80, 0, 0, 0, "还借款"},
                                       {MoneyFlow::Out, "账户还款", 80, "工商银行", 80, 0, "还借款"}, 0, &moved);
    ASSERT_TRUE(r.posted()) << r.detail.toStdString();
    EXPECT_TRUE(moved);
    // fsrq is the frame's date at midnight, and bseqid is null when no number is given.
    EXPECT_EQ(text("select jsbseqid||'/'||jslx||'/'||ywlx||'/'||companyid||'/'||companyinfo||'/'||jsamount||'/'||"
                   "jbrid||'/'||fsrq||'/'||bz||'/'||ifnull(bseqid,'none') from t_js_detail where jsbseqid=8"),
              QString("8/还款/对外借入/5/宏达批发/80.0/%1/2026-03-05 00:00:00/还借款/none").arg(handlerId));
    // Money out fills zc and zczh only; the entry time is the journal's czrq.
    EXPECT_EQ(text("select jsbseqid||'/'||szlb||'/'||szxm||'/'||zc||'/'||zczh||'/'||ifnull(sr,'-')||ifnull(srzh,'-')"
                   "||'/'||jsfs||'/'||ifnull(bseqid,'none') from t_sz_detail"),
              "8/支出/账户还款/80.0/工商银行/--//none");
    // kprq and czrq carry the same entry time.
    EXPECT_EQ(text("select kprq from t_sz_detail"), text("select czrq from t_js_detail where jsbseqid=8"));
    // Opening 0 with 80 out leaves a balance of −80.
    EXPECT_EQ(account("工商银行"), "0.0//80.0/-80.0");
}

TEST_F(MoneyTest, AnEventOnAVanishedAccountKeepsItsNameAndMovesNoAccount) {
    exec("insert into t_yh_detail (yhname,qcje,amount) values ('现金',0,0)");
    bool moved = true;
    // bseqid 31 is passed, so both journals carry it.
    ASSERT_TRUE(postEvent({"应收", "宏达批发", 120, 50, 0, 50, 70, ""},
                          {MoneyFlow::In, "收销售款", 50, "已销户", 120, 0, ""}, 31, &moved)
                    .posted());
    // PostMoneyEvent reports false because the named account has no row.
    EXPECT_FALSE(moved);
    EXPECT_EQ(text("select srzh||'/'||sr||'/'||bseqid from t_sz_detail"), "已销户/50.0/31");
    EXPECT_EQ(text("select bseqid from t_js_detail"), "31");
    EXPECT_EQ(count("t_yh_detail"), 1);
    // The cash row is not moved in place of the missing account.
    EXPECT_EQ(account("现金"), "0.0///0.0");
}

TEST_F(MoneyTest, TheOpeningFigureMovesTheBalanceByItsChange) {
    // A new account's balance starts at its opening figure.
    AddMoneyAccount(db(), "农业银行", 500, "基本户");
    EXPECT_EQ(account("农业银行"), "500.0///500.0");
    AccountMoneyOut(db(), "农业银行", 100);
    // Raising the opening figure from 500 to 800 adds 300 to the balance: 400 + 300 = 700.
    ChangeMoneyAccount(db(), "农业银行", "农业银行", 800, "基本户");
    EXPECT_EQ(account("农业银行"), "800.0//100.0/700.0");
    // Renaming keeps every figure and replaces the remark.
    ChangeMoneyAccount(db(), "农业银行", "农行", 800, "改名");
    EXPECT_EQ(account("农行"), "800.0//100.0/700.0");
    EXPECT_EQ(text("select bz from t_yh_detail"), "改名");
    // An account made on demand has no opening figure: a first one adds to its balance.
    exec("insert into t_yh_detail (yhname,sr,amount) values ('现金',30,30)");
    // A null opening figure counts as 0, so setting it to 20 adds 20: 30 + 20 = 50.
    ChangeMoneyAccount(db(), "现金", "现金", 20, "");
    EXPECT_EQ(account("现金"), "20.0/30.0//50.0");
}

TEST_F(MoneyTest, MaintenanceRefusesWithoutWriting) {
    exec("insert into t_yh_detail (yhname,qcje,amount) values ('现金',0,9),('工商银行',0,5)");
    const auto before = snapshot();
    // Returns the AppError message, or an empty string when the call did not throw.
    const auto refused = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const AppError& e) {
            return e.message();
        }
        return QString();
    };
    EXPECT_EQ(refused([this] { AddMoneyAccount(db(), "", 1, ""); }), "请输入账户名称");
    EXPECT_EQ(refused([this] { AddMoneyAccount(db(), "工商银行", 1, ""); }),
              "账户名称\"工商银行\"已存在，请换一个名称");
    EXPECT_EQ(refused([this] { ChangeMoneyAccount(db(), "工商银行", "现金", 1, ""); }),
              "账户名称\"现金\"已存在，请换一个名称");
    // Deleting the cash account is refused with its own message.
    EXPECT_EQ(refused([this] { DeleteMoneyAccount(db(), "现金"); }), "\"现金\"账户不能删除");
    // None of the refused calls wrote anything.
    EXPECT_EQ(snapshot(), before);

    DeleteMoneyAccount(db(), "工商银行");
    EXPECT_EQ(text("select group_concat(yhname) from t_yh_detail"), "现金");
}

} // namespace
