// Theme tab: the theme mode radios and the six accent swatches. A click,
// even on the current choice, saves the settings and marks the theme for
// re-application, so choosing "시스템 (자동)" again re-reads the desktop's
// preference.
#include <cstddef>
#include <string>

#include <imgui.h>

#include "app/persistence/settings.hpp"
#include "ui/main_view/widgets.hpp"
#include "ui/settings/settings_style.hpp"
#include "ui/settings/settings_tabs.hpp"
#include "ui/ui_text.hpp"
#include "ui/widget_log.hpp"

namespace kalvo::ui {

namespace {

// Each frame redraws both groups of controls from the current settings, and a click in either ends
// in the same step that stores, saves and flags the change. A radio passes on the accent already
// in the settings and a swatch the mode, so one choice never disturbs the other. The palette
// passed in is not touched, so the swatches keep its colours for the rest of that frame.
constexpr float kSwatchCell = 30.0f;
constexpr float kSwatchGap = 10.0f;
constexpr float kSwatchRadius = 15.0f;
// Larger than the disc and its cell, so the ring reaches a little way into the 10-unit gap between
// swatches.
constexpr float kRingRadius = 17.0f;
constexpr float kRingWidth = 2.0f;
constexpr float kDotRadius = 6.0f;
constexpr int kCircleSegments = 48;

// Both fields are assigned before the save so that the file holds the new pair. The theme itself
// is only flagged here.
void choose(CombinatorApp& app, ThemeMode mode, AccentColor accent) {
    app.settings.theme_mode = mode;
    app.settings.accent_color = accent;
    save_settings(app.settings);
    app.theme_dirty = true;
}

void draw_mode_radios(CombinatorApp& app) {
    for (ThemeMode mode : {ThemeMode::System, ThemeMode::Dark, ThemeMode::Light}) {
        // The label is looked up by the enum's numeric value, so the order of the texts must
        // follow the enum, not this loop. A click takes effect at once for the radios still to
        // come: going from Dark to System, System was already drawn unselected and Dark now is
        // too, so no radio is marked until the next frame.
        if (settings_radio(text::kThemeModes[static_cast<std::size_t>(mode)], app.settings.theme_mode == mode))
            choose(app, mode, app.settings.accent_color);
    }
}

// One 30 x 30 cell; true when clicked.
bool swatch(std::size_t index, Rgb fill, bool current) {
    // The index keeps the button IDs distinct, as in "##swatch2".
    std::string id = "##swatch" + std::to_string(index);
    bool clicked = ImGui::InvisibleButton(id.c_str(), {kSwatchCell, kSwatchCell});
    log_last_item(id);
    ImVec2 min = ImGui::GetItemRectMin();
    ImVec2 centre{min.x + kSwatchCell * 0.5f, min.y + kSwatchCell * 0.5f};
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddCircleFilled(centre, kSwatchRadius, colour(fill), kCircleSegments);
    if (current) {
        draw->AddCircle(centre, kRingRadius, colour(fill), kCircleSegments, kRingWidth);
        draw->AddCircleFilled(centre, kDotRadius, colour(kWhite), kCircleSegments);
    }
    // This still asks about the invisible button, because drawing into the draw list adds no item.
    if (ImGui::IsItemHovered()) {
        ImGui::BeginTooltip();
        std::string name = display_label(text::kAccentNames[index]);
        ImGui::TextUnformatted(name.c_str(), name.c_str() + name.size());
        log_last_item(text::kAccentNames[index]);
        ImGui::EndTooltip();
    }
    return clicked;
}

void draw_swatches(CombinatorApp& app, const ThemePalette& theme) {
    // Chosen by the palette in use rather than by the theme mode, since System alone does not tell
    // dark from light.
    const auto& accents = theme.is_dark ? kDarkAccents : kLightAccents;
    for (std::size_t i = 0; i < accents.size(); ++i) {
        if (i > 0) ImGui::SameLine(0.0f, kSwatchGap);
        // The position is the enum value: the swatch at index 2 saves accent 2, so both accent
        // arrays and the names must keep the enum's order.
        auto accent = static_cast<AccentColor>(i);
        if (swatch(i, accents[i], app.settings.accent_color == accent)) choose(app, app.settings.theme_mode, accent);
    }
}

}  // namespace

void draw_theme_tab(CombinatorApp& app, const ThemePalette& theme) {
    settings_heading(text::kThemeModeHeading, theme);
    settings_caption(text::kThemeModeCaption, theme);
    gap(6.0f);
    draw_mode_radios(app);
    gap(16.0f);
    settings_heading(text::kAccentHeading, theme);
    gap(6.0f);
    draw_swatches(app, theme);
}

}  // namespace kalvo::ui
