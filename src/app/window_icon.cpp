// Icon pixels: the L1 distance |x - c| + |y - c| from the diamond's centre
// decides coverage; opaque up to kIconFadeWidth pixels inside the outer
// distance, then fading linearly to nothing at it.
#include "app/window_icon.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kalvo {

std::vector<std::uint8_t> draw_diamond_icon(int size) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * static_cast<std::size_t>(size) * 4, 0);
    const float scale = static_cast<float>(size) / static_cast<float>(kIconSize);
    // Pixel centres sit at +0.5; at size 32 this puts the centre exactly on
    // pixel 16 and every distance on a whole number.
    const float centre = (kIconCentre + 0.5f) * scale - 0.5f;
    // The middle of the soft edge scales with the picture; the edge itself
    // keeps its width in pixels.
    const float half_fade = kIconFadeWidth / 2.0f;
    const float outer = (kIconOuterDistance - half_fade) * scale + half_fade;
    const float opaque = outer - kIconFadeWidth;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d = std::abs(static_cast<float>(x) - centre) + std::abs(static_cast<float>(y) - centre);
            if (d > outer) continue;
            const std::size_t at =
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(size) + static_cast<std::size_t>(x)) * 4;
            px[at + 0] = kIconRgb[0];
            px[at + 1] = kIconRgb[1];
            px[at + 2] = kIconRgb[2];
            float alpha = 255.0f;
            if (d > opaque) alpha = std::clamp(std::trunc((outer - d) / kIconFadeWidth * 255.0f), 0.0f, 255.0f);
            px[at + 3] = static_cast<std::uint8_t>(alpha);
        }
    }
    return px;
}

IconPixels build_window_icon() {
    const std::vector<std::uint8_t> drawn = draw_diamond_icon(kIconSize);
    IconPixels px{};
    std::copy(drawn.begin(), drawn.end(), px.begin());
    return px;
}

std::string diamond_icon_svg() {
    const float mid = kIconCentre + 0.5f;
    const float reach = kIconOuterDistance - kIconFadeWidth / 2.0f;
    char buffer[512];
    std::snprintf(buffer, sizeof buffer,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 32 32\">\n"
                  "  <polygon fill=\"#%02X%02X%02X\" points=\"%g,%g %g,%g %g,%g %g,%g\"/>\n"
                  "</svg>\n",
                  kIconRgb[0], kIconRgb[1], kIconRgb[2], mid, mid - reach, mid + reach, mid, mid, mid + reach,
                  mid - reach, mid);
    return buffer;
}

}  // namespace kalvo
