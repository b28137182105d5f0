// The settings page: header, tab bar, the card holding the selected tab in
// a scroll area at most 500 points high, and the restore-defaults row.
// Closing only clears show_settings; the workspace is never touched and the
// selected tab is kept for the next opening.
#include "ui/settings/settings_page.hpp"

#include <algorithm>
#include <cstddef>
#include <string>

#include <imgui.h>
#include <imgui_internal.h>

#include "ui/main_view/widgets.hpp"
#include "ui/settings/settings_tabs.hpp"
#include "ui/ui_text.hpp"
#include "ui/widget_log.hpp"

namespace kalvo::ui {

namespace {

constexpr float kTitleSize = 16.0f;
constexpr float kTabGap = 4.0f;
constexpr float kCardMarginInside = 20.0f;
constexpr float kCardRounding = 10.0f;
constexpr float kMaxScrollHeight = 500.0f;
constexpr float kMinScrollHeight = 120.0f;
constexpr float kClipMargin = 3.0f;
constexpr float kBottomGap = 8.0f;
constexpr std::size_t kTabCount = text::kSettingsTabs.size();

void draw_header(CombinatorApp& app, const ThemePalette& theme) {
    ButtonLook close_look = secondary_button_look(theme);
    close_look.text = theme.text_secondary;
    close_look.rounding = 6.0f;

    ImVec2 close_size = styled_button_size(text::kSettingsClose, close_look);
    float title_h = line_height(kTitleSize);
    CentredRow row(std::max(title_h, close_size.y));
    row.item(title_h);
    label(text::kSettingsButton, kTitleSize, theme.text_primary);
    row.item_right(close_size.x, close_size.y);
    if (styled_button(text::kSettingsClose, close_look)) app.show_settings = false;
    row.end();
}

ButtonLook tab_look(bool selected, const ThemePalette& theme) {
    ButtonLook look;
    look.font_size = 12.0f;
    look.rounding = 6.0f;
    look.filled = selected;
    look.fill = theme.accent;
    look.text = selected ? kWhite : theme.text_secondary;
    look.outlined = !selected;
    look.outline = theme.border;
    return look;
}

void draw_tab_bar(CombinatorApp& app, const ThemePalette& theme) {
    ImGui::PushID("##settings_tabs");
    for (std::size_t i = 0; i < kTabCount; ++i) {
        if (i > 0) ImGui::SameLine(0.0f, kTabGap);
        auto tab = static_cast<SettingsTab>(i);
        if (styled_button(text::kSettingsTabs[i], tab_look(app.settings_tab == tab, theme))) app.settings_tab = tab;
    }
    ImGui::PopID();
}

void draw_tab_content(CombinatorApp& app, const ThemePalette& theme) {
    switch (app.settings_tab) {
        case SettingsTab::Theme: draw_theme_tab(app, theme); break;
        case SettingsTab::General: draw_general_tab(app, theme); break;
        case SettingsTab::Results: draw_results_tab(app, theme); break;
        case SettingsTab::Export: draw_export_tab(app, theme); break;
        case SettingsTab::Shortcuts: draw_shortcuts_tab(theme); break;
        case SettingsTab::Usage: draw_usage_tab(theme); break;
        case SettingsTab::About: draw_about_tab(app, theme); break;
    }
}

ButtonLook restore_look(const ThemePalette& theme) {
    ButtonLook look = outline_button_look(theme.text_secondary);
    look.outline = theme.border;
    return look;
}

// In a short window the area shrinks below 500 points so that the restore
// row stays on screen (the page itself does not scroll), down to a floor.
float room_for_scroll_area(const ThemePalette& theme) {
    float bottom_row = ImGui::GetStyle().ItemSpacing.y + kBottomGap +
                       styled_button_size(text::kRestoreDefaults, restore_look(theme)).y;
    float room = ImGui::GetContentRegionAvail().y - 2.0f * kCardMarginInside - bottom_row;
    return std::max(room, kMinScrollHeight);
}

// The card and its scroll area. ImGui sizes a child window before its
// content is known, so the area takes the height its tab's content had in
// the previous frame (kept per tab in the window's storage), capped at 500.
void draw_card(CombinatorApp& app, const ThemePalette& theme) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    ImGui::PushID(static_cast<int>(app.settings_tab));
    ImGuiID height_key = ImGui::GetID("##content_height");
    float content_h = window->StateStorage.GetFloat(height_key, kMaxScrollHeight);
    float scroll_h = std::clamp(content_h, 1.0f, std::min(kMaxScrollHeight, room_for_scroll_area(theme)));

    ImVec2 min = ImGui::GetCursorScreenPos();
    float width = std::max(ImGui::GetContentRegionAvail().x, 2.0f * kCardMarginInside + 1.0f);
    ImVec2 max{min.x + width, min.y + scroll_h + 2.0f * kCardMarginInside};
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(min, max, colour(theme.card), kCardRounding);
    draw->AddRect({min.x + 0.5f, min.y + 0.5f}, {max.x - 0.5f, max.y - 0.5f}, colour(theme.border), kCardRounding,
                  0, 1.0f);
    log_widget("##settings_card", min, max);

    ImGui::SetCursorScreenPos({min.x + kCardMarginInside, min.y + kCardMarginInside});
    ImGui::PushStyleColor(ImGuiCol_ChildBg, IM_COL32(0, 0, 0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0.0f, 0.0f});
    ImGui::BeginChild("##settings_scroll", {width - 2.0f * kCardMarginInside, scroll_h}, false,
                      ImGuiWindowFlags_NoSavedSettings);
    ImGui::PopStyleVar();
    // Marks drawn at the content's edge (the selected swatch's ring) may
    // reach a few points into the card's margin instead of being cut off.
    ImVec2 clip_min = ImGui::GetWindowPos();
    ImVec2 clip_max{clip_min.x + ImGui::GetWindowWidth(), clip_min.y + ImGui::GetWindowHeight()};
    ImGui::PushClipRect({clip_min.x - kClipMargin, clip_min.y - kClipMargin},
                        {clip_max.x + kClipMargin, clip_max.y + kClipMargin}, false);
    draw_tab_content(app, theme);
    ImGui::PopClipRect();
    ImGuiWindow* scroll = ImGui::GetCurrentWindow();
    float measured = scroll->DC.CursorMaxPos.y - scroll->DC.CursorStartPos.y;
    ImGui::EndChild();
    ImGui::PopStyleColor();
    window->StateStorage.SetFloat(height_key, measured);
    ImGui::PopID();

    ImGui::SetCursorScreenPos(min);
    ImGui::Dummy({width, max.y - min.y});
}

void draw_bottom_row(CombinatorApp& app, const ThemePalette& theme) {
    ButtonLook look = restore_look(theme);
    ImVec2 size = styled_button_size(text::kRestoreDefaults, look);
    CentredRow row(size.y);
    row.item_right(size.x, size.y);
    if (styled_button(text::kRestoreDefaults, look)) restore_default_settings(app);
    row.end();
}

}  // namespace

void draw_settings_page(CombinatorApp& app, const ThemePalette& theme) {
    draw_header(app, theme);
    gap(6.0f);
    draw_tab_bar(app, theme);
    gap(8.0f);
    draw_card(app, theme);
    gap(kBottomGap);
    draw_bottom_row(app, theme);
}

}  // namespace kalvo::ui
