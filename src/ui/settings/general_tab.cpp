// General tab: defaults of a new workspace and the auto-save switches.
// Unlike the other tabs, its controls do not save by themselves: any mouse
// release while the tab is drawn saves, so a finished drag, a check-box
// click or the click that closes the page writes what was typed.
#include <string>

#include <imgui.h>

#include "app/persistence/settings.hpp"
#include "ui/fonts.hpp"
#include "ui/main_view/widgets.hpp"
#include "ui/settings/settings_style.hpp"
#include "ui/settings/settings_tabs.hpp"
#include "ui/text_field.hpp"
#include "ui/ui_text.hpp"
#include "ui/widget_log.hpp"

namespace kalvo::ui {

namespace {

constexpr ImU64 kMinGroups = 1;
constexpr ImU64 kMaxGroups = 10;
constexpr float kDragSpeed = 0.1f;  // one step per 10 points of mouse movement
constexpr float kDragWidth = 80.0f;
constexpr float kSeparatorFieldWidth = 120.0f;

void draw_group_count(std::uint64_t& count) {
    // The suffix has no '%', so it can follow the number in the format as is.
    std::string format = "%llu" + std::string(text::kGroupCountSuffix);
    ImU64 value = count;
    push_font(kBodyFontSize);
    ImGui::SetNextItemWidth(kDragWidth);
    if (ImGui::DragScalar("##default_group_count", ImGuiDataType_U64, &value, kDragSpeed, &kMinGroups, &kMaxGroups,
                          format.c_str(), ImGuiSliderFlags_AlwaysClamp))
        count = value;
    pop_font();
    log_last_item("##default_group_count");
}

bool any_mouse_released() {
    for (bool released : ImGui::GetIO().MouseReleased)
        if (released) return true;
    return false;
}

}  // namespace

void draw_general_tab(CombinatorApp& app, const ThemePalette& theme) {
    AppSettings& settings = app.settings;
    settings_heading(text::kGroupCountHeading, theme);
    settings_caption(text::kGroupCountCaption, theme);
    gap(4.0f);
    draw_group_count(settings.default_group_count);

    gap(12.0f);
    settings_heading(text::kDefaultSeparatorHeading, theme);
    gap(4.0f);
    input_text("##default_separator", settings.default_separator, theme, text::kDefaultSeparatorHint.data(),
               kSeparatorFieldWidth);

    gap(12.0f);
    settings_heading(text::kAutoSaveHeading, theme);
    gap(4.0f);
    settings_check_box(text::kAutoSaveCheck, settings.auto_save);
    settings_check_box(text::kRestoreOnStartCheck, settings.restore_on_start);

    if (any_mouse_released()) save_settings(settings);
}

}  // namespace kalvo::ui
