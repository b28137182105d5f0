// What the user waits for when handing a result list to the desktop: the
// result file written after the save dialog (TXT and CSV, CRLF), the
// clipboard text built, and the whole copy through the clipboard program
// (xclip, only when a display is set: DISPLAY=:N kalvo_bench_desktop).
// For 1 million (W1) and 10 million results (W1 times ten short words).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/combinator/engine.hpp"
#include "core/export/result_text.hpp"
#include "platform/clipboard.hpp"
#include "platform/process_runner.hpp"
#include "workloads.hpp"

namespace {

using kalvo::ResultList;

ResultList make_results(int millions) {
    kalvo::Workspace ws = kalvo::bench::make_workload("W1");
    if (millions == 10) {
        ws.groups.push_back({"ten", "0\n1\n2\n3\n4\n5\n6\n7\n8\n9"});
        ws.patterns = {{0, 1, 2, 3}};
    }
    ws.options.dedup_enabled = false;
    ResultList list;
    kalvo::run_combination(ws.groups, ws.patterns, ws.options, list);
    return list;
}

void save_file(benchmark::State& state, const ResultList& results, kalvo::ExportFormat format) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("kalvo-bench-" + std::to_string(getpid()) + ".out");
    for (auto _ : state) {
        const kalvo::ExportOutcome outcome = kalvo::write_result_file(path, results, format, kalvo::LineEnding::CRLF);
        if (outcome.kind == kalvo::ExportOutcome::Kind::Failed) state.SkipWithError(outcome.text.c_str());
    }
    state.counters["results"] = static_cast<double>(results.size());
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    std::filesystem::remove(path);
}

void clipboard_text_only(benchmark::State& state, const ResultList& results) {
    for (auto _ : state) {
        std::string text = kalvo::clipboard_text(results, kalvo::LineEnding::CRLF);
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["results"] = static_cast<double>(results.size());
}

// Joining plus handing the text to xclip, as the copy button does.
void copy_through_xclip(benchmark::State& state, const ResultList& results) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') {
        state.SkipWithError("no DISPLAY");
        return;
    }
    kalvo::PosixProcessRunner runner;
    kalvo::ToolClipboard clipboard(runner, kalvo::clipboard_tools_for("", display), nullptr);
    for (auto _ : state) {
        const std::string text = kalvo::clipboard_text(results, kalvo::LineEnding::CRLF);
        const std::string failure = clipboard.set_text(text);
        if (!failure.empty()) state.SkipWithError(failure.c_str());
    }
    state.counters["results"] = static_cast<double>(results.size());
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Built once and shared: the runs are what is measured, not the lists.
    const ResultList one = make_results(1);
    const ResultList ten = make_results(10);
    for (auto [name, list] : {std::pair{"1M", &one}, std::pair{"10M", &ten}}) {
        const ResultList& results = *list;
        auto tune = [](benchmark::internal::Benchmark* b) {
            b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
        };
        tune(benchmark::RegisterBenchmark((std::string("SaveTxt/") + name).c_str(),
                                          [&results](benchmark::State& s) { save_file(s, results, kalvo::ExportFormat::TXT); }));
        tune(benchmark::RegisterBenchmark((std::string("SaveCsv/") + name).c_str(),
                                          [&results](benchmark::State& s) { save_file(s, results, kalvo::ExportFormat::CSV); }));
        tune(benchmark::RegisterBenchmark((std::string("ClipboardText/") + name).c_str(),
                                          [&results](benchmark::State& s) { clipboard_text_only(s, results); }));
        // Without a display there is no clipboard to copy to.
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0') continue;
        tune(benchmark::RegisterBenchmark((std::string("CopyThroughXclip/") + name).c_str(),
                                          [&results](benchmark::State& s) { copy_through_xclip(s, results); }));
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
