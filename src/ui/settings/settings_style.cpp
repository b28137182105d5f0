// Shared text styles and controls of the settings tabs.
#include "ui/settings/settings_style.hpp"

#include <string>

#include <imgui.h>

#include "ui/fonts.hpp"
#include "ui/main_view/widgets.hpp"
#include "ui/widget_log.hpp"

namespace kalvo::ui {

namespace {
constexpr float kHeadingSize = 13.0f;
constexpr float kCaptionSize = 11.0f;
}  // namespace

void settings_heading(std::string_view text, const ThemePalette& theme) {
    label(text, kHeadingSize, theme.text_primary);
}

void settings_caption(std::string_view text, const ThemePalette& theme) {
    label(text, kCaptionSize, theme.text_muted);
}

// Holds no state: the caller passes the selection in each frame and applies the change on true.
// Clicking the option already selected also returns true, so a caller that saves on true saves
// again.
bool settings_radio(std::string_view text, bool selected) {
    std::string shown = display_label(text);
    push_font(kBodyFontSize);
    bool clicked = ImGui::RadioButton(shown.c_str(), selected);
    pop_font();
    log_last_item(text);
    return clicked;
}

// ImGui flips `value` in place on a click; nothing is saved here, so writing the settings is left
// to the caller.
bool settings_check_box(std::string_view text, bool& value) {
    std::string shown = display_label(text);
    push_font(kBodyFontSize);
    bool toggled = ImGui::Checkbox(shown.c_str(), &value);
    pop_font();
    log_last_item(text);
    return toggled;
}

void wrapped_label(std::string_view text, float size, Rgb rgb) {
    std::string shown = display_label(text);
    push_font(size);
    note_drawn_text(shown);
    ImGui::PushStyleColor(ImGuiCol_Text, colour(rgb));
    // 0 wraps at the right edge of the content region, so the text follows the window's width.
    ImGui::PushTextWrapPos(0.0f);
    // Unformatted, so a '%' in a folder path is drawn as it is.
    ImGui::TextUnformatted(shown.c_str(), shown.c_str() + shown.size());
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
    pop_font();
    log_last_item(text);
}

}  // namespace kalvo::ui
