// The mouse as the events handed to ImGui describe it. ImGui 1.86's SDL
// backend reads the buttons and the position from SDL's current state,
// which already reflects events still waiting in the queue (or held back
// for the next frame), so a click whose release is queued behind it looks
// like no click at all. This keeps the state of the events handed on so
// far and puts it into ImGui after the backend's NewFrame.
#pragma once

#include <SDL.h>

#include <array>
#include <optional>

#include <imgui.h>

namespace kalvo {

struct MouseButtons {
    std::array<bool, 5> down{};      // ImGui's button order: left, right, middle, X1, X2
    std::optional<ImVec2> position;  // of the last mouse event handed on

    void handle(const SDL_Event& event);
    // After ImGui_ImplSDL2_NewFrame, before ImGui::NewFrame.
    void apply(ImGuiIO& io);
};

}  // namespace kalvo
