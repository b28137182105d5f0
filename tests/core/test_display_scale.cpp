// The display scale's system-independent parts: a forced scale's text and
// Xft.dpi in an X resource database.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "platform/display_scale.hpp"

namespace kalvo {
namespace {

TEST(DisplayScale, ForcedScaleText) {
    struct Case { const char* text; std::optional<double> scale; };
    const Case cases[] = {
        {"1.5", 1.5}, {"1", 1.0}, {"1.25", 1.25}, {"4", 4.0}, {"0.5", 0.5},
        {nullptr, std::nullopt}, {"", std::nullopt}, {"abc", std::nullopt}, {"1.5x", std::nullopt},
        {"0", std::nullopt}, {"-2", std::nullopt}, {"4.5", std::nullopt}, {"nan", std::nullopt},
        {"inf", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(scale_from_text(c.text), c.scale) << (c.text ? c.text : "(null)");
}

TEST(DisplayScale, XftDpiFromResources) {
    struct Case { std::string_view resources; std::optional<double> scale; };
    const Case cases[] = {
        {"Xft.dpi:\t144\n", 1.5},
        {"Xft.dpi:\t120", 1.25},
        {"Xft.antialias:\t1\nXft.dpi:  192 \nXft.hinting:\t1\n", 2.0},
        {"Xft.dpi:\t96\r\n", 1.0},
        {"Xcursor.size:\t24\n", std::nullopt},
        {"", std::nullopt},
        {"Xft.dpi:\t\n", std::nullopt},
        {"Xft.dpi:\tlarge\n", std::nullopt},
        {"Xft.dpi:\t1440\n", std::nullopt},   // 15x: no display is that dense
        {"*Xft.dpi:\t144\n", std::nullopt},   // a pattern, not the resource itself
    };
    for (const Case& c : cases) EXPECT_EQ(scale_from_xft_dpi(c.resources), c.scale) << c.resources;
}

}  // namespace
}  // namespace kalvo
