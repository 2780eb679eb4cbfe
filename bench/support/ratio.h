#pragma once

#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

// How many times the program's way costs the bare way, printed after the runs, on CPU time and on wall time
// (medians of the repetitions). CPU time is what the targets hold: wall time also counts the waits for the
// disk and for other programs on the machine, and swings with them.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    struct Pair {
        std::string title; // e.g. "Barcode lookup"
        std::string ours;  // benchmark names, without their arguments
        std::string bare;
        double target; // the most the CPU ratio may be
    };
    explicit RatioReporter(std::vector<Pair> pairs) : m_pairs(std::move(pairs)) {}

    // A benchmark whose work runs in child processes reports their CPU time, in its own time unit, under this
    // counter; the ratios then take it in place of the benchmark's own CPU time.
    static constexpr const char* kProcessCpu = "process_cpu";

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;
    // Every pair printed and within its target.
    bool met() const { return m_met; }

private:
    struct Times {
        double cpu = 0, wall = 0;
        std::string unit;
    };
    std::vector<Pair> m_pairs;
    std::map<std::string, Times> m_times;
    bool m_met = true;
};

// Runs the benchmarks with the reporter: each 25 times for at least 0.2 s, in shuffled turns, so that the
// load of the machine weighs on both sides of a pair alike. Flags on the command line come later and win.
// Returns 0, or 1 when a target was missed.
int RunWithRatios(int argc, char** argv, RatioReporter& reporter);
