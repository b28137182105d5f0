// The combination run and its small companions: keyword parsing, expected
// counts, workspace reset and count formatting.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/combinator/keyword_counts.hpp"
#include "core/combinator/result_list.hpp"
#include "core/combinator/workspace.hpp"

namespace kalvo {

// Splits at line feeds, trims Unicode White_Space from both ends of each
// line, drops empty lines.
std::vector<std::string_view> parse_keywords(std::string_view text);
// parse_keywords(text).size(), without building the list.
std::size_t count_keywords(std::string_view text);

// A run's progress and its stop request, shared with another thread. The
// run publishes its count and looks at the request once every
// kRunReportInterval combinations, which costs nothing measurable.
struct RunControl {
    std::atomic<std::uint64_t> generated{0};  // combinations produced so far (before removal and filters)
    std::atomic<bool> cancel_requested{false};
    bool cancelled = false;  // set by the run when it stopped early; its results are then empty
};
inline constexpr std::uint64_t kRunReportInterval = std::uint64_t{1} << 16;

// Runs the patterns over the groups and replaces `results` (whose buffers,
// scratch included, are reused: keep one list between runs). Returns the
// measured duration in milliseconds; parsing the group texts lies outside it.
// Entries are generated, de-duplicated (first occurrence kept), filtered,
// limited and sorted exactly as if each step ran in that order. With a
// `control`, progress is published there and a cancel request ends the run
// early with empty results and control->cancelled set.
double run_combination(const std::vector<GroupData>& groups,
                       const std::vector<Pattern>& patterns,
                       const CombineOptions& options, ResultList& results,
                       RunControl* control = nullptr);

// Combinations the patterns generate before duplicate removal, filters and
// length limits. Saturates at UINT64_MAX instead of wrapping.
std::uint64_t expected_count(const std::vector<GroupData>& groups,
                             const std::vector<Pattern>& patterns);
std::uint64_t expected_count(const std::vector<GroupData>& groups, const Pattern& pattern);

// The keyword count of every group, and the same expected counts from those
// counts: the pattern editor counts every row in every frame and parses each
// group once for all of them.
std::vector<std::uint64_t> keyword_counts(const std::vector<GroupData>& groups);
std::uint64_t expected_count(KeywordCounts keyword_counts, const Pattern& pattern);
std::uint64_t expected_count(KeywordCounts keyword_counts, const std::vector<Pattern>& patterns);

// Upper estimate of the bytes a run of this workspace needs at its peak: the
// text arena (exact, from the keyword lengths), 8 bytes per entry, and the
// duplicate table or sort scratch; filters are assumed to keep everything.
// Saturates at UINT64_MAX. Lets the caller refuse a run that cannot fit
// before generating anything.
std::uint64_t estimate_run_bytes(const std::vector<GroupData>& groups,
                                 const std::vector<Pattern>& patterns,
                                 const CombineOptions& options);

// The most groups a reset makes: the settings page offers 1 to 10, and a
// hand-edited settings file asking for millions would stop the program from
// starting. The stored setting keeps whatever the file says.
inline constexpr std::uint64_t kMaxResetGroupCount = 10;

// "그룹 {}" groups 1..count (count capped at kMaxResetGroupCount), one pattern naming them all (or one empty
// pattern), separator = default_separator, prefix/suffix/filters empty,
// limits 0, results cleared, elapsed 0, custom separator mode off;
// dedup_enabled and sort_enabled keep their values.
void reset_workspace(Workspace& workspace, ResultList& results, double& elapsed_ms,
                     bool& custom_separator_mode, std::uint64_t default_group_count,
                     const std::string& default_separator);

// 1234567 -> "1,234,567".
std::string format_with_commas(std::uint64_t n);

}  // namespace kalvo
