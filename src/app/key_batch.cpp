// Holding back key releases that would hide a press from ImGui.
#include "app/key_batch.hpp"

#include <algorithm>

namespace kalvo {

bool KeyBatch::take(const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN) {
        pressed.push_back(event.key.keysym.scancode);
    } else if (event.type == SDL_KEYUP &&
               std::find(pressed.begin(), pressed.end(), event.key.keysym.scancode) != pressed.end()) {
        deferred = event;
        return false;
    }
    return true;
}

}  // namespace kalvo
