// Batching of SDL events between frames so no key stroke or click is lost.
#pragma once

#include <SDL.h>

#include <array>
#include <optional>
#include <vector>

namespace kalvo {

// ImGui 1.86 sees keys only as "down in this frame": a press and release
// handled before the same frame would be lost (a quick Enter, a synthetic
// key stroke, a shortcut). Once a key was pressed in the current batch, the
// next release of any key (a modifier too) is held back until a frame has
// seen the press; the caller stops reading events for this batch, so the
// rest stay queued in order. Mouse buttons likewise: ImGui sees a button
// only as "down in this frame", so a second event of a button already
// pressed or released in this batch waits for the next one (a quick click,
// and each half of a double click, each get a frame of their own). A key
// pressed again after its release in the same batch waits the same way, and
// so does a pointer motion after a button changed: a click is seen where it
// happened even when the pointer moved on before the window drew a frame.
struct KeyBatch {
    std::vector<SDL_Scancode> pressed;   // key presses handed on in this batch
    std::vector<SDL_Scancode> released;  // key releases handed on in this batch
    std::array<bool, 8> button_changed{};  // per SDL mouse button: pressed or released in this batch
    std::optional<SDL_Event> deferred;  // event to hand on first in the next batch

    // A new batch (after a frame was drawn). The held-back event, handed on
    // first, counts as part of it: a press right after it waits as well.
    void begin();
    // False when the event was held back in `deferred` instead.
    bool take(const SDL_Event& event);
};

}  // namespace kalvo
