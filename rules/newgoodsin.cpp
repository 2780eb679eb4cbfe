/*
 * Posts a paid cash purchase of one goods line inside one transaction. post hands steps to a
 * PostingFrame, and the goods function supplies the goods id inside it. steps raises stock, the
 * supplier's payable, the purchase running totals and pack prices. It then opens or grows the
 * supplier's purchase document of the day, writes or grows its settlement and cash-book rows, and
 * takes the amount out of the cash account. Every stage adds the line's p × q, so 4 units at 2.5
 * add 10 throughout.
 */
#include "rules/newgoodsin.h"

#include "data/numbering.h"
#include "platform/format.h"
#include "rules/builtins.h"
#include "rules/money.h"
#include "rules/stockmodel.h"

namespace {

const QString kPurchase = QStringLiteral("购进入库");

} // namespace

PostingOutcome NewGoodsStockIn::post(Connection& con, const NewGoodsLine& line,
                                     const std::function<qint64()>& goods, const Progress& progress) const {
    PostingFrame frame;
    frame.failureMessage = QStringLiteral("入库失败！");
    // The lambda runs inside frame.run, so goods() is called within the same transaction, before
    // any step.
    frame.steps = [&](PostingContext& ctx) {
        const ProgressScope shown(progress, QStringLiteral("正在处理入库！请稍候..."));
        steps(ctx, goods(), line);
    };
    return frame.run(con);
}

void NewGoodsStockIn::steps(PostingContext& ctx, qint64 goodsid, const NewGoodsLine& in) const {
    const double p = in.price;
    const double q = in.quantity;
    // x is p × q to 6 places, e.g. 2.5 × 4 = 10. Several columns below instead add the unrounded p
    // × q to their stored figure and round the sum.
    const double x = RoundTo6(p * q);
    ctx.ywlx = kPurchase;
    // The operator is also recorded as the handler of this posting.
    ctx.jbrid = ctx.userid();

    StockBalance stock = StockBalance::ofGoods(ctx.con(), int(goodsid));
    StockBalance store = StockBalance::inWarehouse(ctx.con(), in.store, int(goodsid));
    // Total stock and warehouse stock are treated alike. An existing balance changes by q and p ×
    // q, with the value rounded to 2; a missing one starts at price p, quantity q and value x.
    for (StockBalance* balance : {&stock, &store}) {
        if (balance->exists())
            balance->change(q, p * q, ValueRounding::To2);
        else
            balance->create(RoundTo6(p), RoundTo6(q), x);
        balance->save();
    }

    // An empty supplier box uses the temporary supplier. A named supplier is passed to
    // EnsurePartner with the temporary supplier's class.
    const int companyid = EnsurePartner(
        ctx.con(), in.supplier.isEmpty() ? TemporarySupplier()
                                         : BuiltInPartner{in.supplier, TemporarySupplier().partnerClass, {}});
    ctx.companyid = companyid;
    TableRow partner = TableRow::find(ctx.con(), QStringLiteral("t_company_info"),
                                      QStringLiteral("companyid=:a"), {{QStringLiteral("a"), companyid}});
    const QString partnerName = partner.field(QStringLiteral("companyinfo")).asString();
    // The purchase is paid in full, so billed and settled both grow by p × q and the open column
    // is left untouched.
    if (partner.exists()) {
        partner.set(QStringLiteral("amountyf"), RoundTo6(p * q + partner.num(QStringLiteral("amountyf"))));
        partner.set(QStringLiteral("yfyjs"), RoundTo6(p * q + partner.num(QStringLiteral("yfyjs"))));
        partner.save();
    }

    const JxcColumns& family = JxcFamilyColumns(JxcFamily::Purchase);
    // A goods item without running totals gets them from this line alone. Otherwise quantity and
    // value grow in both the purchase columns and the overall columns, with values rounded to 2.
    TableRow jxc = RunningTotals(ctx.con(), int(goodsid));
    if (!jxc.exists()) {
        jxc.set(family.total, RoundTo6(q));
        jxc.set(family.amount, x);
        jxc.set(QStringLiteral("total"), RoundTo6(q));
        jxc.set(QStringLiteral("amount"), x);
    } else {
        jxc.add(family.total, q);
        jxc.set(family.amount, RoundTo2(p * q + jxc.num(family.amount)));
        jxc.add(QStringLiteral("total"), q);
        jxc.set(QStringLiteral("amount"), RoundTo2(p * q + jxc.num(QStringLiteral("amount"))));
    }
    jxc.save();

    // The pack price is posted with the average cost taken after the stock change above was saved.
    PostPackNo(ctx.con(), int(goodsid), NextPackNo(ctx.con(), int(goodsid)), stock.averageCost(), p);

    // One document per supplier and day: a later stock-in adds to the day's purchase receipt.
    TableRow header = TableRow::find(ctx.con(), QStringLiteral("t_bill_header"),
                                     QStringLiteral("companyid=:a and fsrq=:b and ywlx=:c"),
                                     {{QStringLiteral("a"), companyid},
                                      {QStringLiteral("b"), ctx.fsrq},
                                      {QStringLiteral("c"), kPurchase}});
    // newDocument decides both the header step below and, later, whether a cash-book row is
    // written fresh.
    const bool newDocument = !header.exists();
    if (newDocument) {
        ctx.appendHeader({{QStringLiteral("amount"), x}});
    } else {
        // Reusing the day's number makes the line, journal and cash book below land on the
        // existing document. Its amount grows by x, and its operator and dates are overwritten
        // with this posting's.
        ctx.useDocumentNumber(header.field(QStringLiteral("bseqid")).asInteger());
        header.set(QStringLiteral("amount"), header.num(QStringLiteral("amount")) + x);
        header.set(QStringLiteral("userid"), ctx.userid());
        header.set(QStringLiteral("fsrq"), ctx.fsrq);
        header.set(QStringLiteral("czrq"), ctx.fsrq);
        header.save();
    }
    // Read after the header step, so this is either the new document's number or the reused one.
    const int bseqid = ctx.documentNumber();

    ctx.appendLine({{QStringLiteral("goodsid"), goodsid},
                    {QStringLiteral("price"), RoundTo6(p)},
                    {QStringLiteral("total"), RoundTo6(q)},
                    {QStringLiteral("amount"), x},
                    {QStringLiteral("store"), in.store},
                    {QStringLiteral("bz"), in.remark}});

    // The journal row is found by document number. The first stock-in of the day writes it with a
    // new settlement number; later ones add p × q to amount, jsamount and yjs and leave wjs as it
    // was.
    TableRow journal = TableRow::find(ctx.con(), QStringLiteral("t_js_detail"), QStringLiteral("bseqid=:a"),
                                      {{QStringLiteral("a"), bseqid}});
    int jsbseqid = 0;
    if (!journal.exists()) {
        jsbseqid = ctx.settlementNumber();
        InsertRow(ctx.con(), QStringLiteral("t_js_detail"),
                  {{QStringLiteral("jslx"), QStringLiteral("应付")},
                   {QStringLiteral("ywlx"), kPurchase},
                   {QStringLiteral("bseqid"), bseqid},
                   {QStringLiteral("companyid"), companyid},
                   {QStringLiteral("companyinfo"), partnerName},
                   {QStringLiteral("amount"), x},
                   {QStringLiteral("jsamount"), x},
                   {QStringLiteral("yjs"), x},
                   {QStringLiteral("wjs"), 0.0},
                   {QStringLiteral("userid"), ctx.userid()},
                   {QStringLiteral("jbrid"), ctx.userid()},
                   {QStringLiteral("fsrq"), ctx.fsrq},
                   {QStringLiteral("czrq"), ctx.czrq},
                   {QStringLiteral("jsbseqid"), jsbseqid}});
    } else {
        // The existing settlement number is kept, so a cash-book row written below carries the
        // journal's number.
        jsbseqid = journal.field(QStringLiteral("jsbseqid")).asInteger();
        for (const char* column : {"amount", "jsamount", "yjs"})
            journal.set(QLatin1String(column), RoundTo6(p * q + journal.num(QLatin1String(column))));
        journal.set(QStringLiteral("userid"), ctx.userid());
        journal.set(QStringLiteral("jbrid"), ctx.userid());
        journal.set(QStringLiteral("fsrq"), ctx.fsrq);
        journal.set(QStringLiteral("czrq"), ctx.czrq);
        journal.save();
    }

    // The money paid goes through the cash book as it leaves the cash account, also when the day's document
    // was begun elsewhere without a payment.
    TableRow cashBook = TableRow::find(ctx.con(), QStringLiteral("t_sz_detail"), QStringLiteral("bseqid=:a"),
                                       {{QStringLiteral("a"), bseqid}});
    // A new document always gets a cash-book row. An existing one gets a row only when it has none
    // yet; otherwise its zc and amount grow by p × q.
    if (newDocument || !cashBook.exists()) {
        InsertRow(ctx.con(), QStringLiteral("t_sz_detail"),
                  {{QStringLiteral("szlb"), QStringLiteral("支出")},
                   {QStringLiteral("szxm"), QStringLiteral("支付货款")},
                   {QStringLiteral("jsbseqid"), jsbseqid},
                   {QStringLiteral("companyid"), companyid},
                   {QStringLiteral("zc"), x},
                   {QStringLiteral("zczh"), kCashAccount},
                   {QStringLiteral("jsfs"), QString(QLatin1String(""))},
                   {QStringLiteral("jbrid"), ctx.userid()},
                   {QStringLiteral("amount"), x},
                   {QStringLiteral("bseqid"), bseqid},
                   {QStringLiteral("yhje"), 0.0},
                   {QStringLiteral("userid"), ctx.userid()},
                   {QStringLiteral("fsrq"), ctx.fsrq},
                   {QStringLiteral("kprq"), ctx.fsrq},
                   {QStringLiteral("bz"), in.remark}});
    } else {
        cashBook.set(QStringLiteral("zc"), RoundTo6(p * q + cashBook.num(QStringLiteral("zc"))));
        cashBook.set(QStringLiteral("jbrid"), ctx.userid());
        cashBook.set(QStringLiteral("amount"), RoundTo6(p * q + cashBook.num(QStringLiteral("amount"))));
        cashBook.set(QStringLiteral("userid"), ctx.userid());
        cashBook.set(QStringLiteral("fsrq"), ctx.fsrq);
        cashBook.set(QStringLiteral("kprq"), ctx.fsrq);
        cashBook.save();
    }

    // The empty name books on the cash account, made if missing, which matches the zczh written
    // above.
    BookOnAccount(ctx.con(), QString(), MoneyFlow::Out, x);
}
