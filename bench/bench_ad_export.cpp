// The ad-platform export of a big result list, as the window's worker and
// kalvo-combine do it: the check (ad groups found from the workspace,
// per-rule validation) and the write of the platform's file. On W2 (about
// 12 M results after duplicate removal, sorted), ad groups by pattern.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/combinator/engine.hpp"
#include "core/export/ad_export.hpp"
#include "workloads.hpp"

namespace {

using kalvo::AdPlatform;
using kalvo::ExportProfile;

// Both benchmarks take their profile from here, so the check and the write of a platform work with
// the same settings.
ExportProfile profile_for(AdPlatform platform) {
    ExportProfile p = kalvo::default_profile(platform);
    if (platform == AdPlatform::GoogleAds) p.match_types = {false, true, true};
    return p;
}

void check(benchmark::State& state, const kalvo::ResultList& results, const kalvo::Workspace& ws, AdPlatform platform) {
    const ExportProfile profile = profile_for(platform);
    for (auto _ : state) {
        // The plan is rebuilt in each iteration because building it is what is timed; a missing
        // plan means failure holds the reason.
        kalvo::PrepareOutcome out = kalvo::prepare_ad_export(results, ws, profile);
        if (!out.plan) state.SkipWithError(out.failure.c_str());
        else state.counters["refused"] = static_cast<double>(out.plan->report.rejected);
    }
    state.counters["results"] = static_cast<double>(results.size());
}

void write(benchmark::State& state, const kalvo::ResultList& results, const kalvo::Workspace& ws, AdPlatform platform) {
    // Prepared once, ahead of the timed loop, so the check's cost stays out of the write figures.
    // Without a plan there is nothing to dereference below, hence the early return.
    kalvo::PrepareOutcome prepared = kalvo::prepare_ad_export(results, ws, profile_for(platform));
    if (!prepared.plan) {
        state.SkipWithError(prepared.failure.c_str());
        return;
    }
    // The process id keeps two runs at the same time from writing to one file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("kalvo-bench-ads-" + std::to_string(getpid()) + ".csv");
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        const kalvo::AdWriteOutcome out = kalvo::write_ad_export(*prepared.plan, path);
        if (!out.ok) state.SkipWithError(out.failure.c_str());
        // Starts again at 0 so that MB describes one export, summed over its files, and not the
        // total of all iterations.
        bytes = 0;
        for (const auto& f : out.files) {
            bytes += std::filesystem::file_size(f);
            std::filesystem::remove(f);
        }
        state.counters["rows"] = static_cast<double>(out.keyword_rows);
        state.counters["files"] = static_cast<double>(out.files.size());
    }
    // Decimal megabytes: 2,500,000 bytes show as 2.5.
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // The workspace and the results are captured by reference in the benchmarks registered below,
    // so both must live until RunSpecifiedBenchmarks returns.
    const kalvo::Workspace ws = kalvo::bench::make_workload("W2");
    kalvo::ResultList results;
    kalvo::run_combination(ws.groups, ws.patterns, ws.options, results);
    for (auto [name, platform] : {std::pair{"GoogleAds", AdPlatform::GoogleAds}, std::pair{"Naver", AdPlatform::Naver},
                                  std::pair{"Kakao", AdPlatform::Kakao}}) {
        // Real time counts waiting and work on other threads too, not just this thread's CPU. One
        // iteration is enough for a list this long.
        auto tune = [](benchmark::internal::Benchmark* b) {
            b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
        };
        // The platform is copied into the lambda because the loop variable is gone by the time the
        // benchmark runs; a reference to it would dangle.
        tune(benchmark::RegisterBenchmark((std::string("AdCheck/") + name).c_str(),
                                          [&, platform = platform](benchmark::State& s) { check(s, results, ws, platform); }));
        tune(benchmark::RegisterBenchmark((std::string("AdWrite/") + name).c_str(),
                                          [&, platform = platform](benchmark::State& s) { write(s, results, ws, platform); }));
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
