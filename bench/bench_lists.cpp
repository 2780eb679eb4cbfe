// The goods list on a year of a shop (100,000 goods, a tenth with a photo) and a year's member sales
// detail, opened as the user opens them (window shown, the rows in view and the footers filled, then closed),
// against the bare query of the columns they show. Memory is printed before, while and after each window.
#include <QApplication>
#include <QFile>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <malloc.h>
#include <sqlite3.h>
#include <unistd.h>

#include "data/f_dm.h"
#include "data/upgrade.h"
#include "masterdata/f_goods_info.h"
#include "masterdata/f_member_xs_detail.h"
#include "platform/grid.h"
#include "support/bare.h"
#include "support/ratio.h"
#include "support/shopdata.h"
#include "ui/modes.h"

namespace {

struct Fixture {
    Fixture() : shop(shopdata::GenerateShop()), copy(shop) {
        t_dm = new Tt_dm();
        t_dm->con1.open(copy.path());
        // What the log-in does with a file it has accepted: a shop's file gets the report indexes it lacks.
        CheckSchemaVersion(copy.path());
    }
    shopdata::Shop shop;
    shopdata::ShopCopy copy;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

double ResidentMb() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

double g_openMb = 0; // resident while the last window was open

// What the user sees: the rows in view, every shown column, and the footers.
void LookAt(DataGrid* grid, benchmark::State* state) {
    QTableView* view = grid->view();
    const int visible = qMin(grid->rowCount(), view->viewport()->height() / view->verticalHeader()->defaultSectionSize() + 1);
    for (int r = 0; r < visible; ++r)
        for (const GridColumn& c : grid->columns()) benchmark::DoNotOptimize(grid->cellText(r, c.field));
    if (state && grid->rowCount() == 0) state->SkipWithError("no rows");
    if (!state) g_openMb = ResidentMb();
}

void OpenGoodsList(benchmark::State* state) {
    goodsinfo_mode = 2;
    Tt_goods_info w;
    w.resize(960, 600);
    w.show();
    LookAt(w.cxgrd1, state);
    benchmark::DoNotOptimize(w.cxgrd1->footerText(QStringLiteral("goods")));
    w.reject();
}

void OpenMemberDetail(benchmark::State* state) {
    const Fixture& f = fixture();
    memberxsdetail_mode = 1;
    Tt_member_xs_detail w;
    w.resize(960, 600);
    w.show();
    w.setPeriod(f.shop.firstDay, f.shop.lastDay);
    w.btn8Click();
    LookAt(w.cxgrd1, state);
    for (const char* column : {"goods", "total", "amount", "ml"})
        benchmark::DoNotOptimize(w.cxgrd1->footerText(QLatin1String(column)));
    w.reject();
}

// Every row of the shown columns, each read by its type.
void StepAll(BareStatement& stmt) {
    while (stmt.step()) ReadRow(stmt);
    stmt.reset();
}

void BM_GoodsListWindow(benchmark::State& state) {
    fixture();
    for (auto _ : state) OpenGoodsList(&state);
}

void BM_GoodsListBare(benchmark::State& state) {
    BareStatement stmt(t_dm->con1.handle(),
                       "select class,tm,goodsid,goods,spec,unit,company,color,jjtc,kcsx,kcxx,dpjf,dpjfqy,spjr,spjx,"
                       "ckjj,cksj,gtbh,bz from t_goods_info");
    for (auto _ : state) StepAll(stmt);
}

void BM_MemberDetailWindow(benchmark::State& state) {
    fixture();
    for (auto _ : state) OpenMemberDetail(&state);
}

void BM_MemberDetailBare(benchmark::State& state) {
    const Fixture& f = fixture();
    BareStatement stmt(t_dm->con1.handle(),
                       "select member,goodsid,goods,spec,unit,company,total,price,amount,ml,mll,jjtc,fsrq,color,bz "
                       "from t_member_detail where (fsrq between ?1 and ?2) and (ywlx='零售出库' or ywlx='零售退回')");
    const QString from = f.shop.firstDay.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    const QString to = f.shop.lastDay.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59");
    for (auto _ : state) {
        stmt.bind(1, from).bind(2, to);
        StepAll(stmt);
    }
}

BENCHMARK(BM_GoodsListWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoodsListBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemberDetailWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemberDetailBare)->Unit(benchmark::kMillisecond);

void PrintMemory(const char* title, void (*open)(benchmark::State*)) {
    malloc_trim(0);
    const double before = ResidentMb();
    open(nullptr);
    malloc_trim(0);
    const double after = ResidentMb();
    std::printf("%s: resident %.0f MB before, %.0f MB open (%+.0f MB), %.0f MB after closing (%+.0f MB)\n", title,
                before, g_openMb, g_openMb - before, after, after - before);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    fixture();
    PrintMemory("Goods list", OpenGoodsList);
    PrintMemory("Member sales detail", OpenMemberDetail);
    RatioReporter reporter({{"Goods list", "BM_GoodsListWindow", "BM_GoodsListBare", 1.5},
                            {"Member sales detail", "BM_MemberDetailWindow", "BM_MemberDetailBare", 1.5}});
    return RunWithRatios(argc, argv, reporter);
}
