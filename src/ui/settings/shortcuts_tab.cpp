// Shortcuts tab: one row per entry of the action table, a key chip (the key
// text in the monospace font inside a small frame) and the description one
// item space after it. Rows are not aligned in columns.
#include <algorithm>

#include <imgui.h>

#include "app/actions.hpp"
#include "ui/fonts.hpp"
#include "ui/main_view/widgets.hpp"
#include "ui/settings/settings_tabs.hpp"
#include "ui/widget_log.hpp"

namespace kalvo::ui {

namespace {

constexpr float kTextSize = 12.0f;
constexpr float kChipPadX = 8.0f;
constexpr float kChipPadY = 3.0f;
constexpr float kChipRounding = 4.0f;

// The monospace face is baked at the body size only; key labels are ASCII
// and read well drawn from it at 12 points.
ImVec2 mono_text_size(std::string_view text) {
    push_mono_font();
    ImVec2 size = ImGui::GetFont()->CalcTextSizeA(kTextSize, FLT_MAX, 0.0f, text.data(), text.data() + text.size());
    pop_font();
    return size;
}

ImVec2 chip_size(std::string_view key) {
    ImVec2 t = mono_text_size(key);
    return {t.x + 2.0f * kChipPadX, t.y + 2.0f * kChipPadY};
}

void draw_chip(std::string_view key, const ThemePalette& theme) {
    ImVec2 size = chip_size(key);
    ImVec2 min = ImGui::GetCursorScreenPos();
    ImVec2 max{min.x + size.x, min.y + size.y};
    ImGui::Dummy(size);
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled(min, max, colour(theme.input_bg), kChipRounding);
    draw->AddRect({min.x + 0.5f, min.y + 0.5f}, {max.x - 0.5f, max.y - 0.5f}, colour(theme.border), kChipRounding,
                  0, 1.0f);
    push_mono_font();
    draw->AddText(ImGui::GetFont(), kTextSize, {min.x + kChipPadX, min.y + kChipPadY}, colour(theme.text_primary),
                  key.data(), key.data() + key.size());
    pop_font();
    log_widget(key, min, max);
}

}  // namespace

void draw_shortcuts_tab(const ThemePalette& theme) {
    for (const ActionShortcut& shortcut : action_shortcuts()) {
        ImVec2 chip = chip_size(shortcut.key_label);
        float text_h = line_height(kTextSize);
        CentredRow row(std::max(chip.y, text_h));
        row.item(chip.y);
        draw_chip(shortcut.key_label, theme);
        row.item(text_h);
        label(shortcut.description, kTextSize, theme.text_secondary);
        row.end();
    }
}

}  // namespace kalvo::ui
