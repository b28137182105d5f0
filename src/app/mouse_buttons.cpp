// Mouse state from the events handed on, for ImGui.
#include "app/mouse_buttons.hpp"

#include <cfloat>

namespace kalvo {
namespace {

// SDL's button number to ImGui's index, or -1.
int imgui_index(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        case SDL_BUTTON_X1: return 3;
        case SDL_BUTTON_X2: return 4;
        default: return -1;
    }
}

}  // namespace

void MouseButtons::handle(const SDL_Event& event) {
    if (event.type == SDL_MOUSEMOTION) {
        position = ImVec2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
    } else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
        position = ImVec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        const int i = imgui_index(event.button.button);
        if (i < 0) return;
        down[static_cast<std::size_t>(i)] = event.type == SDL_MOUSEBUTTONDOWN;
    }
}

void MouseButtons::apply(ImGuiIO& io) {
    for (std::size_t i = 0; i < down.size(); ++i) io.MouseDown[i] = down[i];
    // The backend leaves the position unset while the window has no focus.
    if (position && io.MousePos.x != -FLT_MAX) io.MousePos = *position;
}

}  // namespace kalvo
