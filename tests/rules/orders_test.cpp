/*
 * Tests order postings for both kinds. The lines in t_buy_dd or t_sale_dd become ledger rows plus
 * one header under a new number, and every other table must stay as it was. Snapshots of all
 * tables before and after, minus the ledger and the work table, show that stock, money and partner
 * tables are untouched. The second test checks the partner and handler refusals, and checks that a
 * failing delete of the work table rolls back and reports the order failure message.
 */
#include "platform/clock.h"
#include "rules/orders.h"
#include "support/document_fixture.h"

namespace {

class OrdersTest : public DocumentTest {};

// An order is lines and a header in the ledger under one number; every other table stays as it was. A line
// whose goods was deleted is skipped and not counted; the header's amount is the unrounded sum.
TEST_F(OrdersTest, AnOrderWritesTheLedgerOnly) {
    // Existing stock, so an order that touched it would show up in the snapshot.
    exec("insert into t_stock (goodsid,total,amount,price) values (1,10,20,2)");
    exec("insert into t_store (store,goodsid,total,amount,price) values ('总仓',1,10,20,2)");
    struct {
        OrderKind kind;
        const char* table;
        const char* ywlx;
    } cases[] = {{OrderKind::Purchase, "t_buy_dd", "采购订单"}, {OrderKind::Sales, "t_sale_dd", "销售订单"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ywlx);
        exec("delete from t_bill_detail");
        exec("delete from t_bill_header");
        addLine(c.table, 1, 1.004, 1);
        addLine(c.table, 1, 2.003, 1);
        // Goods 99 has no goods row and is skipped.
        addLine(c.table, 99, 5, 1);
        QMap<QString, QStringList> before = snapshot();
        DocumentHeader h = header(50, 5);
        h.remark = "月底前到货";
        const PostingOutcome r = OrderPosting(c.kind).post(db(), h);
        ASSERT_TRUE(r.posted()) << r.detail.toStdString();

        QMap<QString, QStringList> after = snapshot();
        // Only these three tables may differ between the two snapshots.
        for (const char* changed : {"t_bill_detail", "t_bill_header", c.table}) {
            before.remove(changed);
            after.remove(changed);
        }
        EXPECT_EQ(after, before);
        EXPECT_EQ(count(c.table), 0);
        // Order lines carry the partner and handler but no store; tjyf is the current month from
        // Today().
        EXPECT_EQ(
            text("select group_concat(bseqid||'/'||ywlx||'/'||companyid||'/'||amount||'/'||jbrid||'/'||store"
                 "||'/'||bz||'/'||tjyf, ';') from t_bill_detail"),
            QString("%1/%2/5/1.004/%3//备注1/%4;%1/%2/5/2.003/%3//备注1/%4")
                .arg(r.bseqid)
                .arg(c.ywlx)
                .arg(handlerId)
                .arg(Today().toString("yyyy-MM")));
        // The header amount is the unrounded sum 1.004 + 2.003 = 3.007, and paid, unsettled and
        // discount stay null although header(50, 5) was given.
        EXPECT_EQ(text("select bseqid||'/'||ywlx||'/'||amount||'/'||store||'/'||bz||'/'||ifnull(yjs,'-')||"
                       "ifnull(wjs,'-')||ifnull(yhje,'-') from t_bill_header"),
                  QString("%1/%2/3.007//月底前到货/---").arg(r.bseqid).arg(c.ywlx));
    }
}

TEST_F(OrdersTest, ChecksRefuseAndAFailureKeepsTheLines) {
    addLine("t_buy_dd", 1, 2, 3);
    const QMap<QString, QStringList> before = snapshot();
    struct {
        const char* partner;
        const char* handler;
        const char* message;
        HeaderRole role;
    } cases[] = {{"", "张三", "请选择有效【供货单位】", HeaderRole::Partner},
                 {"无名", "张三", "请选择有效【供货单位】", HeaderRole::Partner},
                 {"宏达批发", "", "请选择有效【经办人】", HeaderRole::Handler}};
    for (const auto& c : cases) {
        DocumentHeader h = header();
        h.partner = QString::fromUtf8(c.partner);
        h.handler = QString::fromUtf8(c.handler);
        const PostingOutcome r = OrderPosting(OrderKind::Purchase).post(db(), h);
        EXPECT_EQ(r.message, QString::fromUtf8(c.message));
        EXPECT_EQ(r.role, c.role);
        // Each refusal leaves every table, the lines included, as it was.
        EXPECT_EQ(snapshot(), before);
    }
    exec("create trigger fail before delete on t_buy_dd begin select raise(abort,'x'); end");
    // A failing work-table delete rolls back and reports the order failure message.
    EXPECT_EQ(OrderPosting(OrderKind::Purchase).post(db(), header()).message, "订单生成失败");
    EXPECT_EQ(snapshot(), before);
}

} // namespace
