// The keyboard shortcuts: the checks of the action table's chords, in their
// fixed order, against this frame's input.
#include "app/shortcuts.hpp"

#include <SDL_scancode.h>

#include <imgui.h>

#include "app/perform_action.hpp"

namespace kalvo {

namespace {

// A press in this frame, auto-repeats included.
bool pressed(int key) { return key >= 0 && ImGui::IsKeyPressed(key, true); }

}  // namespace

ShortcutKeys sdl_shortcut_keys() {
    return {SDL_SCANCODE_F5, SDL_SCANCODE_S, SDL_SCANCODE_O, SDL_SCANCODE_N, SDL_SCANCODE_D, SDL_SCANCODE_COMMA,
            SDL_SCANCODE_F};
}

void run_shortcuts(CombinatorApp& app) { run_shortcuts(app, sdl_shortcut_keys()); }

void run_shortcuts(CombinatorApp& app, const ShortcutKeys& keys) {
    const ImGuiIO& io = ImGui::GetIO();
    // The modifiers the frame's input reports, not those of each key event.
    const bool ctrl = io.KeyCtrl;
    const bool shift = io.KeyShift;
    const bool enter = pressed(io.KeyMap[ImGuiKey_Enter]) || pressed(io.KeyMap[ImGuiKey_KeyPadEnter]);
    if ((ctrl && enter) || pressed(keys.f5)) perform_action(app, ActionId::Run);
    if (!ctrl) return;
    if (pressed(keys.n)) perform_action(app, ActionId::NewWork);
    if (pressed(keys.comma)) perform_action(app, ActionId::ToggleSettings);
    if (pressed(keys.d)) perform_action(app, ActionId::ToggleDedup);
    if (pressed(keys.s)) perform_action(app, shift ? ActionId::SaveWorkspace : ActionId::SaveResults);
    if (pressed(keys.o)) perform_action(app, ActionId::LoadWorkspace);
    if (!shift && pressed(keys.f)) perform_action(app, ActionId::FindInResults);
}

}  // namespace kalvo
