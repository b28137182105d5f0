// Run benchmarks of the combination engine on W1, W2 and W3: the tuned run
// cold (fresh ResultList each time) and warm (one list reused), and the
// straightforward baseline on the same data, with the ratios printed last.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "baseline.hpp"
#include "core/combinator/engine.hpp"
#include "workloads.hpp"

namespace {

using kalvo::ResultList;
using kalvo::Workspace;

// The list is created and destroyed inside the timed loop, so each iteration also pays for getting
// its memory and giving it back.
void tuned_cold(benchmark::State& state, const Workspace& ws) {
    for (auto _ : state) {
        ResultList results;
        kalvo::run_combination(ws.groups, ws.patterns, ws.options, results);
        benchmark::DoNotOptimize(results.size());
        state.counters["results"] = static_cast<double>(results.size());
    }
}

// The same list goes through every run, so its buffers can be reused; compared with the cold run
// this shows what allocation costs.
void tuned_warm(benchmark::State& state, const Workspace& ws) {
    ResultList results;
    kalvo::run_combination(ws.groups, ws.patterns, ws.options, results);  // sizes the buffers
    for (auto _ : state) {
        kalvo::run_combination(ws.groups, ws.patterns, ws.options, results);
        benchmark::DoNotOptimize(results.size());
    }
    state.counters["results"] = static_cast<double>(results.size());
}

// The warm run as the window makes it: progress published and the cancel
// request looked at every kRunReportInterval combinations.
void tuned_warm_progress(benchmark::State& state, const Workspace& ws) {
    ResultList results;
    kalvo::RunControl control;
    // An untimed first run, as in tuned_warm, so that the control argument is the only difference
    // between the two benchmarks.
    kalvo::run_combination(ws.groups, ws.patterns, ws.options, results, &control);
    for (auto _ : state) {
        kalvo::run_combination(ws.groups, ws.patterns, ws.options, results, &control);
        benchmark::DoNotOptimize(control.generated.load());
    }
    state.counters["results"] = static_cast<double>(results.size());
}

// Returns a fresh list each time, so its time includes allocating and freeing every string and
// compares most directly with the cold run.
void baseline(benchmark::State& state, const Workspace& ws) {
    for (auto _ : state) {
        auto list = kalvo::bench::baseline_run(ws);
        benchmark::DoNotOptimize(list.data());
        state.counters["results"] = static_cast<double>(list.size());
    }
}

// Keeps each benchmark's time per iteration so the ratios can be printed.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // Skips failed runs and aggregates such as mean or median. The function name has no
        // iterations suffix, so the key is plain "tuned_cold/W2". With repetitions the last one
        // wins. Dividing by 1e3 gives seconds only while every benchmark here is registered in
        // milliseconds: 2500 becomes 2.5.
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                seconds_[r.run_name.function_name] = r.GetAdjustedRealTime() / 1e3;  // reported in ms
    }
    // Call after the benchmarks have run, since ReportRuns fills the times.
    void print_ratios(const std::vector<std::string>& names) const {
        std::printf("\nbaseline / tuned (real time):\n");
        for (const auto& w : names) {
            // A benchmark that did not run, for instance because of a filter on the command line,
            // reads as 0, and the lines that need it are left out instead of dividing by zero.
            auto get = [&](const std::string& kind) {
                auto it = seconds_.find(kind + "/" + w);
                return it == seconds_.end() ? 0.0 : it->second;
            };
            double base = get("baseline"), cold = get("tuned_cold"), warm = get("tuned_warm");
            double progress = get("tuned_warm_progress");
            // Needs no baseline, so it comes before the check that skips the rest: warm 2.0 s and
            // progress 2.1 s print +5.0 %.
            if (progress > 0 && warm > 0)
                std::printf("  %s: warm with progress and cancel checks %.3f s (%+.1f %% against warm)\n", w.c_str(),
                            progress, (progress / warm - 1.0) * 100.0);
            if (base <= 0 || cold <= 0 || warm <= 0) continue;
            // The factors say how many times faster the tuned run is: baseline 30 s against cold 3
            // s prints 10.0x.
            std::printf("  %s: baseline %.3f s, tuned cold %.3f s (%.1fx), warm %.3f s (%.1fx)\n", w.c_str(), base,
                        cold, base / cold, warm, base / warm);
        }
    }

private:
    // Seconds per iteration, keyed "kind/workload"; print_ratios puts the same key together, so
    // the names registered in main must keep that form.
    std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
    const auto names = kalvo::bench::workload_names();
    std::map<std::string, Workspace> workloads;
    for (const auto& w : names) workloads[w] = kalvo::bench::make_workload(w);
    for (const auto& w : names) {
        const Workspace& ws = workloads[w];
        // W2's baseline takes tens of seconds and gigabytes: one iteration.
        const int base_iterations = w == "W2" ? 1 : 3;
        const int tuned_iterations = w == "W2" ? 3 : 10;
        // RegisterBenchmark copies the extra argument, so each benchmark holds a workspace of its
        // own.
        benchmark::RegisterBenchmark(("tuned_cold/" + w).c_str(), tuned_cold, ws)
            ->Unit(benchmark::kMillisecond)->Iterations(tuned_iterations);
        benchmark::RegisterBenchmark(("tuned_warm/" + w).c_str(), tuned_warm, ws)
            ->Unit(benchmark::kMillisecond)->Iterations(tuned_iterations);
        benchmark::RegisterBenchmark(("tuned_warm_progress/" + w).c_str(), tuned_warm_progress, ws)
            ->Unit(benchmark::kMillisecond)->Iterations(tuned_iterations);
        benchmark::RegisterBenchmark(("baseline/" + w).c_str(), baseline, ws)
            ->Unit(benchmark::kMillisecond)->Iterations(base_iterations);
    }
    benchmark::Initialize(&argc, argv);
    // Initialize has taken out the flags it knows; anything left over is reported and ends the
    // program before a long run starts.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Passed in explicitly so that it outlives the run and still holds the times for print_ratios.
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.print_ratios(names);
    benchmark::Shutdown();
    return 0;
}
