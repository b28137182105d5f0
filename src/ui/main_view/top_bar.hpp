// The first row of the main window: logo mark, title, version and the
// settings button on the right.
#pragma once

#include "app/combinator_app.hpp"

namespace kalvo::ui {

void draw_top_bar(CombinatorApp& app, const ThemePalette& theme);

}  // namespace kalvo::ui
