// A per-frame record of the labelled widgets the program draws, with their
// rectangles in screen points. The program's own drawing helpers write to
// it when one is attached to the ImGui context (io.UserData); the headless
// UI tests read it to find a widget by its label and click it. Nothing is
// recorded when no log is attached, as in the real window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <imgui.h>

namespace kalvo::ui {

struct LoggedWidget {
    std::string label;  // the visible text (or the id for unlabelled fields)
    ImVec2 min, max;
    ImVec2 center() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }
};

struct WidgetLog {
    std::vector<LoggedWidget> items;  // this frame's, in drawing order
    void clear() { items.clear(); }
    // First / nth widget with exactly this label, or null.
    const LoggedWidget* find(std::string_view label, int nth = 0) const;
    int count(std::string_view label) const;
};

// Records the item ImGui drew last under `label` (no-op without a log).
void log_last_item(std::string_view label);
// Records an explicit rectangle (no-op without a log).
void log_widget(std::string_view label, ImVec2 min, ImVec2 max);

}  // namespace kalvo::ui
