// Card 4: the results header (count, duration, filters) and the results box.
#pragma once

#include "app/combinator_app.hpp"

namespace kalvo::ui {

void draw_results_header(CombinatorApp& app, const ThemePalette& theme);
// The framed box with the result lines or the placeholder.
void draw_results_box(CombinatorApp& app, const ThemePalette& theme);

}  // namespace kalvo::ui
