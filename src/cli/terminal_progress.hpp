// Progress of a long kalvo-combine run on a terminal: a line on standard
// error, rewritten a few times a second and wiped at the end. Nothing is
// printed when standard error is not a terminal (a pipe or a file keeps
// only the summary) or when the run ends within the first update.
#pragma once

#include <vector>

#include "core/combinator/engine.hpp"

namespace kalvo::cli {

// run_combination, with the progress line while it works.
double run_with_progress(const std::vector<GroupData>& groups, const std::vector<Pattern>& patterns,
                         const CombineOptions& options, ResultList& results);

}  // namespace kalvo::cli
