// Typing the user number at log-in on a year of a shop (about 500 MB): the first keystroke in the log-in
// dialog opens the database its path box names and looks the number up, as at every start of the program.
// Measured with the file in the operating system's cache and with this run's copy dropped from it, against
// bare sqlite3 opening the same file and running the same lookup. The target is the time itself: under 100 ms
// either way.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include "app/f_login.h"
#include "data/f_dm.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "support/bare.h"
#include "support/ratio.h"
#include "support/shopdata.h"

namespace {

constexpr double kTargetMs = 100;
const char* const kUserNumber = "001";
const char* const kLookupSql = "select * from t_user_info where userbh=?1";

// A message box would wait for a click that never comes: the run records it and stops instead.
class NoBoxes : public MessageService {
public:
    QString last;
    void showMessage(const QString& text) override { last = text; }
    void messageBox(const QString& text, const QString&, MsgIcon) override { last = text; }
    bool askYesNo(const QString& text, const QString&) override { return (last = text), false; }
    bool askOkCancel(const QString& text, const QString&) override { return (last = text), false; }
    SaveChoice saveFileName(const QString&, const QString&, const QString&, const QString&) override {
        return {};
    }
    QString openFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString existingDirectory(const QString&, const QString&) override { return {}; }
};

struct Fixture {
    Fixture() : shop(shopdata::GenerateShop()), copy(shop) {
        // A shop that has been logged into has its settings row, which carries the schema version.
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(copy.path().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
            SQLITE_OK)
            BareExec(db, "insert into t_jbsz (BBH,ZUIHOUDENGLU) values ('239','2024-06-01 08:00:00')");
        sqlite3_close(db);
        setProgramDir(QFileInfo(copy.path()).absolutePath());
        SetMessageService(&boxes);
        t_dm = new Tt_dm();
        dialog = new Tt_login;
        dialog->show();
        dialog->cxtxtdt3->setText(copy.path());
    }
    shopdata::Shop shop;
    shopdata::ShopCopy copy;
    NoBoxes boxes;
    Tt_login* dialog = nullptr;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// This run's copy of the file and its log leave the operating system's cache, as after a restart.
void DropFromCache(const QString& path) {
    for (const QString& file : {path, path + QStringLiteral("-wal")}) {
        const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) continue;
        ::fdatasync(fd);
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

void TypeUserNumber(benchmark::State& state, bool cached) {
    Fixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        // The program starts with no connection: the first keystroke opens the file.
        f.dialog->cxtxtdt1->clear();
        t_dm->closeAll();
        t_dm->con1.close();
        if (!cached) DropFromCache(f.copy.path());
        state.ResumeTiming();
        f.dialog->cxtxtdt1->setText(QLatin1String(kUserNumber));
        if (f.dialog->lbl3->text() != QStringLiteral("系统管理员")) {
            state.SkipWithError(("user not found: " + f.boxes.last).toUtf8().constData());
            break;
        }
    }
}

// The same file opened and the same number looked up, every column read by its type.
void BareLookup(benchmark::State& state, bool cached) {
    Fixture& f = fixture();
    const QByteArray path = f.copy.path().toUtf8();
    for (auto _ : state) {
        state.PauseTiming();
        t_dm->closeAll();
        t_dm->con1.close();
        if (!cached) DropFromCache(f.copy.path());
        state.ResumeTiming();
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            state.SkipWithError("cannot open");
            break;
        }
        {
            BareStatement stmt(db, kLookupSql);
            stmt.bind(1, QByteArray(kUserNumber));
            if (!stmt.step()) state.SkipWithError("user not found");
            ReadRow(stmt);
        }
        sqlite3_close(db);
    }
}

void BM_LogInCached(benchmark::State& s) {
    TypeUserNumber(s, true);
}
void BM_LogInBareCached(benchmark::State& s) {
    BareLookup(s, true);
}
void BM_LogInUncached(benchmark::State& s) {
    TypeUserNumber(s, false);
}
void BM_LogInBareUncached(benchmark::State& s) {
    BareLookup(s, false);
}
BENCHMARK(BM_LogInCached)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogInBareCached)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogInUncached)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LogInBareUncached)->Unit(benchmark::kMillisecond);

// The ratios, and the log-in's own medians against the time it must stay under.
class LogInReporter : public RatioReporter {
public:
    using RatioReporter::RatioReporter;
    void ReportRuns(const std::vector<Run>& runs) override {
        RatioReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                m_wallMs[r.run_name.function_name] = r.GetAdjustedRealTime();
    }
    void Finalize() override {
        RatioReporter::Finalize();
        for (const char* name : {"BM_LogInCached", "BM_LogInUncached"}) {
            const auto it = m_wallMs.find(name);
            if (it == m_wallMs.end()) continue;
            const bool missed = it->second >= kTargetMs;
            m_met = m_met && !missed;
            std::printf("%s: wall %.1f ms (target < %.0f ms)%s\n", name, it->second, kTargetMs,
                        missed ? " MISSED" : "");
        }
        std::fflush(stdout);
    }
    bool timesMet() const { return m_met; }

private:
    std::map<std::string, double> m_wallMs;
    bool m_met = true;
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    fixture();
    // Opening checks what costs alike on a new file and a ten-year-old one (header, schema, each table's first
    // pages, version), which the bare side does not: a small multiple of it, whatever the file's size.
    LogInReporter reporter({{"Log-in, cached", "BM_LogInCached", "BM_LogInBareCached", 3.0},
                            {"Log-in, not cached", "BM_LogInUncached", "BM_LogInBareUncached", 3.0}});
    const int rc = RunWithRatios(argc, argv, reporter);
    return rc == 0 && reporter.timesMet() ? 0 : 1;
}
