// Placeholder fonts: ImGui's default font at every size.
#include "ui/fonts.hpp"

namespace kalvo::ui {

void FontLibrary::initialise(ImGuiIO& io) {
    if (io.Fonts->Fonts.empty()) io.Fonts->AddFontDefault();
}
void FontLibrary::note_text(std::string_view) {}
void FontLibrary::note_app_text(const CombinatorApp&) {}
bool FontLibrary::rebuild_if_needed(ImGuiIO&) { return false; }

void push_font(float) { ImGui::PushFont(ImGui::GetIO().Fonts->Fonts[0]); }
void push_mono_font() { ImGui::PushFont(ImGui::GetIO().Fonts->Fonts[0]); }
void pop_font() { ImGui::PopFont(); }

}  // namespace kalvo::ui
