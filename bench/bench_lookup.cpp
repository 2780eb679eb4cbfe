// Barcode and goods-id lookups in a year of a shop (100,000 goods, 1,000,000 ledger lines), through the data
// set as the windows use it and as bare sqlite3 on the same connection, so both share one page cache. The
// ratio is what the data set costs.
#include <QGuiApplication>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <vector>

#include "data/f_dm.h"
#include "platform/database.h"
#include "support/bare.h"
#include "support/ratio.h"
#include "support/shopdata.h"

namespace {

constexpr int kKeys = 4096;

struct Fixture {
    Fixture() : shop(shopdata::GenerateShop()), copy(shop) {
        t_dm = new Tt_dm();
        t_dm->con1.open(copy.path());
        // Goods as a till scans them, the same for both sides: goods ids and barcodes as a box holds them.
        for (int i = 0; i < kKeys; ++i) {
            const int goodsid = shop.scannedGoods(i);
            ids.push_back(goodsid);
            barcodes.push_back(shopdata::Shop::barcode(goodsid));
        }
        // Both sides find the goods in memory that a till has in memory after its first minutes.
        for (const int goodsid : ids)
            t_dm->goodsinfo.reopen(QStringLiteral("select * from t_goods_info where goodsid=:a"),
                                   {{QStringLiteral("a"), goodsid}});
    }
    shopdata::Shop shop;
    shopdata::ShopCopy copy;
    std::vector<int> ids;
    std::vector<QString> barcodes;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

const char* const kBarcodeSql = "select * from t_goods_info where tm=:a";
const char* const kGoodsIdSql = "select * from t_goods_info where goodsid=:a";

void DataSetLookup(benchmark::State& state, const char* sql, bool byBarcode) {
    Fixture& f = fixture();
    DataSet& q = t_dm->goodsinfo;
    const QString text = QString::fromLatin1(sql);
    size_t i = 0;
    for (auto _ : state) {
        q.close();
        q.setSql(text);
        if (byBarcode)
            q.setParam(QStringLiteral("a"), f.barcodes[i % kKeys]);
        else
            q.setParam(QStringLiteral("a"), f.ids[i % kKeys]);
        q.open();
        if (q.isEmpty()) state.SkipWithError("not found");
        benchmark::DoNotOptimize(q.field(QStringLiteral("goods")).asString());
        ++i;
    }
}

// The same work without the data set: the key from its box, every column read by its type, the name as text.
void BareLookup(benchmark::State& state, const char* sql, bool byBarcode) {
    Fixture& f = fixture();
    BareStatement stmt(t_dm->con1.handle(), sql);
    size_t i = 0;
    for (auto _ : state) {
        if (byBarcode)
            stmt.bind(1, f.barcodes[i % kKeys].toUtf8());
        else
            stmt.bind(1, f.ids[i % kKeys]);
        if (!stmt.step()) state.SkipWithError("not found");
        ReadRow(stmt);
        benchmark::DoNotOptimize(stmt.text(1));
        stmt.reset();
        ++i;
    }
}

void BM_BarcodeDataSet(benchmark::State& s) {
    DataSetLookup(s, kBarcodeSql, true);
}
void BM_BarcodeBare(benchmark::State& s) {
    BareLookup(s, kBarcodeSql, true);
}
void BM_GoodsIdDataSet(benchmark::State& s) {
    DataSetLookup(s, kGoodsIdSql, false);
}
void BM_GoodsIdBare(benchmark::State& s) {
    BareLookup(s, kGoodsIdSql, false);
}
BENCHMARK(BM_BarcodeDataSet);
BENCHMARK(BM_BarcodeBare);
BENCHMARK(BM_GoodsIdDataSet);
BENCHMARK(BM_GoodsIdBare);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // the generator draws the goods photos
    fixture();
    RatioReporter reporter({{"Barcode lookup", "BM_BarcodeDataSet", "BM_BarcodeBare", 2.0},
                            {"Goods-id lookup", "BM_GoodsIdDataSet", "BM_GoodsIdBare", 2.0}});
    return RunWithRatios(argc, argv, reporter);
}
