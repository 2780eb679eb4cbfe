// Posting a 20-line purchase receipt, and a 20-line retail ticket with a member's card, in a year of a shop
// (100,000 goods, 1,000,000 ledger lines), through the posting engine and as the bare sqlite3 statements the
// same posting makes, each in one transaction on the same connection, so both share one page cache. The ratio
// is what the engine costs on top of the database work.
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <cmath>
#include <sqlite3.h>

#include "data/f_dm.h"
#include "platform/database.h"
#include "platform/format.h"
#include "rules/goodsin.h"
#include "rules/retailsale.h"
#include "support/bare.h"
#include "support/ratio.h"
#include "support/shopdata.h"

namespace {

// Both fillWorkTable and fillTicket put exactly this many rows in the work table; fillTicket keeps
// scanning until that many inserts have actually added a row.
constexpr int kDocumentLines = 20;

// Built once and shared by all four benchmarks: the shop's copy is opened on t_dm->con1, and db is
// that connection's raw handle, so the engine and the bare statements read and write the same file
// through the same page cache.
struct Fixture {
    Fixture() : shop(shopdata::GenerateShop()), copy(shop) {
        t_dm = new Tt_dm();
        t_dm->con1.open(copy.path());
        db = t_dm->con1.handle();
        // Whole-ticket points on, as a shop with members keeps them.
        BareExec(db, "insert into t_jbsz (ZHENGDAN,ZHENGDANJIFEN,ZHENGDANBEISHU,DANPIN) values (1,10,1,0)");
    }
    shopdata::Shop shop;
    shopdata::ShopCopy copy;
    sqlite3* db = nullptr;
    // Advanced by both fillWorkTable and fillTicket, so purchase receipts and tickets draw from
    // one count; it picks a receipt's goods and a ticket's member card.
    int round = 0;
    // Position in scannedGoods, advanced once per attempted scan, including goods skipped because
    // the till's warehouse has none.
    int scans = 0;
};

// Function-local static: the first call builds the shop, and main makes that call before any
// benchmark so generation is never timed.
Fixture& fixture() {
    static Fixture f;
    return f;
}

// Twenty different goods spread over the catalogue, new ones each round, entered as the document window does.
void fillWorkTable(Fixture& f) {
    // Copies name, spec, unit and purchase price ckjj from the catalogue; ?2 is the quantity and
    // amount is round(ckjj*quantity, 6). A goodsid not in t_goods_info adds no row.
    BareStatement add(
        f.db, "insert into t_buy_rk (goodsid,goods,spec,unit,price,total,amount) "
              "select goodsid,goods,spec,unit,ckjj,?2,round(ckjj*?2,6) from t_goods_info where goodsid=?1");
    // One transaction for the 20 inserts, so filling stays cheap; it runs with timing paused
    // anyway.
    BareExec(f.db, "begin");
    for (int k = 0; k < kDocumentLines; ++k) {
        // Steps through the catalogue by 104729 modulo the goods count, giving ids 1..goods;
        // qint64 keeps the product from overflowing int after about a thousand rounds. With
        // 100,000 goods, round 0 gives 1, 4730, 9459, …, and round 1 starts at 94581. Ids stay
        // distinct while the goods count shares no factor with 104729.
        const int g = 1 + int((qint64(f.round) * kDocumentLines + k) * 104729 % f.shop.size.goods);
        // Quantities cycle 6, 12, …, 48 over k.
        add.bind(1, g).bind(2, double(6 * (1 + k % 8))).run();
    }
    BareExec(f.db, "commit");
    // The next document starts twenty positions further along, so no round repeats the previous
    // round's goods.
    ++f.round;
}

// Header of the receipt: the first supplier, staff member and warehouse. paid is whatever
// FooterAmount gives for t_buy_rk, so it must be built after fillWorkTable has filled the table.
DocumentHeader documentHeader(const Fixture& f) {
    DocumentHeader h;
    h.partner = f.shop.suppliers[0];
    h.handler = f.shop.staff[0];
    h.store = f.shop.warehouses[0];
    h.remark = QStringLiteral("补货");
    h.paid = FooterAmount(t_dm->con1, QStringLiteral("t_buy_rk"));
    return h;
}

// Only posting.post is timed; filling the work table and building the header run with timing
// paused. A failed posting marks the run with the outcome's message and detail and the loop goes
// on.
void BM_PostingEngine(benchmark::State& state) {
    Fixture& f = fixture();
    // The purchase posting is looked up once and reused for every iteration.
    const PostingKind& posting = GoodsInPosting(GoodsInKind::Purchase);
    for (auto _ : state) {
        state.PauseTiming();
        fillWorkTable(f);
        const DocumentHeader h = documentHeader(f);
        state.ResumeTiming();
        const PostingOutcome r = posting.post(t_dm->con1, h);
        if (!r.posted()) state.SkipWithError((r.message + QLatin1Char(' ') + r.detail).toUtf8().constData());
    }
}

// The largest number of a numbering source plus 1, as the program draws its numbers.
qint64 NextFrom(BareStatement& max) {
    max.step();
    const qint64 n = max.integer(0) + 1;
    max.reset();
    return n;
}

// The same reads and writes in the same order, straight on sqlite3 with prepared statements and typed
// columns.
struct BarePosting {
    // Every statement is prepared here, once. BM_BareSqlite builds the object before its loop, so
    // none of this preparation is timed. The initializers use the constructor's db parameter.
    explicit BarePosting(sqlite3* db)
        : db(db), store(db, "select 1 from t_store_info where store=? limit 1"),
          partner(db, "select companyid from t_company_info where companyinfo=? limit 1"),
          handler(db, "select userid from t_user_info_detail where name=? limit 1"),
          footer(db, "select amount from t_buy_rk"), any(db, "select 1 from t_buy_rk limit 1"),
          lines(db, "select goodsid,price,total,amount,goods from t_buy_rk"),
          bseqid(db, "select max(bseqid) from t_bseqid"),
          jsbseqid(db, "select max(jsbseqid) from t_js_bseqid"),
          goods(db, "select goods,bz,jjtc,dpjfqy,dpjf from t_goods_info where goodsid=? limit 1"),
          counter(db, "select packno from t_packno where goodsid=?"),
          stockGet(db, "select rowid,total,amount from t_stock where goodsid=? limit 1"),
          stockSet(db, "update t_stock set total=?,amount=?,price=? where rowid=?"),
          storeGet(db, "select rowid,total,amount from t_store where store=? and goodsid=? limit 1"),
          storeSet(db, "update t_store set total=?,amount=?,price=? where rowid=?"),
          jxcGet(db, "select rowid,totalcg,amountcg,total,amount from t_jxc where goodsid=? limit 1"),
          jxcSet(db, "update t_jxc set totalcg=?,amountcg=?,total=?,amount=? where rowid=?"),
          line(db, "insert into t_bill_detail "
                   "(bseqid,ywlx,companyid,userid,jbrid,fsrq,czrq,tjyf,goodsid,price,total,"
                   "amount,store,bz) values (?,'购进入库',?,?,?,?,?,?,?,?,?,?,?,?)"),
          packGet(db, "select rowid,zdjj,zgjj from t_packno where goodsid=? limit 1"),
          packSet(db, "update t_packno set packno=?,zjjj=?,zdjj=?,zgjj=?,pjcb=? where rowid=?"),
          header(
              db,
              "insert into t_bill_header (bseqid,ywlx,companyid,userid,jbrid,fsrq,czrq,amount,yjs,wjs,yhje,"
              "store,bz) values (?,'购进入库',?,?,?,?,?,?,?,?,?,?,?)"),
          companyGet(db, "select rowid,amountyf,yfyjs,yfwjs from t_company_info where companyid=? limit 1"),
          companySet(db, "update t_company_info set amountyf=?,yfyjs=?,yfwjs=? where rowid=?"),
          journal(
              db,
              "insert into t_js_detail (jsbseqid,jslx,ywlx,bseqid,companyid,companyinfo,amount,jsamount,yhje,"
              "yjs,wjs,userid,jbrid,fsrq,czrq,bz) values (?,'应付','购进入库',?,?,?,?,?,?,?,?,?,?,?,?,?)"),
          cashBook(
              db,
              "insert into t_sz_detail (szlb,szxm,jsbseqid,companyid,zc,zczh,jsfs,jbrid,amount,bseqid,yhje,"
              "userid,fsrq,kprq,bz) values ('支出','支付货款',?,?,?,'现金','',?,?,?,?,?,?,?,?)"),
          accountGet(db, "select rowid,zc,amount from t_yh_detail where yhname='现金' limit 1"),
          accountSet(db, "update t_yh_detail set zc=?,amount=? where rowid=?"),
          empty(db, "delete from t_buy_rk") {}

    // Mirrors the engine's order. It checks the work table is non-empty, looks up store, supplier
    // and handler, and reads the footer, all before any transaction. Inside one immediate
    // transaction it then updates stock, warehouse stock, the jxc row, the bill line and the price
    // record for each line. After that come the header, the supplier's balance, the settlement
    // journal, the cash book and the cash account. Emptying the work table is the last step before
    // commit.
    void post(const DocumentHeader& h) {
        // Fixed business date, operation time and month (tjyf), so every bare posting carries the
        // same dates.
        const QByteArray fsrq("2024-12-31 00:00:00"), czrq("2024-12-31 10:00:00"), tjyf("2024-12");
        const QByteArray storeName = h.store.toUtf8(), partnerName = h.partner.toUtf8(),
                         remark = h.remark.toUtf8();
        // An empty work table returns before any transaction starts, so nothing is written.
        if (!any.step()) return;
        any.reset();
        // The warehouse row is only checked for, never read, to match the engine's reads.
        store.bind(1, storeName).run();
        partner.bind(1, partnerName).step();
        const qint64 companyid = partner.integer(0);
        partner.reset();
        handler.bind(1, h.handler.toUtf8()).step();
        const qint64 jbrid = handler.integer(0);
        handler.reset();
        // Every footer amount is read and kept from being optimised away, as a footer total would
        // read them.
        while (footer.step())
            benchmark::DoNotOptimize(footer.real(0));
        footer.reset();

        // begin immediate takes the write lock at the start rather than at the first update.
        BareExec(db, "begin immediate");
        // y is the document total over lines whose goods exist. n is the bill number, drawn on the
        // first such line and then shared by every line and the header.
        double y = 0;
        qint64 n = 0;
        while (lines.step()) {
            const qint64 g = lines.integer(0);
            const double p = lines.real(1), q = lines.real(2), a = lines.real(3);
            benchmark::DoNotOptimize(lines.text(4)); // the wait box shows the goods
            goods.bind(1, g);
            const bool found = goods.step();
            // The goods remark is copied to bytes before reset, because it is bound later into the
            // bill line.
            const QByteArray bz = found ? goods.text(1).toUtf8() : QByteArray();
            goods.reset();
            // A line whose goods are missing from the catalogue is skipped entirely: no total, no
            // stock change, no bill line.
            if (!found) continue;
            y += a;
            counter.bind(1, g);
            // The counter is the existing packno plus 1, or 1 when the goods have no t_packno row.
            const qint64 pack = counter.step() ? counter.integer(0) + 1 : 1;
            counter.reset();

            stockGet.bind(1, g).step();
            // Incoming quantity and amount are added to the stock row. Price becomes the average
            // amount/total to 6 places, or 0 when the total is 0. Example: 10 units worth 50 plus
            // 6 worth 36 gives 16 worth 86, price 5.375.
            const double total = stockGet.real(1) + q, amount = stockGet.real(2) + a;
            stockSet.bind(1, total).bind(2, amount).bind(3, total != 0 ? RoundTo6(amount / total) : 0.0);
            // The rowid is bound before reset, because reset makes the row's columns unreadable;
            // the update runs after the select is released.
            stockSet.bind(4, stockGet.integer(0));
            stockGet.reset();
            stockSet.run();
            // The same average-price update for this goods in the document's warehouse.
            storeGet.bind(1, storeName).bind(2, g).step();
            const double st = storeGet.real(1) + q, sa = storeGet.real(2) + a;
            storeSet.bind(1, st)
                .bind(2, sa)
                .bind(3, st != 0 ? RoundTo6(sa / st) : 0.0)
                .bind(4, storeGet.integer(0));
            storeGet.reset();
            storeSet.run();
            jxcGet.bind(1, g).step();
            // The purchase totals (totalcg, amountcg) and the running total and amount all rise by
            // the line's quantity and amount.
            jxcSet.bind(1, jxcGet.real(1) + q)
                .bind(2, jxcGet.real(2) + a)
                .bind(3, jxcGet.real(3) + q)
                .bind(4, jxcGet.real(4) + a)
                .bind(5, jxcGet.integer(0));
            jxcGet.reset();
            jxcSet.run();

            if (n == 0) n = NextFrom(bseqid);
            // userid is always 1 here; the handler's id fills jbrid.
            line.bind(1, n)
                .bind(2, companyid)
                .bind(3, 1)
                .bind(4, jbrid)
                .bind(5, fsrq)
                .bind(6, czrq)
                .bind(7, tjyf);
            line.bind(8, g).bind(9, p).bind(10, q).bind(11, a).bind(12, storeName).bind(13, bz).run();

            packGet.bind(1, g).step();
            // The lowest and highest purchase prices widen to include this line's price; a NULL
            // takes the price itself. Example: 4 and 7 with price 8 give 4 and 8.
            const double low = packGet.isNull(1) || packGet.real(1) > p ? p : packGet.real(1);
            const double high = packGet.isNull(2) || packGet.real(2) < p ? p : packGet.real(2);
            packSet.bind(1, pack).bind(2, p).bind(3, low).bind(4, high);
            // The average cost pjcb reuses the stock-wide totals computed above, not the
            // warehouse's.
            packSet.bind(5, total != 0 ? RoundTo6(amount / total) : 0.0).bind(6, packGet.integer(0));
            packGet.reset();
            packSet.run();
        }
        lines.reset();

        const double paid = h.paid;
        // The header records amount y, paid yjs, unpaid wjs = y − paid, and discount yhje 0.
        header.bind(1, n).bind(2, companyid).bind(3, 1).bind(4, jbrid).bind(5, fsrq).bind(6, czrq).bind(7, y);
        header.bind(8, paid).bind(9, y - paid).bind(10, 0.0).bind(11, storeName).bind(12, remark).run();
        companyGet.bind(1, companyid).step();
        // The supplier's payable, paid and unpaid balances grow by y, paid and y − paid.
        companySet.bind(1, companyGet.real(1) + y)
            .bind(2, companyGet.real(2) + paid)
            .bind(3, companyGet.real(3) + (y - paid))
            .bind(4, companyGet.integer(0));
        companyGet.reset();
        companySet.run();
        // One settlement number serves both the journal row and the cash-book row.
        const qint64 js = NextFrom(jsbseqid);
        journal.bind(1, js)
            .bind(2, n)
            .bind(3, companyid)
            .bind(4, partnerName)
            .bind(5, y)
            .bind(6, paid)
            .bind(7, 0.0);
        journal.bind(8, paid).bind(9, y - paid).bind(10, 1).bind(11, jbrid).bind(12, fsrq).bind(13, czrq);
        journal.bind(14, remark).run();
        // The cash book gets zc = paid, amount = y and bseqid = n; the payment account and method
        // are literals in the statement.
        cashBook.bind(1, js)
            .bind(2, companyid)
            .bind(3, paid)
            .bind(4, jbrid)
            .bind(5, y)
            .bind(6, n)
            .bind(7, 0.0);
        cashBook.bind(8, 1).bind(9, fsrq).bind(10, czrq).bind(11, remark).run();
        accountGet.step();
        // The account row named in accountGet's statement records paid as spent and loses it from
        // its balance.
        accountSet.bind(1, accountGet.real(1) + paid)
            .bind(2, accountGet.real(2) - paid)
            .bind(3, accountGet.integer(0));
        accountGet.reset();
        accountSet.run();
        // The work table is emptied inside the transaction, so the commit leaves it clean for the
        // next fillWorkTable.
        empty.run();
        BareExec(db, "commit");
    }

    sqlite3* db;
    BareStatement store, partner, handler, footer, any, lines, bseqid, jsbseqid, goods, counter, stockGet,
        stockSet, storeGet, storeSet, jxcGet, jxcSet, line, packGet, packSet, header, companyGet, companySet,
        journal, cashBook, accountGet, accountSet, empty;
};

// Same untimed filling and header as BM_PostingEngine. Each round still takes new goods, because
// round keeps advancing.
void BM_BareSqlite(benchmark::State& state) {
    Fixture& f = fixture();
    BarePosting bare(f.db);
    for (auto _ : state) {
        state.PauseTiming();
        fillWorkTable(f);
        const DocumentHeader h = documentHeader(f);
        state.ResumeTiming();
        bare.post(h);
    }
}

// A 20-line ticket at a till with a member's card, new goods each round, as the counter's scans leave it.
QString fillTicket(Fixture& f) {
    // Goods the till's warehouse holds at least one of, as a scan requires.
    BareStatement add(f.db, "insert into t_sale (goodsid,goods,spec,unit,store,price,total,amount,dpzk) "
                            "select goodsid,goods,spec,unit,?3,cksj,?2,round(cksj*?2,6),100 from t_goods_info "
                            "where goodsid=?1 and exists "
                            "(select 1 from t_store where store=?3 and goodsid=?1 and total>=1)");
    // The second warehouse when the shop has one (QList::value falls back to the first).
    const QString till = f.shop.warehouses.value(1, f.shop.warehouses[0]);
    BareExec(f.db, "begin");
    // k counts attempts and drives the quantity; added counts only inserts that passed the stock
    // check, as sqlite3_changes reports 1 or 0 for each.
    for (int k = 0, added = 0; added < kDocumentLines; ++k) {
        const int g = f.shop.scannedGoods(f.scans++);
        // Quantities cycle 1, 2, 3 over attempts.
        add.bind(1, g).bind(2, double(1 + k % 3)).bind(3, till).run();
        added += sqlite3_changes(f.db);
    }
    BareExec(f.db, "commit");
    ++f.round;
    // The card is numbered 1 + (round·37 mod members), in 1..members, with round already advanced.
    // Example: round 3 and 1,000 members give card 112.
    return shopdata::Shop::memberCard(1 + f.round * 37 % f.shop.size.members);
}

// Paid exactly in cash, with a 95 % discount on the whole ticket.
RetailPayment ticketPayment() {
    // Both due and received are the footer total at 95 %, rounded to cents. Example: 200.37 gives
    // 190.35. Change, bank card and wallet keep their defaults.
    RetailPayment pay;
    pay.discount = 95;
    pay.total = FooterAmount(t_dm->con1, QStringLiteral("t_sale"));
    pay.due = pay.received = RoundTo2(pay.total * 95 / 100);
    return pay;
}

// Ticket and payment are prepared untimed. Unlike the purchase benchmark, the first failed sale
// stops the loop.
void BM_RetailSale(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        const QString card = fillTicket(f);
        const RetailPayment pay = ticketPayment();
        state.ResumeTiming();
        const PostingOutcome r =
            PostRetailSale(t_dm->con1, pay, {card, f.shop.staff[0], QStringLiteral("会员"), QDate()});
        if (!r.posted()) {
            state.SkipWithError((r.message + QLatin1Char(' ') + r.detail).toUtf8().constData());
            break;
        }
    }
}

// The retail sale's reads and writes in the same order on bare sqlite3.
struct BareSale {
    explicit BareSale(sqlite3* db)
        : db(db), any(db, "select 1 from t_sale limit 1"),
          walkIn(db, "select companyid from t_company_info where companyinfo='散客' limit 1"),
          handler(db, "select userid from t_user_info_detail where name=? limit 1"),
          member(db, "select memberid from t_member where card=? limit 1"),
          perItem(db, "select DANPINBEISHU from t_jbsz where DANPIN=1 limit 1"),
          wholeTicket(db, "select ZHENGDANJIFEN,ZHENGDANBEISHU from t_jbsz where ZHENGDAN=1 limit 1"),
          lines(db, "select goodsid,store,price,total,amount,bz,goods from t_sale"),
          bseqid(db, "select max(bseqid) from t_bseqid"),
          goods(db, "select goods,bz,jjtc,dpjfqy,dpjf from t_goods_info where goodsid=? limit 1"),
          counter(db, "select packthno from t_packthno where goodsid=? limit 1"),
          storeGet(db, "select rowid,total,amount,price from t_store where store=? and goodsid=? limit 1"),
          storeSet(db, "update t_store set total=?,amount=?,price=? where rowid=?"),
          stockGet(db, "select rowid,total,amount from t_stock where goodsid=? limit 1"),
          stockSet(db, "update t_stock set total=?,amount=?,price=? where rowid=?"),
          jxcGet(db, "select rowid,totalls,amountls,total,amount,lsml from t_jxc where goodsid=? limit 1"),
          jxcSet(db, "update t_jxc set totalls=?,amountls=?,total=?,amount=?,lsml=?,lsmll=? where rowid=?"),
          line(db, "insert into t_bill_detail (bseqid,ywlx,companyid,userid,fsrq,czrq,tjyf,goodsid,price,total,"
                   "amount,memberid,cxyid,cb,ml,mll,store,jjtc,bz,jfbs) "
                   "values (?,'零售出库',?,1,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
          packGet(db, "select rowid from t_packthno where goodsid=? limit 1"),
          packSet(db, "update t_packthno set packthno=?,pjcb=? where rowid=?"),
          header(db, "insert into t_bill_header (bseqid,ywlx,companyid,userid,fsrq,czrq,zdzk,zkje,card,amount,"
                     "yjs,wjs,yhje,mlje,xjje,ylje,czje,ssje,zlje,jbrid,store,kdsl,bz,jfamount) "
                     "values (?,'零售出库',?,1,?,?,?,?,?,?,?,0,0,?,?,?,?,?,?,?,'',1,?,?)"),
          memberGet(db, "select rowid,xfcs,jf,dzqb from t_member where card=? limit 1"),
          memberSet(db, "update t_member set xfcs=?,jf=?,dzqb=? where rowid=?"),
          memberLedger(db, "insert into t_member_gz (card,cznr,amount,xfjf,xfqb,fsrq,userid,bseqid,bz) "
                           "values (?,'零售出库',?,?,?,?,1,?,?)"),
          empty(db, "delete from t_sale") {}

    void post(const RetailPayment& pay, const QString& cardText, const QString& salesperson) {
        const QByteArray fsrq("2024-12-31 00:00:00"), czrq("2024-12-31 10:00:00"), tjyf("2024-12");
        const QByteArray card = cardText.toUtf8(), remark("会员");
        // Here the transaction starts before the emptiness check, so an empty ticket rolls back.
        BareExec(db, "begin immediate");
        if (!any.step()) {
            BareExec(db, "rollback");
            return;
        }
        any.reset();
        walkIn.step();
        const qint64 companyid = walkIn.integer(0);
        walkIn.reset();
        handler.bind(1, salesperson.toUtf8());
        // A salesperson not found gives cxyid 0.
        const qint64 cxyid = handler.step() ? handler.integer(0) : 0;
        handler.reset();
        member.bind(1, card).step();
        const qint64 memberid = member.integer(0);
        member.reset();
        // The per-item points setting is only read, as the engine reads it. The whole-ticket row
        // the fixture inserted gives divisor 10 and factor 1.
        perItem.run();
        wholeTicket.step();
        const double divisor = wholeTicket.real(0), factor = wholeTicket.real(1);
        wholeTicket.reset();

        double sum = 0, nonEarning = 0;
        qint64 n = 0;
        while (lines.step()) {
            const qint64 g = lines.integer(0);
            const QByteArray store = lines.text(1).toUtf8();
            // d is the line amount after the ticket discount. Example: 30 at 95 % is 28.5. It
            // enters sum before the goods check, so lines with missing goods still count toward
            // the ticket amount.
            const double q = lines.real(3), d = pay.discount * lines.real(4) / 100;
            benchmark::DoNotOptimize(lines.text(6)); // the wait box shows the goods
            sum += RoundTo6(d);
            goods.bind(1, g);
            if (!goods.step()) {
                goods.reset();
                continue;
            }
            const double jjtc = goods.real(2);
            // Goods whose dpjfqy is 0 earn no points; their discounted amount goes to nonEarning.
            const bool earns = goods.integer(3) != 0;
            goods.reset();
            if (!earns) nonEarning += d;
            counter.bind(1, g);
            const qint64 pack = counter.step() ? counter.integer(0) + 1 : 1;
            counter.reset();

            storeGet.bind(1, store).bind(2, g).step();
            const double c = storeGet.real(3);
            // Cost c is the warehouse's average price. The sold quantity leaves the warehouse, and
            // the amount falls by q·c.
            const double st = storeGet.real(1) - q, sa = RoundTo6(storeGet.real(2) - q * c);
            storeSet.bind(1, st).bind(2, sa).bind(3, st != 0 ? RoundTo6(sa / st) : 0.0);
            storeSet.bind(4, storeGet.integer(0));
            storeGet.reset();
            storeSet.run();
            stockGet.bind(1, g).step();
            // Stock-wide figures also fall by q·c at the warehouse's cost. The new average avg
            // later becomes the price record's pjcb.
            const double total = stockGet.real(1) - q, amount = RoundTo6(stockGet.real(2) - q * c);
            const double avg = total != 0 ? RoundTo6(amount / total) : 0.0;
            stockSet.bind(1, total).bind(2, amount).bind(3, avg).bind(4, stockGet.integer(0));
            stockGet.reset();
            stockSet.run();
            jxcGet.bind(1, g).step();
            // The retail margin lsml grows by d − q·c. Its percentage lsmll is 0 when the margin
            // is 0, 100 when sales are 0, and otherwise lsml/amountls·100. Example: 12 on 48 gives
            // 25.
            const double lsml = jxcGet.real(5) + d - q * c, amountls = jxcGet.real(2) + d;
            jxcSet.bind(1, jxcGet.real(1) + q)
                .bind(2, amountls)
                .bind(3, jxcGet.real(3) - q)
                .bind(4, RoundTo6(jxcGet.real(4) - q * c))
                .bind(5, lsml)
                .bind(6, lsml == 0 ? 0.0 : amountls == 0 ? 100.0 : RoundTo6(lsml / amountls * 100))
                .bind(7, jxcGet.integer(0));
            jxcGet.reset();
            jxcSet.run();

            if (n == 0) n = NextFrom(bseqid);
            // Example: quantity 2 at cost 10 sold for 28.5 gives cost 20, margin 8.5, and margin
            // rate 29.824561.
            const double ml = RoundTo6(d - q * c);
            line.bind(1, n).bind(2, companyid).bind(3, fsrq).bind(4, czrq).bind(5, tjyf).bind(6, g);
            line.bind(7, pay.discount * lines.real(2) / 100).bind(8, q).bind(9, d).bind(10, memberid);
            line.bind(11, cxyid).bind(12, RoundTo6(q * c)).bind(13, ml);
            line.bind(14, ml == 0 ? 0.0 : d == 0 ? 100.0 : RoundTo6(ml / d * 100)).bind(15, store);
            // The bill line stores commission jjtc·q, the ticket line's remark, and whether the
            // goods earn points.
            line.bind(16, RoundTo6(jjtc * q)).bind(17, lines.text(5)).bind(18, earns ? 1 : 0).run();

            packGet.bind(1, g).step();
            packSet.bind(1, pack).bind(2, avg).bind(3, packGet.integer(0));
            packGet.reset();
            packSet.run();
        }
        lines.reset();

        // Points are whole multiples of the divisor, times the factor, and 0 when no divisor is
        // set. Example: sum 187.5, nonEarning 20 and divisor 10 give trunc(16.75)·1 = 16.
        const double points = divisor > 0 ? RoundTo2(std::trunc((sum - nonEarning) / divisor) * factor) : 0.0;
        header.bind(1, n).bind(2, companyid).bind(3, fsrq).bind(4, czrq).bind(5, pay.discount);
        // By position, mlje takes rounding, xjje received − change, ylje bankCard, czje wallet,
        // ssje received, zlje change and jbrid the salesperson. wjs and yhje are literal 0 and
        // store is ''.
        header.bind(6, RoundTo6(pay.total - pay.due)).bind(7, card).bind(8, sum).bind(9, sum);
        header.bind(10, pay.rounding).bind(11, pay.received - pay.change).bind(12, pay.bankCard);
        header.bind(13, pay.wallet).bind(14, pay.received).bind(15, pay.change).bind(16, cxyid);
        header.bind(17, remark).bind(18, points).run();
        memberGet.bind(1, card).step();
        // The member's visit count rises by one, points by this ticket's points, and the wallet
        // falls by what it paid.
        memberSet.bind(1, memberGet.integer(1) + 1)
            .bind(2, RoundTo6(memberGet.real(2) + points))
            .bind(3, RoundTo6(memberGet.real(3) - pay.wallet))
            .bind(4, memberGet.integer(0));
        memberGet.reset();
        memberSet.run();
        // The ledger line takes the operation time czrq as its date.
        memberLedger.bind(1, card).bind(2, sum).bind(3, points).bind(4, 0.0 - pay.wallet).bind(5, czrq);
        memberLedger.bind(6, n).bind(7, remark).run();
        empty.run();
        BareExec(db, "commit");
    }

    sqlite3* db;
    BareStatement any, walkIn, handler, member, perItem, wholeTicket, lines, bseqid, goods, counter, storeGet,
        storeSet, stockGet, stockSet, jxcGet, jxcSet, line, packGet, packSet, header, memberGet, memberSet,
        memberLedger, empty;
};

// The statements are prepared before the loop, so only post is timed.
void BM_BareRetailSale(benchmark::State& state) {
    Fixture& f = fixture();
    BareSale bare(f.db);
    for (auto _ : state) {
        state.PauseTiming();
        const QString card = fillTicket(f);
        const RetailPayment pay = ticketPayment();
        state.ResumeTiming();
        bare.post(pay, card, f.shop.staff[0]);
    }
}

BENCHMARK(BM_PostingEngine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RetailSale)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareRetailSale)->Unit(benchmark::kMillisecond);

} // namespace

// Without a display, Qt draws offscreen unless the caller chose a platform. fixture() runs before
// the ratios are set up, so building the shop is in no benchmark's time. RunWithRatios' result is
// the exit status.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // the generator draws the goods photos
    fixture();
    RatioReporter reporter(
        {{"Posting a 20-line purchase receipt", "BM_PostingEngine", "BM_BareSqlite", 1.5},
         {"Posting a 20-line retail ticket with a member", "BM_RetailSale", "BM_BareRetailSale", 1.5}});
    return RunWithRatios(argc, argv, reporter);
}
