// A year's 零售日汇总 and 销售排行 on the year of a shop (1,000,000 ledger lines), opened through the report
// window (shown, the rows in view and the footers filled), against the same statement stepped in bare
// sqlite3. The plan of a month's statement is printed: it reads the ledger through the business-date index.
#include <QApplication>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sqlite3.h>

#include "data/f_dm.h"
#include "platform/grid.h"
#include "reports/summaries.h"
#include "support/bare.h"
#include "support/ratio.h"
#include "support/shopdata.h"

namespace {

struct Fixture {
    Fixture() : shop(shopdata::GenerateShop()), copy(shop) {
        t_dm = new Tt_dm();
        t_dm->con1.open(copy.path());
    }
    shopdata::Shop shop;
    shopdata::ShopCopy copy;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

QString Day(const QDate& d, const char* time) {
    return d.toString(QStringLiteral("yyyy-MM-dd ")) + QLatin1String(time);
}

template <class W> void OpenForTheYear(benchmark::State& state, const QStringList& footers) {
    const Fixture& f = fixture();
    W w;
    w.resize(960, 600);
    w.show();
    w.setPeriod(f.shop.firstDay, f.shop.lastDay);
    w.btn8Click();
    QTableView* view = w.cxgrd1->view();
    const int visible = qMin(w.cxgrd1->rowCount(),
                             view->viewport()->height() / view->verticalHeader()->defaultSectionSize() + 1);
    for (int r = 0; r < visible; ++r)
        for (const GridColumn& c : w.cxgrd1->columns())
            benchmark::DoNotOptimize(w.cxgrd1->cellText(r, c.field));
    for (const QString& column : footers)
        benchmark::DoNotOptimize(w.cxgrd1->footerText(column));
    if (w.cxgrd1->rowCount() == 0) state.SkipWithError("no rows");
    w.reject();
}

// The window's own statement with its period: every row, each value read by its type.
void StepForTheYear(benchmark::State& state, const ReportDescription& d) {
    const Fixture& f = fixture();
    const QByteArray sql = ReportQuery(d).statement({}).toUtf8();
    BareStatement stmt(t_dm->con1.handle(), sql.constData());
    for (auto _ : state) {
        stmt.bind(1, Day(f.shop.firstDay, "00:00:00")).bind(2, Day(f.shop.lastDay, "23:59:59"));
        while (stmt.step())
            for (int c = 0; c < stmt.columnCount(); ++c) {
                if (stmt.columnType(c) == SQLITE_TEXT)
                    benchmark::DoNotOptimize(sqlite3_column_text(stmt.handle(), c));
                else
                    benchmark::DoNotOptimize(stmt.real(c));
            }
        stmt.reset();
    }
}

const QStringList kDaysFooters = {"fsrq", "xssl", "xsje", "xscb", "xstc", "xsml"};
const QStringList kRankingFooters = {"goods", "sl", "je", "xsml"};

void BM_RetailDaysWindow(benchmark::State& state) {
    fixture();
    for (auto _ : state)
        OpenForTheYear<Tt_rxs_ls_detail>(state, kDaysFooters);
}
void BM_RetailDaysBare(benchmark::State& state) {
    StepForTheYear(state, Tt_rxs_ls_detail::Spec());
}
void BM_SalesRankingWindow(benchmark::State& state) {
    fixture();
    for (auto _ : state)
        OpenForTheYear<Tt_sale_hz>(state, kRankingFooters);
}
void BM_SalesRankingBare(benchmark::State& state) {
    StepForTheYear(state, Tt_sale_hz::Spec());
}

BENCHMARK(BM_RetailDaysWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RetailDaysBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SalesRankingWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SalesRankingBare)->Unit(benchmark::kMillisecond);

// The plan of a month's statement; false when it scans the ledger whole.
bool PrintMonthPlan(const char* title, const ReportDescription& d) {
    const QByteArray sql = "explain query plan " + ReportQuery(d).statement({}).toUtf8();
    BareStatement stmt(t_dm->con1.handle(), sql.constData());
    const QDate first = fixture().shop.firstDay;
    stmt.bind(1, Day(first, "00:00:00")).bind(2, Day(first.addMonths(1).addDays(-1), "23:59:59"));
    bool scans = false;
    std::printf("%s, a month's plan:\n", title);
    while (stmt.step()) {
        const QString step = stmt.text(3);
        std::printf("  %s\n", step.toUtf8().constData());
        scans = scans || step.startsWith(QLatin1String("SCAN d"));
    }
    std::printf("  %s\n", scans ? "scans the ledger whole" : "no full scan of the ledger");
    return !scans;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    fixture();
    const bool indexed = PrintMonthPlan("零售日汇总", Tt_rxs_ls_detail::Spec()) &
                         PrintMonthPlan("销售排行", Tt_sale_hz::Spec());
    RatioReporter reporter({{"Retail days (year)", "BM_RetailDaysWindow", "BM_RetailDaysBare", 1.5},
                            {"Sales ranking (year)", "BM_SalesRankingWindow", "BM_SalesRankingBare", 1.5}});
    const int rc = RunWithRatios(argc, argv, reporter);
    return indexed ? rc : 1;
}
