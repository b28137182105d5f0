// The content of each settings tab, drawn inside the settings card's scroll
// area. Controls write straight into the app's settings and save them at
// the moments each tab states.
#pragma once

#include "app/combinator_app.hpp"

namespace kalvo::ui {

// Theme mode radios and accent swatches: every click saves and re-themes.
void draw_theme_tab(CombinatorApp& app, const ThemePalette& theme);
// Group count, separator, auto-save switches: saved after any mouse release.
void draw_general_tab(CombinatorApp& app, const ThemePalette& theme);
// Dedup/sort defaults (memory only) and the line ending (saved).
void draw_results_tab(CombinatorApp& app, const ThemePalette& theme);
// Export format (saved) and the last save folder, when there is one.
void draw_export_tab(CombinatorApp& app, const ThemePalette& theme);
// The action table's shortcuts as key chips with descriptions.
void draw_shortcuts_tab(const ThemePalette& theme);
// Five numbered sections with separators between them, then the tips.
void draw_usage_tab(const ThemePalette& theme);
// Centred product, version, maker and the web link (which may post a toast).
void draw_about_tab(CombinatorApp& app, const ThemePalette& theme);

}  // namespace kalvo::ui
