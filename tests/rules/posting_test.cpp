/*
 * Tests PostingFrame, the wrapper behind the goods-in, retail, settlement and cash postings. run()
 * returns Empty when the work table has no lines. Otherwise it runs checks and then steps inside
 * one transaction and either commits or rolls back, reporting a PostingOutcome with status,
 * message, detail, role and bseqid. Steps read the held lines through PostingContext::forEachLine
 * and write through appendLine and appendHeader. DocumentTest supplies the database, addLine,
 * header() and snapshot(), and every failure case compares a snapshot taken before and after.
 */
#include <functional>

#include "data/f_dm.h"
#include "rules/builtins.h"
#include "rules/goodsin.h"
#include "rules/retailsale.h"
#include "rules/settlement.h"
#include "support/document_fixture.h"
#include "support/fulldisk.h"
#include "ui/formwait.h"
#include "ui/reportbuttons.h"

namespace {

// Adds nothing to DocumentTest; it only names the suite.
class PostingFrameTest : public DocumentTest {};

// The empty-table test runs before a transaction exists, so neither callback is reached.
TEST_F(PostingFrameTest, AnEmptyWorkTableStopsBeforeTheChecks) {
    bool checked = false, stepped = false;
    PostingFrame frame{"t_store_yd", "移库失败", {}, {}, {}, {}, {}};
    frame.checks = [&]() -> std::optional<Refusal> { return checked = true, std::nullopt; };
    frame.steps = [&](PostingContext&) { stepped = true; };
    EXPECT_EQ(frame.run(db()).status, PostingOutcome::Status::Empty);
    EXPECT_FALSE(checked);
    EXPECT_FALSE(stepped);
}

// The checks run inside the transaction, and a Refusal ends it with nothing written. The message
// and the HeaderRole are passed back for the window to show and focus. The work line stays for
// another try.
TEST_F(PostingFrameTest, ARefusalInsideTheTransactionWritesNothing) {
    exec("insert into t_check_rk (goodsid,goods,total) values (1,'商品1',3)");
    bool inTransaction = false, stepped = false;
    PostingFrame frame{"t_check_rk", "报溢失败", {}, {}, {}, {}, {}};
    frame.checks = [&]() -> std::optional<Refusal> {
        inTransaction = db().inTransaction();
        return Refusal{"请选择有效【报溢仓库】", HeaderRole::Warehouse};
    };
    frame.steps = [&](PostingContext&) { stepped = true; };
    const PostingOutcome r = frame.run(db());
    EXPECT_EQ(r.status, PostingOutcome::Status::Refused);
    EXPECT_EQ(r.message, "请选择有效【报溢仓库】");
    EXPECT_EQ(r.role, HeaderRole::Warehouse);
    EXPECT_TRUE(inTransaction);
    EXPECT_FALSE(db().inTransaction());
    EXPECT_FALSE(stepped);
    EXPECT_EQ(count("t_check_rk"), 1);
}

// Another connection on the file empties the work table after the window has shown its lines, or tries to
// change them while the posting runs.
TEST_F(PostingFrameTest, TheChecksAndTheWritesSeeExactlyTheLinesThePostingHolds) {
    // With a zero busy timeout, a write from the other connection fails at once while the posting
    // holds the file.
    Connection other;
    other.open(dbPath());
    other.setBusyTimeout(0);

    addLine("t_buy_rk", 1, 5, 10);
    // The footer shows 50 from the line added above.
    ASSERT_DOUBLE_EQ(FooterAmount(db(), "t_buy_rk"), 50); // what the window shows
    // The line vanishes after the window has read it. The posting must go by what is in the table
    // now and return Empty, even though the header still asks for 50.
    other.execute("delete from t_buy_rk");
    const auto before = snapshot();
    // Nothing at all is written: no document header and no payment row.
    EXPECT_EQ(GoodsInPosting(GoodsInKind::Purchase).post(db(), header(50)).status,
              PostingOutcome::Status::Empty);
    EXPECT_EQ(snapshot(), before) << "no document and no payment without lines";

    addLine("t_buy_rk", 1, 5, 10);
    QStringList changedMeanwhile;
    PostingFrame frame{"t_buy_rk", "入库失败", {}, {}, {}, {}, {}};
    // These writes run while the posting's transaction is open, so each must fail with
    // DbFailure::Busy. Any success is recorded and fails the test.
    frame.checks = [&]() -> std::optional<Refusal> {
        for (const char* sql :
             {"delete from t_buy_rk", "insert into t_buy_rk (goodsid,amount) values (2,99)"}) {
            try {
                other.execute(sql);
                changedMeanwhile << sql;
            } catch (const DbError& e) {
                EXPECT_EQ(e.failure(), DbFailure::Busy);
            }
        }
        return std::nullopt;
    };
    // Each held line becomes one detail row, and their amounts are summed into the header.
    frame.steps = [](PostingContext& ctx) {
        ctx.ywlx = "购进入库";
        double total = 0;
        ctx.forEachLine("入库", [&](const DataSet& line) {
            total += line.field("amount").asFloat();
            ctx.appendLine(
                {{"goodsid", line.field("goodsid").value()}, {"amount", line.field("amount").value()}});
        });
        ctx.appendHeader({{"amount", total}});
    };
    ASSERT_TRUE(frame.run(db()).posted());
    EXPECT_TRUE(changedMeanwhile.isEmpty()) << changedMeanwhile.join("; ").toStdString();
    // Only the original line is posted, and the insert of goods 2 never landed.
    EXPECT_EQ(text("select goodsid||'/'||amount from t_bill_detail"), "1/50.0");
    EXPECT_DOUBLE_EQ(num("select amount from t_bill_header"), 50);
    // A successful posting empties the work table.
    EXPECT_EQ(count("t_buy_rk"), 0);
}

TEST_F(PostingFrameTest, ABusyDatabaseGetsTheBusyMessageAndChangesNothing) {
    addLine("t_buy_rk", 1, 5, 10);
    Connection other;
    other.open(dbPath());
    // The Transaction object keeps the other writer's lock for the whole test.
    Transaction holding(other); // another writer holds the database
    db().setBusyTimeout(0);
    const auto before = snapshot();
    const PostingOutcome r = GoodsInPosting(GoodsInKind::Purchase).post(db(), header(50));
    // The status is Failed rather than Refused, with the busy text as the message.
    EXPECT_EQ(r.status, PostingOutcome::Status::Failed);
    EXPECT_EQ(r.message, "数据库正忙，请稍后重试");
    EXPECT_EQ(snapshot(), before);
}

TEST_F(PostingFrameTest, AFailingStepRollsBackHidesTheWaitBoxAndKeepsTheLines) {
    addLine("t_sale_ck", 1, 8, 1);
    addLine("t_sale_ck", 2, 8, 1);
    PostingFrame frame{"t_sale_ck", "出货失败", {}, {}, {}, {}, {}};
    // The wait box is turned on so the test can check it is hidden again after the failure.
    frame.progress = ShowWait;
    frame.steps = [](PostingContext& ctx) {
        ctx.ywlx = "销售出库";
        ctx.forEachLine("销售", [&](const DataSet& line) {
            ctx.appendLine({{"goodsid", line.field("goodsid").value()}});
            // The first line has already been appended when the second throws, so the rollback
            // must remove it.
            if (line.currentIndex() == 1) throw AppError("磁盘已满");
        });
    };
    const PostingOutcome r = frame.run(db());
    EXPECT_EQ(r.status, PostingOutcome::Status::Failed);
    EXPECT_EQ(r.message, "出货失败");
    // The frame's own text is the message, and the thrown text is kept as the detail.
    EXPECT_EQ(r.detail, "磁盘已满");
    EXPECT_EQ(count("t_bill_detail"), 0);
    // Both work lines survive so the user can post them again.
    EXPECT_EQ(count("t_sale_ck"), 2);
    ASSERT_NE(WaitBoxInstance(), nullptr);
    EXPECT_FALSE(WaitBoxInstance()->isVisible());
}

// Every posting on a full disk rolls back whole and says why after its own text.
TEST_F(PostingFrameTest, AFullDiskRollsBackAndSaysSo) {
    // Seeds what each case needs: a bank account row, an open receivable item, a purchase line and
    // a retail line.
    exec("insert into t_yh_detail (yhname,qcje,sr,zc,amount) values ('工商银行',0,0,0,0)");
    exec("insert into t_ysjs_detail (ywlx,bseqid,companyid,companyinfo,amount,yhje,yjs,wjs,fsrq) values "
         "('销售出库',31,5,'宏达批发',100,0,0,100,'2024-03-01 00:00:00')");
    // The rowid of the open item just inserted, passed to SettleOpenItem.
    const qint64 item = scalar("select max(rowid) from t_ysjs_detail").toLongLong();
    addLine("t_buy_rk", 1, 5, 10);
    exec("insert into t_sale (goodsid,goods,store,price,total,amount) values (1,'商品1','总仓',2,1,2)");
    RetailPayment cash;
    cash.total = cash.due = cash.received = 2;
    const struct {
        const char* message;
        std::function<PostingOutcome()> post;
    } cases[] = {
        {"入库失败", [this] { return GoodsInPosting(GoodsInKind::Purchase).post(db(), header(50)); }},
        {"零售失败", [&] { return PostRetailSale(db(), cash, {}); }},
        {"结算失败",
         [&] {
             return SettleOpenItem(db(), {LedgerSide::Receivable, item, "工商银行", 30, "张三", {}, {}});
         }},
        {"操作失败",
         [this] {
             return PostCashOperation(
                 db(), {{"存入", "银行存取", MoneyFlow::In, "账户存入"}, true, {}, "张三", "工商银行", 100, {}, {}},
                 [] { return std::nullopt; });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const auto before = snapshot();
        // OnAFullDisk runs the posting while writes fail for lack of space. The message must be
        // the posting's own text followed by the full-disk reason.
        const PostingOutcome r = OnAFullDisk(c.post);
        EXPECT_EQ(r.status, PostingOutcome::Status::Failed);
        EXPECT_EQ(r.message, QString(c.message) + "：磁盘空间不足或文件无法写入");
        EXPECT_EQ(snapshot(), before);
        EXPECT_FALSE(db().inTransaction());
        // The same call then succeeds, which proves the failure left nothing half-written or
        // locked.
        EXPECT_TRUE(c.post().posted()) << "once there is room again";
    }
}

TEST_F(PostingFrameTest, LinesWithoutAHandlerAndAPostingThatAddsToAStoredDocument) {
    exec("insert into t_bill_header (bseqid,ywlx,amount) values (3,'购进入库',10)");
    exec("insert into t_bill_header (bseqid,ywlx) values (9,'零售出库')");
    addLine("t_sale", 1, 2, 1);
    // The third field is the posting date; detail rows get it as fsrq at midnight.
    PostingFrame frame{"t_sale", "零售失败", QDate(2024, 3, 30), {}, {}, {}, {}};
    frame.steps = [](PostingContext& ctx) {
        ctx.ywlx = "购进入库";
        // Reuses the stored document 3 instead of taking a new number, and the outcome reports
        // bseqid 3.
        ctx.useDocumentNumber(3);
        ctx.appendLine({{"goodsid", 1}, {"cxyid", 0}});
        // The step updates the stored header itself, and the update is kept: 10 + 2 = 12.
        t_dm->con1.execute("update t_bill_header set amount=amount+2 where bseqid=3");
    };
    const PostingOutcome r = frame.run(db());
    ASSERT_TRUE(r.posted());
    EXPECT_EQ(r.bseqid, 3);
    // Fields the context never set, the handler and partner, stay null. The line's own cxyid 0 and
    // the signed-in userid 1 are written.
    EXPECT_EQ(count("t_bill_detail",
                    "bseqid=3 and jbrid is null and companyid is null and cxyid=0 and userid=1 and "
                    "fsrq='2024-03-30 00:00:00'"),
              1);
    EXPECT_DOUBLE_EQ(num("select amount from t_bill_header where bseqid=3"), 12);
}

// The new-goods stock-in posts from the editor's boxes: no work table to read or empty.
TEST_F(PostingFrameTest, APostingFromAWindowsBoxesHasNoWorkTable) {
    // An empty table name means there is no work table, so the frame cannot return Empty and
    // nothing is deleted afterwards.
    PostingFrame frame{{}, "入库失败！", {}, {}, {}, {}, {}};
    frame.steps = [](PostingContext& ctx) {
        ctx.ywlx = "购进入库";
        // The partner comes from EnsurePartner for the temporary supplier, written within the
        // posting.
        ctx.companyid = EnsurePartner(ctx.con(), TemporarySupplier());
        ctx.appendLine({{"goodsid", 1}, {"total", 2}});
        ctx.appendHeader({{"amount", 6}});
    };
    const PostingOutcome r = frame.run(db());
    ASSERT_TRUE(r.posted()) << r.detail.toStdString();
    EXPECT_EQ(r.bseqid, 1);
    // One detail and one header row under the first number, 1.
    EXPECT_EQ(count("t_bill_detail", "bseqid=1 and tjyf='2024-03'") + count("t_bill_header", "bseqid=1"), 2);

    // Reading lines with no work table is an error, so the posting fails.
    frame.steps = [](PostingContext& ctx) { ctx.forEachLine("入库", [](const DataSet&) {}); };
    EXPECT_EQ(frame.run(db()).status, PostingOutcome::Status::Failed);
}

// PrintPostedDocument returns a callable that takes a document number.
TEST_F(PostingFrameTest, ThePrintOfADocumentReadsItsPostedLines) {
    exec("insert into t_bill_detail (bseqid,goodsid) values (4,1),(4,2),(5,3)");
    // Document 4 has two lines and document 5 has one; only document 4's lines are loaded.
    PrintPostedDocument("购进入库", nullptr)(4);
    // The goods name is filled for a line that was stored with only its goodsid.
    EXPECT_EQ(t_dm->detail.recordCount(), 2);
    EXPECT_EQ(t_dm->detail.field("goods").asString(), "商品1");
}

} // namespace
