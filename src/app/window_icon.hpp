// The window icon: a 32 x 32 filled diamond in the dark Blue accent with a
// soft edge, built in memory so no image file ships with the program.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace kalvo {

inline constexpr int kIconSize = 32;
// RGBA, rows top to bottom, 4 bytes per pixel.
using IconPixels = std::array<std::uint8_t, std::size_t{kIconSize} * kIconSize * 4>;

IconPixels build_window_icon();

}  // namespace kalvo
