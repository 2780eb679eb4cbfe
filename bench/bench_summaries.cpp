// The year's reports a shop waits for (零售出库排行, 单据明细, goods tracking grouped by business type,
// 零售日汇总, 会员消费汇总), on the year of a shop (1,000,000 ledger lines), each opened as the user meets
// it: the window shown on today, the period set to the year, "查询", the rows in view and the footers read,
// the window closed. Each is paired with the best bare statement that gives the same figures, stepped in bare
// sqlite3 with every value read. The year's 单据明细 is also sorted by a column header. The plans of a
// month's statements are printed: none reads the ledger whole.
#include <QApplication>
#include <QTableView>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <optional>
#include <sqlite3.h>

#include "data/f_dm.h"
#include "data/upgrade.h"
#include "masterdata/f_member_xs_hz.h"
#include "platform/grid.h"
#include "reports/f_bill_detail.h"
#include "reports/f_kcfb.h"
#include "reports/summaries.h"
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

QString Day(const QDate& d, const char* time) {
    return d.toString(QStringLiteral("yyyy-MM-dd ")) + QLatin1String(time);
}

// What the user sees of a report: the rows in view, every shown column, and the footers.
void LookAt(benchmark::State& state, DataGrid* grid, const QList<GridFooter>& footers) {
    QTableView* view = grid->view();
    const int visible =
        qMin(grid->rowCount(), view->viewport()->height() / view->verticalHeader()->defaultSectionSize() + 1);
    for (int r = 0; r < visible; ++r)
        for (const GridColumn& c : grid->columns())
            if (c.visible) benchmark::DoNotOptimize(grid->cellText(r, c.field));
    for (const GridFooter& f : footers)
        benchmark::DoNotOptimize(grid->footerText(f.column));
    if (grid->rowCount() == 0) state.SkipWithError("no rows");
}

template <class W> void OpenForTheYear(benchmark::State& state) {
    const Fixture& f = fixture();
    W w;
    w.resize(960, 600);
    w.show();
    w.setPeriod(f.shop.firstDay, f.shop.lastDay);
    w.btn8Click();
    LookAt(state, w.cxgrd1, w.description().footers);
    w.reject();
}

// Steps a bare statement over the year: every row, each value read by its type; at most `rows` rows.
void Step(BareStatement& stmt, int rows = -1) {
    const Fixture& f = fixture();
    stmt.bind(1, Day(f.shop.firstDay, "00:00:00")).bind(2, Day(f.shop.lastDay, "23:59:59"));
    for (int n = 0; n != rows && stmt.step(); ++n)
        for (int c = 0; c < stmt.columnCount(); ++c) {
            if (stmt.columnType(c) == SQLITE_TEXT)
                benchmark::DoNotOptimize(sqlite3_column_text(stmt.handle(), c));
            else
                benchmark::DoNotOptimize(stmt.real(c));
        }
    stmt.reset();
}

// The best bare statements: the lines grouped on their ids, names joined to the groups.
const char* const kRankingBare =
    "select d.goodsid,g.goods,g.spec,g.unit,g.company,g.color,d.sl,d.je,d.mlhj,d.mllhj,d.zdjj,d.zgjj from "
    "(select goodsid,sum(total) as sl,sum(amount) as je,sum(ml) as mlhj,sum(ml)*100.0/sum(amount) as mllhj,"
    "min(price) as zdjj,max(price) as zgjj from t_bill_detail where (fsrq between ?1 and ?2) and "
    "(ywlx='零售出库' or ywlx='零售退回') group by +goodsid having sum(amount)<>0) d "
    "left join t_goods_info g on g.goodsid=d.goodsid";
const char* const kDaysBare =
    "select fsrq,sum(total) as xssl,sum(amount) as xsje,sum(ml) as xsml,sum(ml)*100.0/sum(amount) as xsmll,"
    "sum(cb) as xscb,sum(jjtc) as xstc from t_bill_detail where (fsrq between ?1 and ?2) and "
    "(ywlx='零售出库' or ywlx='零售退回') group by fsrq having sum(amount)<>0";
const char* const kMembersBare =
    "select m.card,m.member,d.memberid,d.xssl,d.xsje,d.xsml,d.xsmll,d.xscb,d.xstc from "
    "(select memberid,sum(total) as xssl,sum(amount) as xsje,sum(ml) as xsml,sum(ml)/sum(amount)*100 as xsmll,"
    "sum(cb) as xscb,sum(jjtc) as xstc from t_bill_detail where memberid<>0 and (fsrq between ?1 and ?2) "
    "group by +memberid having sum(amount)<>0) d left join t_member m on m.memberid=d.memberid";
// The line journal's "查询" (按[拼音码], 模糊查询, empty box): the count and sums of the year's lines whose
// goods has initials, each line once, then the first screen of them.
const char* const kJournalTotalsBare =
    "select count(*),total(total),total(amount) from t_bill_detail where +goodsid in "
    "(select goodsid from t_goods_info where pym like '%%') and (fsrq between ?1 and ?2)";
const char* const kJournalRowsBare =
    "select d.bseqid,d.ywlx,d.goodsid,g.goods,g.spec,g.unit,g.company,d.price,d.total,d.amount,c.companyinfo,"
    "d.store,u.name,d.fsrq,g.color,d.bz from t_bill_detail d join t_goods_info g on g.goodsid=d.goodsid "
    "left join t_company_info c on c.companyid=d.companyid left join t_user_info u on u.userid=d.jbrid "
    "where g.pym like '%%' and (d.fsrq between ?1 and ?2)";

// The year's journal sorted by a column header, the rows of the first screen looked at; the window's open is
// not timed, and its count and sums stay. Timed without a pair: the best bare statement for the year reads
// the goods in name order and each one's lines, a plan that would walk every goods for a day's lines.
void SortForTheYear(benchmark::State& state, const char* field) {
    const Fixture& f = fixture();
    billdetail_mode = 1;
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<Tt_bill_detail> w;
        w.emplace();
        w->resize(960, 600);
        w->show();
        w->setPeriod(f.shop.firstDay, f.shop.lastDay);
        w->btn8Click();
        int column = 0;
        while (w->cxgrd1->columns()[column].field != QLatin1String(field))
            ++column;
        state.ResumeTiming();
        w->cxgrd1->view()->sortByColumn(column, Qt::AscendingOrder);
        LookAt(state, w->cxgrd1, w->description().footers);
        state.PauseTiming();
        w->reject();
        w.reset();
        state.ResumeTiming();
    }
}
void BM_LineJournalSortByGoods(benchmark::State& state) {
    SortForTheYear(state, "goods");
}
void BM_LineJournalSortByDocument(benchmark::State& state) {
    SortForTheYear(state, "bseqid");
}

void BM_RetailRankingWindow(benchmark::State& state) {
    fixture();
    for (auto _ : state) OpenForTheYear<Tt_sale_ls_hz>(state);
}
void BM_RetailRankingBare(benchmark::State& state) {
    BareStatement stmt(t_dm->con1.handle(), kRankingBare);
    for (auto _ : state) Step(stmt);
}
void BM_LineJournalWindow(benchmark::State& state) {
    fixture();
    billdetail_mode = 1;
    for (auto _ : state) OpenForTheYear<Tt_bill_detail>(state);
}
void BM_LineJournalBare(benchmark::State& state) {
    BareStatement totals(t_dm->con1.handle(), kJournalTotalsBare);
    BareStatement rows(t_dm->con1.handle(), kJournalRowsBare);
    for (auto _ : state) {
        Step(totals);
        Step(rows, 40);
    }
}
void BM_GoodsTrackingWindow(benchmark::State& state) {
    fixture();
    kcfb_mode = 0;
    for (auto _ : state) OpenForTheYear<Tt_kcfb>(state);
}
// Goods tracking's "查询" over the year, grouped by business type: the groups' counts and sums in one pass over
// the lines, then the first screen of the first group's lines.
void BM_GoodsTrackingBare(benchmark::State& state) {
    BareStatement lines(
        t_dm->con1.handle(),
        "select ywlx,total,amount from t_bill_detail where +goodsid in "
        "(select goodsid from t_goods_info where pym like '%%') and (fsrq between ?1 and ?2)");
    const QByteArray firstGroup = QByteArray(kJournalRowsBare) + " and d.ywlx=?3";
    BareStatement rows(t_dm->con1.handle(), firstGroup.constData());
    const Fixture& f = fixture();
    for (auto _ : state) {
        QList<QPair<QString, std::array<double, 3>>> groups;
        lines.bind(1, Day(f.shop.firstDay, "00:00:00")).bind(2, Day(f.shop.lastDay, "23:59:59"));
        while (lines.step()) {
            const QString type = lines.text(0);
            auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == type; });
            if (it == groups.end()) it = groups.insert(groups.end(), {type, {0, 0, 0}});
            it->second[0] += 1;
            it->second[1] += lines.real(1);
            it->second[2] += lines.real(2);
        }
        lines.reset();
        if (groups.isEmpty()) {
            state.SkipWithError("no lines");
            return;
        }
        rows.bind(3, groups.first().first);
        Step(rows, 40);
    }
}
void BM_RetailDaysWindow(benchmark::State& state) {
    fixture();
    for (auto _ : state) OpenForTheYear<Tt_rxs_ls_detail>(state);
}
void BM_RetailDaysBare(benchmark::State& state) {
    BareStatement stmt(t_dm->con1.handle(), kDaysBare);
    for (auto _ : state) Step(stmt);
}
void BM_MemberSummaryWindow(benchmark::State& state) {
    fixture();
    memberxshz_mode = 1;
    for (auto _ : state) OpenForTheYear<Tt_member_xs_hz>(state);
}
void BM_MemberSummaryBare(benchmark::State& state) {
    BareStatement stmt(t_dm->con1.handle(), kMembersBare);
    for (auto _ : state) Step(stmt);
}

BENCHMARK(BM_RetailRankingWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RetailRankingBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineJournalWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineJournalBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineJournalSortByGoods)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineJournalSortByDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoodsTrackingWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoodsTrackingBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RetailDaysWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RetailDaysBare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemberSummaryWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemberSummaryBare)->Unit(benchmark::kMillisecond);

// The plan of a month's statement; false when it reads the ledger whole.
bool PrintMonthPlan(const char* title, const QString& statement) {
    const QByteArray sql = "explain query plan " + statement.toUtf8();
    BareStatement stmt(t_dm->con1.handle(), sql.constData());
    const QDate first = fixture().shop.firstDay;
    stmt.bind(1, Day(first, "00:00:00")).bind(2, Day(first.addMonths(1).addDays(-1), "23:59:59"));
    bool scans = false;
    std::printf("%s, a month's plan:\n", title);
    while (stmt.step()) {
        const QString step = stmt.text(3);
        std::printf("  %s\n", step.toUtf8().constData());
        scans = scans || step.contains(QLatin1String("SCAN d")) || step.contains(QLatin1String("SCAN t_bill_detail"));
    }
    std::printf("  %s\n", scans ? "reads the ledger whole" : "no full scan of the ledger");
    return !scans;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    fixture();
    // The line journal's "查询" with an empty box, its count and sums as the data set runs them.
    ReportFilters emptySearch;
    emptySearch.search = ReportSearch{0, QString(), false};
    const ReportDescription journal = Tt_bill_detail::Description();
    const QString journalTotals = QStringLiteral("select count(*),total(total),total(amount) from (") +
                                  ReportQuery(journal).build(emptySearch).sql + QLatin1Char(')');
    const bool indexed = PrintMonthPlan("零售出库排行", ReportQuery(Tt_sale_ls_hz::Spec()).statement({})) &
                         PrintMonthPlan("零售日汇总", ReportQuery(Tt_rxs_ls_detail::Spec()).statement({})) &
                         PrintMonthPlan("会员消费汇总", ReportQuery(Tt_member_xs_hz::Spec()).statement({})) &
                         PrintMonthPlan("单据明细, count and sums", journalTotals);
    RatioReporter reporter({{"零售出库排行 (year)", "BM_RetailRankingWindow", "BM_RetailRankingBare", 1.5},
                            {"单据明细 (year)", "BM_LineJournalWindow", "BM_LineJournalBare", 1.5},
                            {"商品跟踪, grouped by type (year)", "BM_GoodsTrackingWindow", "BM_GoodsTrackingBare", 1.5},
                            {"零售日汇总 (year)", "BM_RetailDaysWindow", "BM_RetailDaysBare", 1.5},
                            {"会员消费汇总 (year)", "BM_MemberSummaryWindow", "BM_MemberSummaryBare", 1.5}});
    // A year's report takes a second or more: fewer turns than the default.
    std::vector<char*> args(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=7";
    char minTime[] = "--benchmark_min_time=0";
    args.insert(args.begin() + 1, {repetitions, minTime});
    int count = int(args.size());
    const int rc = RunWithRatios(count, args.data(), reporter);
    return indexed ? rc : 1;
}
