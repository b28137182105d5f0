// The run row at the bottom of card 3: run button, hint, reset. The run is
// guarded: a workspace whose results cannot fit in memory is refused with a
// toast before anything is generated, and running out of memory during a
// run clears the results instead of ending the program.
#pragma once

#include <cstdint>

#include "app/combinator_app.hpp"
#include "core/combinator/engine.hpp"

namespace kalvo::ui {

void draw_run_row(CombinatorApp& app, const ThemePalette& theme);
// Same, with an explicit memory budget in bytes for the run.
void draw_run_row(CombinatorApp& app, const ThemePalette& theme, std::uint64_t memory_budget);

// The run a click or a shortcut starts: compares the run's estimated peak
// memory with `memory_budget` and either runs `run` into app.results and
// app.elapsed_ms or posts an error toast and leaves the results as they
// are. Returns true when the run took place and completed.
using RunFunction = double (*)(const std::vector<GroupData>&, const std::vector<Pattern>&,
                               const CombineOptions&, ResultList&);
bool run_guarded(CombinatorApp& app, std::uint64_t memory_budget, RunFunction run = &run_combination);

}  // namespace kalvo::ui
