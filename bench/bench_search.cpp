// Find in results over W2's list (about 12.5 M entries, sorted, so the
// entries lie scattered in the arena): a rare text, a common one and one
// found nowhere, on all cores as the window searches, and on one.
#include <benchmark/benchmark.h>

#include "core/combinator/engine.hpp"
#include "core/combinator/result_search.hpp"
#include "workloads.hpp"

namespace {

const kalvo::ResultList& w2_results() {
    static const kalvo::ResultList list = [] {
        const kalvo::Workspace ws = kalvo::bench::make_workload("W2");
        kalvo::ResultList results;
        kalvo::run_combination(ws.groups, ws.patterns, ws.options, results);
        return results;
    }();
    return list;
}

void search(benchmark::State& state, const char* needle) {
    const kalvo::ResultList& results = w2_results();
    kalvo::MatchSet matches;
    for (auto _ : state) {
        kalvo::search_results(results, needle, matches);
        benchmark::DoNotOptimize(matches.count());
    }
    state.counters["entries"] = static_cast<double>(results.size());
    state.counters["matches"] = static_cast<double>(matches.count());
}

BENCHMARK_CAPTURE(search, rare, "서울맛")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(search, common, "sale")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(search, nowhere, "없는말")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
