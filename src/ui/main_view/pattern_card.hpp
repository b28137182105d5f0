// Card 2: the patterns (inside its card frame).
#pragma once

#include "app/combinator_app.hpp"

namespace kalvo::ui {

void draw_pattern_card(Workspace& workspace, const ThemePalette& theme);

}  // namespace kalvo::ui
