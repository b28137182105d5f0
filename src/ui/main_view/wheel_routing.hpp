// The mouse wheel for scroll areas the program draws itself inside an
// ImGui window (the result view). ImGui scrolls the window under the
// pointer before any widget of the frame runs, and its per-item opt-out
// looks at the previous frame's hover, so a wheel over such an area would
// scroll the page and the area together, or neither. Here the decision is
// made at the start of the frame from the pointer's current position: the
// area takes the wheel while the pointer is over it and it can still move
// that way; otherwise the wheel goes to ImGui, which scrolls the page.
#pragma once

#include <imgui.h>
#include <imgui_internal.h>

namespace kalvo::ui {

// The wheel movement `area` took in this frame (ImGui's units, positive =
// up; 0 when the wheel went elsewhere or did not move).
float routed_wheel(ImGuiID area);

// Drawn this frame at `rect` (screen points, clipped to the current
// window's visible part): in the next frame `area` takes the wheel over
// that rectangle in each direction it can still scroll.
void offer_wheel(ImGuiID area, const ImRect& rect, bool can_scroll_up, bool can_scroll_down);

}  // namespace kalvo::ui
