/*
 * Seeds each test's database with a store tree, a customer-class tree, one supplier, a handler
 * user and three goods, then offers helpers for document tests. Every helper goes through the
 * connection that AppTest::SetUp opens. addLine writes work-table lines whose goods names match
 * the seeded goods. header fills in the seeded partner, handler and store, and snapshot dumps
 * every table so a test can show an operation changed nothing.
 */
#include "support/document_fixture.h"

#include "data/f_dm.h"

// The base SetUp must run first, because it creates the database copy and the connection that exec
// writes through.
void DocumentTest::SetUp() {
    AppTest::SetUp();
    exec(QStringLiteral("insert into t_store_info (store,ParentName,IsBase) values "
                        "('全部','',1),('总仓','全部',0),('分店','全部',0)"));
    exec(QStringLiteral(
        "insert into t_kh_class (khmc,ParentName,IsBase) values ('全部','',1),('供应商','全部',0)"));
    // Kept equal to the companyid literal in the next insert, so change both together.
    supplierId = 5;
    exec(QStringLiteral(
        "insert into t_company_info (companyid,companyinfo,khmc,pym) values (5,'宏达批发','供应商','hdpf')"));
    handlerId = addUser(QStringLiteral("张三"));
    // Goods 1 to 3 get names of the same pattern addLine writes, so work-table lines match rows in
    // t_goods_info.
    for (int id = 1; id <= 3; ++id)
        exec(QStringLiteral("insert into t_goods_info (goodsid,goods,unit,bz,jjtc,dpjfqy,dpjf) values "
                            "(:a,:b,'瓶',:c,0.5,1,2)"),
             {{"a", id}, {"b", QStringLiteral("商品%1").arg(id)}, {"c", QStringLiteral("备注%1").arg(id)}});
}

void DocumentTest::exec(const QString& sql, const SqlParams& params) {
    db().execute(sql, params);
}

// Amount defaults to RoundTo6(price * quantity); for example, price 2.5 and quantity 4 give 10.
void DocumentTest::addLine(const QString& table, int goodsid, double price, double quantity) {
    addLine(table, goodsid, price, quantity, RoundTo6(price * quantity));
}

// The table name is spliced into the SQL text, while all values go in as bound parameters.
void DocumentTest::addLine(const QString& table, int goodsid, double price, double quantity, double amount) {
    exec(QStringLiteral("insert into %1 (goodsid,goods,price,total,amount) values (:a,:b,:p,:q,:m)")
             .arg(table),
         {{"a", goodsid},
          {"b", QStringLiteral("商品%1").arg(goodsid)},
          {"p", price},
          {"q", quantity},
          {"m", amount}});
}

DocumentHeader DocumentTest::header(double paid, double discount) const {
    DocumentHeader h;
    h.partner = QStringLiteral("宏达批发");
    h.handler = QStringLiteral("张三");
    h.store = QStringLiteral("总仓");
    h.remark = QStringLiteral("三月进货");
    h.paid = paid;
    h.discount = discount;
    return h;
}

double DocumentTest::num(const QString& sql, const SqlParams& params) {
    return scalar(sql, params).toDouble();
}

QString DocumentTest::text(const QString& sql, const SqlParams& params) {
    return scalar(sql, params).toString();
}

// Views are skipped and each row becomes its cells joined by '|', so two snapshots compare equal
// only when every table holds the same rows in the same order.
QMap<QString, QStringList> DocumentTest::snapshot() {
    QMap<QString, QStringList> all;
    for (const QString& name : db().tableAndViewNames()) {
        if (!db().isTable(name)) continue;
        DataSet rows(&db(), QStringLiteral("select * from ") + name);
        rows.open();
        QStringList lines;
        for (int r = 0; r < rows.recordCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < rows.fieldNames().size(); ++c)
                cells << rows.fieldAt(r, c).asString();
            lines << cells.join(QLatin1Char('|'));
        }
        all.insert(name, lines);
    }
    return all;
}
