// Placeholder.
#include "ui/main_view/results_card.hpp"

namespace kalvo::ui {

void draw_results_header(CombinatorApp& app, const ThemePalette& theme) { (void)app; (void)theme; }
void draw_results_box(CombinatorApp& app, const ThemePalette& theme) { (void)app; (void)theme; }

}  // namespace kalvo::ui
