// The run row at the bottom of card 3: run button, hint, reset. The run is
// guarded: a workspace whose results cannot fit in memory is refused with a
// toast before anything is generated, and running out of memory during a
// run ends it with a toast instead of ending the program. The run works on
// a copy of the workspace on a worker thread: a run that ends within the
// frame that started it shows its results in that frame, a longer one
// replaces the results in the first frame after it has finished.
#pragma once

#include <chrono>
#include <cstdint>

#include "app/combinator_app.hpp"
#include "core/combinator/background_run.hpp"
#include "core/combinator/engine.hpp"

namespace kalvo::ui {

void draw_run_row(CombinatorApp& app, const ThemePalette& theme);
// Same, with an explicit memory budget in bytes for the run.
void draw_run_row(CombinatorApp& app, const ThemePalette& theme, std::uint64_t memory_budget);

// How long the frame that starts a run waits for it: small runs (most
// runs) show their results in that same frame.
inline constexpr std::chrono::milliseconds kSameFrameWait{8};

// The run a click or a shortcut starts, over a copy of the workspace: the
// worker first compares the run's estimated peak memory (with the results
// still shown) with `memory_budget` and either runs `run` or ends as out of
// memory, which posts an error toast and leaves the results as they are.
// A request while a run works is ignored.
// Waits up to `wait` for the run; returns true when it completed in that
// time (app.results and app.elapsed_ms then hold its outcome).
using RunFunction = BackgroundRun::RunFunction;
// Same, running `run` instead of run_combination (tests hold a run back).
void draw_run_row(CombinatorApp& app, const ThemePalette& theme, std::uint64_t memory_budget,
                  const RunFunction& run);
bool run_guarded(CombinatorApp& app, std::uint64_t memory_budget, const RunFunction& run = &run_combination,
                 std::chrono::milliseconds wait = kSameFrameWait);

// Between frames: takes the outcome of a run that has ended (waiting up to
// `wait`): new results replace the old ones; a cancelled run leaves them
// and says so, a run out of memory leaves them and posts the error toast.
// A finished run waits while a copy or result file reads the shown list.
// True when new results arrived.
bool collect_run(CombinatorApp& app, std::chrono::milliseconds wait = std::chrono::milliseconds{0});

}  // namespace kalvo::ui
