// Text styles and controls the settings tabs share: headings (13 pt,
// text_primary) with their captions (11 pt, text_muted), radio buttons and
// check boxes at the body size, and wrapped labels.
#pragma once

#include <string_view>

#include "ui/theme/palette.hpp"

namespace kalvo::ui {

void settings_heading(std::string_view text, const ThemePalette& theme);
void settings_caption(std::string_view text, const ThemePalette& theme);

// True when clicked, also when it already was the selected one.
bool settings_radio(std::string_view label, bool selected);
// True in the frame the box was toggled.
bool settings_check_box(std::string_view label, bool& value);

// A label at `size` points in `rgb` that wraps at the content region's edge.
void wrapped_label(std::string_view text, float size, Rgb rgb);

}  // namespace kalvo::ui
