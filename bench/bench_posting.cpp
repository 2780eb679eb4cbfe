// Posting a 20-line purchase receipt on a database of 100,000 goods and 1,000,000 posted lines, through the
// posting engine and as the bare sqlite3 statements the same posting makes, each in one transaction. The
// ratio shows what the engine costs on top of the database work.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <sqlite3.h>
#include <string>

#include "data/f_dm.h"
#include "data/upgrade.h"
#include "platform/database.h"
#include "platform/format.h"
#include "rules/delivered.h"
#include "rules/goodsin.h"

namespace {

constexpr int kGoods = 100000;
constexpr int kLines = 1000000;
constexpr int kLinesPerHeader = 5;
constexpr int kDocumentLines = 20;

void check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
        std::abort();
    }
}

struct Statement {
    Statement(sqlite3* db, const char* sql) : db(db) {
        check(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), db, sql);
    }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement& i(int n, qint64 v) { return sqlite3_bind_int64(stmt, n, v), *this; }
    Statement& d(int n, double v) { return sqlite3_bind_double(stmt, n, v), *this; }
    Statement& t(int n, const QByteArray& v) {
        return sqlite3_bind_text(stmt, n, v.constData(), int(v.size()), SQLITE_TRANSIENT), *this;
    }
    Statement& null(int n) { return sqlite3_bind_null(stmt, n), *this; }
    bool row() {
        const int rc = sqlite3_step(stmt);
        check(rc, db, sqlite3_sql(stmt));
        return rc == SQLITE_ROW;
    }
    void run() {
        while (row()) {
        }
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    void done() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
    double col(int n) const { return sqlite3_column_double(stmt, n); }
    qint64 integer(int n) const { return sqlite3_column_int64(stmt, n); }
    bool isNull(int n) const { return sqlite3_column_type(stmt, n) == SQLITE_NULL; }
    sqlite3* db;
    sqlite3_stmt* stmt = nullptr;
};

void exec(sqlite3* db, const char* sql) {
    check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db, sql);
}

QString benchDatabase() {
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/bench-data");
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/posting.db");
    if (QFile::exists(path)) return path;
    std::printf("Generating %d goods and %d posted lines once into %s ...\n", kGoods, kLines,
                qPrintable(path));
    const QString building = path + QStringLiteral(".building");
    for (const QString& f : {building, building + QStringLiteral("-wal"), building + QStringLiteral("-shm")})
        QFile::remove(f);
    CreateDeliveredDatabase(building);
    UpgradeDatabase(building); // the columns the postings write, as on a customer's file
    t_dm->closeAll();
    t_dm->con1.close();

    sqlite3* db = nullptr;
    check(sqlite3_open_v2(building.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), db, "open");
    exec(db, "pragma synchronous=off");
    exec(db, "begin");
    exec(db, "insert into t_store_info (store,ParentName,IsBase) values ('全部','',1),('总仓','全部',0)");
    exec(db, "insert into t_kh_class (khmc,ParentName,IsBase) values ('全部','',1),('供应商','全部',0)");
    exec(db, "insert into t_company_info (companyid,companyinfo,khmc,pym,amountyf,yfyjs,yfwjs) "
             "values (1,'宏达批发','供应商','hdpf',0,0,0)");
    exec(db, "insert into t_yh_detail (yhname,qcje,sr,zc,amount) values ('现金',0,0,0,0)");
    {
        Statement goods(db, "insert into t_goods_info (goodsid,goods,pym,class,unit,tm,cksj,bz) "
                            "values (?,?,?,'饮料','瓶',?,?,'')");
        Statement stock(db, "insert into t_stock (goodsid,total,amount,price) values (?,100,250,2.5)");
        Statement store(
            db, "insert into t_store (store,goodsid,total,amount,price) values ('总仓',?,100,250,2.5)");
        Statement jxc(db,
                      "insert into t_jxc (goodsid,total,amount,totalcg,amountcg) values (?,100,250,100,250)");
        Statement packno(
            db, "insert into t_packno (goodsid,packno,zjjj,zdjj,zgjj,pjcb) values (?,10,2.5,2,3,2.5)");
        for (int g = 1; g <= kGoods; ++g) {
            goods.i(1, g)
                .t(2, QStringLiteral("商品%1").arg(g).toUtf8())
                .t(3, QStringLiteral("sp%1").arg(g).toUtf8())
                .t(4, QStringLiteral("69%1").arg(g, 11, 10, QLatin1Char('0')).toUtf8())
                .d(5, 1.5 + g % 100)
                .run();
            stock.i(1, g).run();
            store.i(1, g).run();
            jxc.i(1, g).run();
            packno.i(1, g).run();
        }
        Statement line(
            db, "insert into t_bill_detail (bseqid,ywlx,fsrq,czrq,tjyf,companyid,store,userid,jbrid,"
                "goodsid,price,total,amount,bz) values (?,'购进入库',?,?,?,1,'总仓',1,1,?,2.5,4,10,'')");
        Statement header(
            db, "insert into t_bill_header (bseqid,ywlx,fsrq,czrq,companyid,store,userid,jbrid,amount,"
                "yjs,wjs,yhje,bz) values (?,'购进入库',?,?,1,'总仓',1,1,50,50,0,0,'')");
        for (int i = 0; i < kLines; ++i) {
            const int month = 1 + (i / 90000) % 12, day = 1 + i % 28;
            const QByteArray date = QStringLiteral("2023-%1-%2 00:00:00")
                                        .arg(month, 2, 10, QLatin1Char('0'))
                                        .arg(day, 2, 10, QLatin1Char('0'))
                                        .toUtf8();
            const QByteArray month_ = QStringLiteral("2023-%1").arg(month, 2, 10, QLatin1Char('0')).toUtf8();
            const int bseqid = 1 + i / kLinesPerHeader;
            line.i(1, bseqid).t(2, date).t(3, date).t(4, month_).i(5, 1 + (qint64(i) * 7919) % kGoods).run();
            if (i % kLinesPerHeader == kLinesPerHeader - 1) header.i(1, bseqid).t(2, date).t(3, date).run();
        }
    }
    exec(db, "commit");
    exec(db, "pragma wal_checkpoint(truncate)");
    sqlite3_close(db);
    QFile::rename(building, path);
    QFile::remove(building + QStringLiteral("-wal"));
    QFile::remove(building + QStringLiteral("-shm"));
    return path;
}

struct Fixture {
    Fixture() {
        t_dm = new Tt_dm();
        path = benchDatabase();
        t_dm->con1.open(path);
        check(sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr), raw, "open");
        sqlite3_busy_timeout(raw, 5000);
    }
    QString path;
    sqlite3* raw = nullptr;
    int round = 0;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// Twenty different goods spread over the catalogue, new ones each round, written through the connection that
// posts them: a write through another connection would empty the poster's page cache.
void fillWorkTable(Fixture& f, sqlite3* db) {
    Statement add(db, "insert into t_buy_rk (goodsid,goods,price,total,amount) values (?,?,?,?,?)");
    exec(db, "begin");
    for (int k = 0; k < kDocumentLines; ++k) {
        const int g = 1 + int((qint64(f.round) * kDocumentLines + k) * 104729 % kGoods);
        const double price = 2 + (g % 7) * 0.25, quantity = 1 + k % 5;
        add.i(1, g)
            .t(2, QStringLiteral("商品%1").arg(g).toUtf8())
            .d(3, price)
            .d(4, quantity)
            .d(5, RoundTo6(price * quantity))
            .run();
    }
    exec(db, "commit");
    ++f.round;
}

DocumentHeader documentHeader() {
    DocumentHeader h;
    h.partner = QStringLiteral("宏达批发");
    h.handler = QStringLiteral("系统管理员");
    h.store = QStringLiteral("总仓");
    h.remark = QStringLiteral("补货");
    return h;
}

void BM_PostingEngine(benchmark::State& state) {
    Fixture& f = fixture();
    const PostingKind& posting = GoodsInPosting(GoodsInKind::Purchase);
    for (auto _ : state) {
        state.PauseTiming();
        fillWorkTable(f, t_dm->con1.handle());
        DocumentHeader h = documentHeader();
        h.paid = FooterAmount(QStringLiteral("t_buy_rk"));
        state.ResumeTiming();
        const PostingOutcome r = posting.post(h);
        if (!r.posted()) state.SkipWithError((r.message + QLatin1Char(' ') + r.detail).toUtf8().constData());
    }
}

// The same reads and writes in the same order, straight on sqlite3 with prepared statements.
struct BarePosting {
    explicit BarePosting(sqlite3* db)
        : db(db), store(db, "select 1 from t_store_info where store=? limit 1"),
          partner(db, "select companyid from t_company_info where companyinfo=? limit 1"),
          handler(db, "select userid from t_user_info_detail where name=? limit 1"),
          footer(db, "select amount from t_buy_rk"),
          lines(db, "select goodsid,price,total,amount from t_buy_rk"),
          bseqid(db, "select max(bseqid) from t_bseqid"),
          jsbseqid(db, "select max(jsbseqid) from t_js_bseqid"),
          goods(db, "select goods,bz,jjtc,dpjfqy,dpjf from t_goods_info where goodsid=? limit 1"),
          counter(db, "select packno from t_packno where goodsid=? limit 1"),
          stockGet(db, "select rowid,total,amount from t_stock where goodsid=? limit 1"),
          stockSet(db, "update t_stock set total=?,amount=?,price=? where rowid=?"),
          storeGet(db, "select rowid,total,amount from t_store where store=? and goodsid=? limit 1"),
          storeSet(db, "update t_store set total=?,amount=?,price=? where rowid=?"),
          jxcGet(db, "select rowid,totalcg,amountcg,total,amount from t_jxc where goodsid=? limit 1"),
          jxcSet(db, "update t_jxc set totalcg=?,amountcg=?,total=?,amount=? where rowid=?"),
          line(db, "insert into t_bill_detail "
                   "(bseqid,ywlx,companyid,userid,jbrid,fsrq,czrq,tjyf,goodsid,price,total,"
                   "amount,store,bz) values (?,'购进入库',?,?,?,?,?,?,?,?,?,?,'总仓',?)"),
          packGet(db, "select rowid,zdjj,zgjj from t_packno where goodsid=? limit 1"),
          packSet(db, "update t_packno set packno=?,zjjj=?,zdjj=?,zgjj=?,pjcb=? where rowid=?"),
          header(
              db,
              "insert into t_bill_header (bseqid,ywlx,companyid,userid,jbrid,fsrq,czrq,amount,yjs,wjs,yhje,"
              "store,bz) values (?,'购进入库',?,?,?,?,?,?,?,?,?,'总仓',?)"),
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
          accountSet(db, "update t_yh_detail set zc=?,amount=? where rowid=?") {}

    void post(double paid) {
        const QByteArray fsrq("2024-03-31 00:00:00"), czrq("2024-03-31 10:00:00"), tjyf("2024-03");
        const QByteArray storeName = QStringLiteral("总仓").toUtf8(),
                         partnerName = QStringLiteral("宏达批发").toUtf8();
        store.t(1, storeName).run();
        partner.t(1, partnerName);
        partner.row();
        const qint64 companyid = partner.integer(0);
        partner.done();
        handler.t(1, QStringLiteral("系统管理员").toUtf8());
        handler.row();
        const qint64 jbrid = handler.integer(0);
        handler.done();
        while (footer.row())
            benchmark::DoNotOptimize(footer.col(0));
        footer.done();

        exec(db, "begin immediate");
        double y = 0;
        qint64 n = 0;
        while (lines.row()) {
            const qint64 g = lines.integer(0);
            const double p = lines.col(1), q = lines.col(2), a = lines.col(3);
            goods.i(1, g);
            const bool found = goods.row();
            const QByteArray bz(reinterpret_cast<const char*>(sqlite3_column_text(goods.stmt, 1)));
            goods.done();
            if (!found) continue;
            y += a;
            counter.i(1, g);
            const qint64 pack = counter.row() ? counter.integer(0) + 1 : 1;
            counter.done();

            stockGet.i(1, g).row();
            const double total = stockGet.col(1) + q, amount = stockGet.col(2) + a;
            stockSet.d(1, total)
                .d(2, amount)
                .d(3, total != 0 ? RoundTo6(amount / total) : 0)
                .i(4, stockGet.integer(0));
            stockGet.done();
            stockSet.run();
            storeGet.t(1, storeName).i(2, g).row();
            const double st = storeGet.col(1) + q, sa = storeGet.col(2) + a;
            storeSet.d(1, st).d(2, sa).d(3, st != 0 ? RoundTo6(sa / st) : 0).i(4, storeGet.integer(0));
            storeGet.done();
            storeSet.run();
            jxcGet.i(1, g).row();
            jxcSet.d(1, jxcGet.col(1) + q)
                .d(2, jxcGet.col(2) + a)
                .d(3, jxcGet.col(3) + q)
                .d(4, jxcGet.col(4) + a)
                .i(5, jxcGet.integer(0));
            jxcGet.done();
            jxcSet.run();

            if (n == 0) {
                bseqid.row();
                n = bseqid.integer(0) + 1;
                bseqid.done();
            }
            line.i(1, n)
                .i(2, companyid)
                .i(3, 1)
                .i(4, jbrid)
                .t(5, fsrq)
                .t(6, czrq)
                .t(7, tjyf)
                .i(8, g)
                .d(9, p)
                .d(10, q)
                .d(11, a)
                .t(12, bz)
                .run();

            packGet.i(1, g).row();
            const double low = packGet.isNull(1) || packGet.col(1) > p ? p : packGet.col(1);
            const double high = packGet.isNull(2) || packGet.col(2) < p ? p : packGet.col(2);
            packSet.i(1, pack)
                .d(2, p)
                .d(3, low)
                .d(4, high)
                .d(5, total != 0 ? RoundTo6(amount / total) : 0)
                .i(6, packGet.integer(0));
            packGet.done();
            packSet.run();
        }
        lines.done();

        header.i(1, n)
            .i(2, companyid)
            .i(3, 1)
            .i(4, jbrid)
            .t(5, fsrq)
            .t(6, czrq)
            .d(7, y)
            .d(8, paid)
            .d(9, y - paid)
            .d(10, 0)
            .t(11, QStringLiteral("补货").toUtf8())
            .run();
        companyGet.i(1, companyid).row();
        companySet.d(1, companyGet.col(1) + y)
            .d(2, companyGet.col(2) + paid)
            .d(3, companyGet.col(3) + (y - paid))
            .i(4, companyGet.integer(0));
        companyGet.done();
        companySet.run();
        jsbseqid.row();
        const qint64 js = jsbseqid.integer(0) + 1;
        jsbseqid.done();
        journal.i(1, js)
            .i(2, n)
            .i(3, companyid)
            .t(4, partnerName)
            .d(5, y)
            .d(6, paid)
            .d(7, 0)
            .d(8, paid)
            .d(9, y - paid)
            .i(10, 1)
            .i(11, jbrid)
            .t(12, fsrq)
            .t(13, czrq)
            .t(14, QStringLiteral("补货").toUtf8())
            .run();
        cashBook.i(1, js)
            .i(2, companyid)
            .d(3, paid)
            .i(4, jbrid)
            .d(5, y)
            .i(6, n)
            .d(7, 0)
            .i(8, 1)
            .t(9, fsrq)
            .t(10, czrq)
            .t(11, QStringLiteral("补货").toUtf8())
            .run();
        accountGet.row();
        accountSet.d(1, accountGet.col(1) + paid).d(2, accountGet.col(2) - paid).i(3, accountGet.integer(0));
        accountGet.done();
        accountSet.run();
        exec(db, "delete from t_buy_rk");
        exec(db, "commit");
    }

    sqlite3* db;
    Statement store, partner, handler, footer, lines, bseqid, jsbseqid, goods, counter, stockGet, stockSet,
        storeGet, storeSet, jxcGet, jxcSet, line, packGet, packSet, header, companyGet, companySet, journal,
        cashBook, accountGet, accountSet;
};

void BM_BareSqlite(benchmark::State& state) {
    Fixture& f = fixture();
    BarePosting bare(f.raw);
    for (auto _ : state) {
        state.PauseTiming();
        fillWorkTable(f, f.raw);
        const double paid = FooterAmount(QStringLiteral("t_buy_rk"));
        state.ResumeTiming();
        bare.post(paid);
    }
}

BENCHMARK(BM_PostingEngine)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_BareSqlite)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Prints engine / bare from the medians of the repetitions (or the single runs).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
            const std::string name = r.benchmark_name();
            times[name.substr(0, name.find('/'))] = r.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const double engine = times["BM_PostingEngine"], bare = times["BM_BareSqlite"];
        if (bare > 0)
            std::printf("Posting a %d-line document: engine %.3f ms, bare sqlite3 %.3f ms, ratio %.2f "
                        "(target <= 1.5, under 5 ms per document)\n",
                        kDocumentLines, engine, bare, engine / bare);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // the posting shows the wait box
    // Both run in turns, several times, so that the load of the machine weighs on both alike; flags given on
    // the command line come later and win.
    std::vector<char*> args{argv[0], const_cast<char*>("--benchmark_repetitions=5"),
                            const_cast<char*>("--benchmark_enable_random_interleaving=true"),
                            const_cast<char*>("--benchmark_report_aggregates_only=true")};
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
