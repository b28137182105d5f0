// Installs a palette into an ImGui style: the stock dark or light look with
// the program's colours, strokes, corner radii and spacing on top.
#pragma once

#include <imgui.h>

#include "ui/theme/palette.hpp"

namespace kalvo::ui {

ImVec4 to_imvec4(Rgb c, float alpha = 1.0f);
ImU32 to_imu32(Rgb c, float alpha = 1.0f);

// The selection fill as ImGui's straight (non-premultiplied) alpha colour:
// over input_bg it gives what the premultiplied fill would.
ImVec4 selection_fill_straight(const ThemePalette& palette);

// Replaces the visual part of `style` (colours, border widths, corner radii)
// and the listed spacing; everything else in `style` stays as it was.
void apply_theme(const ThemePalette& palette, ImGuiStyle& style);

}  // namespace kalvo::ui
