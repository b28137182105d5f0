// The benchmark workloads W1, W2 and W3, generated deterministically so that
// every run (and the lead's command-line measurements) sees the same data.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/combinator/workspace.hpp"

namespace kalvo::bench {

// W1: 3 groups of 100 Korean keywords (1-3 syllables), pattern [0,1,2],
//     separator " ", dedup and sort on: 1,000,000 combinations.
// W2: 4 groups of 60 keywords mixing ASCII and Korean, some multi-word, about
//     10 % shared between groups, patterns [0,1,2,3] and [1,0,2], dedup and
//     sort on: 13,176,000 combinations.
// W3: W1 with two include terms, one exclude term, 5 to 9 characters.
Workspace make_workload(std::string_view name);

// "W1", "W2", "W3".
std::vector<std::string> workload_names();

}  // namespace kalvo::bench
