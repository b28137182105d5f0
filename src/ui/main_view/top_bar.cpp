// Top bar: "◆" 16 pt in accent, the title 14 pt, the version 10 pt, and the
// frameless "설정" button right-aligned, all centred on one row.
#include "ui/main_view/top_bar.hpp"

#include <algorithm>

#include <imgui.h>

#include "ui/main_view/widgets.hpp"
#include "ui/ui_text.hpp"
#include "ui/widget_log.hpp"

namespace kalvo::ui {

namespace {
constexpr float kMarkSize = 16.0f;
constexpr float kTitleSize = 14.0f;
constexpr float kVersionSize = 10.0f;
constexpr float kSettingsSize = 12.0f;
}  // namespace

void draw_top_bar(CombinatorApp& app, const ThemePalette& theme) {
    // Accent colour marks the settings as open. The same look measures and draws the button, so
    // the reserved width matches.
    ButtonLook settings_look = text_button_look(kSettingsSize, app.show_settings ? theme.accent : theme.text_secondary);
    ImVec2 settings_size = styled_button_size(text::kSettingsButton, settings_look);
    float mark_h = line_height(kMarkSize);
    float title_h = line_height(kTitleSize);
    float version_h = line_height(kVersionSize);

    // The tallest item sets the height: in a 24-point row, a 16-point item starts (24 - 16) * 0.5
    // = 4 points down.
    CentredRow row(std::max({mark_h, title_h, version_h, settings_size.y}));
    row.item(mark_h);
    label(text::kLogoMark, kMarkSize, theme.accent);
    row.item(title_h);
    label(text::kWindowTitle, kTitleSize, theme.text_primary);
    row.item(version_h);
    label(text::kVersion, kVersionSize, theme.text_muted);

    row.item_right(settings_size.x, settings_size.y);
    // A click only queues the request; show_settings is not changed here.
    if (styled_button(text::kSettingsButton, settings_look)) app.action_requests.push_back(ActionId::ToggleSettings);
    // Tests the last item submitted, so this must stay directly after the button.
    if (ImGui::IsItemHovered()) {
        ImGui::BeginTooltip();
        std::string tip = display_label(text::kSettingsTooltip);
        ImGui::TextUnformatted(tip.c_str(), tip.c_str() + tip.size());
        log_last_item(text::kSettingsTooltip);
        ImGui::EndTooltip();
    }
    // Reserves the full row height from the row's start, so what follows begins below it whichever
    // item came last.
    row.end();
}

}  // namespace kalvo::ui
