// Holding back key releases that would hide a press from ImGui.
#include "app/key_batch.hpp"

namespace kalvo {

bool KeyBatch::take(const SDL_Event& event) {
    if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
        const std::size_t button = event.button.button;
        if (button >= button_changed.size()) return true;
        if (button_changed[button]) {
            deferred = event;
            return false;
        }
        button_changed[button] = true;
    } else if (event.type == SDL_KEYDOWN) {
        pressed.push_back(event.key.keysym.scancode);
    } else if (event.type == SDL_KEYUP && !pressed.empty()) {
        // Any release after a press waits, modifiers included: Ctrl let go
        // right after C would otherwise turn Ctrl+C into a plain C.
        deferred = event;
        return false;
    }
    return true;
}

}  // namespace kalvo
