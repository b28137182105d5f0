// The keyboard shortcuts, read once per frame before anything is drawn.
#pragma once

#include "app/combinator_app.hpp"

namespace kalvo {

// Where the shortcut keys sit in ImGui's key array. Enter comes from
// ImGui's own key map; the window's backend indexes keys by SDL scancode.
struct ShortcutKeys {
    int f5;
    int s;
    int o;
    int n;
    int d;
    int comma;
    int z;
    int y;
    int f = -1;
};
ShortcutKeys sdl_shortcut_keys();

// Carries out the shortcuts pressed in this frame's input. Every check
// runs, so several shortcuts can act in one frame; each key-down counts
// once, auto-repeats included (app.key_downs, cleared here). The keys stay
// in the input for whatever widget has the focus. Ctrl+Z, Ctrl+Shift+Z and
// Ctrl+Y first undo and redo the typing of the text field with the
// keyboard, as far as it can; then the workspace's history.
void run_shortcuts(CombinatorApp& app);
void run_shortcuts(CombinatorApp& app, const ShortcutKeys& keys);

}  // namespace kalvo
