// Card 1: the keyword groups (drawn inside the card frame the main view
// opens). Header row with the summary and "+ 그룹 추가", then one column per
// group: badge, name, keyword count, remove button and the keyword area.
#pragma once

#include <span>

#include "app/combinator_app.hpp"

namespace kalvo::ui {

// `drops`: files dropped onto the window this frame; each one whose point
// lies on a group's keyword area is marked with that group.
void draw_group_card(Workspace& workspace, const ThemePalette& theme, std::span<FileDrop> drops = {});

}  // namespace kalvo::ui
