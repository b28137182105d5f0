// The window icon's pixels: the diamond's interior, its soft edge and the
// transparent corners.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "app/window_icon.hpp"

namespace kalvo {
namespace {

std::array<int, 4> pixel(const IconPixels& px, int x, int y) {
    const std::size_t at = (static_cast<std::size_t>(y) * kIconSize + static_cast<std::size_t>(x)) * 4;
    return {px[at], px[at + 1], px[at + 2], px[at + 3]};
}

TEST(WindowIcon, PixelsAcrossTheEdge) {
    const IconPixels px = build_window_icon();
    struct Case { int x, y; std::array<int, 4> rgba; };
    const Case cases[] = {
        {16, 16, {79, 142, 247, 255}},  // centre
        {4, 16, {79, 142, 247, 255}},   // d = 12: still opaque
        {16, 28, {79, 142, 247, 255}},  // d = 12 below the centre
        {3, 16, {79, 142, 247, 170}},   // d = 13: soft edge
        {10, 9, {79, 142, 247, 170}},   // d = 13 off the axes
        {2, 16, {79, 142, 247, 0}},     // d = 14: colour set, transparent
        {1, 16, {0, 0, 0, 0}},          // d = 15: untouched
        {0, 0, {0, 0, 0, 0}},
        {31, 31, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pixel(px, c.x, c.y), c.rgba) << "at (" << c.x << ", " << c.y << ")";
    }
}

TEST(WindowIcon, DiamondIsSymmetric) {
    const IconPixels px = build_window_icon();
    // Mirroring around the centre pixel (16) stays inside the picture for 1..31.
    for (int y = 1; y < kIconSize; ++y) {
        for (int x = 1; x < kIconSize; ++x) {
            ASSERT_EQ(pixel(px, x, y), pixel(px, 32 - x, y)) << x << "," << y;
            ASSERT_EQ(pixel(px, x, y), pixel(px, y, x)) << x << "," << y;
        }
    }
}

// Share of the canvas the diamond covers, counting partly transparent
// pixels by their alpha.
double coverage(const std::vector<std::uint8_t>& px, int size) {
    double alpha = 0.0;
    for (std::size_t at = 3; at < px.size(); at += 4) alpha += px[at] / 255.0;
    return alpha / (static_cast<double>(size) * size);
}

// The desktop's icon files are this drawing at other sizes: at 32 exactly
// the window icon, elsewhere the same picture, neither grown nor shrunk.
TEST(WindowIcon, IconFilesScaleTheSameDiamond) {
    const IconPixels window = build_window_icon();
    const std::vector<std::uint8_t> at_32 = draw_diamond_icon(kIconSize);
    ASSERT_TRUE(std::equal(window.begin(), window.end(), at_32.begin(), at_32.end()));
    const double window_coverage = coverage(at_32, kIconSize);
    for (int size : {16, 24, 48, 64, 128, 256, 512}) {
        const std::vector<std::uint8_t> px = draw_diamond_icon(size);
        ASSERT_EQ(px.size(), static_cast<std::size_t>(size) * size * 4) << size;
        EXPECT_NEAR(coverage(px, size), window_coverage, 0.01) << size;
        const std::size_t centre = (static_cast<std::size_t>(size / 2) * size + size / 2) * 4;
        EXPECT_EQ(px[centre + 3], 255) << size;
        EXPECT_EQ(px[3], 0) << size;  // top-left corner
        EXPECT_EQ(px[px.size() - 1], 0) << size;  // bottom-right corner
    }
}

}  // namespace
}  // namespace kalvo
