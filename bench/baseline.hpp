// A straightforward run kept only as the yardstick of the benchmarks: one
// std::string per entry, std::unordered_set for duplicates, std::stable_sort.
#pragma once

#include <string>
#include <vector>

#include "core/combinator/workspace.hpp"

namespace kalvo::bench {

std::vector<std::string> baseline_run(const Workspace& workspace);

}  // namespace kalvo::bench
