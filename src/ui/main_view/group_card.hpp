// Card 1: the keyword groups (drawn inside the card frame the main view
// opens). Header row with the summary and "+ 그룹 추가", then one column per
// group: badge, name, keyword count, remove button and the keyword area.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "core/combinator/group_text_counts.hpp"
#include "core/editing/workspace_editor.hpp"
#include "ui/main_view/dropped_files.hpp"
#include "ui/main_view/keyword_area_state.hpp"
#include "ui/main_view/workspace_edits.hpp"
#include "ui/theme/palette.hpp"

namespace kalvo::ui {

using GroupEdits = WorkspaceEdits;

// A block of spreadsheet columns pasted into a group's keyword area in this
// frame: what was pasted, and the group's text before and after the paste.
struct GroupPaste {
    std::size_t group = 0;
    std::string pasted;
    std::string before;
    std::string after;
};

// What the card's user asked for that the card does not carry out itself.
struct GroupCardEvents {
    bool import_clicked = false;      // "📥 가져오기"
    std::optional<GroupPaste> paste;  // a spreadsheet's block of columns
};

// `drops`: files dropped onto the window this frame; each one whose point
// lies on a group's keyword area is marked with that group. `counts` keeps
// the texts' counts from frame to frame and `areas` the keyword areas'
// cursors and scroll positions (null: kept for this frame only).
GroupCardEvents draw_group_card(GroupEdits edits, const ThemePalette& theme, std::span<FileDrop> drops = {},
                                GroupTextCounts* counts = nullptr, KeywordAreas* areas = nullptr);

// Text rows a keyword area shows at least and at most: it grows with its
// lines between the two, then scrolls inside.
inline constexpr int kMinKeywordRows = 8;
inline constexpr int kMaxKeywordRows = 16;

}  // namespace kalvo::ui
