// Placeholder main view.
#include "ui/main_view/main_view.hpp"

#include <imgui.h>

#include "ui/main_view/group_card.hpp"
#include "ui/main_view/options_grid.hpp"
#include "ui/main_view/pattern_card.hpp"
#include "ui/main_view/results_card.hpp"
#include "ui/main_view/run_row.hpp"

namespace kalvo::ui {

void draw_main_view(CombinatorApp& app, const ThemePalette& theme) {
    draw_group_card(app.workspace, theme);
    draw_pattern_card(app.workspace, theme);
    draw_options_grid(app, theme);
    draw_run_row(app, theme);
    draw_results_header(app, theme);
    draw_results_box(app, theme);
}

}  // namespace kalvo::ui
