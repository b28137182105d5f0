// The run row at the bottom of card 3: run button, hint, reset.
#pragma once

#include "app/combinator_app.hpp"

namespace kalvo::ui {

void draw_run_row(CombinatorApp& app, const ThemePalette& theme);

}  // namespace kalvo::ui
