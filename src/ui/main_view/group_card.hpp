// Card 1: the keyword groups (drawn inside the card frame the main view
// opens). Header row with the summary and "+ 그룹 추가", then one column per
// group: badge, name, keyword count, remove button and the keyword area.
#pragma once

#include "app/combinator_app.hpp"

namespace kalvo::ui {

void draw_group_card(Workspace& workspace, const ThemePalette& theme);

}  // namespace kalvo::ui
