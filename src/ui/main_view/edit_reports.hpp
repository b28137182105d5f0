// The small fields of the workspace (option fields, filters): each one is
// drawn on a copy of its text and hands a change to the edit layer, and
// tells the layer while it has the keyboard, so that a burst of typing in
// it becomes one undo step.
#pragma once

#include <string>
#include <string_view>

#include <imgui.h>
#include <imgui_internal.h>

#include "ui/main_view/workspace_edits.hpp"
#include "ui/text_field.hpp"
#include "ui/theme/palette.hpp"

namespace kalvo::ui {

// After drawing the field `id` (in the same ID scope) that edits `target`.
inline void report_field_in_use(WorkspaceEdits& edits, const char* id, TextTarget target) {
    if (ImGui::GetActiveID() == ImGui::GetID(id)) edits.editor.typing_in(edits.workspace, target, edits.now);
}

// A single-line field editing the workspace's text `target`.
inline void option_text_field(WorkspaceEdits& edits, const char* id, TextTarget target, std::string_view hint,
                              float width, const ThemePalette& theme) {
    std::string edited = *text_of(edits.workspace, target);
    if (input_text(id, edited, theme, hint.data(), width))
        edits.editor.set_field_text(edits.workspace, target, std::move(edited), edits.now);
    report_field_in_use(edits, id, target);
}

}  // namespace kalvo::ui
