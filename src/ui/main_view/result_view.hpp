// A read-only, virtualised line view over a ResultList: only the visible
// lines are drawn, so a frame costs the same for ten results or ten million.
// Entries are selected whole (click, drag, shift-click, Ctrl+A) and Ctrl+C
// asks the caller to copy the selection joined with LF. An entry with line
// feeds is drawn as that many lines. Lines wider than the view are clipped
// at its right edge (the copy holds them whole; hovering such an entry
// shows it whole, wrapped, in a tooltip).
//
// Scrolling is kept as an integer first-entry index (and the line within
// that entry) rather than a float offset: ImGui positions are floats, and ten million 17-point lines would
// lie beyond the float's exact integer range. View state (first line,
// selection, focus) lives in ImGui's state storage under the view's id.
// For the headless tests every visible line is logged under its text and
// the scroll bar as "##result_scrollbar".
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <imgui.h>

#include "core/combinator/result_list.hpp"
#include "ui/theme/palette.hpp"

namespace kalvo::ui {

// What the view asks of its caller in a frame.
struct ResultViewAction {
    enum class Kind : std::uint8_t {
        None,
        Copy,  // Ctrl+C: copy entries [begin, end) joined with line feeds
    } kind = Kind::None;
    std::uint64_t begin = 0, end = 0;
    std::uint64_t first_visible = 0;  // the entry at the top of the view
};

// Matches of a search shown in the view: every occurrence of `text` in the
// visible entries is marked, entry `current` (if any) stands out, and
// `reveal` (if set) is scrolled into view in this frame.
struct ResultHighlight {
    std::string_view text;
    std::optional<std::uint64_t> current;
    std::optional<std::uint64_t> reveal;
};

// Height of one line of the view, in points, in the current style.
float result_view_line_height();

// Draws the view at the cursor, `width` wide and `height` high (the
// vertical scroll bar, when needed, is inside that width). An entry holding
// line feeds takes one line per line it holds.
ResultViewAction draw_result_view(const char* str_id, const ResultList& results, float width, float height,
                                  const ThemePalette& theme, const ResultHighlight& highlight = {});

}  // namespace kalvo::ui
