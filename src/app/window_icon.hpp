// The window icon: a 32 x 32 filled diamond in the dark Blue accent with a
// soft edge, built in memory so no image file ships with the program. The
// same drawing at other sizes gives the desktop's icon files, so the menu,
// the dock and the window show one picture. Plain C++: the icon file tool
// links this without the window's libraries.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kalvo {

inline constexpr int kIconSize = 32;
// RGBA, rows top to bottom, 4 bytes per pixel.
using IconPixels = std::array<std::uint8_t, std::size_t{kIconSize} * kIconSize * 4>;

// The diamond in the 32-pixel design grid: centred on pixel (16, 16),
// opaque up to an L1 distance of 12.5, fading to nothing at 14.
inline constexpr std::array<std::uint8_t, 3> kIconRgb = {79, 142, 247};
inline constexpr float kIconCentre = 16.0f;
inline constexpr float kIconOuterDistance = 14.0f;
inline constexpr float kIconFadeWidth = 1.5f;  // pixels, at every size

IconPixels build_window_icon();

// The diamond drawn on a size x size canvas (RGBA, rows top to bottom),
// scaled from the design grid around the middle of its soft edge; the edge
// stays kIconFadeWidth pixels wide so large icons keep a crisp outline.
// Size 32 is the window icon.
std::vector<std::uint8_t> draw_diamond_icon(int size);

// The same diamond as an SVG document (view box 0 0 32 32), its outline on
// the half-transparent middle of the bitmap's soft edge.
std::string diamond_icon_svg();

}  // namespace kalvo
