// Theme choice, accent colours and the resolved palette every drawing
// routine takes its colours from. Pure data: no GUI toolkit in here.
#pragma once

#include <array>
#include <cstdint>

namespace kalvo {

enum class ThemeMode : std::uint8_t { System, Dark, Light };
enum class AccentColor : std::uint8_t { Blue, Green, Purple, Orange, Red, Teal };

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct ThemePalette {
    bool is_dark = true;
    Rgb app_bg, surface, card, input_bg, hover_bg;
    Rgb text_primary, text_secondary, text_muted;
    Rgb border, success, danger, accent, on_accent;
    friend bool operator==(const ThemePalette&, const ThemePalette&) = default;
};

// Indexed by AccentColor; the settings page's swatches read the same arrays.
extern const std::array<Rgb, 6> kLightAccents;
extern const std::array<Rgb, 6> kDarkAccents;

// Light or dark set plus the accent variant of the same theme. In System
// mode `prefers_light` is asked (the desktop's preference).
ThemePalette resolve_palette(ThemeMode mode, AccentColor accent, bool (*prefers_light)());
ThemePalette resolve_palette(ThemeMode mode, AccentColor accent);  // asks the platform

}  // namespace kalvo
