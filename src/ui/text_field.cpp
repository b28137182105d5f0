// Placeholder text fields: plain ImGui fields (no protection yet).
#include "ui/text_field.hpp"

#include <imgui_stdlib.h>

#include "ui/widget_log.hpp"

namespace kalvo::ui {

bool input_text(const char* id, std::string& text, const char* hint, float width, ImGuiInputTextFlags flags) {
    if (width > 0.0f) ImGui::SetNextItemWidth(width);
    bool changed = hint ? ImGui::InputTextWithHint(id, hint, &text, flags) : ImGui::InputText(id, &text, flags);
    log_last_item(id);
    return changed;
}

bool input_text_multiline(const char* id, std::string& text, ImVec2 size, const char* hint,
                          ImGuiInputTextFlags flags) {
    bool changed = ImGui::InputTextMultiline(id, &text, size, flags);
    log_last_item(id);
    (void)hint;
    return changed;
}

}  // namespace kalvo::ui
