// The results action row, last item of the results card: copy, save the
// results, save the workspace, load a workspace.
#pragma once

#include "app/combinator_app.hpp"

namespace kalvo::ui {

void draw_results_actions(CombinatorApp& app, const ThemePalette& theme);

}  // namespace kalvo::ui
