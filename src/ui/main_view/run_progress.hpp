// The row a run that outlasts its first frame shows in the results card:
// a progress bar with the count made so far, the percentage and the time
// taken, and a cancel button (Escape cancels too).
#pragma once

#include <cstdint>
#include <string>

#include "app/combinator_app.hpp"

namespace kalvo::ui {

// Draws the row while app.run_job works; nothing otherwise.
void draw_run_progress(CombinatorApp& app, const ThemePalette& theme);

// "1,234 / 50,000개 생성 (2%) · 3.1초".
std::string progress_text(const BackgroundRun::Progress& progress);

}  // namespace kalvo::ui
