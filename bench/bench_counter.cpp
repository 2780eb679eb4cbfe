// One scan at the counter on a catalogue of 100,000 goods in three stores with their prices, 5,000 members and
// photos on a tenth of the goods: from the barcode text to the line stored in t_sale and the counter's totals
// refreshed, through the counter's own code (no window), against the bare indexed lookups and insert in sqlite3
// on the same file. Prints the ratios of CPU and wall time and the 95th percentile of one scan.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <ctime>
#include <map>
#include <sqlite3.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "data/f_dm.h"
#include "data/upgrade.h"
#include "platform/database.h"
#include "platform/format.h"
#include "rules/counterticket.h"
#include "rules/delivered.h"
#include "rules/pinyin.h"

namespace {

constexpr int kGoods = 100000;
constexpr int kMembers = 5000;
constexpr int kTicketLines = 20; // a ticket is voided after this many scans, outside the timing
constexpr int kScans = 20000;
// The price strategy Build inserts as jgclid 1; every scan asks for it.
const QString kStrategy = QStringLiteral("零售价");
const QString kBarcodeMode = QStringLiteral("按[条码]精确查询");

// Prefix 69 plus the id padded to eleven digits: goods 42 is scanned as 6900000000042, the same tm
// that Build stores.
QString Barcode(int goodsid) { return QStringLiteral("69%1").arg(goodsid, 11, 10, QLatin1Char('0')); }
// Member 1 carries card 8000001.
QString Card(int member) { return QStringLiteral("8%1").arg(member, 6, 10, QLatin1Char('0')); }
// Every tenth goods is out of stock and every hundredth may not be sold: the scans keep to the others.
bool Sellable(int goodsid) { return goodsid % 10 != 0 && goodsid % 100 != 7; }
// Every fourth customer shows a member card.
QString CardOfScan(int i) { return i % 4 == 0 ? Card(1 + (i * 37) % kMembers) : QString(); }

// Names cycle through 14 brands and 14 kinds, with the id modulo 97 appended: goods 15 takes the
// second brand, the second kind and 15.
QString GoodsName(int i) {
    static const char* brands[] = {"康师傅", "统一",   "可口可乐", "百事",   "蒙牛",   "伊利",   "农夫山泉",
                                   "旺旺",   "达利园", "云南白药", "高露洁", "舒肤佳", "海飞丝", "维达"};
    static const char* kinds[] = {"矿泉水", "绿茶", "红烧牛肉面", "纯牛奶", "酸奶",   "夹心饼干", "薯片",
                                  "牙膏",   "香皂", "洗发水",     "抽纸",   "火腿肠", "橙汁",     "冰红茶"};
    return QString::fromUtf8(brands[i % 14]) + QString::fromUtf8(kinds[(i / 14) % 14]) + QString::number(i % 97);
}

// Fills a fresh delivered database in one transaction with the journal and syncing off; only speed
// matters here, since a half-built file is never used.
void Build(const QString& path) {
    CreateDeliveredDatabase(path);
    Connection con;
    con.open(path);
    con.execute(QStringLiteral("pragma journal_mode=off"));
    con.execute(QStringLiteral("pragma synchronous=off"));
    Transaction tx(con);
    // Three strategies with retail first. Levels 金卡 and 银卡 have zkqy 1, so the bare scan prices
    // their members by discount instead of by member price.
    con.execute(QStringLiteral("insert into t_price_cl (jgclid,jgcl) values (1,'零售价'),(2,'会员价'),(3,'批发价')"));
    con.execute(QStringLiteral("insert into t_member_dj (hydj,djzk,zkqy) values ('金卡',85,1),('银卡',95,1),"
                               "('普通卡',100,0)"));
    // The scanner setting that the bare scan checks for on every scan.
    con.execute(QStringLiteral("insert into t_jbsz (TIAOMAQIANG) values (1)"));
    static const char* units[] = {"瓶", "盒", "袋", "支", "包", "箱"};
    static const char* stores[] = {"总仓", "一号门店", "二号门店"};
    // 6,000 bytes stored in jpg for each goods whose id ends in 3, a tenth of them.
    const QByteArray photo(6000, '\x5A');
    for (int i = 1; i <= kGoods; ++i) {
        const QString name = GoodsName(i);
        con.execute(QStringLiteral("insert into t_goods_info (goodsid,goods,pym,class,spec,unit,company,tm,zbtm,spjx,"
                                   "jpg,bz) values (:a,:b,:c,:d,:e,:f,:g,:h,:i,:j,:k,:l)"),
                    {{"a", i},
                     {"b", name},
                     {"c", PinyinInitials(name)},
                     {"d", QStringLiteral("类别%1").arg(i % 40)},
                     {"e", QStringLiteral("%1ml").arg(100 + i % 900)},
                     {"f", QString::fromUtf8(units[i % 6])},
                     {"g", QStringLiteral("厂家%1").arg(i % 300)},
                     {"h", Barcode(i)},
                     {"i", QStringLiteral("Z%1").arg(i)},
                     {"j", i % 100 == 7},
                     {"k", i % 10 == 3 ? QVariant(photo) : QVariant()},
                     {"l", i % 5 == 0 ? QStringLiteral("新品") : QString()}});
        // Retail starts at 1.50 and rises in steps of 0.25 over 400 ids: goods 2 costs 2.00, 1.80
        // for members and 1.60 wholesale.
        const double retail = 1.5 + (i % 400) * 0.25;
        con.execute(QStringLiteral("insert into t_goods_price (goodsid,jgclid,jgcl,price) values (:a,1,'零售价',:r),"
                                   "(:a,2,'会员价',:m),(:a,3,'批发价',:w)"),
                    {{"a", i}, {"r", retail}, {"m", RoundTo2(retail * 0.9)}, {"w", RoundTo2(retail * 0.8)}});
        // Goods whose id ends in 0 get a row with nothing in stock, matching Sellable. The others
        // hold 1 to 50 in one store, and every fourth holds another 5 in the next store.
        con.execute(QStringLiteral("insert into t_store (store,goodsid,total,price,amount) values (:s,:a,:t,1,:t)"),
                    {{"s", QString::fromUtf8(stores[i % 3])}, {"a", i}, {"t", i % 10 == 0 ? 0 : 1 + i % 50}});
        if (i % 4 == 0)
            con.execute(QStringLiteral("insert into t_store (store,goodsid,total,price,amount) values (:s,:a,5,1,5)"),
                        {{"s", QString::fromUtf8(stores[(i + 1) % 3])}, {"a", i}});
    }
    static const char* levels[] = {"金卡", "银卡", "普通卡"};
    // Levels cycle by m modulo 3. djzk is 85 when m is divisible by 3, which gives the first
    // level, and 95 otherwise.
    for (int m = 1; m <= kMembers; ++m)
        con.execute(QStringLiteral("insert into t_member (memberid,card,member,hydj,djzk,jf) values (:a,:b,:c,:d,:e,0)"),
                    {{"a", m},
                     {"b", Card(m)},
                     {"c", QStringLiteral("会员%1").arg(m)},
                     {"d", QString::fromUtf8(levels[m % 3])},
                     {"e", m % 3 == 0 ? 85 : 95}});
    tx.commit();
    // Runs after the commit, so the planner sees the filled tables.
    con.execute(QStringLiteral("analyze"));
}

// Generated once under a name of its own and renamed into place, so that two runs never share a half-built file.
QString BenchDatabase() {
    const QString dir = QDir::temp().filePath(QStringLiteral("ygt-bench"));
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/counter.db");
    if (QFile::exists(path)) return path;
    // The pid keeps concurrent builders apart. Whichever rename comes second fails, because the
    // target exists, and that run removes its own copy.
    const QString building = path + QStringLiteral(".building-%1").arg(::getpid());
    Build(building);
    if (!QFile::rename(building, path)) QFile::remove(building); // another run got there first
    return path;
}

// Built once per process: the data module, its connection con1 through the upgrade, and a second
// raw connection for the bare side.
struct Fixture {
    Fixture() {
        path = BenchDatabase();
        t_dm = new Tt_dm();
        UpgradeDatabase(path); // opens con1
        sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(raw, "pragma journal_mode=wal", nullptr, nullptr, nullptr);
        // The ticket's lines do not wait for the disk on either side.
        sqlite3_exec(raw, "pragma synchronous=normal", nullptr, nullptr, nullptr);
        // Ids step by 7919, which shares no factor with 100000, so none repeats: i=1 gives 7920
        // and i=2 gives 15839. About 89 in 100 pass Sellable, so some 22,500 steps fill the list.
        for (int i = 1; int(goods.size()) < kScans; ++i) {
            const int id = 1 + int((qint64(i) * 7919) % kGoods);
            if (Sellable(id)) goods.push_back(id);
        }
    }
    QString path;
    sqlite3* raw = nullptr;
    std::vector<int> goods; // the barcodes scanned, in order
};

// A function-local static, so the first benchmark to run builds the fixture and both benchmarks
// share it.
Fixture& fixture() {
    static Fixture f;
    return f;
}

// Wall time comes from the monotonic clock, and CPU time covers only the calling thread; both are
// read around each scan.
double Seconds(clockid_t clock) {
    timespec ts;
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

struct Samples {
    std::vector<double> wall, cpu;
    double mean(const std::vector<double>& v) const {
        double s = 0;
        for (double x : v) s += x;
        return v.empty() ? 0 : s / double(v.size());
    }
    // Takes its copy by value, so sorting leaves the stored samples in order. With 20,000 samples
    // the index is floor(19999 × 0.95) = 18999.
    double p95(std::vector<double> v) const {
        if (v.empty()) return 0;
        std::sort(v.begin(), v.end());
        return v[size_t(double(v.size() - 1) * 0.95)];
    }
};
// Samples stored under the names passed to Measure, read back by ScanReporter.
std::map<std::string, Samples> g_samples;

// Runs scan(i) for every barcode, timing each call; end() empties the ticket every kTicketLines scans, untimed.
template <class Scan, class End> void Measure(benchmark::State& state, const char* name, Scan scan, End end) {
    Fixture& f = fixture();
    // A first pass warms the page cache, so that both sides start alike.
    for (int i = 0; i < 1000; ++i) {
        scan(f.goods[size_t(i)], i);
        if ((i + 1) % kTicketLines == 0) end();
    }
    // Leaves the ticket empty, so the timed pass starts with no lines.
    end();
    Samples& s = g_samples[name];
    int i = 0;
    for (auto _ : state) {
        const double w0 = Seconds(CLOCK_MONOTONIC), c0 = Seconds(CLOCK_THREAD_CPUTIME_ID);
        // The index wraps over the goods list, but with kScans iterations it passes through the
        // list exactly once.
        scan(f.goods[size_t(i) % f.goods.size()], i);
        const double c1 = Seconds(CLOCK_THREAD_CPUTIME_ID), w1 = Seconds(CLOCK_MONOTONIC);
        s.wall.push_back(w1 - w0);
        s.cpu.push_back(c1 - c0);
        // Only scan lies between the clock reads, so voiding stays out of the samples; pausing
        // keeps it out of the library's own timer too.
        if (++i % kTicketLines == 0) {
            state.PauseTiming();
            end();
            state.ResumeTiming();
        }
    }
    end();
}

void BM_CounterScan(benchmark::State& state) {
    // Called before the ticket is made, because the fixture creates t_dm and opens the con1 that
    // the ticket uses.
    Fixture& f = fixture();
    CounterTicket ticket(t_dm->con1, t_dm->sale);
    Measure(
        state, "counter",
        [&](int goodsid, int i) {
            const ScanResult r = ticket.scan({Barcode(goodsid), kStrategy, CardOfScan(i), kBarcodeMode});
            // A scan that adds no line fails the run, so a shorter path is never timed by mistake.
            if (r.step != ScanStep::Added) state.SkipWithError("the scan added nothing");
            // Reading the totals on every scan keeps their refresh inside the timing.
            benchmark::DoNotOptimize(ticket.totals());
        },
        [&] { ticket.voidAll(); });
    (void)f;
}

// Owns one prepared statement. Bound values survive reset, so a statement with no parameters is
// simply stepped again.
struct Stmt {
    Stmt(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
    ~Stmt() { sqlite3_finalize(s); }
    Stmt& text(int n, const QByteArray& v) {
        // SQLITE_TRANSIENT makes sqlite copy the bytes, so a temporary bound here may be destroyed
        // before the step.
        sqlite3_bind_text(s, n, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    bool step() { return sqlite3_step(s) == SQLITE_ROW; }
    void reset() { sqlite3_reset(s); }
    sqlite3_stmt* s = nullptr;
};

// The same reads and the insert as the counter's scan, with typed columns, and the totals kept as two sums.
void BM_BareScan(benchmark::State& state) {
    sqlite3* db = fixture().raw;
    Stmt strategy(db, "select 1 from t_price_cl where jgcl=? limit 1");
    Stmt scanner(db, "select 1 from t_jbsz where TIAOMAQIANG=true limit 1");
    // The first row with at least one in stock supplies the store and the goods id.
    Stmt stock(db, "select store, goodsid from t_store_detail where tm=? and total>=1");
    Stmt goods(db, "select goodsid, goods, spec, unit, company, color, spjx from t_goods_info where goodsid=?");
    Stmt price(db, "select coalesce(price,0) from t_goods_price where goodsid=? and jgcl=? order by rowid");
    Stmt member(db, "select coalesce(hydj,'') from t_member where card=? order by rowid");
    Stmt level(db, "select zkqy, djzk from t_member_dj where hydj=?");
    Stmt insert(db, "insert into t_sale (goodsid,goods,spec,unit,company,color,store,bqj,price,total,amount,dpzk,bz) "
                    "values (?,?,?,?,?,?,?,?,?,1,?,100,?)");
    const QByteArray retail = kStrategy.toUtf8();
    const QByteArray memberPrice = QStringLiteral("会员价").toUtf8();
    double amount = 0, quantity = 0;
    // Returns 0 when the goods has no price under that name; the first price row by rowid wins.
    const auto priceOf = [&](sqlite3_int64 id, const QByteArray& name) {
        sqlite3_bind_int64(price.s, 1, id);
        price.text(2, name);
        const double p = price.step() ? sqlite3_column_double(price.s, 0) : 0;
        price.reset();
        return p;
    };
    Measure(
        state, "bare",
        [&](int goodsid, int i) {
            strategy.text(1, retail);
            if (!strategy.step()) state.SkipWithError("no strategy");
            strategy.reset();
            if (!scanner.step()) state.SkipWithError("no scanner");
            scanner.reset();
            stock.text(1, Barcode(goodsid).toUtf8());
            if (!stock.step()) state.SkipWithError("not in stock");
            // Copied before reset, because the column text belongs to the statement's current row.
            const QByteArray store(reinterpret_cast<const char*>(sqlite3_column_text(stock.s, 0)));
            const sqlite3_int64 id = sqlite3_column_int64(stock.s, 1);
            stock.reset();
            sqlite3_bind_int64(goods.s, 1, id);
            // Column 6 is spjx: a goods marked with it, or not found, fails the run. The row stays
            // open until its texts are copied into the insert.
            if (!goods.step() || sqlite3_column_int(goods.s, 6)) state.SkipWithError("no goods");
            const double tag = priceOf(id, retail);
            double p = 0;
            QByteArray basis = retail;
            const QByteArray card = CardOfScan(i).toUtf8();
            bool byLevel = false;
            // A found card whose level has zkqy set prices the line at that percentage of the tag:
            // 85 on a tag of 2.00 gives 1.70, and the discount text becomes the basis. A level
            // without zkqy falls back to the member price, and an unknown card keeps retail.
            if (!card.isEmpty()) {
                member.text(1, card);
                if (member.step()) {
                    level.text(1, QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(member.s, 0))));
                    if (level.step() && sqlite3_column_int(level.s, 0)) {
                        const double discount = sqlite3_column_double(level.s, 1);
                        p = RoundTo2(discount * tag / 100);
                        basis = QByteArray("会员") + QByteArray::number(discount) + QByteArray("折扣");
                        byLevel = true;
                    } else {
                        basis = memberPrice;
                    }
                    level.reset();
                }
                member.reset();
            }
            if (!byLevel) p = priceOf(id, basis);
            sqlite3_bind_int64(insert.s, 1, id);
            // Columns 1 to 5 of the goods row fill goods, spec, unit, company and color.
            for (int c = 1; c <= 5; ++c)
                sqlite3_bind_text(insert.s, c + 1, reinterpret_cast<const char*>(sqlite3_column_text(goods.s, c)), -1,
                                  SQLITE_TRANSIENT);
            goods.reset();
            insert.text(7, store);
            sqlite3_bind_double(insert.s, 8, tag);
            sqlite3_bind_double(insert.s, 9, p);
            // The SQL fixes the quantity at 1, so the amount is the price rounded to six places.
            sqlite3_bind_double(insert.s, 10, RoundTo6(p));
            insert.text(11, basis);
            insert.step();
            insert.reset();
            amount += RoundTo6(p);
            quantity += 1;
            // Formatting both sums on every scan matches the counter side reading its totals.
            benchmark::DoNotOptimize(FormatFloat(QStringLiteral("0.00"), amount));
            benchmark::DoNotOptimize(FormatFloat(QStringLiteral("0.00"), quantity));
        },
        [&] {
            // Deletes every sale line and zeroes both sums.
            sqlite3_exec(db, "delete from t_sale", nullptr, nullptr, nullptr);
            amount = quantity = 0;
        });
}

// A fixed iteration count makes both sides scan the same 20,000 goods in the same order.
BENCHMARK(BM_CounterScan)->Iterations(kScans)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareScan)->Iterations(kScans)->Unit(benchmark::kMicrosecond);

class ScanReporter : public benchmark::ConsoleReporter {
public:
    // Printed after the library's table. Nothing extra appears when either benchmark did not run,
    // for example under a filter.
    void Finalize() override {
        ConsoleReporter::Finalize();
        const Samples& c = g_samples["counter"];
        const Samples& b = g_samples["bare"];
        if (c.wall.empty() || b.wall.empty()) return;
        const auto us = [](double s) { return s * 1e6; };
        std::printf("scan, mean per scan: counter %.1f us CPU / %.1f us wall, bare sqlite3 %.1f us CPU / %.1f us "
                    "wall\n",
                    us(c.mean(c.cpu)), us(c.mean(c.wall)), us(b.mean(b.cpu)), us(b.mean(b.wall)));
        // Ratios are counter over bare, so 2 means the counter's scan takes twice as long as the
        // bare one.
        std::printf("scan ratio (target <= 2): CPU %.2f, wall %.2f\n", c.mean(c.cpu) / b.mean(b.cpu),
                    c.mean(c.wall) / b.mean(b.wall));
        std::printf("scan p95 wall (target < 1000 us): counter %.1f us, bare sqlite3 %.1f us\n", us(c.p95(c.wall)),
                    us(b.p95(b.wall)));
    }
};

} // namespace

// The Qt application object exists before the fixture opens the database through Qt code.
// Initialize takes the library's own flags out of argv.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    ScanReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
