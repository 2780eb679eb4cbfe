// Start to the log-in painted, each start a process of its own: the program on a folder that holds its
// database and settings, the program on a fresh folder, and a bare Qt program doing the same sequence (a
// maximised main window, then a modal dialog). Wall time runs from just before the process is started to its
// report that the log-in has been painted; CPU time is the child's own up to then. Runs offscreen unless
// QT_QPA_PLATFORM names another platform (under xvfb-run: QT_QPA_PLATFORM=xcb).
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <ctime>

#include "platform/paths.h"
#include "rules/delivered.h"
#include "rules/settings.h"
#include "support/ratio.h"

namespace {

long long monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

QString sibling(const char* name) {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(name));
}

// One start: false (and the reason in error) when the child did not report.
bool startOnce(const QString& program, const QStringList& args, double& wallMs, double& cpuMs, QString& error) {
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    const long long before = monotonicNs();
    p.start(program, args);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        error = program + QStringLiteral(": no log-in painted within a minute");
        return false;
    }
    const QList<QByteArray> words = p.readAllStandardOutput().trimmed().split(' ');
    if (words.size() != 3 || words[0] != "painted") {
        error = program + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    wallMs = (words[1].toLongLong() - before) / 1e6;
    cpuMs = words[2].toLongLong() / 1e6;
    return true;
}

// Wall time as the iteration's time, the child's CPU time as the counter the ratio report reads.
void measure(benchmark::State& state, const QString& program, const std::function<QStringList()>& args) {
    double cpu = 0;
    for (auto _ : state) {
        double wallMs = 0, cpuMs = 0;
        QString error;
        if (!startOnce(program, args(), wallMs, cpuMs, error)) {
            state.SkipWithError(error.toUtf8().constData());
            return;
        }
        state.SetIterationTime(wallMs / 1000);
        cpu += cpuMs;
    }
    state.counters[RatioReporter::kProcessCpu] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

// A program folder as a shop that has worked in it has it: its database and settings.
QString existingFolder() {
    static QTemporaryDir dir;
    static bool made = false;
    if (!made) {
        made = true;
        setProgramDir(dir.path());
        CreateDeliveredDatabase(DefaultDatabasePath());
        ConfigIni().writeString(QStringLiteral("DATA"), QStringLiteral("DATAONE"), DefaultDatabasePath());
    }
    return dir.path();
}

void BM_StartBare(benchmark::State& state) {
    measure(state, sibling("bench_start_bare"), [] { return QStringList(); });
}

void BM_StartExisting(benchmark::State& state) {
    const QString home = existingFolder();
    measure(state, sibling("bench_start_program"), [home] { return QStringList{QStringLiteral("--home"), home}; });
}

void BM_StartFresh(benchmark::State& state) {
    std::unique_ptr<QTemporaryDir> dir;
    measure(state, sibling("bench_start_program"), [&dir] {
        dir = std::make_unique<QTemporaryDir>();
        return QStringList{QStringLiteral("--home"), dir->path()};
    });
}

BENCHMARK(BM_StartBare)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartExisting)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartFresh)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    RatioReporter reporter({{"Start, existing folder, against bare Qt", "BM_StartExisting", "BM_StartBare", 2.0},
                            {"Start, fresh folder, against an existing one", "BM_StartFresh", "BM_StartExisting", 2.0}});
    // A start is long: fewer turns than the default.
    std::vector<char*> args(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=15";
    args.insert(args.begin() + 1, repetitions);
    int count = int(args.size());
    return RunWithRatios(count, args.data(), reporter);
}
