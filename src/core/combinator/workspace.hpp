// The in-memory workspace: keyword groups, patterns and the options a run
// reads. Plain records; the engine and the editors operate on them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/combinator/pattern.hpp"
#include "core/combinator/pattern_list.hpp"

namespace kalvo {

// One keyword group. `text` is the raw multi-line text exactly as typed;
// keywords are derived from it at each use (parse_keywords) and never stored.
struct GroupData {
    std::string name;  // display name, "그룹 {}" for groups the program makes
    std::string text;  // one keyword per line

    friend bool operator==(const GroupData&, const GroupData&) = default;
};

struct CombineOptions {
    std::string separator = " ";  // between two keywords, byte for byte
    std::string prefix;           // before every combination
    std::string suffix;           // after every combination
    bool dedup_enabled = true;    // keep the first of equal combinations
    bool sort_enabled = false;    // byte-wise ascending
    std::string include_filter;   // white-space separated terms; any must match
    std::string exclude_filter;   // white-space separated terms; none may match
    std::size_t min_chars = 0;    // in Unicode scalar values; 0 = no limit
    std::size_t max_chars = 0;    // in Unicode scalar values; 0 = no limit

    friend bool operator==(const CombineOptions&, const CombineOptions&) = default;
};

struct Workspace {
    std::vector<GroupData> groups;    // display order; index = position
    // Each may be empty, may repeat a group and may name no group at all;
    // the engine skips what names nothing.
    PatternList patterns;             // display order
    CombineOptions options;

    friend bool operator==(const Workspace&, const Workspace&) = default;
};

}  // namespace kalvo
