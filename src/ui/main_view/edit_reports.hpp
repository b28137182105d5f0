// The small fields of the workspace (option fields, filters): each one is
// drawn on a copy of its text and hands a change to the edit layer, and
// tells the layer while it has the keyboard, so that a burst of typing in
// it becomes one undo step.
#pragma once

#include <imgui.h>
#include <imgui_internal.h>

#include <string>
#include <string_view>

#include "app/combinator_app.hpp"
#include "ui/text_field.hpp"

namespace kalvo::ui {

// After drawing the field `id` (in the same ID scope) that edits `target`.
inline void report_field_in_use(CombinatorApp& app, const char* id, TextTarget target) {
    if (ImGui::GetActiveID() == ImGui::GetID(id)) app.editor.typing_in(app.workspace, target, edit_time(app));
}

// A single-line field editing the workspace's text `target`.
inline void option_text_field(CombinatorApp& app, const char* id, TextTarget target, std::string_view hint,
                              float width, const ThemePalette& theme) {
    std::string edited = *text_of(app.workspace, target);
    if (input_text(id, edited, theme, hint.data(), width))
        app.editor.set_field_text(app.workspace, target, std::move(edited), edit_time(app));
    report_field_in_use(app, id, target);
}

}  // namespace kalvo::ui
