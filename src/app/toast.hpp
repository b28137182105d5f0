// The status toast: a rounded box with the message over everything else,
// in the window's bottom-right corner. It takes the pointer over its box,
// so a click or hover there never reaches the widget beneath it.
#pragma once

#include <functional>

#include <imgui.h>

#include "app/combinator_app.hpp"

namespace kalvo {

// Room kept between a moved toast and the window's edges, and the widest a
// toast grows before its text wraps (points).
inline constexpr float kToastEdgeMargin = 12.0f;
inline constexpr float kToastMaxWidth = 480.0f;

// Where the toast's box goes and the width its text wraps at (0: one line).
struct ToastPlacement {
    ImVec2 min, max;
    float wrap_width = 0.0f;
};

// The placement of a toast whose text measures `text_size` on one line,
// with `wrapped_size(w)` its size wrapped at width w, in a window whose
// right and bottom edges are at `display`. The box keeps the corner of
// toast_origin() while it fits in the window there; otherwise it is at most
// kToastMaxWidth wide (wider text wraps) and moves left and up so that all
// of it stays inside the window.
ToastPlacement place_toast(ImVec2 display, ImVec2 text_size, const std::function<ImVec2(float)>& wrapped_size);

// Draws the toast of `app`'s status message above everything else and
// claims the pointer over it.
void draw_toast(const CombinatorApp& app, ImVec2 display);

}  // namespace kalvo
