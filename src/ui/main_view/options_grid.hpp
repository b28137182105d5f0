// The options grid of card 3: separator, affixes, switches, lengths.
#pragma once

#include "app/combinator_app.hpp"

namespace kalvo::ui {

void draw_options_grid(CombinatorApp& app, const ThemePalette& theme);

}  // namespace kalvo::ui
