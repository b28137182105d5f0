// Telling the edit layer which of the small fields (option fields, filters)
// has the keyboard, so that a burst of typing in it becomes one undo step.
// The fields edit the workspace in place; the edit layer records what
// changed after the frame.
#pragma once

#include <imgui.h>
#include <imgui_internal.h>

#include "app/combinator_app.hpp"

namespace kalvo::ui {

// After drawing the field `id` (in the same ID scope) that edits `target`.
inline void report_field_in_use(CombinatorApp& app, const char* id, TextTarget target) {
    if (ImGui::GetActiveID() == ImGui::GetID(id)) app.editor.typing_in(app.workspace, target, edit_time(app));
}

}  // namespace kalvo::ui
