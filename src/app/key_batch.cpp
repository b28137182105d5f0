// Holding back key releases that would hide a press from ImGui.
#include "app/key_batch.hpp"

#include <algorithm>

namespace kalvo {

void KeyBatch::begin() {
    pressed.clear();
    released.clear();
    button_changed.fill(false);
    if (!deferred) return;
    if (deferred->type == SDL_KEYDOWN) pressed.push_back(deferred->key.keysym.scancode);
    if (deferred->type == SDL_KEYUP) released.push_back(deferred->key.keysym.scancode);
    if ((deferred->type == SDL_MOUSEBUTTONDOWN || deferred->type == SDL_MOUSEBUTTONUP) &&
        deferred->button.button < button_changed.size())
        button_changed[deferred->button.button] = true;
}

bool KeyBatch::take(const SDL_Event& event) {
    if (event.type == SDL_MOUSEMOTION &&
        std::find(button_changed.begin(), button_changed.end(), true) != button_changed.end()) {
        // The pointer leaving a button in the batch that releases it would
        // make ImGui see the release elsewhere and drop the click.
        deferred = event;
        return false;
    }
    if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
        const std::size_t button = event.button.button;
        if (button >= button_changed.size()) return true;
        if (button_changed[button]) {
            deferred = event;
            return false;
        }
        button_changed[button] = true;
    } else if (event.type == SDL_KEYDOWN) {
        if (std::find(released.begin(), released.end(), event.key.keysym.scancode) != released.end()) {
            deferred = event;
            return false;
        }
        pressed.push_back(event.key.keysym.scancode);
    } else if (event.type == SDL_KEYUP && !pressed.empty()) {
        // Any release after a press waits, modifiers included: Ctrl let go
        // right after C would otherwise turn Ctrl+C into a plain C.
        deferred = event;
        return false;
    } else if (event.type == SDL_KEYUP) {
        released.push_back(event.key.keysym.scancode);
    }
    return true;
}

}  // namespace kalvo
