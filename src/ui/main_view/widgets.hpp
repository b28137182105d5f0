// Small drawing routines the main-view cards share: colours from the
// palette, headings, labels, frameless text buttons, outlined and
// secondary buttons, and the card frame.
#pragma once

#include <string_view>

#include <imgui.h>

#include "ui/theme/palette.hpp"

namespace kalvo::ui {

ImU32 colour(Rgb rgb, std::uint8_t alpha = 255);
ImVec4 colour_vec4(Rgb rgb, float alpha = 1.0f);
inline constexpr Rgb kWhite{255, 255, 255};

// A label at `size` points in `rgb`.
void label(std::string_view text, float size, Rgb rgb);
// Card heading: 14 points.
void section_heading(std::string_view text, Rgb rgb);
// Frameless text button (no fill, no outline) at `size` points; true when clicked.
bool text_button(std::string_view label, float size, Rgb rgb);
// Transparent fill, 1-point outline and 11-point label in `rgb`, radius 6.
bool outline_button(std::string_view label, Rgb rgb);
// Fill hover_bg, outline border, 12-point label in text_primary, radius 8.
bool secondary_button(std::string_view label, const ThemePalette& theme);

// Card frame: fill card, 1-point border outline, inner margin 16, radius 10.
// Everything drawn between begin_card and end_card is inside it.
void begin_card(const char* id, const ThemePalette& theme);
void end_card();

// Places the next item so that an item of `width` ends at the row's right edge.
void align_right(float width);

}  // namespace kalvo::ui
