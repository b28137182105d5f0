// The two fixed colour sets and the accent arrays.
#include "ui/theme/palette.hpp"

#include <algorithm>
#include <cmath>

#include "platform/theme_preference.hpp"

namespace kalvo {

// resolve_palette turns the AccentColor value straight into an index, so the order here must
// follow the enum, and both arrays must keep the same length.
const std::array<Rgb, 6> kLightAccents = {{
    {59, 123, 245}, {34, 197, 94}, {139, 92, 246}, {234, 160, 8}, {239, 68, 68}, {20, 184, 166}}};
const std::array<Rgb, 6> kDarkAccents = {{
    {79, 142, 247}, {74, 222, 128}, {168, 130, 255}, {251, 191, 36}, {248, 113, 113}, {45, 212, 191}}};

namespace {

// The casts keep the low 8 bits of each shift, so no masks are needed: 0xf5f7fa gives {245, 247,
// 250}.
constexpr Rgb hex(unsigned v) {
    return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

// Leaves accent at its zero default; resolve_palette fills it in afterwards.
ThemePalette light_set() {
    ThemePalette p;
    p.is_dark = false;
    p.app_bg = hex(0xf5f5fa); p.surface = hex(0xffffff); p.card = hex(0xf5f7fa);
    p.input_bg = hex(0xffffff); p.hover_bg = hex(0xebeef5);
    p.text_primary = hex(0x1a1a2e); p.text_secondary = hex(0x6b7280); p.text_muted = hex(0x9ca3af);
    p.border = hex(0xe5e7eb); p.success = hex(0x22c55e); p.danger = hex(0xef4444);
    p.on_accent = hex(0xffffff);
    return p;
}

ThemePalette dark_set() {
    ThemePalette p;
    p.is_dark = true;
    p.app_bg = hex(0x0f0f0f); p.surface = hex(0x1a1a2e); p.card = hex(0x16213e);
    p.input_bg = hex(0x121223); p.hover_bg = hex(0x23233c);
    p.text_primary = hex(0xe8e8e8); p.text_secondary = hex(0x8892a0); p.text_muted = hex(0x5a5f6e);
    p.border = hex(0x2a2a4a); p.success = hex(0x4ade80); p.danger = hex(0xf87171);
    p.on_accent = hex(0xffffff);
    return p;
}

// IEC 61966-2-1 transfer functions on 0..1.
double srgb_to_linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double linear_to_srgb(double c) { return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055; }

std::uint8_t scale_in_linear_light(std::uint8_t channel, double factor) {
    const double encoded = linear_to_srgb(srgb_to_linear(channel / 255.0) * factor) * 255.0;
    // Clamping comes before the narrowing cast, which would otherwise wrap values above 255.
    return static_cast<std::uint8_t>(std::clamp(std::lround(encoded), 0L, 255L));
}

}  // namespace

PremultipliedRgba fade_in_linear_light(Rgb colour, double factor) {
    // Alpha is scaled plainly (0.15 gives 38) while the channels are re-encoded, so a channel can
    // exceed alpha. Factor must lie in 0..1, as alpha is not clamped.
    return {scale_in_linear_light(colour.r, factor), scale_in_linear_light(colour.g, factor),
            scale_in_linear_light(colour.b, factor), static_cast<std::uint8_t>(std::lround(255.0 * factor))};
}

PremultipliedRgba selection_fill(const ThemePalette& palette) {
    return fade_in_linear_light(palette.accent, palette.is_dark ? 0.30 : 0.15);
}

ThemePalette resolve_palette(ThemeMode mode, AccentColor accent, bool (*prefers_light)()) {
    // Short-circuiting means prefers_light is called in System mode only; it may be null for the
    // fixed modes.
    bool light = mode == ThemeMode::Light || (mode == ThemeMode::System && prefers_light());
    ThemePalette p = light ? light_set() : dark_set();
    // The modulo wraps an out-of-range accent value into the array, so 7 selects entry 1.
    auto index = static_cast<std::size_t>(accent) % kLightAccents.size();
    p.accent = light ? kLightAccents[index] : kDarkAccents[index];
    return p;
}

ThemePalette resolve_palette(ThemeMode mode, AccentColor accent) {
    return resolve_palette(mode, accent, &system_prefers_light);
}

}  // namespace kalvo
