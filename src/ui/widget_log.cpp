// Per-frame widget record for headless UI tests.
#include "ui/widget_log.hpp"

namespace kalvo::ui {

// nth counts matches from zero, because nth-- runs only on an equal label: with A, B, A and nth 1,
// the second A is returned. The pointer refers into items, so adding or clearing entries can
// invalidate it.
const LoggedWidget* WidgetLog::find(std::string_view label, int nth) const {
    for (const auto& item : items)
        if (item.label == label && nth-- == 0) return &item;
    return nullptr;
}

int WidgetLog::count(std::string_view label) const {
    int n = 0;
    for (const auto& item : items) n += item.label == label;
    return n;
}

static WidgetLog* attached_log() {
    // GetIO() needs a current context, so this check comes first.
    if (ImGui::GetCurrentContext() == nullptr) return nullptr;
    return static_cast<WidgetLog*>(ImGui::GetIO().UserData);
}

void log_widget(std::string_view label, ImVec2 min, ImVec2 max) {
    if (WidgetLog* log = attached_log()) log->items.push_back({std::string(label), min, max});
}

void log_last_item(std::string_view label) {
    if (attached_log() != nullptr) log_widget(label, ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
}

}  // namespace kalvo::ui
