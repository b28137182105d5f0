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

// A colour with alpha whose channels are already multiplied by alpha.
struct PremultipliedRgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const PremultipliedRgba&, const PremultipliedRgba&) = default;
};

// `colour` at opacity `factor`, premultiplied and scaled in linear light:
// each channel sRGB-decoded, multiplied, encoded again; alpha 255 x factor.
PremultipliedRgba fade_in_linear_light(Rgb colour, double factor);

// Background of selected text and list items: the accent at opacity 0.30
// (dark) or 0.15 (light), scaled in linear light (sRGB decoded, multiplied,
// encoded again) so the tint looks equally strong on both palettes.
PremultipliedRgba selection_fill(const ThemePalette& palette);

}  // namespace kalvo
