// The style built from a palette: the mapped colours, the selection fill in
// straight alpha (as it looks over text fields), the spacing, and that
// non-visual settings survive.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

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

// One channel of ImGui's blend of `straight` (as the 8-bit colour it is
// drawn with) over `bg`, in 0..255.
float straight_over(const ImVec4& straight, float channel, std::uint8_t bg) {
    const ImU32 packed = ImGui::ColorConvertFloat4ToU32(straight);
    const float a = static_cast<float>((packed >> IM_COL32_A_SHIFT) & 0xFF) / 255.0f;
    return channel * a + bg * (1.0f - a);
}

TEST(ApplyTheme, SelectionOverTextFieldsLooksLikeThePremultipliedBlend) {
    // Over input_bg (text fields, the results box) the selection must show
    // premultiplied + bg x (1 - a): for the dark blue accent (42, 80, 144, 77)
    // over (18, 18, 35) that is about (55, 93, 168). Dividing by alpha alone
    // clamps green and blue and gives (55, 90, 101) instead.
    for (ThemeMode mode : {ThemeMode::Dark, ThemeMode::Light}) {
        for (int accent = 0; accent < 6; ++accent) {
            const ThemePalette p = resolve_palette(mode, static_cast<AccentColor>(accent), never_light);
            SCOPED_TRACE(std::string(p.is_dark ? "dark " : "light ") + std::to_string(accent));
            ImGuiStyle style;
            ui::apply_theme(p, style);
            const PremultipliedRgba pre = selection_fill(p);
            const float a = pre.a / 255.0f;
            const std::uint8_t bg[3] = {p.input_bg.r, p.input_bg.g, p.input_bg.b};
            const std::uint8_t premultiplied[3] = {pre.r, pre.g, pre.b};
            for (ImGuiCol entry : {ImGuiCol_TextSelectedBg, ImGuiCol_Header}) {
                const ImVec4 sel = style.Colors[entry];
                EXPECT_GE(sel.w, a - 1e-6f) << "never fainter than the fill itself";
                const ImU32 packed = ImGui::ColorConvertFloat4ToU32(sel);
                for (int k = 0; k < 3; ++k) {
                    const float want = std::min(255.0f, premultiplied[k] + bg[k] * (1.0f - a));
                    const auto drawn = static_cast<float>((packed >> (8 * k)) & 0xFF);
                    EXPECT_NEAR(straight_over(sel, drawn, bg[k]), want, 1.0f) << "channel " << k;
                }
            }
        }
    }
    const ThemePalette dark = resolve_palette(ThemeMode::Dark, AccentColor::Blue, never_light);
    ImGuiStyle style;
    ui::apply_theme(dark, style);
    const ImVec4 sel = style.Colors[ImGuiCol_TextSelectedBg];
    const ImU32 packed = ImGui::ColorConvertFloat4ToU32(sel);
    EXPECT_NEAR(straight_over(sel, static_cast<float>((packed >> 8) & 0xFF), 18), 93.0f, 1.0f);
    EXPECT_NEAR(straight_over(sel, static_cast<float>((packed >> 16) & 0xFF), 35), 168.0f, 1.0f);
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
