// Placeholder font selection: the atlas's first font at every size.
#include "ui/fonts.hpp"

#include <imgui.h>

namespace kalvo::ui {

void push_font(float) { ImGui::PushFont(ImGui::GetIO().Fonts->Fonts[0]); }
void push_mono_font() { ImGui::PushFont(ImGui::GetIO().Fonts->Fonts[0]); }
void pop_font() { ImGui::PopFont(); }

}  // namespace kalvo::ui
