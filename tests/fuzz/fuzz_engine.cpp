// The combination engine on workspaces built from arbitrary bytes, small
// enough to run (expected_count bounded): the tuned run must give exactly
// what the naive one-string-per-entry run of the benchmarks gives, entry
// for entry and in order, and its estimate must cover what it built. Half
// the inputs build patterns of up to 20,000 indices (long_pattern.hpp).
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "baseline.hpp"
#include "core/combinator/engine.hpp"
#include "fuzz_check.hpp"
#include "long_pattern.hpp"

namespace {

constexpr std::uint64_t kMaxEntries = 20000;
// Long-pattern mode: indices per pattern, and positions the naive run may build.
constexpr std::size_t kMaxPatternIndices = 20000;
constexpr std::uint64_t kMaxBuiltPositions = 2000000;

// Texts from a small alphabet, so duplicates, shared prefixes, white space
// to trim, multi-byte characters and CSV quoting characters all turn up often.
std::string text(FuzzedDataProvider& in, std::size_t max_pieces) {
    static constexpr std::array<std::string_view, 12> kPieces{"a", "b", "c", "ab", " ", "\n", "\r\n", "\t",
                                                              "가", "é", ",", "\""};
    std::string out;
    const std::size_t pieces = in.ConsumeIntegralInRange<std::size_t>(0, max_pieces);
    for (std::size_t i = 0; i < pieces; ++i) out += kPieces[in.ConsumeIntegralInRange<std::size_t>(0, 11)];
    return out;
}

// Filter terms the way both runs split them: words joined by single spaces.
std::string filter(FuzzedDataProvider& in) {
    static constexpr std::array<std::string_view, 5> kTerms{"a", "b", "ab", "가", "c"};
    std::string out;
    const int terms = in.ConsumeIntegralInRange(0, 2);
    for (int i = 0; i < terms; ++i) {
        if (i > 0) out += ' ';
        out += kTerms[in.ConsumeIntegralInRange<std::size_t>(0, 4)];
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    kalvo::Workspace ws;
    const bool long_patterns = in.ConsumeBool();
    const int groups = in.ConsumeIntegralInRange(0, 5);
    // Long patterns multiply their groups' sizes: mostly single keywords there.
    for (int i = 0; i < groups; ++i) ws.groups.push_back({"g", text(in, long_patterns ? 3 : 40)});
    const int patterns = in.ConsumeIntegralInRange(0, long_patterns ? 2 : 4);
    for (int i = 0; i < patterns; ++i) {
        if (long_patterns) {
            ws.patterns.push_back(kalvo::fuzz::long_pattern(in, 6, kMaxPatternIndices));
            continue;
        }
        kalvo::Pattern p(in.ConsumeIntegralInRange(0, 5));
        for (std::size_t k = 0; k < p.size(); ++k)
            p.set(k, in.ConsumeIntegralInRange<std::size_t>(0, 6));  // 5, 6 name no group
        ws.patterns.push_back(std::move(p));
    }
    auto& o = ws.options;
    o.separator = text(in, 2);
    o.prefix = text(in, 2);
    o.suffix = text(in, 2);
    o.dedup_enabled = in.ConsumeBool();
    o.sort_enabled = in.ConsumeBool();
    o.include_filter = filter(in);
    o.exclude_filter = filter(in);
    o.min_chars = in.ConsumeIntegralInRange<std::size_t>(0, 12);
    o.max_chars = in.ConsumeIntegralInRange<std::size_t>(0, 12);

    const std::uint64_t expected = kalvo::expected_count(ws.groups, ws.patterns);
    // Made for every input, however long its patterns: it must stay linear.
    const std::uint64_t estimate = kalvo::estimate_run_bytes(ws.groups, ws.patterns, o);
    std::size_t longest = 0;
    for (const auto& p : ws.patterns) longest = std::max(longest, p.size());
    // The naive run builds every entry from scratch.
    if (expected > kMaxEntries || expected * (longest + 1) > kMaxBuiltPositions) return 0;
    kalvo::ResultList results;
    kalvo::run_combination(ws.groups, ws.patterns, o, results);
    FUZZ_CHECK(estimate >= results.byte_size() + results.size() * sizeof(kalvo::ResultList::Record));
    const std::vector<std::string> want = kalvo::bench::baseline_run(ws);
    FUZZ_CHECK(results.size() <= expected);
    FUZZ_CHECK(results.size() == want.size());
    for (std::size_t i = 0; i < want.size(); ++i) FUZZ_CHECK(results[i] == want[i]);
    // Run twice into the same list: reused buffers must not leak old entries.
    kalvo::run_combination(ws.groups, ws.patterns, o, results);
    FUZZ_CHECK(results.size() == want.size());
    return 0;
}
