// Placeholder.
#include "ui/main_view/options_grid.hpp"

namespace kalvo::ui {

void draw_options_grid(CombinatorApp& app, const ThemePalette& theme) { (void)app; (void)theme; }

}  // namespace kalvo::ui
