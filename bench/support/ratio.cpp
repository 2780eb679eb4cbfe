/*
 * Extends the console reporter so that, after all runs, it compares configured pairs of
 * benchmarks. ReportRuns records, under each function name, the median's CPU and wall time, taking
 * the process_cpu counter in place of the CPU time when that counter is present. Finalize prints
 * one line per pair and clears met() when a CPU ratio exceeds its target. RunWithRatios puts
 * default flags before the user's flags, runs everything through the reporter and turns met() into
 * the exit status.
 */
#include "ratio.h"

#include <cstdio>

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
        // Plain runs and the median aggregate are kept; mean, standard deviation and other
        // aggregates are skipped. A later entry under the same function name replaces an earlier
        // one.
        if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
        const auto child = r.counters.find(kProcessCpu);
        m_times[r.run_name.function_name] = {child != r.counters.end() ? child->second.value : r.GetAdjustedCPUTime(),
                                             r.GetAdjustedRealTime(), benchmark::GetTimeUnitString(r.time_unit)};
    }
}

void RatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    for (const Pair& p : m_pairs) {
        const auto ours = m_times.find(p.ours), bare = m_times.find(p.bare);
        // A pair with either side missing, or with a bare time of zero, prints nothing and leaves
        // met() as it was.
        if (ours == m_times.end() || bare == m_times.end() || bare->second.cpu <= 0 || bare->second.wall <= 0)
            continue;
        const Times& o = ours->second;
        const Times& b = bare->second;
        // A ratio above 1 means the program's way costs more: 3.0 µs against 2.0 µs gives a ratio
        // of 1.50.
        const double cpu = o.cpu / b.cpu, wall = o.wall / b.wall;
        if (cpu > p.target) m_met = false;
        // The difference is what the program adds; it moves less with the machine than the ratio does.
        std::printf("%s: CPU %.3f %s against bare %.3f %s, %.3f more, ratio %.2f (target <= %.2f)%s; "
                    "wall %.3f against %.3f, ratio %.2f\n",
                    p.title.c_str(), o.cpu, o.unit.c_str(), b.cpu, b.unit.c_str(), o.cpu - b.cpu, cpu,
                    p.target, cpu > p.target ? " MISSED" : "", o.wall, b.wall, wall);
    }
    std::fflush(stdout);
}

int RunWithRatios(int argc, char** argv, RatioReporter& reporter) {
    std::vector<char*> args{argv[0], const_cast<char*>("--benchmark_repetitions=25"),
                            const_cast<char*>("--benchmark_min_time=0.2"),
                            const_cast<char*>("--benchmark_enable_random_interleaving=true"),
                            const_cast<char*>("--benchmark_report_aggregates_only=true")};
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    int count = int(args.size());
    // Initialize takes benchmark's own flags out of args and updates count.
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.met() ? 0 : 1;
}
