// Barcode and goods-id lookups on a catalogue of 100,000 goods and 1,000,000 posted lines, through the data set
// the windows use and through bare sqlite3 on the same file. The ratio shows what the data set costs.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>

#include "data/f_dm.h"
#include "data/upgrade.h"
#include "platform/database.h"
#include "platform/paths.h"
#include "rules/delivered.h"

namespace {

constexpr int kGoods = 100000;
const int kLines = qEnvironmentVariableIntValue("YGT_BENCH_LINES") > 0 ? qEnvironmentVariableIntValue("YGT_BENCH_LINES") : 1000000;

QString benchDatabase() {
    const QString dir = QDir::temp().filePath(QStringLiteral("ygt-bench"));
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/lookup.db");
    if (QFile::exists(path)) return path;
    const QString building = path + QStringLiteral(".building");
    QFile::remove(building);
    CreateDeliveredDatabase(building);
    Connection con;
    con.open(building);
    // A big cache keeps the index pages of one huge transaction from spilling into the log again and again.
    con.execute(QStringLiteral("pragma cache_size=-1000000"));
    con.execute(QStringLiteral("pragma journal_mode=off"));
    con.execute(QStringLiteral("pragma synchronous=off"));
    Transaction tx(con);
    for (int i = 1; i <= kGoods; ++i)
        con.execute(QStringLiteral("insert into t_goods_info (goodsid,goods,pym,class,unit,tm,cksj) "
                                   "values (:a,:b,:c,'饮料','瓶',:d,:e)"),
                    {{"a", i}, {"b", QStringLiteral("商品%1").arg(i)}, {"c", QStringLiteral("sp%1").arg(i)},
                     {"d", QStringLiteral("69%1").arg(i, 11, 10, QLatin1Char('0'))}, {"e", 1.5 + i % 100}});
    for (int i = 0; i < kLines; ++i)
        con.execute(QStringLiteral("insert into t_bill_detail (bseqid,ywlx,fsrq,goodsid,price,total,amount,store) "
                                   "values (:a,'零售出库',:f,:g,2.5,1,2.5,'总仓')"),
                    {{"a", 1 + i / 5}, {"f", QStringLiteral("2024-%1-%2 10:00:00")
                                                 .arg(1 + (i / 90000) % 12, 2, 10, QLatin1Char('0'))
                                                 .arg(1 + i % 28, 2, 10, QLatin1Char('0'))},
                     {"g", 1 + int((qint64(i) * 7919) % kGoods)}});
    tx.commit();
    con.close();
    QFile::rename(building, path);
    return path;
}

int goodsIdAt(int i) { return 1 + int((qint64(i) * 104729) % kGoods); }

QString barcode(int i) { return QStringLiteral("69%1").arg(goodsIdAt(i), 11, 10, QLatin1Char('0')); }

struct Fixture {
    Fixture() {
        path = benchDatabase();
        t_dm = new Tt_dm();
        t_dm->con1.open(path);
        sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    }
    QString path;
    sqlite3* raw = nullptr;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

const char* kBarcodeSql = "select * from t_goods_info where tm=:a";
const char* kGoodsIdSql = "select * from t_goods_info where goodsid=:a";

void DataSetLookup(benchmark::State& state, const char* sql, bool byBarcode) {
    fixture();
    DataSet& q = t_dm->goodsinfo;
    int i = 0;
    for (auto _ : state) {
        q.close();
        q.setSql(QLatin1String(sql));
        if (byBarcode) q.setParam(QStringLiteral("a"), barcode(i));
        else q.setParam(QStringLiteral("a"), goodsIdAt(i));
        q.open();
        if (q.isEmpty()) state.SkipWithError("not found");
        benchmark::DoNotOptimize(q.field(QStringLiteral("goods")).asString());
        ++i;
    }
}

void BareLookup(benchmark::State& state, const char* sql, bool byBarcode) {
    sqlite3* db = fixture().raw;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    int i = 0;
    for (auto _ : state) {
        sqlite3_reset(stmt);
        if (byBarcode) {
            const QByteArray code = barcode(i).toUtf8();
            sqlite3_bind_text(stmt, 1, code.constData(), int(code.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_int(stmt, 1, goodsIdAt(i));
        }
        // Read every column, as the data set does, so both do the same work.
        if (sqlite3_step(stmt) != SQLITE_ROW) state.SkipWithError("not found");
        const int n = sqlite3_column_count(stmt);
        for (int c = 0; c < n; ++c) benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
        ++i;
    }
    sqlite3_finalize(stmt);
}

void BM_BarcodeDataSet(benchmark::State& s) { DataSetLookup(s, kBarcodeSql, true); }
void BM_BarcodeBare(benchmark::State& s) { BareLookup(s, kBarcodeSql, true); }
void BM_GoodsIdDataSet(benchmark::State& s) { DataSetLookup(s, kGoodsIdSql, false); }
void BM_GoodsIdBare(benchmark::State& s) { BareLookup(s, kGoodsIdSql, false); }
BENCHMARK(BM_BarcodeDataSet);
BENCHMARK(BM_BarcodeBare);
BENCHMARK(BM_GoodsIdDataSet);
BENCHMARK(BM_GoodsIdBare);

// Prints data set / bare for each lookup after the runs.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) times[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* what : {"Barcode", "GoodsId"}) {
            const double ds = times[std::string("BM_") + what + "DataSet"];
            const double bare = times[std::string("BM_") + what + "Bare"];
            if (bare > 0)
                std::printf("%s lookup: data set %.2f us, bare sqlite3 %.2f us, ratio %.2f (target <= 2)\n", what,
                            ds / 1000.0, bare / 1000.0, ds / bare);
        }
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
