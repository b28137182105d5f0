// The style built from a palette: the mapped colours, the selection fill in
// straight alpha, the spacing, and that non-visual settings survive.
#include <gtest/gtest.h>

#include "ui/theme/apply_theme.hpp"

namespace kalvo {
namespace {

bool never_light() { return false; }

void expect_colour(const ImVec4& got, Rgb want, float alpha, const char* what) {
    EXPECT_NEAR(got.x * 255.0f, want.r, 0.01f) << what;
    EXPECT_NEAR(got.y * 255.0f, want.g, 0.01f) << what;
    EXPECT_NEAR(got.z * 255.0f, want.b, 0.01f) << what;
    EXPECT_NEAR(got.w, alpha, 0.001f) << what;
}

TEST(ApplyTheme, InactiveFillAndAccentPerTheme) {
    struct Case { ThemeMode mode; Rgb accent; Rgb inactive_fill; };
    const Case cases[] = {
        {ThemeMode::Light, {0xea, 0xa0, 0x08}, {0xff, 0xff, 0xff}},
        {ThemeMode::Dark, {0xfb, 0xbf, 0x24}, {0x16, 0x21, 0x3e}},
    };
    for (const Case& c : cases) {
        const ThemePalette p = resolve_palette(c.mode, AccentColor::Orange, never_light);
        ImGuiStyle style;
        ui::apply_theme(p, style);
        expect_colour(style.Colors[ImGuiCol_FrameBg], c.inactive_fill, 1.0f, "FrameBg");
        expect_colour(style.Colors[ImGuiCol_FrameBgActive], c.accent, 1.0f, "FrameBgActive");
        expect_colour(style.Colors[ImGuiCol_FrameBgHovered], p.hover_bg, 1.0f, "FrameBgHovered");
        expect_colour(style.Colors[ImGuiCol_Text], p.text_primary, 1.0f, "Text");
        expect_colour(style.Colors[ImGuiCol_WindowBg], p.surface, 1.0f, "WindowBg");
        expect_colour(style.Colors[ImGuiCol_PopupBg], p.surface, 1.0f, "PopupBg");
        expect_colour(style.Colors[ImGuiCol_Border], p.border, 1.0f, "Border");
        expect_colour(style.Colors[ImGuiCol_TableRowBgAlt], p.card, 1.0f, "TableRowBgAlt");
    }
}

TEST(ApplyTheme, SelectionInStraightAlpha) {
    // Straight = premultiplied / alpha, so blending over black gives the
    // premultiplied value back; channels the exact blend would push past
    // full intensity are clamped.
    struct Case { ThemeMode mode; float r, g, b, a; };
    const Case cases[] = {
        {ThemeMode::Dark, 42.0f / 77.0f, 1.0f, 1.0f, 77.0f / 255.0f},
        {ThemeMode::Light, 19.0f / 38.0f, 1.0f, 1.0f, 38.0f / 255.0f},
    };
    for (const Case& c : cases) {
        ImGuiStyle style;
        ui::apply_theme(resolve_palette(c.mode, AccentColor::Blue, never_light), style);
        for (ImGuiCol entry : {ImGuiCol_TextSelectedBg, ImGuiCol_Header}) {
            const ImVec4 sel = style.Colors[entry];
            EXPECT_NEAR(sel.x, c.r, 1e-5f);
            EXPECT_NEAR(sel.y, c.g, 1e-5f);
            EXPECT_NEAR(sel.z, c.b, 1e-5f);
            EXPECT_NEAR(sel.w, c.a, 1e-5f);
        }
    }
}

TEST(ApplyTheme, SpacingRadiiAndUntouchedSettings) {
    ImGuiStyle style;
    style.ScrollbarSize = 6.0f;      // non-visual settings of the current style stay
    style.IndentSpacing = 30.0f;
    style.FrameRounding = 99.0f;     // an earlier theme's radius does not survive
    style.TabRounding = 99.0f;
    ui::apply_theme(resolve_palette(ThemeMode::Dark, AccentColor::Blue, never_light), style);
    const ImGuiStyle stock;
    EXPECT_EQ(style.ItemSpacing.x, 8.0f);
    EXPECT_EQ(style.ItemSpacing.y, 6.0f);
    EXPECT_EQ(style.FramePadding.x, 12.0f);
    EXPECT_EQ(style.FramePadding.y, 6.0f);
    EXPECT_EQ(style.WindowPadding.x, 16.0f);
    EXPECT_EQ(style.WindowPadding.y, 16.0f);
    EXPECT_EQ(style.WindowRounding, 10.0f);
    EXPECT_EQ(style.FrameRounding, 6.0f);
    EXPECT_EQ(style.PopupRounding, stock.PopupRounding);
    EXPECT_EQ(style.TabRounding, stock.TabRounding);
    EXPECT_EQ(style.FrameBorderSize, 1.0f);
    EXPECT_EQ(style.WindowBorderSize, 1.0f);
    EXPECT_EQ(style.PopupBorderSize, 1.0f);
    EXPECT_EQ(style.ScrollbarSize, 6.0f);
    EXPECT_EQ(style.IndentSpacing, 30.0f);
}

TEST(ApplyTheme, SwitchingBackRestoresTheStockEntriesOfTheTheme) {
    // Entries the program leaves alone come from the stock look of the theme
    // now chosen, not from the previous theme.
    ImGuiStyle style;
    ui::apply_theme(resolve_palette(ThemeMode::Light, AccentColor::Blue, never_light), style);
    ui::apply_theme(resolve_palette(ThemeMode::Dark, AccentColor::Blue, never_light), style);
    ImGuiStyle dark;
    ImGui::StyleColorsDark(&dark);
    const ImVec4 a = style.Colors[ImGuiCol_Button];
    const ImVec4 b = dark.Colors[ImGuiCol_Button];
    EXPECT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w);
}

}  // namespace
}  // namespace kalvo
