// Usage tab: the five numbered sections of the guide, separated by lines,
// then the tips. Every line wraps at the card's width.
#include <imgui.h>

#include "ui/main_view/widgets.hpp"
#include "ui/settings/settings_style.hpp"
#include "ui/settings/settings_tabs.hpp"
#include "ui/ui_text.hpp"
#include "ui/widget_log.hpp"

namespace kalvo::ui {

namespace {

constexpr float kHeaderSize = 13.0f;
constexpr float kLineSize = 12.0f;
constexpr float kSeparatorSpacing = 6.0f;  // shared above and below the line

void section_separator() {
    gap(kSeparatorSpacing * 0.5f);
    ImGui::Separator();
    log_last_item("##usage_separator");
    gap(kSeparatorSpacing * 0.5f);
}

void draw_section(const text::UsageSection& section, const ThemePalette& theme) {
    std::string header(section.number);
    header += text::kUsageNumberJoin;
    header += section.title;
    wrapped_label(header, kHeaderSize, theme.accent);
    gap(3.0f);
    for (std::string_view line : section.lines)
        if (!line.empty()) wrapped_label(line, kLineSize, theme.text_secondary);
    gap(4.0f);
}

}  // namespace

void draw_usage_tab(const ThemePalette& theme) {
    bool first = true;
    for (const text::UsageSection& section : text::kUsageSections) {
        if (!first) {
            section_separator();
            gap(4.0f);
        }
        first = false;
        draw_section(section, theme);
    }
    gap(8.0f);
    settings_heading(text::kTipsHeading, theme);
    gap(4.0f);
    for (std::string_view tip : text::kTips) {
        std::string line(text::kTipBullet);
        line += tip;
        wrapped_label(line, kLineSize, theme.text_secondary);
    }
}

}  // namespace kalvo::ui
