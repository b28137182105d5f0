// Choice and toggle chips: 11-point label, corner radius 12.
#include "ui/main_view/chips.hpp"

#include <string>

#include "ui/fonts.hpp"
#include "ui/main_view/row_layout.hpp"
#include "ui/main_view/widgets.hpp"
#include "ui/widget_log.hpp"

namespace kalvo::ui {

namespace {

// Draws a chip as one ordinary ImGui button whose look comes from style values pushed just for
// that call. Both public chips go through the same helper and differ only in the label colour of
// the off state. Nothing is remembered between frames: the caller passes the state in, gets the
// click back and changes the state itself.
constexpr float kChipFontSize = 11.0f;
constexpr float kChipRadius = 12.0f;

// `off_text` is the label colour of an unselected / switched-off chip.
bool chip(std::string_view label, bool active, Rgb off_text, const ThemePalette& theme) {
    const ImU32 transparent = IM_COL32(0, 0, 0, 0);
    push_font(kChipFontSize);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, kChipRadius);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, active ? 0.0f : 1.0f);
    if (active) {
        // The accent fill stays while hovered or pressed: the chip already
        // shows the state a click would give.
        ImGui::PushStyleColor(ImGuiCol_Button, colour(theme.accent));
        ImGui::PushStyleColor(ImGuiCol_ButtonHovered, colour(theme.accent));
        ImGui::PushStyleColor(ImGuiCol_ButtonActive, colour(theme.accent));
        ImGui::PushStyleColor(ImGuiCol_Text, colour(kWhite));
        ImGui::PushStyleColor(ImGuiCol_Border, transparent);
    } else {
        ImGui::PushStyleColor(ImGuiCol_Button, transparent);
        ImGui::PushStyleColor(ImGuiCol_ButtonHovered, colour(theme.hover_bg));
        ImGui::PushStyleColor(ImGuiCol_ButtonActive, colour(theme.hover_bg));
        ImGui::PushStyleColor(ImGuiCol_Text, colour(off_text));
        ImGui::PushStyleColor(ImGuiCol_Border, colour(theme.border));
    }
    ImGui::PushStyleColor(ImGuiCol_BorderShadow, transparent);
    bool clicked = ImGui::Button(std::string(label).c_str());
    // Either branch pushes five colours and the border shadow makes six. A colour added to one
    // branch needs a partner in the other, or the style stack gets out of balance.
    ImGui::PopStyleColor(6);
    ImGui::PopStyleVar(2);
    pop_font();
    log_last_item(label);
    return clicked;
}

}  // namespace

bool choice_chip(std::string_view label, bool selected, const ThemePalette& theme) {
    return chip(label, selected, theme.text_secondary, theme);
}

bool toggle_chip(std::string_view label, bool on, const ThemePalette& theme) {
    return chip(label, on, theme.text_muted, theme);
}

// Measures with the font size the chip is drawn in, so the two must keep sharing the constant.
ImVec2 chip_size(std::string_view label) { return button_size(label, kChipFontSize); }

}  // namespace kalvo::ui
