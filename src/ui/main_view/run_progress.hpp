// The row a run that outlasts its first frame shows in the results card:
// a progress bar with the count made so far, the percentage and the time
// taken, and a cancel button (Escape cancels too). A copy or result file
// made on a worker shows the same row, without the button.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/combinator_app.hpp"

namespace kalvo::ui {

// Draws the row while app.run_job works; nothing otherwise.
void draw_run_progress(CombinatorApp& app, const ThemePalette& theme);

// The same row, without a button, while a copy or result file is made on
// its worker; nothing otherwise.
void draw_export_progress(CombinatorApp& app, const ThemePalette& theme);

// A progress row: the caption, then a bar filling the rest of the row, and
// a trailing secondary button when `button` is not empty. True when the
// button was clicked.
bool draw_progress_row(std::string_view caption, double fraction, const ThemePalette& theme,
                       std::string_view button);

// "1,234 / 50,000개 생성 (2%) · 3.1초".
std::string progress_text(const BackgroundRun::Progress& progress);
// "클립보드 복사 중 (40%) · 1.2초", "파일 저장 중 (40%) · 1.2초".
std::string export_progress_text(ExportTask task, const BackgroundExport::Progress& progress);

}  // namespace kalvo::ui
