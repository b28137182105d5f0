// Placeholder shared drawing routines (plain ImGui widgets).
#include "ui/main_view/widgets.hpp"

#include <string>

#include "ui/fonts.hpp"
#include "ui/widget_log.hpp"

namespace kalvo::ui {

ImU32 colour(Rgb rgb, std::uint8_t alpha) { return IM_COL32(rgb.r, rgb.g, rgb.b, alpha); }
ImVec4 colour_vec4(Rgb rgb, float alpha) { return {rgb.r / 255.0f, rgb.g / 255.0f, rgb.b / 255.0f, alpha}; }

void label(std::string_view text, float size, Rgb rgb) {
    push_font(size);
    ImGui::PushStyleColor(ImGuiCol_Text, colour(rgb));
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopStyleColor();
    pop_font();
    log_last_item(text);
}

void section_heading(std::string_view text, Rgb rgb) { label(text, 14.0f, rgb); }

bool text_button(std::string_view text, float size, Rgb rgb) {
    push_font(size);
    ImGui::PushStyleColor(ImGuiCol_Text, colour(rgb));
    bool clicked = ImGui::SmallButton(std::string(text).c_str());
    ImGui::PopStyleColor();
    pop_font();
    log_last_item(text);
    return clicked;
}

bool outline_button(std::string_view text, Rgb rgb) {
    bool clicked = ImGui::Button(std::string(text).c_str());
    log_last_item(text);
    (void)rgb;
    return clicked;
}

bool secondary_button(std::string_view text, const ThemePalette& theme) {
    bool clicked = ImGui::Button(std::string(text).c_str());
    log_last_item(text);
    (void)theme;
    return clicked;
}

void begin_card(const char* id, const ThemePalette&) { ImGui::PushID(id); ImGui::BeginGroup(); }
void end_card() { ImGui::EndGroup(); ImGui::PopID(); }

void align_right(float width) {
    float right = ImGui::GetContentRegionMax().x;
    ImGui::SameLine(right - width);
}

}  // namespace kalvo::ui
