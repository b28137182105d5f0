// The keyboard shortcuts: the checks of the action table's chords, in their
// fixed order, against this frame's input.
#include "app/shortcuts.hpp"

#include <SDL_scancode.h>

#include <algorithm>

#include <imgui.h>
#include <imgui_internal.h>

#include "app/perform_action.hpp"

namespace kalvo {

namespace {

// Key-downs of `key` since the last frame: the window's events count each
// one, repeats included; input injected straight into ImGui counts once.
int presses(const CombinatorApp& app, int key) {
    if (key < 0) return 0;
    return std::max(app.key_downs.count(key), ImGui::IsKeyPressed(key, false) ? 1 : 0);
}

void perform(CombinatorApp& app, ActionId action, int times) {
    for (int i = 0; i < times; ++i) perform_action(app, action);
}

// The text field with the keyboard, or null.
ImGuiInputTextState* active_text_field() {
    const ImGuiID active = ImGui::GetActiveID();
    return active != 0 ? ImGui::GetInputTextState(active) : nullptr;
}

// ImGui's field knows no Ctrl+Shift+Z; where the field redoes, it sees
// Ctrl+Y in this frame instead (Shift comes back after the frame).
void show_field_redo_key(CombinatorApp& app) {
    ImGuiIO& io = ImGui::GetIO();
    io.KeyShift = false;
    io.KeyMods = ImGui::GetMergedKeyModFlags();
    app.shift_hidden = true;
    const int z = io.KeyMap[ImGuiKey_Z];
    const int y = io.KeyMap[ImGuiKey_Y];
    if (z >= 0) io.KeysDownDuration[z] = std::max(io.KeysDownDuration[z], 1e-4f);  // held, not pressed
    if (y >= 0) io.KeysDownDuration[y] = 0.0f;                                      // pressed this frame
}

// The keyword area with the keyboard, if any: it undoes and redoes its
// own typing (Ctrl+Shift+Z included) while it is drawn.
const ui::KeywordAreaState* active_keyword_area(CombinatorApp& app) {
    const std::optional<std::size_t> group = app.editor.typing_group();
    if (!group || ImGui::GetActiveID() == 0 || *group >= app.keyword_areas.states.size()) return nullptr;
    return &app.keyword_areas.states[*group];
}

void undo_keys(CombinatorApp& app, int undos, int redos, bool redo_by_shift_z) {
    if (const ui::KeywordAreaState* area = active_keyword_area(app)) {
        if ((undos > 0 && !area->undo.empty()) || (redos > 0 && undos == 0 && !area->redo.empty())) {
            app.editor.field_undo_coming(app.workspace);
            return;
        }
    }
    ImGuiInputTextState* field = active_text_field();
    if (undos > 0 && field != nullptr && field->GetUndoAvailCount() > 0) {
        app.editor.field_undo_coming(app.workspace);  // the field undoes its own typing while drawn
        return;
    }
    if (redos > 0 && field != nullptr && field->GetRedoAvailCount() > 0) {
        app.editor.field_undo_coming(app.workspace);
        if (redo_by_shift_z) show_field_redo_key(app);
        return;
    }
    perform(app, ActionId::Undo, undos);
    perform(app, ActionId::Redo, redos);
}

}  // namespace

ShortcutKeys sdl_shortcut_keys() {
    return {SDL_SCANCODE_F5, SDL_SCANCODE_S, SDL_SCANCODE_O, SDL_SCANCODE_N, SDL_SCANCODE_D,
            SDL_SCANCODE_COMMA, SDL_SCANCODE_Z, SDL_SCANCODE_Y, SDL_SCANCODE_F};
}

void run_shortcuts(CombinatorApp& app) { run_shortcuts(app, sdl_shortcut_keys()); }

void run_shortcuts(CombinatorApp& app, const ShortcutKeys& keys) {
    const ImGuiIO& io = ImGui::GetIO();
    // The modifiers the frame's input reports, not those of each key event.
    const bool ctrl = io.KeyCtrl;
    const bool shift = io.KeyShift;
    const int enter = presses(app, io.KeyMap[ImGuiKey_Enter]) + presses(app, io.KeyMap[ImGuiKey_KeyPadEnter]);
    const int f5 = presses(app, keys.f5);
    if (ctrl && enter > 0) perform(app, ActionId::Run, 1);
    else if (f5 > 0) perform(app, ActionId::Run, 1);
    if (ctrl) {
        perform(app, ActionId::NewWork, presses(app, keys.n));
        perform(app, ActionId::ToggleSettings, presses(app, keys.comma));
        perform(app, ActionId::ToggleDedup, presses(app, keys.d));
        perform(app, shift ? ActionId::SaveWorkspace : ActionId::SaveResults, std::min(1, presses(app, keys.s)));
        perform(app, ActionId::LoadWorkspace, std::min(1, presses(app, keys.o)));
        const int z = presses(app, keys.z);
        const int y = presses(app, keys.y);
        undo_keys(app, shift ? 0 : z, y + (shift ? z : 0), shift && z > 0);
        if (!shift) perform(app, ActionId::FindInResults, std::min(1, presses(app, keys.f)));
    }
    app.key_downs.clear();
}

}  // namespace kalvo
