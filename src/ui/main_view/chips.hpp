// Rounded chips of the options card: choice chips pick one separator,
// toggle chips switch an option on or off. Both are ordinary ImGui buttons
// with the chip look; a click is the toolkit's click (mouse release over the
// chip, or keyboard activation).
#pragma once

#include <string_view>

#include <imgui.h>

#include "ui/theme/palette.hpp"

namespace kalvo::ui {

// Selected: accent fill, white label, no outline. Otherwise no fill, label in
// text_secondary, 1-point border outline. True in the frame it is clicked.
bool choice_chip(std::string_view label, bool selected, const ThemePalette& theme);

// On: like a selected choice chip. Off: no fill, label in text_muted,
// 1-point border outline. True in the frame it is clicked.
bool toggle_chip(std::string_view label, bool on, const ThemePalette& theme);

// Size a chip showing `label` takes (for centring it on a row).
ImVec2 chip_size(std::string_view label);

}  // namespace kalvo::ui
