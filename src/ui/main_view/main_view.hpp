// Everything inside the main window: the top bar, then either the settings
// page or the scroll area with the four cards.
#pragma once

#include "app/combinator_app.hpp"

namespace kalvo::ui {

void draw_main_view(CombinatorApp& app, const ThemePalette& theme);

}  // namespace kalvo::ui
