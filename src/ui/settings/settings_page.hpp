// The settings page drawn below the top bar while show_settings is set.
// For now only its header row with the "닫기" button; the tabs come later.
#pragma once

#include "app/combinator_app.hpp"

namespace kalvo::ui {

void draw_settings_page(CombinatorApp& app, const ThemePalette& theme);

}  // namespace kalvo::ui
