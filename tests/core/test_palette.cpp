// Palettes: the two colour sets, the accent variant per theme, and the
// selection fill computed in linear light.
#include <gtest/gtest.h>

#include "ui/theme/palette.hpp"

namespace kalvo {
namespace {

bool light_desktop() { return true; }
bool dark_desktop() { return false; }

TEST(Palette, ModeAndDesktopPickTheSet) {
    struct Case { ThemeMode mode; bool (*desktop)(); bool dark; };
    // Dark and Light are each paired with a desktop that answers the opposite, so a resolver that
    // consulted it for a fixed mode would fail. Only System must follow the answer.
    const Case cases[] = {
        {ThemeMode::Dark, light_desktop, true},
        {ThemeMode::Light, dark_desktop, false},
        {ThemeMode::System, light_desktop, false},
        {ThemeMode::System, dark_desktop, true},
    };
    for (const Case& c : cases) {
        const ThemePalette p = resolve_palette(c.mode, AccentColor::Blue, c.desktop);
        EXPECT_EQ(p.is_dark, c.dark) << static_cast<int>(c.mode);
        // The parentheses around each Rgb keep the preprocessor from splitting the macro's
        // arguments at the commas inside the braces.
        EXPECT_EQ(p.app_bg, c.dark ? (Rgb{0x0f, 0x0f, 0x0f}) : (Rgb{0xf5, 0xf5, 0xfa}));
        EXPECT_EQ(p.accent, c.dark ? (Rgb{79, 142, 247}) : (Rgb{59, 123, 245}));
    }
}

TEST(Palette, FullColourSets) {
    const ThemePalette light = resolve_palette(ThemeMode::Light, AccentColor::Orange, dark_desktop);
    // The values are positional, and the colours share one shape, so reordering the palette's
    // fields shifts these expectations without a compile error.
    const ThemePalette expected_light{false,          {0xf5, 0xf5, 0xfa}, {0xff, 0xff, 0xff}, {0xf5, 0xf7, 0xfa},
                                      {0xff, 0xff, 0xff}, {0xeb, 0xee, 0xf5}, {0x1a, 0x1a, 0x2e}, {0x6b, 0x72, 0x80},
                                      {0x9c, 0xa3, 0xaf}, {0xe5, 0xe7, 0xeb}, {0x22, 0xc5, 0x5e}, {0xef, 0x44, 0x44},
                                      {0xea, 0xa0, 0x08}, {0xff, 0xff, 0xff}};
    EXPECT_EQ(light, expected_light);
    const ThemePalette dark = resolve_palette(ThemeMode::Dark, AccentColor::Orange, light_desktop);
    const ThemePalette expected_dark{true,           {0x0f, 0x0f, 0x0f}, {0x1a, 0x1a, 0x2e}, {0x16, 0x21, 0x3e},
                                     {0x12, 0x12, 0x23}, {0x23, 0x23, 0x3c}, {0xe8, 0xe8, 0xe8}, {0x88, 0x92, 0xa0},
                                     {0x5a, 0x5f, 0x6e}, {0x2a, 0x2a, 0x4a}, {0x4a, 0xde, 0x80}, {0xf8, 0x71, 0x71},
                                     {0xfb, 0xbf, 0x24}, {0xff, 0xff, 0xff}};
    EXPECT_EQ(dark, expected_dark);
}

TEST(Palette, AccentChangesOnlyTheAccent) {
    for (ThemeMode mode : {ThemeMode::Light, ThemeMode::Dark}) {
        const ThemePalette base = resolve_palette(mode, AccentColor::Blue, dark_desktop);
        // The loop index serves as both enum value and table position, so the AccentColor values
        // must run from 0 in the order of both tables.
        const auto& variants = base.is_dark ? kDarkAccents : kLightAccents;
        for (std::size_t i = 0; i < variants.size(); ++i) {
            ThemePalette p = resolve_palette(mode, static_cast<AccentColor>(i), dark_desktop);
            EXPECT_EQ(p.accent, variants[i]) << i;
            // With the base accent put back, comparing the whole struct shows that no other field
            // moved.
            p.accent = base.accent;
            EXPECT_EQ(p, base) << i;
        }
    }
}

// Each channel is decoded to linear light, scaled by alpha and encoded again. Dark blue's red 79
// is about 0.078 linear; times 77/255 that is 0.024, which encodes to 42. Scaling the encoded
// value directly would give 24.
TEST(Palette, SelectionFillInLinearLight) {
    struct Case { ThemeMode mode; AccentColor accent; PremultipliedRgba fill; };
    const Case cases[] = {
        {ThemeMode::Dark, AccentColor::Blue, {42, 80, 144, 77}},
        {ThemeMode::Light, AccentColor::Blue, {19, 48, 103, 38}},
        // Channels near zero use the linear part of the sRGB curve.
        {ThemeMode::Light, AccentColor::Orange, {98, 65, 1, 38}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(selection_fill(resolve_palette(c.mode, c.accent, dark_desktop)), c.fill)
            << static_cast<int>(c.mode) << "/" << static_cast<int>(c.accent);
    }
}

}  // namespace
}  // namespace kalvo
