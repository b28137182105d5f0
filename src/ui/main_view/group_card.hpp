// Card 1: the keyword groups (inside its card frame).
#pragma once

#include "app/combinator_app.hpp"

namespace kalvo::ui {

void draw_group_card(Workspace& workspace, const ThemePalette& theme);

}  // namespace kalvo::ui
