// kalvo_workload: prints a benchmark workload as a workspace JSON document,
// or runs one workload once (tuned or baseline) so that an outside tool such
// as `/usr/bin/time -v` can read that run's peak memory.
//
//   kalvo_workload W2 > w2.json
//   kalvo_workload --peak W2 tuned|baseline
#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "baseline.hpp"
#include "core/combinator/engine.hpp"
#include "workloads.hpp"

namespace {

int usage() {
    std::fprintf(stderr, "usage: kalvo_workload W1|W2|W3\n       kalvo_workload --peak W1|W2|W3 tuned|baseline\n");
    return 2;
}

// Guards make_workload, so only names from the workload list reach it.
bool known(const std::string& name) {
    for (const auto& w : kalvo::bench::workload_names())
        if (w == name) return true;
    return false;
}

// Writes the groups, the patterns and five options; the include and exclude filters and the length
// bounds are not part of the document. The ordered JSON type keeps the keys in the order they are
// set here.
void print_json(const kalvo::Workspace& ws) {
    nlohmann::ordered_json doc;
    doc["groups"] = nlohmann::ordered_json::array();
    for (const auto& g : ws.groups) doc["groups"].push_back({{"name", g.name}, {"text", g.text}});
    doc["patterns"] = ws.patterns;
    doc["separator"] = ws.options.separator;
    doc["prefix"] = ws.options.prefix;
    doc["suffix"] = ws.options.suffix;
    doc["dedup_enabled"] = ws.options.dedup_enabled;
    doc["sort_enabled"] = ws.options.sort_enabled;
    std::cout << doc.dump(2) << "\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && known(argv[1])) {
        print_json(kalvo::bench::make_workload(argv[1]));
        return 0;
    }
    // One mode per process, because peak memory is a high-water mark of the whole process and a
    // second run would blur it.
    if (argc == 4 && std::strcmp(argv[1], "--peak") == 0 && known(argv[2])) {
        const kalvo::Workspace ws = kalvo::bench::make_workload(argv[2]);
        const std::string mode = argv[3];
        const auto start = std::chrono::steady_clock::now();
        std::size_t count = 0;
        if (mode == "tuned") {
            // The list is freed at the end of this branch, before the clock is read. The
            // baseline's temporary is freed within its statement, so both times include releasing
            // the results.
            kalvo::ResultList results;
            kalvo::run_combination(ws.groups, ws.patterns, ws.options, results);
            count = results.size();
        } else if (mode == "baseline") {
            count = kalvo::bench::baseline_run(ws).size();
        } else {
            return usage();
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        // Worked out after the clock has stopped. It describes the tuned run even when the
        // baseline was the one measured.
        const double estimate_mb =
            static_cast<double>(kalvo::estimate_run_bytes(ws.groups, ws.patterns, ws.options)) / (1024.0 * 1024.0);
        std::printf("%s %s: %zu results in %.0f ms (tuned run estimated at %.0f MiB)\n", argv[2], mode.c_str(), count,
                    ms, estimate_mb);
        return 0;
    }
    return usage();
}
