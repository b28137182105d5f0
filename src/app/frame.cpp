// Placeholder frame update: the main view in a window covering the display.
#include "app/frame.hpp"

#include <imgui.h>

#include "ui/main_view/main_view.hpp"

namespace kalvo {

void update_frame(CombinatorApp& app) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->WorkPos);
    ImGui::SetNextWindowSize(viewport->WorkSize);
    ImGui::Begin("##central", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_NoBringToFrontOnFocus);
    ui::draw_main_view(app, app.theme);
    ImGui::End();
}

}  // namespace kalvo
