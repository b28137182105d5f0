// Card 1: the keyword groups (drawn inside the card frame the main view
// opens). Header row with the summary and "+ 그룹 추가", then one column per
// group: badge, name, keyword count, remove button and the keyword area.
#pragma once

#include <span>

#include "app/combinator_app.hpp"
#include "core/combinator/group_text_counts.hpp"
#include "ui/main_view/keyword_area_state.hpp"

namespace kalvo::ui {

// `drops`: files dropped onto the window this frame; each one whose point
// lies on a group's keyword area is marked with that group. `counts` keeps
// the texts' counts from frame to frame and `areas` the keyword areas'
// cursors and scroll positions (null: kept for this frame only).
void draw_group_card(Workspace& workspace, const ThemePalette& theme, std::span<FileDrop> drops = {},
                     GroupTextCounts* counts = nullptr, KeywordAreas* areas = nullptr);

// Text rows a keyword area shows at least and at most: it grows with its
// lines between the two, then scrolls inside.
inline constexpr int kMinKeywordRows = 8;
inline constexpr int kMaxKeywordRows = 16;

}  // namespace kalvo::ui
