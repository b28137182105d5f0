// kalvo_engine_timing: the engine's run and the result-file write timed
// with nothing but the standard library, so that the same measurement runs
// where Google Benchmark does not (the Windows build under Wine) and the two
// systems can be compared on the same input.
//
//   kalvo_engine_timing [--runs N] WORKLOAD|FILE.json...
//
// A workload is W1, W2 or W3 (workloads.hpp) or a workspace file. Each is
// run sorted and unsorted (duplicate removal as the workload says), cold as
// kalvo-combine runs it (a fresh result list each time) and warm (one list
// reused), and its TXT file is written once per run. Every figure is the
// median of the runs: wall milliseconds, process CPU milliseconds and page
// faults.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/persistence/session.hpp"
#include "core/combinator/engine.hpp"
#include "core/export/result_text.hpp"
#include "platform/atomic_file.hpp"
#include "platform/process_cpu.hpp"
#include "workloads.hpp"

#ifdef _WIN32
#  include <windows.h>
#  include <psapi.h>
#else
#  include <sys/resource.h>
#endif

namespace {

std::uint64_t page_faults() {
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
    return counters.PageFaultCount;
#else
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::uint64_t>(usage.ru_minflt + usage.ru_majflt);
#endif
}

struct Sample {
    double wall_ms = 0;
    double cpu_ms = 0;
    double faults = 0;
};

// Medians of each figure on its own.
Sample median(std::vector<Sample> samples) {
    auto mid = [&](auto field) {
        std::vector<double> v;
        for (const Sample& s : samples) v.push_back(s.*field);
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    return {mid(&Sample::wall_ms), mid(&Sample::cpu_ms), mid(&Sample::faults)};
}

template <typename Work>
Sample measure(Work&& work) {
    const auto wall = std::chrono::steady_clock::now();
    const double cpu = kalvo::process_cpu_ms();
    const std::uint64_t faults = page_faults();
    work();
    return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall).count(),
            kalvo::process_cpu_ms() - cpu, static_cast<double>(page_faults() - faults)};
}

void print(std::string_view name, std::string_view what, const Sample& s, std::size_t results) {
    std::printf("%-22s %-12s %9.1f ms wall %9.1f ms CPU %9.0f faults  %zu results\n", std::string(name).c_str(),
                std::string(what).c_str(), s.wall_ms, s.cpu_ms, s.faults, results);
}

bool load(const std::string& name, kalvo::Workspace& ws) {
    for (const auto& w : kalvo::bench::workload_names())
        if (w == name) {
            ws = kalvo::bench::make_workload(name);
            return true;
        }
    std::error_code error;
    auto bytes = kalvo::read_whole_file(name, error);
    auto state = bytes ? kalvo::read_session_state(*bytes) : std::nullopt;
    if (!state) return false;
    ws.groups = state->groups;
    ws.patterns = state->patterns;
    ws.options.separator = state->separator;
    ws.options.prefix = state->prefix;
    ws.options.suffix = state->suffix;
    ws.options.dedup_enabled = state->dedup_enabled;
    ws.options.sort_enabled = state->sort_enabled;
    return true;
}

void time_workload(const std::string& name, kalvo::Workspace ws, int runs, const std::filesystem::path& out) {
    for (bool sorted : {false, true}) {
        ws.options.sort_enabled = sorted;
        const std::string label = name + (sorted ? " sorted" : " unsorted");
        std::vector<Sample> cold, warm, write;
        std::size_t count = 0;
        for (int i = 0; i < runs; ++i) {
            kalvo::ResultList results;
            cold.push_back(measure([&] { kalvo::run_combination(ws.groups, ws.patterns, ws.options, results); }));
            write.push_back(measure([&] {
                kalvo::write_result_file(out, results, kalvo::ExportFormat::TXT, kalvo::LineEnding::LF);
            }));
            count = results.size();
        }
        kalvo::ResultList reused;
        kalvo::run_combination(ws.groups, ws.patterns, ws.options, reused);
        for (int i = 0; i < runs; ++i)
            warm.push_back(measure([&] { kalvo::run_combination(ws.groups, ws.patterns, ws.options, reused); }));
        print(label, "run cold", median(cold), count);
        print(label, "run warm", median(warm), count);
        print(label, "write txt", median(write), count);
    }
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else names.emplace_back(arg);
    }
    if (names.empty()) {
        std::fprintf(stderr, "usage: kalvo_engine_timing [--runs N] W1|W2|W3|FILE.json...\n");
        return 2;
    }
    const auto out = std::filesystem::temp_directory_path() / "kalvo_engine_timing.txt";
    for (const std::string& name : names) {
        kalvo::Workspace ws;
        if (!load(name, ws)) {
            std::fprintf(stderr, "kalvo_engine_timing: '%s' is neither a workload nor a workspace file\n", name.c_str());
            return 1;
        }
        time_workload(name, std::move(ws), runs, out);
    }
    std::error_code ignored;
    std::filesystem::remove(out, ignored);
    return 0;
}
