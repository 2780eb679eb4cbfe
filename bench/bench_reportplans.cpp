// Every report window's statement on the year of a shop (1,000,000 ledger lines): its plan, and the time its
// rows take in bare sqlite3 over a month and over the year (the statement a window runs on "查询" with no
// search, tree or box). A plan that reads a table of the ledger whole is marked "SCAN"; the program ends with
// 1 when one does. Not a Google Benchmark: one pass each, a survey to read, not a figure to hold.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <cstdio>
#include <ctime>
#include <memory>
#include <sqlite3.h>

#include "data/f_dm.h"
#include "data/upgrade.h"
#include "support/bare.h"
#include "support/shopdata.h"
#include "ui/openers.h"
#include "ui/reportwindow.h"

namespace {

double cpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

QString day(const QDate& d, const char* time) {
    return d.toString(QStringLiteral("yyyy-MM-dd ")) + QLatin1String(time);
}

// Binds :a and :b (the period) by name; a statement with other parameters gets null for them.
void bindPeriod(BareStatement& stmt, const QDate& from, const QDate& to) {
    const int a = sqlite3_bind_parameter_index(stmt.handle(), ":a");
    const int b = sqlite3_bind_parameter_index(stmt.handle(), ":b");
    if (a > 0) stmt.bind(a, day(from, "00:00:00"));
    if (b > 0) stmt.bind(b, day(to, "23:59:59"));
}

// CPU milliseconds to step every row, each value read.
double timeRows(const QString& sql, const QDate& from, const QDate& to, int& rows) {
    BareStatement stmt(t_dm->con1.handle(), sql.toUtf8().constData());
    bindPeriod(stmt, from, to);
    const double start = cpuMs();
    rows = 0;
    while (stmt.step()) {
        ReadRow(stmt);
        ++rows;
    }
    return cpuMs() - start;
}

// The plan's steps; scans is set when one reads a ledger table whole.
QStringList plan(const QString& sql, const QDate& from, const QDate& to, bool& scans) {
    BareStatement stmt(t_dm->con1.handle(), ("explain query plan " + sql).toUtf8().constData());
    bindPeriod(stmt, from, to);
    QStringList steps;
    while (stmt.step()) {
        const QString step = stmt.text(3);
        steps << step;
        for (const char* table : {"t_bill_detail", "t_bill_header", "t_js_detail", "t_sz_detail", "t_member_gz"})
            if (step.startsWith(QLatin1String("SCAN ")) && step.contains(QLatin1String(table))) scans = true;
        if (step == QLatin1String("SCAN d") || step == QLatin1String("SCAN h")) scans = true;
    }
    return steps;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const shopdata::Shop shop = shopdata::GenerateShop();
    shopdata::ShopCopy copy(shop);
    t_dm = new Tt_dm();
    t_dm->con1.open(copy.path());
    CheckSchemaVersion(copy.path()); // as the log-in: the report indexes a shop's file lacks
    const QDate monthEnd = shop.firstDay.addMonths(1).addDays(-1);
    int scanning = 0;
    for (const QString& name : RegisteredWindows()) {
        std::unique_ptr<QDialog> window;
        try {
            window = CreateWindow(name, nullptr);
        } catch (const AppError&) {
            continue;
        }
        auto* report = qobject_cast<ReportWindow*>(window.get());
        if (!report) continue;
        const ReportDescription& d = report->description();
        // The rows a window shows, with the names it joins to them.
        const QString sql = ReportQuery(d).rows(ReportQuery(d).statement({}));
        bool scans = false;
        const QStringList steps = plan(sql, shop.firstDay, monthEnd, scans);
        int monthRows = 0, yearRows = 0;
        const double month = timeRows(sql, shop.firstDay, monthEnd, monthRows);
        const double year = timeRows(sql, shop.firstDay, shop.lastDay, yearRows);
        if (scans) ++scanning;
        std::printf("%-20s %-16s month %7.1f ms %7d rows, year %8.1f ms %8d rows%s\n    %s\n    %s\n",
                    name.toUtf8().constData(), d.title.toUtf8().constData(), month, monthRows, year, yearRows,
                    scans ? "  SCAN" : "", sql.toUtf8().constData(), steps.join(QStringLiteral(" | ")).toUtf8().constData());
        std::fflush(stdout);
    }
    std::printf("%d statements read a ledger table whole\n", scanning);
    return scanning ? 1 : 0;
}
