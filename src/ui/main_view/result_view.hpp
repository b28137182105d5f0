// A read-only, virtualised line view over a ResultList: only the visible
// lines are drawn, so a frame costs the same for ten results or ten million.
// Lines are selected whole (click, drag, shift-click, Ctrl+A) and Ctrl+C
// copies the selection joined with LF; the text is built only at that
// moment. Lines wider than the view are clipped at its right edge (the copy
// holds them whole; hovering a clipped line shows it in a tooltip).
//
// Scrolling is kept as an integer first-line index rather than a float
// offset: ImGui positions are floats, and ten million 17-point lines would
// lie beyond the float's exact integer range. View state (first line,
// selection, focus) lives in ImGui's state storage under the view's id.
// For the headless tests every visible line is logged under its text and
// the scroll bar as "##result_scrollbar".
#pragma once

#include <cstdint>

#include <imgui.h>

#include "core/combinator/result_list.hpp"
#include "ui/theme/palette.hpp"

namespace kalvo::ui {

enum class ResultViewEvent : std::uint8_t {
    None,
    Copied,      // the selection was put on the clipboard
    CopyFailed,  // the selection was too large to join in memory
};

// Height of one line of the view, in points, in the current style.
float result_view_line_height();

// Draws the view at the cursor, `width` wide and `height` high (the
// vertical scroll bar, when needed, is inside that width).
ResultViewEvent draw_result_view(const char* str_id, const ResultList& results, float width, float height,
                                 const ThemePalette& theme);

}  // namespace kalvo::ui
