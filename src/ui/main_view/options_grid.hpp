// The options grid of card 3: separator, affixes, switches, lengths.
#pragma once

#include "ui/main_view/workspace_edits.hpp"
#include "ui/theme/palette.hpp"

namespace kalvo::ui {

// `custom_separator_mode`: the custom separator's field is shown (the
// chip "직접 입력" chosen), kept from frame to frame by the caller.
void draw_options_grid(WorkspaceEdits edits, bool& custom_separator_mode, const ThemePalette& theme);

}  // namespace kalvo::ui
