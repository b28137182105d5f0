// Placeholder.
#include "ui/main_view/group_card.hpp"

namespace kalvo::ui {

void draw_group_card(Workspace& workspace, const ThemePalette& theme) { (void)workspace; (void)theme; }

}  // namespace kalvo::ui
