// Placeholder.
#include "ui/main_view/pattern_card.hpp"

namespace kalvo::ui {

void draw_pattern_card(Workspace& workspace, const ThemePalette& theme) { (void)workspace; (void)theme; }

}  // namespace kalvo::ui
