// Placeholder.
#include "ui/main_view/run_row.hpp"

namespace kalvo::ui {

void draw_run_row(CombinatorApp& app, const ThemePalette& theme) { (void)app; (void)theme; }

}  // namespace kalvo::ui
