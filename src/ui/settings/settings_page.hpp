// The settings page, drawn below the top bar in place of the cards while
// show_settings is set: header with "닫기", the tab bar, the card with the
// selected tab's content in a scroll area, and "기본값 복원".
#pragma once

#include "app/combinator_app.hpp"

namespace kalvo::ui {

void draw_settings_page(CombinatorApp& app, const ThemePalette& theme);

// Every setting back to its default (the window size too, which takes
// effect at the next start), saved at once; the theme is re-applied at the
// next frame and a toast confirms. The workspace is left alone.
void restore_default_settings(CombinatorApp& app);

}  // namespace kalvo::ui
